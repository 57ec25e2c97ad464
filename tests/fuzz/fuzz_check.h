// A promise a fuzz target checks on every input: broken, it is reported and
// the run ends, so that the fuzzer keeps the input as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
  }
}

}  // namespace fuzz
