// Inside the table layer: the table of work areas, by number.
//
// A slot holds a WorkArea from the moment a command makes it for a driver;
// it is "in use" (holds an open table) once its create or open has
// succeeded. A slot is freed by closeArea, which closes through the driver
// first. The current area number is any number from 1 to 65534, in use or
// not; it starts at 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "table/workarea.h"

namespace tbl {

constexpr std::uint16_t kMaxAreaNumber = 65534;

class TableLayer {
 public:
  // Puts a new area into the free slot `number`, not yet in use.
  static WorkArea* place(std::uint16_t number, std::unique_ptr<WorkArea> area);
  // The area of slot `number` now holds an open table.
  static void markInUse(std::uint16_t number);
  // Frees every slot without closing (tests only); area 1 becomes current.
  static void forgetAreas();

  static void setNumber(WorkArea& area, std::uint16_t number) { area.number_ = number; }
};

// An alias as stored and compared: a-z upper-cased, trailing blanks cut.
std::string normalizedAlias(const std::string& alias);

// ASCII letters upper-cased, the rest unchanged.
std::string upperAscii(std::string text);

// The slot whose area carries an alias: its number (0 when none) and the
// area when it holds an open table (nullptr while its create or open has
// not succeeded yet).
struct AliasHolder {
  std::uint16_t number = 0;
  WorkArea* openArea = nullptr;
};
AliasHolder holderOfAlias(std::string_view alias);

// The look-ups that run on every call form compare in place, without
// building upper-cased copies.
inline char upperAsciiChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string_view withoutTrailingBlanks(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

inline std::string_view withoutOuterBlanks(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  return withoutTrailingBlanks(text.substr(first));
}

// Equal when a-z is taken as A-Z on both sides. Names are mostly written
// as stored, so a plain comparison settles most cases.
inline bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && upperAsciiChar(a[i]) != upperAsciiChar(b[i])) return false;
  }
  return true;
}

}  // namespace tbl
