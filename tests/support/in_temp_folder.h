// Makes a fresh temporary folder the current folder for its lifetime: on
// its end the previous current folder is current again, then the folder
// goes with all its contents.
#pragma once

#include <filesystem>

#include "support/temp_folder.h"

namespace testsupport {

class InTempFolder {
 public:
  InTempFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.path());
  }
  ~InTempFolder() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }
  InTempFolder(const InTempFolder&) = delete;
  InTempFolder& operator=(const InTempFolder&) = delete;

  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;  // made before, removed after the change of folder
  std::filesystem::path previous_;
};

}  // namespace testsupport
