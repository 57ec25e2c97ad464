// The information box of MSGINFO: information icon, one OK button, owned
// by the window active when it opens, modal; it returns Nil.
#pragma once

#include <string>

#include "runtime/value.h"

namespace cas {

// The caption: the second argument only when exactly two arguments are
// passed (an empty second argument counts as none), else "Information".
std::string msgInfoCaption(const rt::Args& args);

// An argument as the box shows it: texts as they stand, other values as
// the platform writes them (numbers without trailing zeros, .T./.F., dates
// in the run's date format, NIL).
std::string msgInfoText(const rt::Value& value);

}  // namespace cas
