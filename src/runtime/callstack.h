// The call stack as reports see it: for each active routine its name, the
// module that defines it ("" for the platform's own) and its current line
// (0 for the platform's own routines).
#pragma once

#include <string>
#include <vector>

namespace rt {

struct Frame {
  std::string routine;
  std::string module;
  int line = 0;
};

// Pushes a frame for the lifetime of the guard.
class FrameGuard {
 public:
  explicit FrameGuard(std::string routine, std::string module = "");
  ~FrameGuard();
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
};

// Sets the current line of the innermost frame.
void setLine(int line);

// Innermost frame first.
std::vector<Frame> callStack();

// Number of active frames.
std::size_t callDepth();

}  // namespace rt
