// The call stack: one frame per active routine, innermost last in storage.
// Single-threaded by design: the platform runs on the process's main thread.
#include "runtime/callstack.h"

namespace rt {

namespace {
std::vector<Frame>& frames() {
  static std::vector<Frame> stack;
  return stack;
}
}  // namespace

FrameGuard::FrameGuard(std::string routine, std::string module) {
  frames().push_back(Frame{std::move(routine), std::move(module), 0});
}

FrameGuard::~FrameGuard() { frames().pop_back(); }

void setLine(int line) {
  if (!frames().empty()) frames().back().line = line;
}

std::vector<Frame> callStack() {
  return std::vector<Frame>(frames().rbegin(), frames().rend());
}

std::size_t callDepth() { return frames().size(); }

}  // namespace rt
