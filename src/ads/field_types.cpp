/*
 * Translates between the table layer's field kinds and the engine's field type numbers in both
 * directions. engineTypeName and listedWithoutWidth together decide how a field is written in a
 * create list. discoveredType turns a type number read from an open table into a kind, an extended
 * type, a binary flag, and whether decimals are asked for. typeLetterOf gives the one-letter type
 * shown for each kind.
 */
#include "ads/field_types.h"

namespace ads {

using tbl::FieldKind;

namespace {

// A date this wide or narrower is a short date; an integer this wide, a
// short integer.
constexpr std::uint16_t kShortDateWidth = 4;
constexpr std::uint16_t kShortIntegerWidth = 2;

}  // namespace

std::optional<std::string> engineTypeName(const tbl::Field& f) {
  switch (f.kind) {
    // A character field marked binary, or carrying the Raw extended type, is listed as Raw;
    // discoveredType gives a Raw field both marks.
    case FieldKind::Character: return (f.binary || f.extType == kTypeRaw) ? "Raw" : "C";
    case FieldKind::Logical: return "L";
    case FieldKind::Date:
      // Any date of width 4 or less is short even without the extended type, which covers the
      // 4-byte dates defineField makes for ADT tables.
      return (f.extType == kTypeShortDate || f.width <= kShortDateWidth) ? "ShortD" : "D";
    case FieldKind::Numeric: return "N";
    // Only width 2 gives a short integer; any other width gives Int.
    case FieldKind::Integer: return f.width == kShortIntegerWidth ? "ShortI" : "Int";
    case FieldKind::Double: return "Double";
    case FieldKind::TimeStamp: return "TimeSt";
    case FieldKind::ModTime: return "ModTime";
    case FieldKind::RowVersion: return "RowVer";
    case FieldKind::AutoInc: return "Auto";
    case FieldKind::Currency: return "money";
    case FieldKind::CurrencyDouble: return "CurD";
    case FieldKind::VarLength: return f.extType == kTypeVarBinary ? "VarB" : "VarC";
    case FieldKind::Memo: return f.extType == kTypeVarCharMemo ? "VarC" : "M";
    case FieldKind::Image: return "Image";
    case FieldKind::Binary: return "Binary";
    case FieldKind::Time: return "Time";
    case FieldKind::Other: return std::nullopt;
  }
  return std::nullopt;
}

bool listedWithoutWidth(const tbl::Field& f) {
  switch (f.kind) {
    case FieldKind::Logical:
    case FieldKind::Date:
    case FieldKind::Memo:
    case FieldKind::Image:
    case FieldKind::Binary:
      // These kinds are listed by name and type alone, except when the extended type is the
      // VarChar memo. Such a memo is named VarC, and VarC needs a width and decimals.
      return f.extType != kTypeVarCharMemo;
    default:
      return false;
  }
}

DiscoveredType discoveredType(std::uint16_t t) {
  // The five first types keep extended type 0; the others keep their own.
  switch (t) {
    case kTypeLogical: return {FieldKind::Logical, 0, false, false};
    // Only numeric, double and the two currency types ask the engine for decimals.
    case kTypeNumeric: return {FieldKind::Numeric, 0, false, true};
    case kTypeDate: return {FieldKind::Date, 0, false, false};
    case kTypeString: return {FieldKind::Character, 0, false, false};
    case kTypeMemo: return {FieldKind::Memo, 0, false, false};
    // Binary, image and Raw are the only types discovered with the binary flag set.
    case kTypeBinary: return {FieldKind::Binary, t, true, false};
    case kTypeImage: return {FieldKind::Image, t, true, false};
    case kTypeVarCharMemo: return {FieldKind::Memo, t, false, false};
    case kTypeShortDate: return {FieldKind::Date, t, false, false};
    case kTypeDouble: return {FieldKind::Double, t, false, true};
    case kTypeInteger:
    case kTypeShortInteger: return {FieldKind::Integer, t, false, false};
    case kTypeTime: return {FieldKind::Time, t, false, false};
    case kTypeTimeStamp: return {FieldKind::TimeStamp, t, false, false};
    case kTypeAutoIncrement: return {FieldKind::AutoInc, t, false, false};
    case kTypeRaw: return {FieldKind::Character, t, true, false};
    case kTypeCurrencyDouble: return {FieldKind::CurrencyDouble, t, false, true};
    case kTypeCurrency: return {FieldKind::Currency, t, false, true};
    case kTypeCharacterOther: return {FieldKind::Character, t, false, false};
    case kTypeRowVersion: return {FieldKind::RowVersion, t, false, false};
    case kTypeModificationTime: return {FieldKind::ModTime, t, false, false};
    case kTypeVarChar:
    case kTypeVarBinary: return {FieldKind::VarLength, t, false, false};
    // The undocumented number is kept as the extended type, but engineTypeName gives kind Other no
    // name, so such a field cannot go into a create list.
    default: return {FieldKind::Other, t, false, false};
  }
}

char typeLetterOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::Character: return 'C';
    case FieldKind::Logical: return 'L';
    case FieldKind::Date: return 'D';
    case FieldKind::Numeric: return 'N';
    case FieldKind::Integer: return 'I';
    case FieldKind::Double: return 'B';
    case FieldKind::TimeStamp: return '@';
    case FieldKind::ModTime: return '=';
    case FieldKind::RowVersion: return '^';
    case FieldKind::AutoInc: return '+';
    case FieldKind::Currency: return 'Y';
    case FieldKind::CurrencyDouble: return 'Z';
    case FieldKind::VarLength: return 'Q';
    case FieldKind::Memo: return 'M';
    case FieldKind::Image: return 'P';
    case FieldKind::Binary: return 'W';
    case FieldKind::Time: return 'T';
    case FieldKind::Other: return '?';
  }
  return '?';
}

}  // namespace ads
