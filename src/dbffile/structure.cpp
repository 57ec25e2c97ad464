/*
 * Reads a table's fields from the descriptor area, with the checks that decide whether a file is a
 * table, and builds a new table's bytes from its fields.
 */
#include "dbffile/structure.h"

#include "dbffile/field_types.h"

namespace dbffile {

std::optional<Structure> decodeStructure(const std::uint8_t* area, std::size_t size,
                                         std::uint16_t recordLengthWord) {
  Structure s;
  // Only whole 32-byte slots are read, so a shorter remainder is skipped. Reading stops at a slot
  // whose first byte is 0x0D.
  for (std::size_t at = 0; at + kDescriptorSize <= size; at += kDescriptorSize) {
    if (area[at] == kDescriptorEnd) break;
    Descriptor d = decodeDescriptor(area + at);
    if (!wellFormed(d)) return std::nullopt;
    s.fields.push_back(std::move(d));
  }
  // Fields C 10 and N 5 give 1 + 10 + 5 = 16.
  s.recordLength = recordLengthOf(s.fields);
  if (s.fields.empty() || s.recordLength > kMaxRecordLength) return std::nullopt;
  // Records laid out on another length than the fields make would be read
  // and written at the wrong places.
  if (recordLengthWord != 0 && recordLengthWord != s.recordLength) return std::nullopt;
  return s;
}

std::uint32_t recordLengthOf(const std::vector<Descriptor>& fields) {
  std::uint32_t length = 1;
  for (const Descriptor& d : fields) length += d.width;
  return length;
}

std::vector<std::uint8_t> newTableImage(const std::vector<Descriptor>& fields, const Date& date) {
  // The zeroed header leaves the count, the reserved bytes and the flags at 0. Two fields give a
  // header length of 32 + 64 + 2 = 98.
  HeaderBytes header{};
  Header info;
  info.version = kVersionPlain;
  info.headerLength = static_cast<std::uint16_t>(headerLengthFor(fields.size()));
  info.recordLength = static_cast<std::uint16_t>(recordLengthOf(fields));
  encodeHeader(&header, info, date);
  std::vector<std::uint8_t> image(header.begin(), header.end());
  for (const Descriptor& d : fields) {
    const DescriptorBytes raw = encodeDescriptor(d);
    image.insert(image.end(), raw.begin(), raw.end());
  }
  image.push_back(kDescriptorEnd);
  image.push_back(kDescriptorPad);
  image.push_back(kEofMark);
  return image;
}

}  // namespace dbffile
