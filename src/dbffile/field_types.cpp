/*
 * Checks a descriptor's type letter and width against a fixed table of rules, each either a width
 * range or a list of single widths. ruleOf finds a letter's rule by a linear search, and both
 * checks build on it.
 */
#include "dbffile/field_types.h"

#include <algorithm>
#include <initializer_list>

namespace dbffile {
namespace {

// The widths a letter allows: a range, or a list of single widths.
struct TypeRule {
  char letter;
  std::uint16_t minWidth, maxWidth;
  std::initializer_list<std::uint16_t> widths;  // empty: any in the range
};

constexpr std::uint16_t kAnyWidth = 65535;
constexpr std::uint16_t kByteWidth = 255;

const TypeRule kTypeRules[] = {
    {'C', 1, kAnyWidth, {}},  {'N', 1, kByteWidth, {}}, {'F', 1, kByteWidth, {}},
    {'L', 1, 1, {}},          {'D', 0, 0, {3, 4, 8}},   {'I', 0, 0, {1, 2, 3, 4, 8}},
    {'2', 2, 2, {}},          {'4', 4, 4, {}},          {'+', 4, 4, {}},
    {'Y', 8, 8, {}},          {'B', 0, 0, {4, 8, 10}},  {'8', 8, 8, {}},
    {'O', 8, 8, {}},          {'T', 0, 0, {4, 8}},      {'@', 8, 8, {}},
    {'=', 8, 8, {}},          {'^', 8, 8, {}},          {'Q', 1, kByteWidth, {}},
    {'V', 1, kByteWidth, {}}, {'M', 0, 0, {4, 10}},     {'P', 0, 0, {4, 10}},
    {'W', 0, 0, {4, 10}},     {'G', 0, 0, {4, 10}},     {'0', 1, kByteWidth, {}},
};

const TypeRule* ruleOf(char letter) {
  for (const TypeRule& r : kTypeRules)
    if (r.letter == letter) return &r;
  return nullptr;
}

}  // namespace

bool isKnownType(char letter) { return ruleOf(letter) != nullptr; }

bool widthAllowed(char letter, std::uint16_t width) {
  const TypeRule* rule = ruleOf(letter);
  if (!rule) return false;
  // An empty list means the range decides, so N allows 1 to 255 but not 0. A list ignores minWidth
  // and maxWidth, so D allows 8 but not 5.
  if (rule->widths.size() == 0) return width >= rule->minWidth && width <= rule->maxWidth;
  return std::find(rule->widths.begin(), rule->widths.end(), width) != rule->widths.end();
}

// Decimals are not looked at, so N of width 5 with 9 decimals passes.
bool wellFormed(const Descriptor& d) { return !d.name.empty() && widthAllowed(d.type, d.width); }

}  // namespace dbffile
