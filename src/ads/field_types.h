// How the table layer's field kinds meet the engine's field types: the
// engine type name a create list gives a field, and the kind, extended type
// and binary flag that field discovery gives an engine field type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "table/workarea.h"

namespace ads {

// The engine's field types (AdsGetFieldType), by the kind and create-list
// name each stands for. Numbers 0, 19 and above 24 are not documented.
enum EngineFieldType : std::uint16_t {
  kTypeLogical = 1,
  kTypeNumeric = 2,
  kTypeDate = 3,
  kTypeString = 4,
  kTypeMemo = 5,
  kTypeBinary = 6,
  kTypeImage = 7,
  kTypeVarCharMemo = 8,  // a memo kind the create list names "VarC"
  kTypeShortDate = 9,    // "ShortD"
  kTypeDouble = 10,
  kTypeInteger = 11,
  kTypeShortInteger = 12,
  kTypeTime = 13,
  kTypeTimeStamp = 14,
  kTypeAutoIncrement = 15,
  kTypeRaw = 16,  // character bytes without translation
  kTypeCurrencyDouble = 17,
  kTypeCurrency = 18,
  kTypeCharacterOther = 20,  // another character type, served as character
  kTypeRowVersion = 21,
  kTypeModificationTime = 22,
  kTypeVarChar = 23,
  kTypeVarBinary = 24,
};

// Engine type name of a field in a create list; none for a kind the engine
// has no name for.
std::optional<std::string> engineTypeName(const tbl::Field& field);

// True when the create list gives the field as name and type only, without
// width and decimals.
bool listedWithoutWidth(const tbl::Field& field);

struct DiscoveredType {
  tbl::FieldKind kind = tbl::FieldKind::Other;
  std::uint16_t extType = 0;
  bool binary = false;
  bool asksDecimals = false;  // AdsGetFieldDecimals is asked for the field
};

// What field discovery makes of an engine field type. Types the engine does
// not document (0, 19, above 24) become kind Other, keeping the number.
DiscoveredType discoveredType(std::uint16_t engineType);

// The DBF type letter the table layer shows for a kind.
char typeLetterOf(tbl::FieldKind kind);

}  // namespace ads
