/*
 * Turns a create's field list into layout->fields: the text is split on ";" into pieces, each
 * piece is split on "," into a name, a type and an optional width and decimals, and each item is
 * checked in turn. A piece is refused for a bad name, an unknown type, a missing width on C or N,
 * a shape fieldShapeAllowed rejects, a name already used, a record grown too long or too many
 * fields. Only a list that passes whole reaches settleLayout.
 */
#include "engine/field_list.h"

#include <cctype>
#include <vector>

#include "engine/ace.h"
#include "engine/blanks.h"

namespace engine {

namespace {

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A decimal number of at most 5 digits (65535 is the largest width).
bool parseCount(std::string_view s, std::uint32_t* out) {
  // Five digits at most keep the value under 100000, so the sum cannot overflow; widths such as
  // 99999 pass here and are left to fieldShapeAllowed.
  if (s.empty() || s.size() > 5) return false;
  std::uint32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  *out = v;
  return true;
}

// Field names: a letter or "_", then letters, digits and "_".
bool parseName(std::string_view s, std::string* out) {
  // Bytes of 0x80 and up are refused even where the locale calls them letters. Names are kept in
  // upper case, so "abc" and "ABC" count as duplicates in parseFieldList.
  if (s.empty() || s.size() > dbffile::kStoredNameLength) return false;
  out->clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    bool ok = std::isalpha(c) || c == '_' || (i > 0 && std::isdigit(c));
    if (!ok || c >= 0x80) return false;
    out->push_back(static_cast<char>(std::toupper(c)));
  }
  return true;
}

// The engine type names a create list may hold; only the first four are
// DBF field types this engine keeps.
char typeLetter(std::string_view name) {
  if (sameWord(name, "C")) return 'C';
  if (sameWord(name, "L")) return 'L';
  if (sameWord(name, "D")) return 'D';
  if (sameWord(name, "N")) return 'N';
  return 0;
}

// Always returns at least one part: "" gives one empty part, and "a;;b" gives an empty middle one,
// which parsePiece then refuses for having fewer than two items.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    std::size_t at = s.find(sep);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

std::uint32_t parsePiece(std::string_view piece, Field* f) {
  std::vector<std::string_view> items = split(piece, ',');
  if (items.size() < 2 || items.size() > 4) return ADS_E_FIELD_DEF;
  for (std::string_view& item : items) item = trimBlanks(item);
  if (!parseName(items[0], &f->name)) return ADS_E_FIELD_DEF;
  f->type = typeLetter(items[1]);
  if (f->type == 0) return ADS_E_FIELD_TYPE;
  std::uint32_t width = 0, decimals = 0;
  if (items.size() >= 3 && !parseCount(items[2], &width)) return ADS_E_FIELD_DEF;
  if (items.size() == 4 && !parseCount(items[3], &decimals)) return ADS_E_FIELD_DEF;
  // For example "Born,D" gets width 8 and "Ok,L" width 1, while "Name,C" is refused.
  if (items.size() == 2) {
    // Logical and date fields need no width; the others do.
    if (f->type == 'L') width = 1;
    else if (f->type == 'D') width = 8;
    else return ADS_E_FIELD_DEF;
  }
  if (!fieldShapeAllowed(f->type, width, decimals)) return ADS_E_FIELD_DEF;
  f->width = static_cast<std::uint16_t>(width);
  f->decimals = static_cast<std::uint16_t>(decimals);
  return ADS_OK;
}

}  // namespace

std::uint32_t parseFieldList(std::string_view text, Layout* layout) {
  layout->fields.clear();
  std::vector<std::string_view> pieces = split(text, ';');
  // A trailing ";" leaves one empty piece, which ends the list.
  if (pieces.size() > 1 && trimBlanks(pieces.back()).empty()) pieces.pop_back();
  // Byte 0 of each record is the deletion mark, so the length starts at 1 before any field is
  // added.
  std::uint64_t recordLength = 1;
  for (std::string_view piece : pieces) {
    Field f;
    if (std::uint32_t rc = parsePiece(piece, &f); rc != ADS_OK) return rc;
    for (const Field& other : layout->fields)
      if (other.name == f.name) return ADS_E_FIELD_DEF;
    recordLength += f.width;
    // The count is checked before the push, so a list holds at most kMaxFields fields.
    if (recordLength > dbffile::kMaxRecordLength || layout->fields.size() >= dbffile::kMaxFields)
      return ADS_E_FIELD_DEF;
    layout->fields.push_back(f);
  }
  settleLayout(layout);
  return ADS_OK;
}

}  // namespace engine
