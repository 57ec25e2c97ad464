// Handing a raised error to the installed handler, and the platform's
// minimal handler that is in force until the GUI kit installs its own.
//
// Invariant: errorNesting() counts the handler calls in progress; it goes
// back down also when a handler leaves by an exception (QuitRun, a test hook).
#include <cstdio>

#include "runtime/error.h"
#include "runtime/settings.h"

namespace rt {

namespace {
ErrorHandler& installedHandler() {
  static ErrorHandler handler;
  return handler;
}
int g_nesting = 0;
std::uint16_t g_lastOsError = 0;

struct NestingGuard {
  NestingGuard() { ++g_nesting; }
  ~NestingGuard() { --g_nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

// The handler's answer is allowed only when it is a logical the error
// permits, and never for an error whose raiser takes a substitute value.
bool answerAllowed(const ErrorRecord& e, const Value& result) {
  if (!result.isLogical() || e.canSubstitute()) return false;
  return result.asLogical() ? e.canRetry() : e.canDefault();
}
}  // namespace

ErrorHandler installErrorHandler(ErrorHandler handler) {
  ErrorHandler old = std::move(installedHandler());
  installedHandler() = std::move(handler);
  return old;
}

Answer raise(ErrorRecord& e) {
  if (e.subsystem.empty()) e.subsystem = "BASE";
  if (e.description.empty()) e.description = genCodeText(e.genCode);

  if (requestPending()) return Answer::Break;
  if (!installedHandler()) unrecoverable(9002);
  if (g_nesting >= static_cast<int>(settingNumber(SET_ERRORLOOP))) unrecoverable(9003);

  Value result;
  {
    NestingGuard nesting;
    g_lastOsError = e.osCode;
    // A copy, so that a handler that installs another one keeps running.
    ErrorHandler handler = installedHandler();
    result = handler(e);
  }

  if (requestPending()) return Answer::Break;
  if (!answerAllowed(e, result)) unrecoverable(9001);
  if (result.asLogical()) {
    ++e.tries;
    return Answer::Retry;
  }
  return Answer::Default;
}

int errorNesting() { return g_nesting; }

std::uint16_t lastOsError() { return g_lastOsError; }

Value minimalErrorHandler(ErrorRecord& e) {
  std::printf("Error!\n");
  if (!e.operation.empty()) std::printf("Operation: %s\n", e.operation.c_str());
  if (!e.description.empty()) std::printf("Description: %s\n", e.description.c_str());
  if (!e.subsystem.empty()) std::printf("Source: %s/%u\n", e.subsystem.c_str(), unsigned{e.subCode});
  if (!e.procName.empty()) std::printf("Procedure: %s\n", e.procName.c_str());
  if (e.procLine != 0) std::printf("Line: %d\n", e.procLine);
  std::fflush(stdout);
  setErrorLevel(1);
  requestQuit();
  return Value(false);
}

}  // namespace rt
