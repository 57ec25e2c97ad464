/*
 * Keeps the engine function table in force, which starts as the library's own functions and can be
 * swapped through installEngineApi.
 */
#include "ads/engine_api.h"

#include "os/env.h"

namespace ads {

namespace {

const EngineApi kRealEngine = {
#define ZERN_ENGINE_REAL(fn) &::fn,
    ZERN_ENGINE_FUNCTIONS(ZERN_ENGINE_REAL)
#undef ZERN_ENGINE_REAL
};

const EngineApi* gInForce = &kRealEngine;

}  // namespace

const EngineApi& realEngine() { return kRealEngine; }

const EngineApi& engine() { return *gInForce; }

const EngineApi* installEngineApi(const EngineApi* api) {
  const EngineApi* old = gInForce;
  // A null argument brings back the real table, so engine() never dereferences null.
  gInForce = api ? api : &kRealEngine;
  return old;
}

void handEnvToEngine() { ZernEngineUseEnv(os::Env::current()); }

}  // namespace ads
