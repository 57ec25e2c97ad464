// Encoding and decoding of the DBF header and field descriptors.
#include "dbf/dbf_format.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace dbf {
namespace {

// Values are stored low byte first: 300 (0x012C) is written as 0x2C, then 0x01.
void putU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void putU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t getU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to 32 bits before shifting, so the shift of the top byte by 24 is done
// unsigned and not on the promoted int.
std::uint32_t getU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// What an open accepts of each type letter: the kind, and the widths the
// type allows (a range, or a list of single widths).
struct TypeRule {
  char letter;
  tbl::FieldKind kind;
  std::uint16_t minWidth, maxWidth;
  std::initializer_list<std::uint16_t> widths;  // empty: any in the range
};

using K = tbl::FieldKind;
// A letter absent here makes decodeDescriptor refuse the field. Rows with a width list carry 0, 0
// as an unused range: 'D' accepts only widths 3, 4 and 8, while 'C' takes any width from 1 to
// 65535.
const TypeRule kTypeRules[] = {
    {'C', K::Character, 1, 65535, {}},
    {'N', K::Numeric, 1, 255, {}},
    {'F', K::Numeric, 1, 255, {}},
    {'L', K::Logical, 1, 1, {}},
    {'D', K::Date, 0, 0, {3, 4, 8}},
    {'I', K::Integer, 0, 0, {1, 2, 3, 4, 8}},
    {'2', K::Integer, 2, 2, {}},
    {'4', K::Integer, 4, 4, {}},
    {'+', K::AutoInc, 4, 4, {}},
    {'Y', K::Currency, 8, 8, {}},
    {'B', K::Double, 0, 0, {4, 8, 10}},
    {'8', K::Double, 8, 8, {}},
    {'O', K::Double, 8, 8, {}},
    {'T', K::TimeStamp, 0, 0, {4, 8}},
    {'@', K::TimeStamp, 8, 8, {}},
    {'=', K::ModTime, 8, 8, {}},
    {'^', K::RowVersion, 8, 8, {}},
    {'Q', K::VarLength, 1, 255, {}},
    {'V', K::VarLength, 1, 255, {}},
    {'M', K::Memo, 0, 0, {4, 10}},
    {'P', K::Image, 0, 0, {4, 10}},
    {'W', K::Binary, 0, 0, {4, 10}},
    {'G', K::Other, 0, 0, {4, 10}},
    {'0', K::Other, 1, 255, {}},
};

const TypeRule* ruleOf(char letter) {
  for (const TypeRule& r : kTypeRules)
    if (r.letter == letter) return &r;
  return nullptr;
}

// An 'I' field of width 5 is not in its list, and an 'N' field of width 0 is below its range, so
// both are refused.
bool widthAllowed(const TypeRule& rule, std::uint16_t width) {
  if (rule.widths.size() == 0) return width >= rule.minWidth && width <= rule.maxWidth;
  return std::find(rule.widths.begin(), rule.widths.end(), width) != rule.widths.end();
}

}  // namespace

bool isAcceptedVersion(std::uint8_t v) {
  static const std::uint8_t accepted[] = {0x02, 0x03, 0x04, 0x06, 0x30, 0x31, 0x32, 0x7B,
                                          0x83, 0x86, 0x8B, 0xE5, 0xE6, 0xF5, 0xF6};
  return std::find(std::begin(accepted), std::end(accepted), v) != std::end(accepted);
}

// Only the version, record count, the two lengths and one bit of byte 28 are read; the date bytes
// 1-3 that encodeHeader writes are not.
HeaderInfo decodeHeader(const HeaderBytes& raw) {
  HeaderInfo h;
  h.version = raw[0];
  h.recordCount = getU32(&raw[4]);
  h.headerLength = getU16(&raw[8]);
  h.recordLength = getU16(&raw[10]);
  h.structuralIndex = raw[28] & kFlagStructuralIndex;
  return h;
}

// Only bytes 0-11 and the structural-index bit of byte 28 change. Every other byte of raw keeps
// what was read, so rewriting a read header preserves it. The year goes into one byte as its
// distance from 1900.
void encodeHeader(HeaderBytes* raw, const HeaderInfo& info, const os::Env::LocalTime& date) {
  std::uint8_t* p = raw->data();
  p[0] = info.version;
  p[1] = static_cast<std::uint8_t>(date.year - 1900);
  p[2] = static_cast<std::uint8_t>(date.month);
  p[3] = static_cast<std::uint8_t>(date.day);
  putU32(p + 4, info.recordCount);
  putU16(p + 8, info.headerLength);
  putU16(p + 10, info.recordLength);
  p[28] = static_cast<std::uint8_t>((p[28] & ~kFlagStructuralIndex) |
                                    (info.structuralIndex ? kFlagStructuralIndex : 0));
}

// The 2 counts the descriptor terminator and the zero byte that newTableImage writes after the
// descriptors.
std::size_t headerLengthFor(std::size_t fieldCount) {
  return kHeaderSize + kDescriptorSize * fieldCount + 2;
}

// Leading spaces, tabs, CR and LF are trimmed but only trailing spaces. At most 63 characters are
// kept and a-z are upper-cased, so " name " becomes "NAME". An all-whitespace name gives "".
std::string cleanFieldName(const std::string& name) {
  std::size_t begin = name.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  std::size_t end = name.find_last_not_of(' ') + 1;
  std::string out = name.substr(begin, std::min<std::size_t>(end - begin, 63));
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::array<std::uint8_t, kDescriptorSize> encodeDescriptor(const tbl::Field& field) {
  std::array<std::uint8_t, kDescriptorSize> d{};
  // Names are copied without a terminator: shorter ones are padded by the zeroed array, and longer
  // ones are cut at kStoredNameLength.
  std::memcpy(d.data(), field.name.data(), std::min(field.name.size(), kStoredNameLength));
  d[11] = static_cast<std::uint8_t>(field.typeLetter);
  // A C field keeps its width as 16 bits in bytes 16-17 and has no decimals, so widths above 255
  // fit. Other types get one width byte and one decimals byte.
  if (field.typeLetter == 'C') {
    putU16(&d[16], field.width);
  } else {
    d[16] = static_cast<std::uint8_t>(field.width);
    d[17] = static_cast<std::uint8_t>(field.decimals);
  }
  d[18] = field.binary ? 0x04 : 0x00;
  return d;
}

std::optional<tbl::Field> decodeDescriptor(const std::uint8_t* raw) {
  // Bytes 0-9 only; a name that is not zero-terminated within them is cut.
  std::size_t nameLen = 0;
  while (nameLen < kStoredNameLength && raw[nameLen] != 0) ++nameLen;
  tbl::Field f;
  f.name = cleanFieldName(std::string(reinterpret_cast<const char*>(raw), nameLen));
  f.typeLetter = static_cast<char>(raw[11]);
  // The name is cleaned before the checks, so a blank name counts as empty and is refused, as an
  // unknown type letter is.
  const TypeRule* rule = ruleOf(f.typeLetter);
  if (f.name.empty() || !rule) return std::nullopt;
  f.kind = rule->kind;
  if (f.typeLetter == 'C') {
    f.width = getU16(&raw[16]);
  } else {
    f.width = raw[16];
    f.decimals = raw[17];
  }
  if (!widthAllowed(*rule, f.width)) return std::nullopt;
  f.binary = raw[18] & 0x04;
  return f;
}

std::vector<std::uint8_t> newTableImage(const std::vector<tbl::Field>& fields,
                                        const os::Env::LocalTime& date) {
  std::vector<std::uint8_t> image(kHeaderSize, 0);
  HeaderBytes header{};
  HeaderInfo info;
  info.version = kVersionPlain;
  info.headerLength = static_cast<std::uint16_t>(headerLengthFor(fields.size()));
  // The record starts with one flag byte before the fields, so widths 10 and 5 give a record
  // length of 16.
  std::size_t recordLength = 1;
  for (const tbl::Field& f : fields) recordLength += f.width;
  info.recordLength = static_cast<std::uint16_t>(recordLength);
  encodeHeader(&header, info, date);
  std::copy(header.begin(), header.end(), image.begin());
  for (const tbl::Field& f : fields) {
    auto d = encodeDescriptor(f);
    image.insert(image.end(), d.begin(), d.end());
  }
  image.push_back(kDescriptorEnd);
  image.push_back(0x00);
  // The header length counts the terminator and the zero byte, so the end-of-file mark sits at
  // offset headerLength, just past the bytes the header covers.
  image.push_back(kEofMark);
  return image;
}

}  // namespace dbf
