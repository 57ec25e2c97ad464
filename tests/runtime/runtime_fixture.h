// Shared fixture of the runtime tests: every piece of global runtime state
// back to its start, unrecoverable errors turned into a ProcessExited
// exception, their notices collected, and a temporary current folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/memvars.h"
#include "runtime/platform.h"
#include "runtime/settings.h"
#include "runtime/symbols.h"
#include "support/in_temp_folder.h"

namespace rt {
// Readable values in test failure messages.
inline void PrintTo(const Value& v, std::ostream* os) {
  *os << v.typeLetter() << ":";
  switch (v.type()) {
    case Type::Logical: *os << (v.asLogical() ? ".T." : ".F."); break;
    case Type::Number: *os << v.asNumber(); break;
    case Type::Text: *os << '"' << v.asText() << '"'; break;
    case Type::Date: *os << v.asDate().julian; break;
    case Type::List: *os << "{" << v.asList().size() << " items}"; break;
    case Type::Nil: *os << "NIL"; break;
  }
}
}  // namespace rt

namespace rt_test {

// Thrown by the process-exit seam in place of ending the process.
struct ProcessExited {
  int code;
};

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { resetAll(); }

  void TearDown() override {
    for (int handle : listeners_) rt::removeSetListener(handle);
    resetAll();
  }

  void resetAll() {
    rt::resetSymbolsForTests();
    rt::resetPlatformForTests();
    rt::resetSettings();
    rt::clearRequests();
    rt::setErrorLevel(0);
    rt::installErrorHandler({});
    rt::releaseVariables();
    rt::setFieldReader({});
    rt::setProcessExit([](int code) { throw ProcessExited{code}; });
    notices_.clear();
    rt::setUnrecoverableNotifier([this](const std::string& caption, const std::string& text) {
      notices_.push_back(caption + text);
    });
  }

  // Adds a settings listener that the fixture removes at the end.
  void listen(rt::SetListener fn) { listeners_.push_back(rt::addSetListener(std::move(fn))); }

  // Runs fn, which must end the process; returns its exit code (-1 when
  // it returned instead).
  template <typename Fn>
  int exitCodeOf(Fn fn) {
    try {
      fn();
    } catch (const ProcessExited& e) {
      return e.code;
    }
    return -1;
  }

  static std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

  // The current folder while the test runs.
  const std::string& tempDir() const { return here_.folder().path(); }

  testsupport::InTempFolder here_;
  std::vector<std::string> notices_;
  std::vector<int> listeners_;
};

}  // namespace rt_test
