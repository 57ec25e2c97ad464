// The DBF table file as bytes: where each piece lies, its markers, its
// limits and the version bytes a reader accepts. Every number is
// little-endian (little_endian.h).
//
// File:
// | Offset                  | Size        | Contents                                   |
// |-------------------------|-------------|--------------------------------------------|
// | 0                       | 32          | header                                     |
// | 32                      | 32 each     | field descriptors, in field order          |
// | 32 + 32 x fields        | 1           | 0x0D, end of the descriptors               |
// | 33 + 32 x fields        | 1           | 0x00                                       |
// | header length           | rec. length | record n at header length + (n - 1) x rec. |
// | after the last record   | 1           | 0x1A end-of-file mark: written by a create,|
// |                         |             | and by a header write that finds bytes     |
// |                         |             | past the last record (the file is cut      |
// |                         |             | right after it)                            |
//
// Header:
// | Offset | Size | Contents                                                    |
// |--------|------|-------------------------------------------------------------|
// | 0      | 1    | version (0x03: plain table without memo file)               |
// | 1      | 3    | date of the last header write: year - 1900, month, day      |
// | 4      | 4    | record count (unsigned; readers count from the file size)   |
// | 8      | 2    | header length: 32 + 32 x fields + 2                         |
// | 10     | 2    | record length: 1 (deletion flag) + the field widths         |
// | 12     | 16   | zero at the create, then kept as read                       |
// | 28     | 1    | flags: bit 0 set when the table has a structural index;     |
// |        |      | the other bits kept as read                                 |
// | 29     | 1    | code-page mark: zero at the create, then kept as read       |
// | 30     | 2    | zero at the create, then kept as read                       |
//
// Field descriptor:
// | Offset | Size | Contents                                                    |
// |--------|------|-------------------------------------------------------------|
// | 0      | 11   | name, upper case, at most 10 characters, zero-padded;       |
// |        |      | byte 10 is always 0 (and ignored when read)                 |
// | 11     | 1    | type letter (field_types.h)                                 |
// | 12     | 4    | zero                                                        |
// | 16     | 1    | width; a "C" field's width is bytes 16-17 as one 16-bit     |
// |        |      | number                                                      |
// | 17     | 1    | decimals (numeric types)                                    |
// | 18     | 1    | field flags: 0x04 binary (no code-page translation)         |
// | 19     | 13   | zero                                                        |
//
// Record: byte 0 the deletion flag (0x20 live, 0x2A "*" deleted), then the
// fields at their offsets in descriptor order; a blank record is all spaces.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dbffile {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;

// Header offsets.
constexpr std::size_t kVersionAt = 0;
constexpr std::size_t kDateAt = 1;  // three bytes: year - kYearBase, month, day
constexpr std::size_t kRecordCountAt = 4;
constexpr std::size_t kHeaderLengthAt = 8;
constexpr std::size_t kRecordLengthAt = 10;
constexpr std::size_t kTableFlagsAt = 28;

// Descriptor offsets.
constexpr std::size_t kNameAt = 0;
constexpr std::size_t kTypeAt = 11;
constexpr std::size_t kWidthAt = 16;
constexpr std::size_t kDecimalsAt = 17;
constexpr std::size_t kFieldFlagsAt = 18;

// Markers and flag bits.
constexpr std::uint8_t kVersionPlain = 0x03;
constexpr int kYearBase = 1900;
constexpr std::uint8_t kFlagStructuralIndex = 0x01;
constexpr std::uint8_t kFieldFlagBinary = 0x04;
constexpr std::uint8_t kDescriptorEnd = 0x0D;
constexpr std::uint8_t kDescriptorPad = 0x00;
constexpr std::uint8_t kEofMark = 0x1A;
constexpr char kLiveFlag = ' ';
constexpr char kDeletedFlag = '*';

// Limits: header and record lengths are 16-bit numbers.
constexpr std::size_t kMaxHeaderLength = 65535;
constexpr std::size_t kMaxRecordLength = 65535;
// The most records a table may hold: the count is a 32-bit number, and so
// must be the position after the last record (count + 1).
constexpr std::uint32_t kMaxRecordCount = 0xFFFFFFFE;
// Characters of a field name the descriptor keeps.
constexpr std::size_t kStoredNameLength = 10;

// 32 + 32 per field + 2 (the 0x0D and the 0x00 after it).
constexpr std::size_t headerLengthFor(std::size_t fieldCount) {
  return kHeaderSize + kDescriptorSize * fieldCount + 2;
}

constexpr std::size_t kMaxFields = (kMaxHeaderLength - headerLengthFor(0)) / kDescriptorSize;

// The smallest header length that holds a field: the header and one
// descriptor (the 0x0D after the last descriptor is not required).
constexpr std::size_t kMinHeaderLength = kHeaderSize + kDescriptorSize;

// Whole descriptor slots before the records: (header length - 32) / 32.
constexpr std::size_t descriptorSlots(std::size_t headerLength) {
  return headerLength < kHeaderSize ? 0 : (headerLength - kHeaderSize) / kDescriptorSize;
}

// Version bytes a reader accepts: plain tables, and the marks of memo
// files, enciphered tables and other table kinds.
constexpr bool isAcceptedVersion(std::uint8_t version) {
  constexpr std::uint8_t kAccepted[] = {0x02, 0x03, 0x04, 0x06, 0x30, 0x31, 0x32, 0x7B,
                                        0x83, 0x86, 0x8B, 0xE5, 0xE6, 0xF5, 0xF6};
  for (std::uint8_t a : kAccepted)
    if (a == version) return true;
  return false;
}

}  // namespace dbffile
