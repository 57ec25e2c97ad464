// Field values as they cross the engine's C interface, by the form a field
// kind takes there:
//
// | Form    | Kinds                     | Read                     | Store                      |
// |---------|---------------------------|--------------------------|----------------------------|
// | Text    | Character, VarLength      | AdsGetField (or raw)     | AdsSetString (or raw)      |
// | Number  | Numeric, Integer, Double  | AdsGetField: the number  | AdsSetString: the number   |
// |         |                           | right-aligned, blank 0   | with the field's decimals  |
// | Logical | Logical                   | AdsGetField: "T" or "F"  | AdsSetString "T" or "F"    |
// | Date    | Date of 8 bytes           | AdsGetFieldRaw: YYYYMMDD | AdsSetFieldRaw YYYYMMDD,   |
// |         |                           | (8 blanks: empty date)   | 8 blanks for an empty date |
// | None    | every other kind          | "Data type error"        | "Data type error"          |
//
// Dates go as their stored bytes so that the engine's date format setting
// plays no part. Numbers are written and read without the C locale
// functions, so a locale with a decimal comma changes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/value.h"
#include "table/workarea.h"

namespace ads {

enum class ValueForm { Text, Number, Logical, Date, None };

ValueForm valueFormOf(const tbl::Field& field);

// True when the value is of the kind that a field of this form holds.
bool holdsForm(ValueForm form, const rt::Value& value);

// The value of a field that has no record to read: blanks as wide as the
// field (an empty text for a variable-length one), 0, false, the empty date.
rt::Value blankValueOf(ValueForm form, const tbl::Field& field);

// What the engine gave for a field of the form as a value.
rt::Value decodeValue(ValueForm form, std::string_view engineText);

// The text (a date: the bytes) that stores a value of a typed form (Number,
// Logical, Date) that holdsForm accepted; none when no width can hold it (a
// number that is not finite, a date outside the years 1 to 9999).
std::optional<std::string> encodeTypedValue(ValueForm form, const tbl::Field& field,
                                            const rt::Value& value);

}  // namespace ads
