// A field's value as the browse grid shows and edits it. Character data is
// shown through the ANSI code page (Windows-1252); numbers in the field's
// width and decimals (asterisks when they do not fit, as the table shows
// them); logicals as .T./.F.; dates in the run's date format.
#pragma once

#include <QString>

#include "runtime/value.h"
#include "table/workarea.h"

namespace cas {

QString fieldDisplayText(const tbl::Field& field, const rt::Value& value);

// How many characters the display text of the field's values takes at most
// (the grid sizes its column by it): the field's width, but a date takes
// the date format's length, a logical three, and a binary number the
// digits and sign of a 64-bit integer, its point and its decimals.
int fieldDisplayChars(const tbl::Field& field);

// Whether the grid lets the user edit the field (text, number, logical and
// date kinds; memos, binary and automatic fields are shown only).
bool fieldIsEditable(const tbl::Field& field);

// The text an editor starts from: the display text, without the trailing
// blanks of character data and the leading blanks of numbers.
QString fieldEditText(const tbl::Field& field, const rt::Value& value);

// The value an edited text stands for; false when the text does not read
// as the field's kind (a number, T/F/Y/N, a date in the date format).
bool fieldValueFromText(const tbl::Field& field, const QString& text, rt::Value* out);

}  // namespace cas
