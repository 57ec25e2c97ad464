/*
 * Turns structure rows into field descriptors and those descriptors into the field list text for a
 * create. defineField normalises the name, maps the type text to a kind and a stored width, and
 * rejects rows that could not be fields. buildFieldList writes each field as name and engine type,
 * adding width and decimals where the type needs them, into one bounded buffer. longestFieldWidth
 * gives the width an area's record buffer must make room for.
 */
#include "ads/field_definition.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ads/field_types.h"
#include "engine/ace.h"

namespace ads {

namespace {

using tbl::FieldKind;

constexpr std::size_t kMaxNameLength = 63;
// The widest numeric field the driver defines.
constexpr long kMaxNumericWidth = 32;

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

void cutTrailingBlanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

// A row's width or decimals: negative counts as 0.
long nonNegative(double n) { return n > 0 ? static_cast<long>(std::min(n, 1e9)) : 0; }

}  // namespace

std::string normaliseFieldName(const std::string& name) {
  std::size_t start = 0;
  while (start < name.size() && std::isspace(static_cast<unsigned char>(name[start]))) ++start;
  std::string s = upper(name.substr(start));
  cutTrailingBlanks(s);
  // The second cut removes blanks that the resize leaves at the end, as when the 63rd character is
  // a blank.
  if (s.size() > kMaxNameLength) s.resize(kMaxNameLength);
  cutTrailingBlanks(s);
  return s;
}

std::optional<tbl::Field> defineField(const tbl::FieldRow& row, std::uint16_t tableType) {
  tbl::Field f;
  f.name = normaliseFieldName(row.name);
  // The list text separates fields by ";" and their parts by ",": a name
  // holding either would define other fields than the ones asked for.
  if (f.name.empty() || f.name.find_first_of(",;") != std::string::npos) return std::nullopt;

  const std::string type = upper(row.type);
  const long width = nonNegative(row.width);
  const long decimals = nonNegative(row.decimals);
  long storedWidth = 0;
  long storedDecimals = 0;
  // Logical, numeric and float match on the first letter alone, so "LOGICAL" or "FLOAT" pass,
  // while character, date and memo need their exact short or long spelling.
  const char letter = type.empty() ? '\0' : type[0];

  if (type == "C" || type == "CHAR") {
    f.kind = FieldKind::Character;
    // Width 44 with decimals 1 stores 300, and the character field keeps decimals 0.
    storedWidth = width + 256 * decimals;  // the old way of giving widths above 255
  } else if (letter == 'L') {
    f.kind = FieldKind::Logical;
    storedWidth = 1;
  } else if (type == "D" || type == "DATE") {
    f.kind = FieldKind::Date;
    // ADT tables and rows asking for width 4 get the 4-byte short date; any other date stores 8.
    storedWidth = (tableType == ADS_ADT || width == 4) ? 4 : 8;
  } else if (letter == 'N' || letter == 'F') {
    f.kind = FieldKind::Numeric;
    if (width > kMaxNumericWidth) return std::nullopt;
    storedWidth = width;
    storedDecimals = decimals;
  } else if (type == "M" || type == "MEMO") {
    f.kind = FieldKind::Memo;
    storedWidth = tableType == ADS_ADT ? 9 : 10;
  } else {
    return std::nullopt;
  }
  // Checked after every case because a character width of width + 256 × decimals can pass the
  // 16-bit field width.
  if (storedWidth > 0xFFFF || storedDecimals > 0xFFFF) return std::nullopt;
  f.width = static_cast<std::uint16_t>(storedWidth);
  f.decimals = static_cast<std::uint16_t>(storedDecimals);
  f.typeLetter = typeLetterOf(f.kind);
  return f;
}

std::optional<std::string> buildFieldList(const std::vector<tbl::Field>& fields,
                                          int nameLimit) {
  // Each field reserves its name limit plus 20 bytes for commas, type name, width and decimals,
  // plus one byte for the terminating zero. With 3 fields and limit 10 the buffer is 91 bytes.
  const std::size_t size =
      std::min(fields.size() * static_cast<std::size_t>(nameLimit + 20) + 1, kMaxFieldListBytes);
  std::vector<char> buffer(size);
  std::size_t used = 0;
  for (const tbl::Field& f : fields) {
    const std::optional<std::string> typeName = engineTypeName(f);
    if (!typeName) return std::nullopt;
    const std::size_t room = size - used;
    const int n = listedWithoutWidth(f)
                      ? std::snprintf(&buffer[used], room, "%.*s,%s;", nameLimit,
                                      f.name.c_str(), typeName->c_str())
                      : std::snprintf(&buffer[used], room, "%.*s,%s,%d,%d;", nameLimit,
                                      f.name.c_str(), typeName->c_str(),
                                      static_cast<int>(f.width), static_cast<int>(f.decimals));
    // A count at or above the room left means snprintf cut the text, so the whole list fails
    // rather than sending a shortened field.
    if (n < 0 || static_cast<std::size_t>(n) >= room) return std::nullopt;
    used += static_cast<std::size_t>(n);
  }
  return std::string(buffer.data(), used);
}

std::uint16_t longestFieldWidth(const std::vector<tbl::Field>& fields) {
  std::uint16_t longest = kLeastLongestWidth;
  for (const tbl::Field& f : fields) longest = std::max(longest, f.width);
  return longest;
}

}  // namespace ads
