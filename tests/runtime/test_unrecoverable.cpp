// Unrecoverable errors: the own text appended to error.log, the notice, and
// the process ended with exit code 1 through the exit seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/fault_env.h"
#include "runtime/error.h"
#include "runtime_fixture.h"

namespace {

// Relies on the fixture's exitCodeOf, which runs a call and reports the exit code it ends with,
// and on notices_, which collects the notices shown.
class Unrecoverable : public rt_test::RuntimeTest {};

// The text goes after whatever the log holds, even after the trailing 0x1a byte. No line end is
// added, so a second call runs straight on.
TEST_F(Unrecoverable, OwnTextIsAppendedToTheLogWithoutALineEnd) {
  writeFile("error.log", "earlier report\r\n\x1a");
  EXPECT_EQ(exitCodeOf([] { rt::unrecoverable(9000, "Module X: version 9, expected 10"); }), 1);
  EXPECT_EQ(readFile("error.log"), "earlier report\r\n\x1a" "Module X: version 9, expected 10");
  EXPECT_EQ(notices_, (std::vector<std::string>{"Unrecoverable error 9000: Module X: version 9, expected 10"}));
  EXPECT_EQ(exitCodeOf([] { rt::unrecoverable(9000, "again"); }), 1);
  EXPECT_EQ(readFile("error.log"), "earlier report\r\n\x1a" "Module X: version 9, expected 10" "again");
}

// The log is found whatever its letter case, so the existing ERROR.LOG is appended to and no
// second error.log is made.
TEST_F(Unrecoverable, AnExistingLogOfAnotherLetterCaseIsTheSameFile) {
  writeFile("ERROR.LOG", "old");
  EXPECT_EQ(exitCodeOf([] { rt::unrecoverable(9000, "+new"); }), 1);
  EXPECT_EQ(readFile("ERROR.LOG"), "old+new");
  EXPECT_FALSE(std::filesystem::exists("error.log"));
}

TEST_F(Unrecoverable, AMissingLogIsMade) {
  EXPECT_EQ(exitCodeOf([] { rt::unrecoverable(9000, "first words"); }), 1);
  EXPECT_EQ(readFile("error.log"), "first words");
}

// The log goes through the OS layer, so its faults reach it; a log that
// cannot be written leaves the notice and the exit as they are.
TEST_F(Unrecoverable, ALogThatCannotBeWrittenStillGivesTheNoticeAndTheExit) {
  // Each case holds a fault's label, a function that arms the fault on the FaultEnv, and the log
  // content expected after the failed write.
  struct Case {
    const char* what;
    void (*inject)(os::FaultEnv&);
    const char* logAfter;
  };
  const Case cases[] = {
      {"open refused", [](os::FaultEnv& env) { env.failOpens("error.log", 5); }, "kept"},
      {"disk full", [](os::FaultEnv& env) { env.setWriteBudget(3); }, "kepttoo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("error.log", "kept");
    notices_.clear();
    os::FaultEnv env(os::Env::real());
    c.inject(env);
    os::Env* old = os::Env::setCurrent(&env);
    const int code = exitCodeOf([] { rt::unrecoverable(9000, "too long to fit"); });
    os::Env::setCurrent(old);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(notices_, (std::vector<std::string>{"Unrecoverable error 9000: too long to fit"}));
    // With a write budget of 3 bytes, 'kept' gains only 'too', the first 3 bytes of the text,
    // giving 'kepttoo'.
    EXPECT_EQ(readFile("error.log"), c.logAfter);
  }
}

// Codes called without own text show a fixed English text, and unrecoverableText returns that same
// text.
TEST_F(Unrecoverable, WithoutOwnTextTheLogIsUntouchedAndTheEnglishTextShown) {
  struct Case { std::uint32_t code; const char* text; };
  const Case cases[] = {
      {9001, "Error recovery failure"},
      {9002, "No ERRORBLOCK() for error"},
      {9003, "Too many recursive error handler calls"},
      {9004, "RDD invalid or failed to load"},
      {9013, "No starting procedure"},
  };
  writeFile("error.log", "kept");
  for (const Case& c : cases) {
    notices_.clear();
    EXPECT_EQ(exitCodeOf([&] { rt::unrecoverable(c.code); }), 1);
    EXPECT_EQ(notices_, (std::vector<std::string>{"Unrecoverable error " + std::to_string(c.code) +
                                                  ": " + c.text}));
    EXPECT_STREQ(rt::unrecoverableText(c.code), c.text);
  }
  EXPECT_EQ(readFile("error.log"), "kept");
}

TEST_F(Unrecoverable, DefaultSeamEndsTheProcessWithCodeOne) {
  // The threadsafe style runs the test again in a fresh process for the child, so the child starts
  // from a clean state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Clearing the exit seam and the notifier brings back the defaults: the process really exits
  // with 1, and the notice must appear on standard error.
  EXPECT_EXIT(
      {
        rt::setProcessExit({});
        rt::setUnrecoverableNotifier({});
        rt::unrecoverable(9003);
      },
      ::testing::ExitedWithCode(1), "Unrecoverable error 9003: Too many recursive error handler calls");
}

}  // namespace
