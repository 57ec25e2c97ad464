// A scratch folder for fuzz targets that must hand their input to code
// that opens files: made once per process in memory (/dev/shm, where a
// flush to disk costs nothing) or else under the system's temporary
// folder, and removed when the process ends normally. Each input overwrites
// one file. The current folder stays as it is: the fuzzer reads its corpus
// and writes its findings relative to it. A folder or file that cannot be
// made ends the run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace fuzz {

inline std::filesystem::path scratchBase() {
  std::error_code ec;
  return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                       : std::filesystem::temp_directory_path();
}

class ScratchFolder : public testsupport::TempFolder {
 public:
  ScratchFolder() : TempFolder(scratchBase()) {}

  // Writes the bytes as the file `name` in the folder; returns its full path.
  std::string put(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    TempFolder::put(name, std::string(reinterpret_cast<const char*>(data), size));
    return *this / name;
  }
};

}  // namespace fuzz
