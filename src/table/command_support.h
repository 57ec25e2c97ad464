// Inside the table layer: what the table commands share.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/error.h"
#include "runtime/value.h"
#include "table/workarea.h"

namespace tbl {

// Raises a table-command error: subsystem "DBCMD", severity error.
rt::Answer raiseCommandError(std::uint16_t genCode, std::uint16_t subCode,
                             const std::string& operation, std::uint16_t flags = 0);

// The current area when it holds a table; otherwise raises "Workarea not in
// use" (default allowed) with the routine's name and returns nullptr.
WorkArea* areaInUse(const char* routine);

// Argument i when it is a text with something other than blanks, else "".
std::string givenText(const rt::Args& args, std::size_t i);

}  // namespace tbl
