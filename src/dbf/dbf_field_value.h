// Field values in a DBF record: the bytes of one field as a platform value,
// and a value as the field's bytes. Text goes in and out byte for byte (the
// tables here carry no code page, so no translation applies).
//
// | Type     | Read as                         | Stored from                          |
// |----------|---------------------------------|--------------------------------------|
// | C        | text, exactly the width         | text: cut to the width, space-padded |
// | N, F     | number (blank reads 0)          | number, right-aligned with decimals  |
// | L        | logical ("T", "t", "Y", "y")    | logical as "T" / "F"                 |
// | D (8)    | date from "YYYYMMDD"            | date as "YYYYMMDD", empty as blanks  |
// | others   | text of the raw bytes           | refused                              |
#pragma once

#include "runtime/value.h"
#include "table/workarea.h"

namespace dbf {

rt::Value readFieldValue(const tbl::Field& field, const char* bytes);

enum class StoreResult {
  Stored,
  WrongType,  // the value's kind does not suit the field
  TooWide,    // a number that does not fit the width
};

// Writes field.width bytes at `bytes`; nothing is changed unless Stored.
StoreResult storeFieldValue(const tbl::Field& field, const rt::Value& value, char* bytes);

}  // namespace dbf
