// The engine's settings, one set for the process, changed by the
// AdsSet... calls and read by every table at the moment of each call.
#pragma once

#include <cstdint>
#include <string>

#include "engine/date_format.h"

namespace engine {

struct Settings {
  DateFormat dateFormat;          // dates read and written as text
  std::uint16_t epoch = 1900;     // first year of a two-digit year's hundred
  bool showDeleted = true;        // false: "*" records are passed over
  bool exact = false;             // kept; this engine has no comparisons
  std::uint16_t decimals = 2;     // kept; numbers are stored as their fields say
  std::string defaultFolder;      // "" = the current folder
  std::string searchPath;         // folders separated by ";" or ","
};

}  // namespace engine
