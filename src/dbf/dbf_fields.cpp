/*
 * Translates between the table layer's field records and the file's descriptors. Each direction
 * copies the name, type letter, width, decimals and binary flag, and reading a descriptor also
 * derives the field's kind from its type letter. A name offered to a create is cleaned and cut to
 * 63 characters.
 */
#include "dbf/dbf_fields.h"

namespace dbf {
namespace {

constexpr std::size_t kMaxFieldNameLength = 63;

// Any letter without a case of its own becomes Other.
tbl::FieldKind kindOf(char letter) {
  using K = tbl::FieldKind;
  switch (letter) {
    case 'C': return K::Character;
    case 'N':
    case 'F': return K::Numeric;
    case 'L': return K::Logical;
    case 'D': return K::Date;
    case 'I':
    case '2':
    case '4': return K::Integer;
    case '+': return K::AutoInc;
    case 'Y': return K::Currency;
    case 'B':
    case '8':
    case 'O': return K::Double;
    case 'T':
    case '@': return K::TimeStamp;
    case '=': return K::ModTime;
    case '^': return K::RowVersion;
    case 'Q':
    case 'V': return K::VarLength;
    case 'M': return K::Memo;
    case 'P': return K::Image;
    case 'W': return K::Binary;
    default: return K::Other;  // 'G', '0'
  }
}

}  // namespace

std::string cleanFieldName(const std::string& name) {
  std::string clean = dbffile::cleanName(name);
  // The cut comes after cleaning, so it counts cleaned characters.
  if (clean.size() > kMaxFieldNameLength) clean.resize(kMaxFieldNameLength);
  return clean;
}

dbffile::Descriptor descriptorOf(const tbl::Field& field) {
  dbffile::Descriptor d;
  d.name = field.name;
  d.type = field.typeLetter;
  d.width = field.width;
  d.decimals = field.decimals;
  d.binary = field.binary;
  return d;
}

tbl::Field fieldOf(const dbffile::Descriptor& d) {
  tbl::Field f;
  f.name = d.name;
  f.typeLetter = d.type;
  f.kind = kindOf(d.type);
  f.width = d.width;
  f.decimals = d.decimals;
  f.binary = d.binary;
  return f;
}

}  // namespace dbf
