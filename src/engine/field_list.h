// The field list text of a create: "name,type[,width[,decimals]];..." with
// the engine's type names. Items may have blanks around them; the last ";"
// may be left out. Types handled: "C" (width 1..65535), "L", "D" (width
// optional: 1 and 8), "N" (width 1..32, decimals optional). The other
// engine type names are known but refused with ADS_E_FIELD_TYPE.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/dbf_layout.h"

namespace engine {

// Parses the list into layout->fields (offsets settled); ADS_OK or the
// engine number of the first fault (ADS_E_FIELD_DEF, ADS_E_FIELD_TYPE).
std::uint32_t parseFieldList(std::string_view text, Layout* layout);

}  // namespace engine
