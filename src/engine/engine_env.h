// The operating-system layer the engine reaches files and the clock
// through: the Env its host handed over (ZernEngineUseEnv in ace.h), else
// the engine's own real one. The engine never looks at the host's Env in
// force (os::Env::current()): it is another library, with its own copy of
// the os layer.
#pragma once

#include "os/env.h"

namespace engine {

os::Env* env();

// nullptr: the engine's own real Env again.
void useEnv(os::Env* env);

}  // namespace engine
