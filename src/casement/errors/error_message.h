// The one-line error message of a runtime error, as the error report and the
// error dialog show it, e.g. "Error BASE/1002  Alias does not exist: TESTE1".
#pragma once

#include <string>

#include "runtime/error.h"

namespace cas {

// Built from the record in this order:
//   "Error " (severity above 1) or "Warning " when OSCODE is 0,
//     else "(DOS Error <code>) ";
//   the subsystem, "???" when it has none;
//   "/" and the subcode (the record always holds a number there, so the
//     "/???" form of a missing subcode cannot arise);
//   two blanks and the description;
//   ": " and the file name when there is one, else ": " and the operation
//     when there is one.
std::string errorMessage(const rt::ErrorRecord& e);

}  // namespace cas
