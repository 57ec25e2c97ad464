// Text routines of the platform: STRZERO, REPLICATE and DESCEND.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "runtime/error.h"
#include "runtime/settings.h"
#include "runtime/text.h"

namespace rt {

namespace {

// The longest text a routine builds; beyond it the result is refused as a
// string overflow instead of exhausting memory.
constexpr std::size_t kMaxTextLength = std::size_t{1} << 30;

constexpr int kDefaultNumberWidth = 10;

// Reports a bad call of a text routine; Default lets it give the empty value.
void raiseFor(std::uint16_t genCode, const char* routine, const Args& args) {
  ErrorRecord e = newError(genCode, 0, "BASE", routine, EF_CANDEFAULT);
  e.args = Value(List(args.begin(), args.end()));
  raise(e);
}

// The number in `decimals` places, rounded half away from zero, without
// padding; "" when it is not finite.
std::string plainNumber(double n, int decimals) {
  if (!std::isfinite(n)) return "";
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(n * scale) / scale;
  if (!std::isfinite(rounded)) rounded = n;  // scaling overflowed: already whole
  if (rounded == 0) rounded = 0;             // no "-0"
  // Locale-independent and one pass: 309 digits, a sign, a point and at
  // most 30 decimals fit.
  char buf[400];
  const auto result = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return "";
  return std::string(buf, result.ptr);
}

}  // namespace

// STRZERO(number[, width[, decimals]]): the number right-aligned in width,
// zeros in place of the leading blanks, a minus sign in front of them;
// asterisks across the width when it does not fit.
Value STRZERO(const Args& args) {
  if (!arg(args, 0).isNumber()) {
    raiseFor(EG_ARG, "STRZERO", args);
    return Value("");
  }
  const double n = arg(args, 0).asNumber();
  const bool widthGiven = arg(args, 1).isNumber() && arg(args, 1).asNumber() >= 1;
  int decimals = 0;
  if (arg(args, 2).isNumber()) {
    decimals = std::max(0, static_cast<int>(arg(args, 2).asNumber()));
  } else if (!widthGiven && n != std::trunc(n)) {
    decimals = static_cast<int>(settingNumber(SET_DECIMALS));
  }
  decimals = std::min(decimals, 30);
  if (widthGiven && arg(args, 1).asNumber() > static_cast<double>(kMaxTextLength)) {
    raiseFor(EG_STROVERFLOW, "STRZERO", args);
    return Value("");
  }
  const std::size_t width =
      widthGiven ? static_cast<std::size_t>(arg(args, 1).asNumber())
                 : static_cast<std::size_t>(kDefaultNumberWidth + (decimals ? decimals + 1 : 0));

  std::string digits = plainNumber(n, decimals);
  if (digits.empty() || digits.size() > width) return Value(std::string(width, '*'));
  const bool negative = digits[0] == '-';
  if (negative) digits.erase(0, 1);
  std::string out = negative ? "-" : "";
  out.append(width - digits.size() - (negative ? 1 : 0), '0');
  out += digits;
  return Value(out);
}

// REPLICATE(text, count): count copies of the text joined; none for a
// count of zero or less.
Value REPLICATE(const Args& args) {
  if (!arg(args, 0).isText() || !arg(args, 1).isNumber()) {
    raiseFor(EG_ARG, "REPLICATE", args);
    return Value("");
  }
  const std::string& text = arg(args, 0).asText();
  const double count = std::trunc(arg(args, 1).asNumber());
  if (count <= 0 || text.empty()) return Value("");
  if (count > static_cast<double>(kMaxTextLength / text.size())) {
    raiseFor(EG_STROVERFLOW, "REPLICATE", args);
    return Value("");
  }
  std::string out;
  const auto times = static_cast<std::size_t>(count);
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += text;
  return Value(out);
}

// DESCEND(value): the value inverted so that ascending order of the result
// is descending order of the value.
Value DESCEND(const Args& args) {
  const Value& v = arg(args, 0);
  switch (v.type()) {
    case Type::Text: {
      std::string out = v.asText();
      for (char& c : out)
        c = static_cast<char>((256 - static_cast<unsigned char>(c)) & 0xFF);
      return Value(out);
    }
    case Type::Number: return Value(v.asNumber() == 0 ? 0.0 : -v.asNumber());
    case Type::Date: return Value(static_cast<double>(-v.asDate().julian));
    case Type::Logical: return Value(!v.asLogical());
    default: return Value();
  }
}

}  // namespace rt
