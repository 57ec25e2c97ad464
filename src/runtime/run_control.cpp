// Requests that end the run or break out of the running sequence, the step
// boundary at which a pending request ends a routine body, and the run's
// error level, which becomes the exit code at the orderly stop.
#include "runtime/error.h"

namespace rt {

namespace {
bool g_quit = false;
bool g_break = false;
int g_errorLevel = 0;
}  // namespace

void requestQuit() { g_quit = true; }
void requestBreak() { g_break = true; }
bool quitRequested() { return g_quit; }
bool breakRequested() { return g_break; }
bool requestPending() { return g_quit || g_break; }

void clearRequests() {
  g_quit = false;
  g_break = false;
}

void stepBoundary() {
  if (requestPending()) throw QuitRun{};
}

void setErrorLevel(int level) { g_errorLevel = level; }
int errorLevel() { return g_errorLevel; }

// ERRORLEVEL([n]): the level as it was; a number sets the new level.
Value ERRORLEVEL(const Args& args) {
  const int old = g_errorLevel;
  if (arg(args, 0).isNumber()) g_errorLevel = static_cast<int>(arg(args, 0).asNumber());
  return Value(old);
}

}  // namespace rt
