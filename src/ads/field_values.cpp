/*
 * Converts field values between runtime values and the text the engine's C interface reads and
 * writes. valueFormOf picks one of five forms from a field's kind and width. Before a store,
 * holdsForm checks the value against that form, and encodeTypedValue writes the number, logical or
 * date text. decodeValue turns engine text back into a value. blankValueOf gives the value of a
 * field with no record behind it.
 */
#include "ads/field_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "runtime/text.h"

namespace ads {

namespace {

using tbl::FieldKind;

constexpr std::size_t kDateBytes = 8;  // YYYYMMDD

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// Right-aligned digits, blanks for 0; text that is no number reads as 0.
rt::Value decodeNumber(std::string_view text) {
  std::string_view t = trimmed(text);
  // from_chars does not accept a leading plus, so "+12.5" has it removed and reads as 12.5. Text
  // such as "1 2" reads as 1, because the parse stops at the blank.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double number = 0;
  const std::from_chars_result read = std::from_chars(t.data(), t.data() + t.size(), number);
  // A failed read, such as an all-blank field, gives 0 rather than an error.
  return rt::Value(read.ec == std::errc() ? number : 0.0);
}

rt::Value decodeLogical(std::string_view text) {
  const std::string_view t = trimmed(text);
  const char c = t.empty() ? ' ' : t.front();
  // Only T, t, Y or y as the first character count as true; an empty field, F, N or anything else
  // is false.
  return rt::Value(c == 'T' || c == 't' || c == 'Y' || c == 'y');
}

// Blanks, or bytes that are no valid day, give the empty date.
rt::Value decodeDate(std::string_view bytes) {
  if (bytes.size() < kDateBytes) return rt::Value(rt::Date{});
  int parts[3] = {0, 0, 0};
  // Bytes 0-3, 4-5 and 6-7 become year, month and day; any non-digit among them, a blank too,
  // gives the empty date.
  const std::size_t ends[3] = {4, 6, 8};
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    for (; at < ends[i]; ++at) {
      if (bytes[at] < '0' || bytes[at] > '9') return rt::Value(rt::Date{});
      parts[i] = parts[i] * 10 + (bytes[at] - '0');
    }
  }
  return rt::Value(rt::makeDate(parts[0], parts[1], parts[2]));
}

std::optional<std::string> encodeNumber(double number, std::uint16_t decimals) {
  if (!std::isfinite(number)) return std::nullopt;
  // Room for the largest double's digits, a sign, a point and the decimals.
  std::string text(std::numeric_limits<double>::max_exponent10 + 3u + decimals, '\0');
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), number,
                                          std::chars_format::fixed, decimals);
  if (error != std::errc()) return std::nullopt;
  text.resize(static_cast<std::size_t>(end - text.data()));
  return text;
}

std::string encodeLogical(bool flag) { return flag ? "T" : "F"; }

std::optional<std::string> encodeDate(rt::Date date) {
  // The empty date, day number 0, stores as eight blanks, which decodeDate reads back as the empty
  // date.
  if (date.julian == 0) return std::string(kDateBytes, ' ');
  int year = 0, month = 0, day = 0;
  rt::splitDate(date, &year, &month, &day);
  // Keeping the year to four digits means the eight-byte copy never drops or shifts a digit.
  if (year < 1 || year > 9999) return std::nullopt;
  char bytes[kDateBytes + 1];
  std::snprintf(bytes, sizeof bytes, "%04d%02d%02d", year, month, day);
  return std::string(bytes, kDateBytes);
}

}  // namespace

ValueForm valueFormOf(const tbl::Field& field) {
  switch (field.kind) {
    case FieldKind::Character:
    case FieldKind::VarLength:
      return ValueForm::Text;
    case FieldKind::Numeric:
    case FieldKind::Integer:
    case FieldKind::Double:
      return ValueForm::Number;
    case FieldKind::Logical:
      return ValueForm::Logical;
    case FieldKind::Date:
      // A short date keeps a day number, not the 8 characters.
      return field.width == kDateBytes ? ValueForm::Date : ValueForm::None;
    default:
      return ValueForm::None;
  }
}

bool holdsForm(ValueForm form, const rt::Value& value) {
  switch (form) {
    case ValueForm::Text: return value.isText();
    case ValueForm::Number: return value.isNumber();
    case ValueForm::Logical: return value.isLogical();
    case ValueForm::Date: return value.isDate();
    case ValueForm::None: return false;
  }
  return false;
}

rt::Value blankValueOf(ValueForm form, const tbl::Field& field) {
  switch (form) {
    case ValueForm::Number: return rt::Value(0.0);
    case ValueForm::Logical: return rt::Value(false);
    case ValueForm::Date: return rt::Value(rt::Date{});
    default:
      if (field.kind == FieldKind::VarLength) return rt::Value(std::string());
      return rt::Value(std::string(field.width, ' '));
  }
}

rt::Value decodeValue(ValueForm form, std::string_view engineText) {
  switch (form) {
    case ValueForm::Number: return decodeNumber(engineText);
    case ValueForm::Logical: return decodeLogical(engineText);
    case ValueForm::Date: return decodeDate(engineText);
    default: return rt::Value(std::string(engineText));
  }
}

std::optional<std::string> encodeTypedValue(ValueForm form, const tbl::Field& field,
                                            const rt::Value& value) {
  switch (form) {
    case ValueForm::Number: return encodeNumber(value.asNumber(), field.decimals);
    case ValueForm::Logical: return encodeLogical(value.asLogical());
    case ValueForm::Date: return encodeDate(value.asDate());
    default: return std::nullopt;
  }
}

}  // namespace ads
