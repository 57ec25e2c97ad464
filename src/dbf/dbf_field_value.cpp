// Conversions between field bytes and platform values. Numbers are read
// and written with the locale-independent character conversions, so a
// decimal-comma locale (which the GUI kit may activate) cannot change the
// bytes of a numeric field.
#include "dbf/dbf_field_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/text.h"

namespace dbf {
namespace {

// Only an eight-byte D field is treated as a date; a D field of another width reads as raw text
// and is refused on store.
bool isDate8(const tbl::Field& f) { return f.typeLetter == 'D' && f.width == 8; }

bool isNumeric(const tbl::Field& f) { return f.typeLetter == 'N' || f.typeLetter == 'F'; }

// The number in a numeric field's bytes: blanks around it, an optional
// sign, digits and a point; anything unreadable counts as 0.
double readNumber(const char* bytes, std::size_t width) {
  // The sign is taken by hand because from_chars accepts no leading '+'. from_chars stops at the
  // first byte it cannot use, so trailing blanks are left unread.
  const char* first = bytes;
  const char* last = bytes + width;
  while (first < last && *first == ' ') ++first;
  bool negative = false;
  if (first < last && (*first == '-' || *first == '+')) negative = *first++ == '-';
  double value = 0;
  if (std::from_chars(first, last, value, std::chars_format::fixed).ec != std::errc()) return 0;
  return negative ? -value : value;
}

// Reads exactly 8 bytes as 4, 2 and 2 digits. Any non-digit, a blank included, gives the empty
// date, as does a month outside 1-12 or a day outside 1-31, e.g. month digits "13".
rt::Value readDate(const char* bytes) {
  int parts[3] = {0, 0, 0};
  const int lengths[3] = {4, 2, 2};
  const char* p = bytes;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < lengths[i]; ++k, ++p) {
      if (*p < '0' || *p > '9') return rt::Value(rt::Date{});
      parts[i] = parts[i] * 10 + (*p - '0');
    }
  }
  if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31) return rt::Value(rt::Date{});
  return rt::Value(rt::makeDate(parts[0], parts[1], parts[2]));
}

}  // namespace

rt::Value readFieldValue(const tbl::Field& field, const char* bytes) {
  if (isNumeric(field)) {
    return rt::Value(readNumber(bytes, field.width));
  }
  if (field.typeLetter == 'L') {
    // Only the first byte decides, and any other byte, a blank included, reads as false.
    char c = bytes[0];
    return rt::Value(c == 'T' || c == 't' || c == 'Y' || c == 'y');
  }
  if (isDate8(field)) return readDate(bytes);
  return rt::Value(std::string(bytes, field.width));
}

StoreResult storeFieldValue(const tbl::Field& field, const rt::Value& value, char* bytes) {
  const std::size_t width = field.width;
  if (field.typeLetter == 'C') {
    if (!value.isText()) return StoreResult::WrongType;
    const std::string& text = value.asText();
    std::size_t n = std::min(text.size(), width);
    std::memcpy(bytes, text.data(), n);
    // Width 5 stores "AB" as "AB   " and "ABCDEFG" as "ABCDE".
    std::memset(bytes + n, ' ', width - n);
    return StoreResult::Stored;
  }
  if (isNumeric(field)) {
    if (!value.isNumber()) return StoreResult::WrongType;
    // Infinity and NaN are refused before formatting, so they never reach the field as text.
    if (!std::isfinite(value.asNumber())) return StoreResult::TooWide;
    char buf[512];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value.asNumber(),
                                   std::chars_format::fixed, field.decimals);
    const std::size_t len = static_cast<std::size_t>(end - buf);
    // With width 6 and 2 decimals, 3.14159 formats as "3.14" (4 bytes) and is stored as "  3.14".
    // 1234.5 formats as "1234.50" (7 bytes) and is refused, leaving the field's bytes unchanged. A
    // minus sign counts toward the width.
    if (ec != std::errc() || len > width) return StoreResult::TooWide;
    std::memset(bytes, ' ', width - len);
    std::memcpy(bytes + (width - len), buf, len);
    return StoreResult::Stored;
  }
  if (field.typeLetter == 'L') {
    if (!value.isLogical()) return StoreResult::WrongType;
    bytes[0] = value.asLogical() ? 'T' : 'F';
    return StoreResult::Stored;
  }
  if (isDate8(field)) {
    if (!value.isDate()) return StoreResult::WrongType;
    // A zero julian number stores eight blanks, which readDate turns back into the empty date.
    if (value.asDate().julian == 0) {
      std::memset(bytes, ' ', 8);
      return StoreResult::Stored;
    }
    int y, m, d;
    rt::splitDate(value.asDate(), &y, &m, &d);
    // Holding the year within 0-9999 keeps "%04d" at four characters, so the year fills the first
    // four of the 8 bytes copied.
    if (y < 0 || y > 9999) return StoreResult::TooWide;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    std::memcpy(bytes, buf, 8);
    return StoreResult::Stored;
  }
  return StoreResult::WrongType;
}

}  // namespace dbf
