// The engine's view of a table's layout: its fields with their places in
// the record, the lengths, and the header bytes as read. The bytes are
// src/dbffile's; this adds the engine's own rules, the fields it serves and
// the numbers it answers (dbffile/structure.h lists where they differ from
// the local driver's).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbffile/descriptor.h"
#include "dbffile/header.h"
#include "dbffile/layout.h"

namespace engine {

using dbffile::kDeletedFlag;
using dbffile::kLiveFlag;

// A field the engine serves: an upper-case name of 1 to 10 characters and
// type 'C', 'L', 'D' or 'N' (fieldShapeAllowed).
struct Field : dbffile::Descriptor {
  std::uint32_t offset = 0;  // in the record, after the deletion flag
};

struct Layout {
  std::vector<Field> fields;
  std::uint32_t headerLength = 0;
  std::uint32_t recordLength = 0;
  dbffile::HeaderBytes header{};  // as read (or made by the create), for the bytes kept
};

// True when the engine serves a field of that type, width and decimals:
// C 1..65535 (no decimals), L 1, D 8, N 1..32 with decimals 0, or up to
// 15 and at most width - 2.
bool fieldShapeAllowed(char type, std::uint32_t width, std::uint32_t decimals);

// Fills offsets, header length and record length from the fields.
void settleLayout(Layout* layout);

// The bytes of a new, empty table of the layout's fields; the layout keeps
// its header.
std::vector<std::uint8_t> newTableImage(Layout* layout, const dbffile::Date& date);

// The header for a count and date: the version, the reserved bytes and the
// flag bits other than bit 0 as held; bit 0 clear, as the engine keeps no
// structural index.
dbffile::HeaderBytes headerBytes(const Layout& layout, std::uint32_t count,
                                 const dbffile::Date& date);

// Reads the header; ADS_E_CORRUPT for a header that is no table's.
std::uint32_t decodeHeader(const std::uint8_t* bytes, std::size_t size, Layout* layout);

// Reads the descriptor area (headerLength - 32 bytes) into the fields;
// ADS_E_CORRUPT when it makes the file no table, ADS_E_FIELD_TYPE for a
// well-formed field the engine does not serve.
std::uint32_t decodeDescriptors(const std::uint8_t* bytes, std::size_t size, Layout* layout);

}  // namespace engine
