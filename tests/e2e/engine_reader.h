// Reads a table back through the table engine's C interface, the way the
// engine driver sees the file it wrote.
#pragma once

#include <string>
#include <vector>

#include "e2e/dbf_image.h"

namespace e2e {

struct EngineTable {
  std::vector<std::string> fieldNames;
  std::vector<Row> rows;  // every record in record order, deleted ones included
  std::vector<bool> deleted;
};

// Opens `path` exclusively, reads every record and closes it again. Any
// engine failure throws, naming the call and the engine number.
EngineTable readThroughEngine(const std::string& path);

}  // namespace e2e
