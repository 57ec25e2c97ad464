// Where the locks of a table in shared use lie in its file, for every
// reader of the format alike, so that the local driver and the engine keep
// each other out. They are the operating system's byte-range locks, far
// past any table's data (at most 65535 + 2^32 x 65535 bytes), so they never
// stop a read or a write, only other locks:
// | Offset        | Length           | Held while                                  |
// |---------------|------------------|---------------------------------------------|
// | kLockBase     | 1                | an append takes its record number           |
// | kLockBase + n | 1                | record n is locked                          |
// | kLockBase + 1 | kTableLockLength | the table is locked as a whole (every       |
// |               |                  | record, not the append byte)                |
#pragma once

#include <cstdint>

namespace dbffile {

constexpr std::uint64_t kLockBase = std::uint64_t(1) << 50;
constexpr std::uint64_t kTableLockLength = 0xFFFFFFFFu;

}  // namespace dbffile
