/*
 * Holds the Env the host hands over in an atomic pointer; env() gives the real Env while it is
 * null.
 */
#include "engine/engine_env.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<os::Env*> gHanded{nullptr};

}  // namespace

os::Env* env() {
  os::Env* handed = gHanded.load();
  return handed ? handed : os::Env::real();
}

void useEnv(os::Env* env) { gHanded.store(env); }

}  // namespace engine
