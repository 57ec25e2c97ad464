/*
 * Reads the header fields readers use out of the 32 header bytes, writes them back in place, and
 * judges whether a decoded header can belong to a table.
 */
#include "dbffile/header.h"

#include "dbffile/little_endian.h"

namespace dbffile {

Header decodeHeader(const HeaderBytes& raw) {
  Header h;
  h.version = raw[kVersionAt];
  h.recordCount = getU32(&raw[kRecordCountAt]);
  h.headerLength = getU16(&raw[kHeaderLengthAt]);
  h.recordLength = getU16(&raw[kRecordLengthAt]);
  h.structuralIndex = (raw[kTableFlagsAt] & kFlagStructuralIndex) != 0;
  return h;
}

void encodeHeader(HeaderBytes* raw, const Header& header, const Date& date) {
  std::uint8_t* p = raw->data();
  p[kVersionAt] = header.version;
  p[kDateAt] = static_cast<std::uint8_t>(date.year - kYearBase);
  p[kDateAt + 1] = static_cast<std::uint8_t>(date.month);
  p[kDateAt + 2] = static_cast<std::uint8_t>(date.day);
  putU32(p + kRecordCountAt, header.recordCount);
  putU16(p + kHeaderLengthAt, header.headerLength);
  putU16(p + kRecordLengthAt, header.recordLength);
  // Only bit 0 is replaced: a flags byte of 0x05 written with structuralIndex false becomes 0x04.
  p[kTableFlagsAt] =
      static_cast<std::uint8_t>((p[kTableFlagsAt] & ~kFlagStructuralIndex) |
                                (header.structuralIndex ? kFlagStructuralIndex : 0));
}

bool headerUsable(const Header& header) {
  // kMinHeaderLength is 64, the header plus one descriptor.
  return isAcceptedVersion(header.version) && header.headerLength >= kMinHeaderLength;
}

}  // namespace dbffile
