// A table's structure: its fields as the descriptor area holds them, read
// with the checks that decide whether a file is a table at all, and the
// bytes of a new table. The local driver (src/dbf) and the engine
// (src/engine) both read DBF files through this, so they give the same
// verdict on the same file, each in its own numbers (the local driver's
// "Corruption detected" 1012, the engine's ADS_E_CORRUPT).
//
// Both readers, on open:
// - the header: an accepted version and a header length of at least 64
//   (headerUsable in header.h);
// - the descriptor area: decodeStructure below;
// - the file must hold the whole header length; the record count comes
//   from the file size, and bytes past the last whole record are no record.
// Both writers: the end-of-file rule (layout.h) before every header write;
// the version, the reserved bytes and the flag bits other than bit 0 as
// read; byte-range locks for shared use as lock_ranges.h places them.
//
// Where their rules differ, on purpose:
// | Point                     | Local driver                 | Engine                         |
// |---------------------------|------------------------------|--------------------------------|
// | file shorter than 32      | "Read error" 1010            | ADS_E_CORRUPT: an open has no  |
// | bytes, or a read refused  | (with the OS code)           | read-error number of its own   |
// | by the operating system   |                              |                                |
// | fields it serves          | every well-formed field      | C; L; D of width 8; N of width |
// |                           | (field_types.h)              | 1 to 32 with 0 decimals, or up |
// |                           |                              | to 15 and at most width - 2.   |
// |                           |                              | Any other well-formed field:   |
// |                           |                              | ADS_E_FIELD_TYPE, not corrupt  |
// | structural-index bit 0    | kept while automatic index   | written clear: the engine      |
// | at a header write         | opening is on and the index  | keeps no index                 |
// |                           | file is there                |                                |
// | fields of a create        | DBCREATE rows: name cleaned  | the field list: a name of      |
// |                           | and cut to 10 characters;    | letters, digits and "_", 1 to  |
// |                           | C 1-65535, N and F 1-255     | 10 characters, never cut; C    |
// |                           | with decimals below the      | 1-65535, L, D, N as served     |
// |                           | width, L, D                  |                                |
// | a failed step             | raised to the error handler, | one engine number per call     |
// |                           | which may retry it           |                                |
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "dbffile/descriptor.h"
#include "dbffile/header.h"

namespace dbffile {

struct Structure {
  std::vector<Descriptor> fields;
  std::uint32_t recordLength = 0;  // 1 (deletion flag) + the widths
};

// The fields of a descriptor area (the bytes from offset 32): whole slots
// of 32 bytes up to the first that starts with 0x0D. Nothing when the area
// makes the file no table: a descriptor that is not well formed
// (field_types.h), no field at all, records longer than 65535 bytes, or a
// record-length word that differs from the length the fields make. A word
// of 0 is only repaired: the fields' length holds, and the next header
// write stores it.
std::optional<Structure> decodeStructure(const std::uint8_t* area, std::size_t size,
                                         std::uint16_t recordLengthWord);

// 1 + the widths.
std::uint32_t recordLengthOf(const std::vector<Descriptor>& fields);

// The bytes of a new, empty table: the header (version 0x03, the date,
// count 0, the lengths the fields make), the descriptors, 0x0D, 0x00 and
// the 0x1A end-of-file mark.
std::vector<std::uint8_t> newTableImage(const std::vector<Descriptor>& fields, const Date& date);

}  // namespace dbffile
