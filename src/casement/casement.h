// The Casement GUI kit's routines as the platform knows them by name.
#pragma once

#include "runtime/value.h"

namespace cas {

rt::Value MSGINFO(const rt::Args& args);      // information box
rt::Value BROWSE(const rt::Args& args);       // modal browse of the current work area
rt::Value ERRORSYS(const rt::Args& args);     // installs the runtime-error handler
rt::Value ERRORDIALOG(const rt::Args& args);  // the handler: one argument, the error record
rt::Value GETPROCADD(const rt::Args& args);   // describes a call into a library function
rt::Value TACTIVEX(const rt::Args& args);     // ActiveX container class (none on this system)

// Time of the start of the run as the kit's init procedure INITTIME$ kept
// it (seconds since the epoch, with fraction); the platform's start time
// until that procedure has run. The error report gives the time since.
double kitStartTime();

// Registers the kit's modules (after ZERN) and installs the kit's platform
// hooks: the start procedure that calls ERRORSYS, OLE set-up and release,
// the notifier of unrecoverable errors. Part of the start-up table.
void registerKitModules();

}  // namespace cas
