// Text around blanks: the field list and field values take items with
// blanks and tabs around them.
#pragma once

#include <string_view>

namespace engine {

// The text without the blanks and tabs at its two ends.
inline std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace engine
