// The engine's state in this process: its settings and its open tables,
// each reached by a handle. Handles count up from 1 and are never given
// twice in a process.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ace.h"
#include "engine/settings.h"
#include "engine/table.h"

namespace engine {

class EngineState {
 public:
  static EngineState& instance();

  Settings settings;

  std::uint32_t create(const char* name, const char* alias, std::uint16_t tableType,
                       const char* fields, ads_handle* out);
  std::uint32_t open(const char* name, const char* alias, std::uint16_t tableType,
                     std::uint32_t options, ads_handle* out);
  std::uint32_t close(ads_handle handle);
  // Closes every open table (the application's end); the first failure
  // of a close is returned, but every table is closed.
  std::uint32_t closeAll();
  // The open table of a handle; nullptr for any other value.
  Table* table(ads_handle handle) const;

 private:
  // The file a table name stands for, by the Windows rules: ".DBF" added to
  // a name without extension, a relative name looked for in the default
  // folder, then the search path, else the default (or current) folder.
  std::string locate(const char* name) const;
  ads_handle adopt(std::unique_ptr<Table> table);

  std::unordered_map<ads_handle, std::unique_ptr<Table>> tables_;
  ads_handle next_ = 1;
  // The table last looked up: a scan calls with one handle many times a
  // record. Handles are never given twice, so only a close forgets it.
  mutable ads_handle lastHandle_ = 0;
  mutable Table* lastTable_ = nullptr;
};

}  // namespace engine
