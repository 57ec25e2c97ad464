// Unrecoverable errors: they end the process at once with exit code 1,
// without the orderly stop (no exit procedure runs, no table is closed).
#include <cstdio>
#include <cstdlib>

#include "os/env.h"
#include "runtime/error.h"

namespace rt {

namespace {
UnrecoverableNotifier& notifier() {
  static UnrecoverableNotifier n;
  return n;
}
std::function<void(int)>& processExit() {
  static std::function<void(int)> fn;
  return fn;
}

// The error's own text goes to "error.log" in the current folder as it
// stands: appended, no line end; an existing log of another letter case is
// the same file. A log that cannot be written does not stop the notice.
void appendToErrorLog(const std::string& text) {
  std::uint32_t err = 0;
  os::Env::current()->appendToFile("error.log", text, &err);
}
}  // namespace

const char* unrecoverableText(std::uint32_t code) {
  switch (code) {
    case 9001: return "Error recovery failure";
    case 9002: return "No ERRORBLOCK() for error";
    case 9003: return "Too many recursive error handler calls";
    case 9004: return "RDD invalid or failed to load";
    case 9013: return "No starting procedure";
    default: return "";
  }
}

void setUnrecoverableNotifier(UnrecoverableNotifier n) { notifier() = std::move(n); }

void setProcessExit(std::function<void(int)> exitFn) { processExit() = std::move(exitFn); }

void unrecoverable(std::uint32_t code, const std::string& ownText) {
  if (!ownText.empty()) appendToErrorLog(ownText);

  char caption[64];
  std::snprintf(caption, sizeof caption, "Unrecoverable error %lu: ",
                static_cast<unsigned long>(code));
  const std::string text = ownText.empty() ? unrecoverableText(code) : ownText;
  if (notifier()) {
    notifier()(caption, text);
  } else {
    std::fprintf(stderr, "%s%s\n", caption, text.c_str());
  }

  std::fflush(nullptr);
  if (processExit()) processExit()(1);
  std::_Exit(1);
}

}  // namespace rt
