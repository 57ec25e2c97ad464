// The options of the engine driver family: one value each for all five
// drivers, in force from start and stored nowhere. Every create and open
// reads them at the moment it runs.
#pragma once

#include <cstdint>

#include "engine/ace.h"

namespace ads {

struct Options {
  std::uint16_t tableType = ADS_CDX;  // table type of the driver ADS (1..4)
  std::uint16_t lockType = 1;         // 1 the engine's own locking, 0 compatible
  std::uint16_t rightsCheck = 1;      // 1 check rights, 2 don't
  std::uint16_t charType = 1;         // 1..118
  bool oemText = false;               // raw field functions for text fields
  bool testRecLocks = false;          // ask the engine before a store or delete
};

Options& options();

// Back to the values at start: tests only.
void resetOptionsForTests();

}  // namespace ads
