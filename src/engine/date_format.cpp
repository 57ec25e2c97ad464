/*
 * Converts date field bytes ("YYYYMMDD", or 8 spaces) to and from text that follows a pattern held
 * in upper case. parse accepts a pattern only when it has one run each of DD, MM and YY or YYYY.
 * show and read then walk that pattern run by run, so each run's position in the pattern is also
 * its position in the text. read places two-digit years by an epoch and refuses days the month
 * does not have.
 */
#include "engine/date_format.h"

#include <cctype>

namespace engine {

namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m is 1..12; February gains a day in leap years, so 1900 gives 28 and 2000 gives 29.
int daysIn(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Length of the run of equal characters starting at at; "MM/DD" at 0 gives 2.
std::size_t runLength(const std::string& s, std::size_t at) {
  std::size_t end = at;
  while (end < s.size() && s[end] == s[at]) ++end;
  return end - at;
}

bool isBlank(std::string_view s) {
  for (char c : s)
    if (c != ' ') return false;
  return true;
}

}  // namespace

DateFormat::DateFormat() : pattern_("MM/DD/YY") {}

bool DateFormat::parse(std::string_view text, DateFormat* out) {
  if (text.empty() || text.size() > 32) return false;
  std::string pattern;
  for (char c : text) pattern.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  int days = 0, months = 0, years = 0;
  for (std::size_t at = 0; at < pattern.size();) {
    std::size_t n = runLength(pattern, at);
    char c = pattern[at];
    if (c == 'D' || c == 'M') {
      // A run such as "DDD" is refused, and a second DD run counts twice and fails the check
      // below.
      if (n != 2) return false;
      ++(c == 'D' ? days : months);
    } else if (c == 'Y') {
      if (n != 2 && n != 4) return false;
      ++years;
    }
    at += n;
  }
  if (days != 1 || months != 1 || years != 1) return false;
  out->pattern_ = std::move(pattern);
  return true;
}

std::string DateFormat::show(const char* field) const {
  bool empty = isBlank(std::string_view(field, 8));
  std::string out;
  for (std::size_t at = 0; at < pattern_.size();) {
    std::size_t n = runLength(pattern_, at);
    char c = pattern_[at];
    const char* digits = nullptr;
    if (c == 'Y') digits = field + 4 - n;  // "YYYY" or its last two
    else if (c == 'M') digits = field + 4;
    else if (c == 'D') digits = field + 6;
    if (digits) out.append(empty ? std::string(n, ' ') : std::string(digits, n));
    else out.append(n, c);
    at += n;
  }
  return out;
}

bool DateFormat::read(std::string_view text, int epoch, char* field) const {
  if (isBlank(text)) {
    for (int i = 0; i < 8; ++i) field[i] = ' ';
    return true;
  }
  // Text shorter than the pattern cannot hold every digit run; longer text may only add blanks,
  // checked after the loop.
  if (text.size() < pattern_.size()) return false;
  int year = 0, month = 0, day = 0;
  std::size_t yearDigits = 0;
  for (std::size_t at = 0; at < pattern_.size();) {
    std::size_t n = runLength(pattern_, at);
    char c = pattern_[at];
    if (c == 'Y' || c == 'M' || c == 'D') {
      int v = 0;
      for (std::size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
      }
      if (c == 'Y') year = v, yearDigits = n;
      else if (c == 'M') month = v;
      else day = v;
    }
    at += n;
  }
  if (!isBlank(text.substr(pattern_.size()))) return false;
  if (yearDigits == 2) {
    // Epoch 1950: "49" becomes 1949, which is below the epoch, so it becomes 2049; "50" stays
    // 1950.
    year += epoch / 100 * 100;
    if (year < epoch) year += 100;
  }
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month))
    return false;
  const int parts[] = {year / 1000, year / 100 % 10, year / 10 % 10, year % 10,
                       month / 10,  month % 10,      day / 10,       day % 10};
  for (int i = 0; i < 8; ++i) field[i] = static_cast<char>('0' + parts[i]);
  return true;
}

}  // namespace engine
