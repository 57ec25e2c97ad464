// The DBF file layout the engine reads and writes. Every number is
// little-endian.
//
// File:
// | Offset                  | Size       | Contents                                  |
// |-------------------------|------------|-------------------------------------------|
// | 0                       | 32         | header                                    |
// | 32                      | 32 × n     | one descriptor per field                  |
// | 32 + 32 × n             | 1          | 0x0D, end of the descriptors              |
// | 33 + 32 × n             | 1          | 0x00                                      |
// | header length           | rec × count| the records, record r at hl + (r-1) × rec |
// | after the last record   | 1          | 0x1A, only where a create or a header     |
// |                         |            | write with bytes past the records puts it |
//
// Header:
// | Offset | Size | Contents                                                     |
// |--------|------|--------------------------------------------------------------|
// | 0      | 1    | version: 0x03 (table without memo file)                      |
// | 1      | 3    | date of the last header write: year − 1900, month, day       |
// | 4      | 4    | record count (informative: an open counts from the file size)|
// | 8      | 2    | header length: 32 + 32 × fields + 2                          |
// | 10     | 2    | record length: 1 + the sum of the field widths               |
// | 12     | 16   | zero at the create, kept as read afterwards                  |
// | 28     | 1    | flags: bit 0 structural index; always written clear          |
// | 29     | 3    | zero at the create, kept as read afterwards                  |
//
// Field descriptor:
// | Offset | Size | Contents                                                     |
// |--------|------|--------------------------------------------------------------|
// | 0      | 11   | name: upper case, at most 10 characters, zero padded         |
// | 11     | 1    | type letter: C, L, D or N                                    |
// | 12     | 4    | zero                                                         |
// | 16     | 1    | width (a C field: low byte of its 16-bit width)              |
// | 17     | 1    | decimals (a C field: high byte of its width)                 |
// | 18     | 14   | zero                                                         |
//
// Record: the deletion flag, ' ' live or '*' deleted, then each field's
// bytes in descriptor order. A blank record is all spaces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

constexpr std::uint32_t kHeaderSize = 32;
constexpr std::uint32_t kDescriptorSize = 32;
constexpr std::uint8_t kVersionPlain = 0x03;
constexpr std::uint8_t kDescriptorEnd = 0x0D;
constexpr std::uint8_t kEndOfFile = 0x1A;
constexpr char kLiveFlag = ' ';
constexpr char kDeletedFlag = '*';
constexpr std::size_t kMaxNameLength = 10;
// Header and record lengths are 16-bit numbers.
constexpr std::uint32_t kMaxFields = (65535 - kHeaderSize - 2) / kDescriptorSize;
constexpr std::uint32_t kMaxRecordLength = 65535;

struct Field {
  std::string name;        // upper case, 1 to 10 characters
  char type = 'C';         // 'C', 'L', 'D' or 'N'
  std::uint16_t width = 0;
  std::uint16_t decimals = 0;
  std::uint32_t offset = 0;  // in the record, after the deletion flag
};

struct Layout {
  std::vector<Field> fields;
  std::uint32_t headerLength = 0;
  std::uint32_t recordLength = 0;
  std::uint8_t header[kHeaderSize] = {};  // as read, for the bytes kept
};

// True when a field of that type may have that width and decimals:
// C 1..65535 (no decimals), L 1, D 8, N 1..32 with decimals 0, or up to
// 15 and at most width − 2.
bool fieldShapeAllowed(char type, std::uint32_t width, std::uint32_t decimals);

// Fills offsets, header length and record length from the fields.
void settleLayout(Layout* layout);

// The date of a header write.
struct HeaderDate {
  int year, month, day;
};

// The header bytes for a count and date, keeping the bytes that are kept.
void encodeHeader(const Layout& layout, std::uint32_t count, HeaderDate date,
                  std::uint8_t out[kHeaderSize]);

// The descriptor area, its 0x0D and 0x00, and the create's 0x1A.
std::vector<std::uint8_t> encodeDescriptors(const Layout& layout);

// Reads the header; an engine number for a header that is no table.
std::uint32_t decodeHeader(const std::uint8_t* bytes, std::size_t size, Layout* layout);

// Reads the descriptor area (headerLength − 32 bytes) into the fields.
std::uint32_t decodeDescriptors(const std::uint8_t* bytes, std::size_t size, Layout* layout);

}  // namespace engine
