// Test double of the engine seam: an EngineApi whose every function appends
// one line to a log ("AdsGotoTop(h)") and then either answers a number that
// the test queued for that function, or forwards the call to the table it
// wraps (the real engine unless the test says otherwise).
//
// Log format: arguments in call order; out-arguments left out; in/out
// lengths shown with the value going in; texts in double quotes (a null
// text as null); a field passed by ordinal as its number; the handle that
// the last successful AdsCreateTable/AdsOpenTable returned as h.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "ads/engine_api.h"

namespace adstest {

class EngineRecorder {
 public:
  std::vector<std::string> calls;
  std::map<std::string, std::deque<std::uint32_t>> queued;
  ads_handle lastHandle = 0;

  // Installs the recording table in front of the real engine.
  EngineRecorder();
  ~EngineRecorder();
  EngineRecorder(const EngineRecorder&) = delete;
  EngineRecorder& operator=(const EngineRecorder&) = delete;

  // The next `times` calls of fn answer `number` without reaching the engine.
  void answer(const std::string& fn, std::uint32_t number, int times = 1) {
    for (int i = 0; i < times; ++i) queued[fn].push_back(number);
  }
  void clear() { calls.clear(); }
  // Calls whose line starts with the function name.
  int count(const std::string& fn) const {
    int n = 0;
    for (const std::string& c : calls) n += c.rfind(fn + "(", 0) == 0;
    return n;
  }

  static EngineRecorder* active;

 private:
  const ads::EngineApi* previous_;
};

}  // namespace adstest
