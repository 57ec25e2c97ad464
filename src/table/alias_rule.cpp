// The alias rule and the alias taken from a file name.
#include "os/env.h"
#include "table/area_table.h"
#include "table/tables.h"

namespace tbl {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string upperAscii(std::string text) {
  for (char& c : text) c = upperAsciiChar(c);
  return text;
}

// Trailing blanks are dropped before upper-casing, so "abc  " and "ABC" normalise to the same
// alias.
std::string normalizedAlias(const std::string& alias) {
  return upperAscii(std::string(withoutTrailingBlanks(alias)));
}

// Trailing blanks are ignored; the rest must be a letter or underscore, then letters, digits or
// underscores, so "A1  " passes, while "1A" and an all-blank name fail.
bool isValidAlias(const std::string& alias) {
  const std::string_view name = withoutTrailingBlanks(alias);
  if (name.empty() || !(isAsciiLetter(name[0]) || name[0] == '_')) return false;
  for (char c : name) {
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_') return false;
  }
  return true;
}

// The name is cut to 32 characters before trailing blanks are dropped, so blanks that the cut
// leaves at the end also go.
std::string aliasFromFileName(const std::string& fileName) {
  constexpr std::size_t kMaxAliasLength = 32;
  const std::string upper = upperAscii(os::baseNameOf(fileName)).substr(0, kMaxAliasLength);
  return std::string(withoutTrailingBlanks(upper));
}

}  // namespace tbl
