// The fields of a table about to be created through the engine: structure
// rows become field descriptors, and the descriptors become the field list
// text that AdsCreateTable takes ("NAME,type[,width,decimals];" per field).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "table/workarea.h"

namespace ads {

// The largest field list buffer the create takes.
constexpr std::size_t kMaxFieldListBytes = 65135;

// Field name as the work area keeps it: leading white space skipped, ASCII
// letters upper-cased, trailing blanks cut, at most 63 characters.
std::string normaliseFieldName(const std::string& name);

// One structure row as a field of a table of the given type; none when the
// row cannot be a field (empty name, unknown type text, width out of range,
// or a name the list text could not carry).
std::optional<tbl::Field> defineField(const tbl::FieldRow& row, std::uint16_t tableType);

// The field list text, built in one buffer of fields * (nameLimit + 20) + 1
// bytes (at most kMaxFieldListBytes); each name is cut to nameLimit
// characters. None when a field has no engine type name or the text
// outgrows the buffer.
std::optional<std::string> buildFieldList(const std::vector<tbl::Field>& fields,
                                          int nameLimit);

// The least "longest field width" an area holds: its record buffer has
// room for a value of that many characters whatever its fields.
constexpr std::uint16_t kLeastLongestWidth = 24;

// The largest field width, raised to kLeastLongestWidth when smaller.
std::uint16_t longestFieldWidth(const std::vector<tbl::Field>& fields);

}  // namespace ads
