// The DBF table file: header, field descriptors and record area, as bytes.
// Every number is little-endian.
//
// File:
// | Offset                     | Size      | Contents                               |
// |----------------------------|-----------|----------------------------------------|
// | 0                          | 32        | header                                 |
// | 32                         | 32 each   | field descriptors, in field order      |
// | 32 + 32 x fields           | 1         | 0x0D, end of the descriptors           |
// | 33 + 32 x fields           | 1         | 0x00                                   |
// | header length              | rec. len. | record n at hdr + (n - 1) x rec. len.  |
// | after the last record      | 1         | 0x1A end-of-file mark (new file, and   |
// |                            |           | where a header write's EOF rule puts it)|
//
// Header:
// | Offset | Size | Contents                                                   |
// |--------|------|------------------------------------------------------------|
// | 0      | 1    | version (0x03: plain table without memo file)              |
// | 1      | 3    | date of the last header write: year - 1900, month, day     |
// | 4      | 4    | record count (unsigned; the open trusts the file size)     |
// | 8      | 2    | header length: 32 + 32 x fields + 2                        |
// | 10     | 2    | record length: 1 (deletion flag) + the field widths        |
// | 12     | 16   | zero at the create, then kept as read                      |
// | 28     | 1    | flags: bit 0 set when the table has a structural index     |
// | 29     | 1    | code-page mark: zero at the create, then kept as read      |
// | 30     | 2    | zero at the create, then kept as read                      |
//
// Field descriptor:
// | Offset | Size | Contents                                                   |
// |--------|------|------------------------------------------------------------|
// | 0      | 11   | name, upper case, at most 10 characters, zero-padded;      |
// |        |      | byte 10 is always 0 (and ignored when read)                |
// | 11     | 1    | type letter                                                |
// | 12     | 4    | zero                                                       |
// | 16     | 1    | width; a "C" field's width is bytes 16-17 as one 16-bit    |
// |        |      | number                                                     |
// | 17     | 1    | decimals (numeric types)                                   |
// | 18     | 1    | field flags: 0x04 binary (no code-page translation)        |
// | 19     | 13   | zero                                                       |
//
// Record: byte 0 the deletion flag (0x20 live, 0x2A "*" deleted), then the
// fields at their offsets; a blank record is all spaces.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/env.h"
#include "table/workarea.h"

namespace dbf {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr std::uint8_t kDescriptorEnd = 0x0D;
constexpr std::uint8_t kEofMark = 0x1A;
constexpr std::uint8_t kVersionPlain = 0x03;
constexpr std::uint8_t kFlagStructuralIndex = 0x01;
constexpr char kLiveFlag = ' ';
constexpr char kDeletedFlag = '*';
// Largest header that a 16-bit header length can describe.
constexpr std::size_t kMaxHeaderLength = 65535;
constexpr std::size_t kMaxRecordLength = 65535;
// Characters of a field name kept in the descriptor.
constexpr std::size_t kStoredNameLength = 10;

using HeaderBytes = std::array<std::uint8_t, kHeaderSize>;

// The header fields the driver works with.
struct HeaderInfo {
  std::uint8_t version = 0;
  std::uint32_t recordCount = 0;
  std::uint16_t headerLength = 0;
  std::uint16_t recordLength = 0;
  bool structuralIndex = false;
};

// Version bytes an open accepts (plain, memo, enciphered and other kinds).
bool isAcceptedVersion(std::uint8_t version);

HeaderInfo decodeHeader(const HeaderBytes& raw);

// Rewrites the header in place: version, date, count, lengths and bit 0 of
// the flags byte; bytes 12-27, the rest of byte 28 and 29-31 stay as given.
void encodeHeader(HeaderBytes* raw, const HeaderInfo& info, const os::Env::LocalTime& date);

// 32 + 32 per field + 2.
std::size_t headerLengthFor(std::size_t fieldCount);

// A field name as created or read: leading blanks, tabs and line breaks and
// trailing blanks removed, upper-cased, at most 63 characters.
std::string cleanFieldName(const std::string& name);

// A descriptor as written for the field.
std::array<std::uint8_t, kDescriptorSize> encodeDescriptor(const tbl::Field& field);

// The field a descriptor defines (offset left 0), or nothing when the type
// letter is not accepted, the name is empty or the width does not suit the
// type.
std::optional<tbl::Field> decodeDescriptor(const std::uint8_t* raw);

// The bytes of a new, empty table: header with count 0, the descriptors,
// 0x0D, 0x00 and the 0x1A end-of-file mark.
std::vector<std::uint8_t> newTableImage(const std::vector<tbl::Field>& fields,
                                        const os::Env::LocalTime& date);

}  // namespace dbf
