// The 32 header bytes (layout.h): the fields readers work with, read out
// and written back in place.
#pragma once

#include <array>
#include <cstdint>

#include "dbffile/layout.h"

namespace dbffile {

using HeaderBytes = std::array<std::uint8_t, kHeaderSize>;

struct Header {
  std::uint8_t version = 0;
  std::uint32_t recordCount = 0;
  std::uint16_t headerLength = 0;
  std::uint16_t recordLength = 0;
  bool structuralIndex = false;
};

// The local date of a header write.
struct Date {
  int year, month, day;
};

Header decodeHeader(const HeaderBytes& raw);

// Rewrites the header in place: version, date, count, lengths and bit 0 of
// the flags byte; bytes 12-27, the rest of byte 28 and 29-31 stay as given.
void encodeHeader(HeaderBytes* raw, const Header& header, const Date& date);

// Usable as a table's header: an accepted version and a header length
// with room for at least one field (kMinHeaderLength).
bool headerUsable(const Header& header);

}  // namespace dbffile
