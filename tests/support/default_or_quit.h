// The answer of the program's error handler where no Retry is chosen:
// Default where the error allows it, else Quit, which ends the run (the
// raiser sees Break).
#pragma once

#include "runtime/error.h"

namespace testsupport {

inline rt::Value defaultOrQuit(const rt::ErrorRecord& e) {
  if (!e.canDefault()) rt::requestQuit();
  return rt::Value(false);
}

}  // namespace testsupport
