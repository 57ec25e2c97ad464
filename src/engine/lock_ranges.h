// Where the locks of a shared table lie in its file. They are the
// operating system's byte-range locks, far past any table's data, so they
// never stop a read or a write, only other locks:
// | Offset             | Length        | Held while                                    |
// |--------------------|---------------|-----------------------------------------------|
// | kLockBase          | 1             | an append takes its record number              |
// | kLockBase + n      | 1             | record n is locked                             |
// | kLockBase + 1      | kTableLockLength | the table is locked as a whole (every record)  |
#pragma once

#include <cstdint>

namespace engine {

constexpr std::uint64_t kLockBase = std::uint64_t(1) << 50;
constexpr std::uint64_t kTableLockLength = 0xFFFFFFFFu;

}  // namespace engine
