#include "ads/field_types.h"

namespace ads {

using tbl::FieldKind;

std::optional<std::string> engineTypeName(const tbl::Field& f) {
  switch (f.kind) {
    case FieldKind::Character: return (f.binary || f.extType == 16) ? "Raw" : "C";
    case FieldKind::Logical: return "L";
    case FieldKind::Date: return (f.extType == 9 || f.width <= 4) ? "ShortD" : "D";
    case FieldKind::Numeric: return "N";
    case FieldKind::Integer: return f.width == 2 ? "ShortI" : "Int";
    case FieldKind::Double: return "Double";
    case FieldKind::TimeStamp: return "TimeSt";
    case FieldKind::ModTime: return "ModTime";
    case FieldKind::RowVersion: return "RowVer";
    case FieldKind::AutoInc: return "Auto";
    case FieldKind::Currency: return "money";
    case FieldKind::CurrencyDouble: return "CurD";
    case FieldKind::VarLength: return f.extType == 24 ? "VarB" : "VarC";
    case FieldKind::Memo: return f.extType == 8 ? "VarC" : "M";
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
      return f.extType != 8;
    default:
      return false;
  }
}

DiscoveredType discoveredType(std::uint16_t t) {
  switch (t) {
    case 1: return {FieldKind::Logical, 0, false, false};
    case 2: return {FieldKind::Numeric, 0, false, true};
    case 3: return {FieldKind::Date, 0, false, false};
    case 4: return {FieldKind::Character, 0, false, false};
    case 5: return {FieldKind::Memo, 0, false, false};
    case 6: return {FieldKind::Binary, 6, true, false};
    case 7: return {FieldKind::Image, 7, true, false};
    case 8: return {FieldKind::Memo, 8, false, false};
    case 9: return {FieldKind::Date, 9, false, false};
    case 10: return {FieldKind::Double, 10, false, true};
    case 11:
    case 12: return {FieldKind::Integer, t, false, false};
    case 13: return {FieldKind::Time, 13, false, false};
    case 14: return {FieldKind::TimeStamp, 14, false, false};
    case 15: return {FieldKind::AutoInc, 15, false, false};
    case 16: return {FieldKind::Character, 16, true, false};
    case 17: return {FieldKind::CurrencyDouble, 17, false, true};
    case 18: return {FieldKind::Currency, 18, false, true};
    case 20: return {FieldKind::Character, 20, false, false};
    case 21: return {FieldKind::RowVersion, 21, false, false};
    case 22: return {FieldKind::ModTime, 22, false, false};
    case 23:
    case 24: return {FieldKind::VarLength, t, false, false};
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
