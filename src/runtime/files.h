// File routines of the platform, with the Windows meaning of names.
#pragma once

#include "runtime/value.h"

namespace rt {

Value FILE(const Args& args);            // true when a file of that name exists
Value TRUENAME(const Args& args);        // full path of a name
Value SETHANDLECOUNT(const Args& args);  // passes the count to the OS; returns its answer

}  // namespace rt
