// Test names for the cases of a parameterised test, made from a label:
// gtest accepts only letters, digits and '_', so every other run of
// characters becomes one '_' ("zero divisor" -> "zero_divisor").
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

inline std::string caseName(std::string_view label) {
  auto isNameChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  std::string name;
  bool gap = false;
  for (char c : label) {
    if (!isNameChar(c)) {
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    name += c;
    gap = false;
  }
  return name;
}

}  // namespace testsupport
