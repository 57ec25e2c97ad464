// Field values as text, the form AdsSetString takes and AdsGetField gives:
// C  the bytes, cut to the width or padded with blanks;
// L  "T" or "F" ("T", "t", "Y", "y" store T; "F", "f", "N", "n" store F;
//    blank stores a blank);
// D  a date in the date format setting (blank: an empty date);
// N  a decimal number, rounded half away from zero to the decimals and
//    right-aligned; one that needs more than the width is refused (blank:
//    a blank field).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/dbf_layout.h"
#include "engine/settings.h"

namespace engine {

// Stores text into the field's bytes at dest; ADS_OK, ADS_E_DATA_TOO_LONG
// for a number too wide, ADS_E_INVALID_ARGUMENT for a text the field's type
// cannot hold. dest is unchanged on failure.
std::uint32_t storeText(const Field& field, const Settings& settings, std::string_view text,
                        char* dest);

// The field's bytes at src as text: the bytes themselves, or a date made
// into *scratch in the date format.
std::string_view showText(const Field& field, const Settings& settings, const char* src,
                          std::string* scratch);

}  // namespace engine
