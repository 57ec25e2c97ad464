/*
 * Moves field values between text and the record's fixed-width bytes for the C, L, D and N types.
 * storeText validates L, D and N text before touching dest, and C text is cut or blank-padded to
 * the width. formatNumber rounds the decimal text digit by digit in a string, so no floating point
 * is involved. showText gives C, L and N bytes back as they are and formats only dates.
 */
#include "engine/field_value.h"

#include <cstring>

#include "engine/ace.h"
#include "engine/blanks.h"

namespace engine {

namespace {

// The number in text, rounded to `decimals` places, as "[-]digits[.digits]";
// false when text is no decimal number.
bool formatNumber(std::string_view text, unsigned decimals, std::string* out) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return false;
  // Digits of the result with the decimals, before rounding.
  std::string digits(whole);
  for (char c : fraction.substr(0, decimals)) digits.push_back(c);
  digits.append(decimals > fraction.size() ? decimals - fraction.size() : 0, '0');
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  for (char c : fraction)
    if (c < '0' || c > '9') return false;
  // For example "-2.995" with 2 decimals gives digits "299"; the dropped '9' rounds up, the carry
  // turns it into "300", and the result is "-3.00".
  if (fraction.size() > decimals && fraction[decimals] >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) digits.insert(digits.begin(), '1');
    else ++digits[i - 1];
  }
  std::size_t lead = 0;
  while (lead + decimals + 1 < digits.size() && digits[lead] == '0') ++lead;
  digits.erase(0, lead);
  // A number with nothing before the point, such as ".5" with 2 decimals, gives "50", which is
  // padded to "050" and shown as "0.50".
  if (digits.size() < decimals + 1) digits.insert(0, decimals + 1 - digits.size(), '0');
  if (decimals) digits.insert(digits.size() - decimals, ".");
  // A value that rounds to zero, such as "-0.004" with 2 decimals, loses its sign and is stored as
  // "0.00".
  bool zero = digits.find_first_not_of("0.") == std::string::npos;
  *out = (negative && !zero ? "-" : "") + digits;
  return true;
}

}  // namespace

std::uint32_t storeText(const Field& field, const Settings& settings, std::string_view text,
                        char* dest) {
  switch (field.type) {
    case 'C': {
      // Longer text is cut at the width with no error.
      std::size_t n = text.size() < field.width ? text.size() : field.width;
      std::memcpy(dest, text.data(), n);
      std::memset(dest + n, ' ', field.width - n);
      return ADS_OK;
    }
    case 'L': {
      std::string_view t = trimBlanks(text);
      char v = ' ';
      if (!t.empty()) {
        if (std::strchr("TtYy", t[0])) v = 'T';
        else if (std::strchr("FfNn", t[0])) v = 'F';
        else return ADS_E_INVALID_ARGUMENT;
      }
      *dest = v;
      return ADS_OK;
    }
    case 'D': {
      char bytes[8];
      if (!settings.dateFormat.read(trimBlanks(text), settings.epoch, bytes))
        return ADS_E_INVALID_ARGUMENT;
      std::memcpy(dest, bytes, 8);
      return ADS_OK;
    }
    case 'N': {
      std::string_view t = trimBlanks(text);
      std::string number;
      // Blank text leaves number empty, so the whole field is filled with blanks.
      if (!t.empty() && !formatNumber(t, field.decimals, &number)) return ADS_E_INVALID_ARGUMENT;
      // For example "12345.6" with 2 decimals becomes "12345.60", 8 characters, which a width-7
      // field refuses.
      if (number.size() > field.width) return ADS_E_DATA_TOO_LONG;
      std::memset(dest, ' ', field.width - number.size());
      std::memcpy(dest + field.width - number.size(), number.data(), number.size());
      return ADS_OK;
    }
    default:
      return ADS_E_FIELD_TYPE;
  }
}

std::string_view showText(const Field& field, const Settings& settings, const char* src,
                          std::string* scratch) {
  // The view points into src itself and stays valid only as long as those bytes do; a date's view
  // points into *scratch instead.
  if (field.type != 'D') return std::string_view(src, field.width);
  *scratch = settings.dateFormat.show(src);
  return *scratch;
}

}  // namespace engine
