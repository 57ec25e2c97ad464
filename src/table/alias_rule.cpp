// The alias rule and the alias taken from a file name.
#include "os/env.h"
#include "table/area_table.h"
#include "table/tables.h"

namespace tbl {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string withoutTrailingBlanks(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

std::string upperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string normalizedAlias(const std::string& alias) {
  return upperAscii(withoutTrailingBlanks(alias));
}

bool isValidAlias(const std::string& alias) {
  const std::string name = withoutTrailingBlanks(alias);
  if (name.empty() || !(isAsciiLetter(name[0]) || name[0] == '_')) return false;
  for (char c : name) {
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_') return false;
  }
  return true;
}

std::string aliasFromFileName(const std::string& fileName) {
  constexpr std::size_t kMaxAliasLength = 32;
  return withoutTrailingBlanks(upperAscii(os::baseNameOf(fileName)).substr(0, kMaxAliasLength));
}

}  // namespace tbl
