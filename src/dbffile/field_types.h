// The type letters a DBF file may hold and the widths each allows. A
// descriptor outside this table makes the file no table, whichever reader
// opens it; what each reader then serves is its own rule (structure.h).
//
// | Letters      | Widths            | Letters      | Widths            |
// |--------------|-------------------|--------------|-------------------|
// | C            | 1 to 65535        | B            | 4, 8 or 10        |
// | N, F         | 1 to 255          | 8, O         | 8                 |
// | L            | 1                 | T            | 4 or 8            |
// | D            | 3, 4 or 8         | @, =, ^      | 8                 |
// | I            | 1, 2, 3, 4 or 8   | Q, V         | 1 to 255          |
// | 2            | 2                 | M, P, W, G   | 4 or 10           |
// | 4, +         | 4                 | 0            | 1 to 255          |
// | Y            | 8                 |              |                   |
//
// The decimals byte is not checked here.
#pragma once

#include <cstdint>

#include "dbffile/descriptor.h"

namespace dbffile {

bool isKnownType(char letter);

// True when the letter is known and allows the width.
bool widthAllowed(char letter, std::uint16_t width);

// A name that is not empty, a known letter and a width it allows.
bool wellFormed(const Descriptor& descriptor);

}  // namespace dbffile
