// File routines of the platform. Names follow Windows rules through the os
// layer: either separator, letters matched without regard to case.
#include <cmath>

#include "os/env.h"
#include "runtime/files.h"

namespace rt {

Value FILE(const Args& args) {
  const Value& name = arg(args, 0);
  if (!name.isText() || name.asText().empty()) return Value(false);
  return Value(os::Env::current()->fileExists(name.asText()));
}

Value TRUENAME(const Args& args) {
  const Value& name = arg(args, 0);
  if (!name.isText()) return Value("");
  return Value(os::Env::current()->fullPath(name.asText()));
}

Value SETHANDLECOUNT(const Args& args) {
  const Value& count = arg(args, 0);
  const double n = count.isNumber() ? std::trunc(count.asNumber()) : 0;
  const unsigned wanted = n <= 0 ? 0u : n >= 4294967295.0 ? 4294967295u : static_cast<unsigned>(n);
  return Value(os::Env::current()->setHandleCount(wanted));
}

}  // namespace rt
