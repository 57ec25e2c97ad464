// Platform initialisation and stop: the fixed order of steps around the
// start routine, with the hooks through which the table layer and the GUI
// kit take part.
//
// A quit request (QuitRun) ends the initialisation steps where they stand,
// as after a normal return of the start routine; during the stop it ends
// only the step that raised it, so that every table is still closed.
#include <chrono>
#include <utility>
#include <vector>

#include "runtime/error.h"
#include "runtime/memvars.h"
#include "runtime/platform.h"
#include "runtime/settings.h"
#include "runtime/symbols.h"

namespace rt {

namespace {

double now() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

struct RunFrame {
  PlatformHooks hooks;
  std::vector<std::function<void()>> exitCallbacks;
  bool oleInitialised = false;
  double startTime = now();
};

RunFrame& frame() {
  static RunFrame f;
  return f;
}

void callHook(const std::function<void()>& hook) {
  if (hook) hook();
}

// Runs one stop step; a quit raised inside it ends that step only.
void stopStep(const std::function<void()>& step) {
  try {
    step();
  } catch (const QuitRun&) {
    clearRequests();
  }
}

}  // namespace

PlatformHooks& platformHooks() { return frame().hooks; }

void addExitCallback(std::function<void()> fn) { frame().exitCallbacks.push_back(std::move(fn)); }

void platformInit(bool runStart) {
  RunFrame& f = frame();
  f.startTime = now();
  setErrorLevel(0);
  resetSettings();
  settleDeferredSymbols();
  markInitialised();
  // The messages are English throughout; the "//" switches were taken from
  // the argument list by setCommandLine.
  installErrorHandler(minimalErrorHandler);
  try {
    runStaticInitialisers();
    callHook(f.hooks.startProcedure);
    if (f.hooks.oleInitialize) {
      f.hooks.oleInitialize();
      f.oleInitialised = true;
    }
    callHook(f.hooks.runAtInit);
    const Args args = programArgs();
    runInitProcedures(args);
    if (!runStart) return;
    if (!startRoutine()) unrecoverable(9013);
    callEntry(*startModule(), *startRoutine(), args);
  } catch (const QuitRun&) {
    // The run was ended by a request; the stop follows as after a return.
  }
}

int platformStop() {
  RunFrame& f = frame();
  clearRequests();
  stopStep(runExitProcedures);
  for (std::size_t i = 0; i < f.exitCallbacks.size(); ++i) stopStep(f.exitCallbacks[i]);
  stopStep([&f] { callHook(f.hooks.shutdownTables); });
  releaseVariables();
  releaseModules();
  if (f.oleInitialised) {
    f.oleInitialised = false;
    stopStep([&f] { callHook(f.hooks.oleUninitialize); });
  }
  return errorLevel();
}

double runStartTime() { return frame().startTime; }

void resetPlatformForTests() {
  frame() = RunFrame{};
  setCommandLine({});
}

}  // namespace rt
