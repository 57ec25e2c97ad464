// Calendar dates as Julian day numbers (proleptic Gregorian calendar), and
// dates as text in a date format.
#include <cctype>
#include <string>

#include "os/env.h"
#include "runtime/text.h"

namespace rt {

namespace {
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// The last `width` digits of n, zero-padded; blanks for the empty date.
std::string digitsField(long n, std::size_t width, bool empty) {
  if (empty) return std::string(width, ' ');
  std::string s = std::to_string(n);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s.substr(s.size() - width);
}
}  // namespace

Date makeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month))
    return Date{};
  const long long y = year, m = month, d = day;
  const long long a = (m - 14) / 12;
  const long long jd = (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 -
                       (3 * ((y + 4900 + a) / 100)) / 4 + d - 32075;
  return Date{static_cast<long>(jd)};
}

void splitDate(Date date, int* year, int* month, int* day) {
  if (date.julian <= 0) {
    *year = *month = *day = 0;
    return;
  }
  long long l = date.julian + 68569;
  const long long n = 4 * l / 146097;
  l -= (146097 * n + 3) / 4;
  const long long i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const long long j = 80 * l / 2447;
  *day = static_cast<int>(l - 2447 * j / 80);
  l = j / 11;
  *month = static_cast<int>(j + 2 - 12 * l);
  *year = static_cast<int>(100 * (n - 49) + i + l);
}

Date today() {
  const os::Env::LocalTime t = os::Env::current()->localTime();
  return makeDate(t.year, t.month, t.day);
}

// Runs of D, M and Y (any case) stand for day, month and year, as many
// digits as the run is long (a year run of four or more gives the full
// year); every other character is copied.
std::string formatDate(Date d, const std::string& format) {
  int year = 0, month = 0, day = 0;
  splitDate(d, &year, &month, &day);
  const bool empty = d.julian <= 0;
  std::string out;
  for (std::size_t i = 0; i < format.size();) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(format[i])));
    std::size_t run = 1;
    while (i + run < format.size() &&
           std::toupper(static_cast<unsigned char>(format[i + run])) == c)
      ++run;
    switch (c) {
      case 'D': out += digitsField(day, run, empty); break;
      case 'M': out += digitsField(month, run, empty); break;
      case 'Y': out += digitsField(year, run, empty); break;
      default: out.append(format, i, run); break;
    }
    i += run;
  }
  return out;
}

}  // namespace rt
