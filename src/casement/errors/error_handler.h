// The kit's runtime-error handler. ERRORSYS installs it at start; each raised
// error reaches ERRORDIALOG, which settles it in this order:
//   1. zero divisor                                  -> 0 (no log, no dialog)
//   2. open error, OS code 32 or 5, default allowed  -> NETERR true, false
//   3. append lock failed, default allowed           -> NETERR true, false
//   4. an ERRORDIALOG call already active further up the call stack
//                                                    -> Quit (no log, no dialog)
//   5. full report: "error.log" rewritten, the error dialog shown; then
//      no answer, or Retry while no kit message loop runs -> Quit;
//      Retry -> true; Default -> false.
// Quit sets error level 1, closes the kit's open dialogs and requests the end
// of the run, so the raiser receives Break and the orderly stop follows.
//
// The guard of step 4 looks for any active routine whose name begins with
// "ERRORDIALO" above the handler's own frame: the depth at which the
// earlier call stands depends on who raised the nested error, so no fixed
// number of levels is assumed.
#pragma once

#include "runtime/error.h"
#include "runtime/value.h"

namespace cas {

// The handler ERRORSYS installs: ERRORDIALOG on the record, under a
// call-stack frame named ERRORDIALOG.
rt::Value kitErrorHandler(rt::ErrorRecord& e);

// Ends the run as the handler's Quit does.
void quitRun();

}  // namespace cas
