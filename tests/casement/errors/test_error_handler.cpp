/*
 * Tests how the kit's error handler settles each error record and what the user then sees. The
 * fixture clears the installed handler, keeping the old one to restore in TearDown, and calls
 * cas::ERRORSYS. Between cases it clears quit requests, the error level and the net-error flag.
 * One table drives cas::kitErrorHandler directly and checks its outcome: a zero result, a quiet
 * failure, a full report or a quit with no report. A second table goes through rt::raise with
 * scripted button answers. Further tests check the stderr transcript, the error.log contents,
 * faults in writing the log, a modal dialog, and a scripted answer that has no matching button.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <filesystem>
#include <optional>

#include "casement/automation.h"
#include "casement/casement.h"
#include "casement/errors/error_handler.h"
#include "casement/test_kit_support.h"
#include "os/fault_env.h"
#include "runtime/callstack.h"
#include "runtime/error.h"
#include "support/case_name.h"
#include "support/in_temp_folder.h"
#include "table/tables.h"

namespace {

// genCode picks the rest of the record: EG_NOALIAS gets subsystem BASE, operation TESTE1 and no
// file name; every other code gets DBFCDX and file TESTE1.DBF, so its message names the file.
// Severity is always ES_ERROR and osCode defaults to 0.
rt::ErrorRecord record(std::uint16_t genCode, std::uint16_t subCode, std::uint16_t flags,
                       std::uint16_t osCode = 0) {
  rt::ErrorRecord e;
  e.genCode = genCode;
  e.subCode = subCode;
  e.subsystem = genCode == rt::EG_NOALIAS ? "BASE" : "DBFCDX";
  e.description = rt::genCodeText(genCode);
  e.operation = genCode == rt::EG_NOALIAS ? "TESTE1" : "";
  e.fileName = genCode == rt::EG_NOALIAS ? "" : "TESTE1.DBF";
  e.osCode = osCode;
  e.severity = rt::ES_ERROR;
  e.flags = flags;
  return e;
}

// This is the record whose transcript line the tests expect to read "Error BASE/1002  Alias does
// not exist: TESTE1".
rt::ErrorRecord aliasError() { return record(rt::EG_NOALIAS, 1002, rt::EF_CANRETRY); }

class ErrorHandlerTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureTestApplication();
    // installErrorHandler returns the handler it replaces, and TearDown puts that one back.
    previous_ = rt::installErrorHandler({});
    cas::ERRORSYS({});
    reset();
  }
  void TearDown() override {
    reset();
    rt::installErrorHandler(previous_);
  }
  // It is static and public to the fixture so the loop in UnwritableLogStillShowsTheDialog can
  // clear state between its own cases.
  static void reset() {
    rt::clearRequests();
    rt::setErrorLevel(0);
    tbl::setNetErr(false);
  }
  // The tests expect the report in the temp folder under exactly this lower-case name.
  bool logWritten() const { return std::filesystem::exists(here_.folder() / "error.log"); }
  std::string logText() const { return here_.folder().read("error.log"); }

  testsupport::InTempFolder here_;
  rt::ErrorHandler previous_;
};

// --- the decisions, in their order ---

enum class Outcome { Zero, QuietFailure, FullReport, QuitWithoutReport };

// what names the case and its test; insideAnotherHandlerCall pushes an extra ERRORDIALOG frame
// below the failing routine.
struct DecisionCase {
  const char* what;
  rt::ErrorRecord e;
  bool insideAnotherHandlerCall;
  Outcome expected;
};

class ErrorHandlerDecisions : public ErrorHandlerTest,
                              public testing::WithParamInterface<DecisionCase> {};

TEST_P(ErrorHandlerDecisions, SettlesTheRecord) {
  const DecisionCase& c = GetParam();
  rt::ErrorRecord e = c.e;
  // The only scripted answer is "quit", so every case that shows the dialog ends in a quit.
  ScriptedAnswers answers({"quit"});
  testing::internal::CaptureStderr();
  rt::Value result;
  {
    // The optional frame is pushed first, so ERRORDIALOG sits outside DBUSEAREA. Both frames pop
    // at the closing brace, before the checks run.
    std::optional<rt::FrameGuard> outer;
    if (c.insideAnotherHandlerCall) outer.emplace("ERRORDIALOG");
    rt::FrameGuard step("DBUSEAREA");
    result = cas::kitErrorHandler(e);
  }
  const std::string transcript = testing::internal::GetCapturedStderr();

  // Zero means a numeric 0 with the net-error flag left false. QuietFailure means a logical false
  // with the flag set. For the two quitting outcomes the returned value is not checked.
  switch (c.expected) {
    case Outcome::Zero:
      ASSERT_TRUE(result.isNumber()) << c.what;
      EXPECT_EQ(result.asNumber(), 0) << c.what;
      EXPECT_FALSE(tbl::netErr()) << c.what;
      break;
    case Outcome::QuietFailure:
      ASSERT_TRUE(result.isLogical()) << c.what;
      EXPECT_FALSE(result.asLogical()) << c.what;
      EXPECT_TRUE(tbl::netErr()) << c.what;
      break;
    case Outcome::FullReport:
      EXPECT_FALSE(tbl::netErr()) << c.what;
      break;
    case Outcome::QuitWithoutReport:
      break;
  }
  // A full report always quits here because of the scripted "quit". The error level is 1 exactly
  // when a quit was requested, and 0 otherwise.
  const bool reported = c.expected == Outcome::FullReport;
  const bool quits = reported || c.expected == Outcome::QuitWithoutReport;
  EXPECT_EQ(logWritten(), reported) << c.what;
  EXPECT_EQ(transcript.find("[error]") != std::string::npos, reported) << c.what;
  EXPECT_EQ(rt::quitRequested(), quits) << c.what;
  EXPECT_EQ(rt::errorLevel(), quits ? 1 : 0) << c.what;
}

// The order of the rows shows the order of the decisions. Zero division is settled the same way
// with or without nesting. An EG_OPEN record with EF_CANDEFAULT and osCode 5 stays quiet even when
// nested. The same alias error gives a full report when not nested and a quit with no report when
// nested. An open needs both EF_CANDEFAULT and a matching osCode to stay quiet.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorHandlerDecisions,
    testing::Values(
        DecisionCase{"zero divisor", record(rt::EG_ZERODIV, 1340, rt::EF_CANSUBSTITUTE), false,
                     Outcome::Zero},
        DecisionCase{"zero divisor inside a handler call",
                     record(rt::EG_ZERODIV, 1340, rt::EF_CANSUBSTITUTE), true, Outcome::Zero},
        DecisionCase{"open held by another process",
                     record(rt::EG_OPEN, 1001, rt::EF_CANRETRY | rt::EF_CANDEFAULT, 32), false,
                     Outcome::QuietFailure},
        DecisionCase{"open with access denied",
                     record(rt::EG_OPEN, 1001, rt::EF_CANDEFAULT, 5), false,
                     Outcome::QuietFailure},
        DecisionCase{"quiet open comes before the recursion guard",
                     record(rt::EG_OPEN, 1001, rt::EF_CANDEFAULT, 5), true,
                     Outcome::QuietFailure},
        DecisionCase{"held open without default is reported",
                     record(rt::EG_OPEN, 1001, rt::EF_CANRETRY, 32), false,
                     Outcome::FullReport},
        DecisionCase{"open of a missing file is reported",
                     record(rt::EG_OPEN, 1001, rt::EF_CANRETRY | rt::EF_CANDEFAULT, 2), false,
                     Outcome::FullReport},
        DecisionCase{"append lock with default", record(rt::EG_APPENDLOCK, 1024, rt::EF_CANDEFAULT),
                     false, Outcome::QuietFailure},
        DecisionCase{"append lock without default", record(rt::EG_APPENDLOCK, 1024, 0), false,
                     Outcome::FullReport},
        DecisionCase{"other errors are reported", aliasError(), false, Outcome::FullReport},
        DecisionCase{"nested call of the handler ends the run", aliasError(), true,
                     Outcome::QuitWithoutReport}),
    [](const auto& info) { return testsupport::caseName(info.param.what); });

// --- the answers, through the platform's raise ---

struct AnswerCase {
  // action is the button name given to ScriptedAnswers.
  const char* action;
  std::uint16_t flags;
  // When true, the raise happens while a cas::MessageLoopGuard is alive.
  bool inMessageLoop;
  rt::Answer expected;
};

class ErrorHandlerAnswers : public ErrorHandlerTest,
                            public testing::WithParamInterface<AnswerCase> {};

TEST_P(ErrorHandlerAnswers, AnswerReachesTheRaiser) {
  const AnswerCase& c = GetParam();
  ScriptedAnswers answers({c.action});
  // EG_CORRUPTION never takes a quiet path in these rows, so every row shows the dialog and writes
  // the log.
  rt::ErrorRecord e = record(rt::EG_CORRUPTION, 1012, c.flags);
  rt::Answer answer;
  {
    std::optional<cas::MessageLoopGuard> loop;
    if (c.inMessageLoop) loop.emplace();
    answer = rt::raise(e);
  }
  const bool quits = c.expected == rt::Answer::Break;
  EXPECT_EQ(answer, c.expected) << c.action;
  EXPECT_EQ(rt::quitRequested(), quits) << c.action;
  EXPECT_EQ(rt::errorLevel(), quits ? 1 : 0) << c.action;
  // tries counts retries on the record; only a Retry answer raises it, from 0 to 1.
  EXPECT_EQ(e.tries, c.expected == rt::Answer::Retry ? 1 : 0) << c.action;
  EXPECT_TRUE(logWritten());
}

constexpr std::uint16_t kAll = rt::EF_CANRETRY | rt::EF_CANDEFAULT;

// A "retry" gives Retry only inside a message loop and becomes Break outside one. "close" also
// counts as Break. The last row shows that "quit" still works when the record allows neither retry
// nor default.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorHandlerAnswers,
    testing::Values(AnswerCase{"retry", kAll, true, rt::Answer::Retry},
                    AnswerCase{"retry", kAll, false, rt::Answer::Break},
                    AnswerCase{"default", kAll, false, rt::Answer::Default},
                    AnswerCase{"default", rt::EF_CANDEFAULT, true, rt::Answer::Default},
                    AnswerCase{"quit", kAll, true, rt::Answer::Break},
                    AnswerCase{"close", kAll, true, rt::Answer::Break},
                    AnswerCase{"quit", 0, false, rt::Answer::Break}),
    [](const auto& info) {
      // The action alone repeats across rows, so the loop flag is added to keep each test name
      // unique.
      return std::string(info.param.action) +
             (info.param.inMessageLoop ? "_in_message_loop" : "_outside_message_loop");
    });

TEST_F(ErrorHandlerTest, TranscriptNamesTheMessageAndTheAnswer) {
  ScriptedAnswers answers({"quit"});
  rt::ErrorRecord e = aliasError();
  testing::internal::CaptureStderr();
  EXPECT_EQ(rt::raise(e), rt::Answer::Break);
  const std::string transcript = testing::internal::GetCapturedStderr();
  // The transcript line is the description, then " -> " and the chosen action.
  EXPECT_NE(transcript.find("[error] Error BASE/1002  Alias does not exist: TESTE1 -> quit"),
            std::string::npos)
      << transcript;
}

TEST_F(ErrorHandlerTest, ReportNamesTheStackWhereTheErrorArose) {
  ScriptedAnswers answers({"quit"});
  rt::ErrorRecord e = aliasError();
  {
    rt::FrameGuard main("MAIN", "ZERN");
    rt::setLine(44);
    rt::FrameGuard gotop("DBGOTOP");
    rt::raise(e);
  }
  const std::string log = logText();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), '\x1A');
  // Frames are listed innermost first, with CRLF endings and an underlined title. The System title
  // follows after an empty line.
  EXPECT_NE(log.find("\r\nStack Calls\r\n===========\r\n"
                     "   Called from:  => DBGOTOP( 0 )\r\n"
                     "   Called from: ZERN => MAIN( 44 )\r\n\r\nSystem\r\n"),
            std::string::npos)
      << log;
  // The report shows the stack at the point of the raise; no ERRORDIALOG frame appears in it.
  EXPECT_EQ(log.find("ERRORDIALOG"), std::string::npos);
  EXPECT_NE(log.find("   Error description: Error BASE/1002  Alias does not exist: TESTE1\r\n"),
            std::string::npos);
}

TEST_F(ErrorHandlerTest, SecondReportReplacesTheFirst) {
  // The answers are used in order: "default" for the first raise and "quit" for the second.
  ScriptedAnswers answers({"default", "quit"});
  rt::ErrorRecord first = record(rt::EG_WRITE, 1011, rt::EF_CANDEFAULT);
  first.fileName = "FIRST-REPORT-FILE.DBF";
  EXPECT_EQ(rt::raise(first), rt::Answer::Default);
  ASSERT_NE(logText().find("FIRST-REPORT-FILE.DBF"), std::string::npos);

  rt::ErrorRecord second = aliasError();
  EXPECT_EQ(rt::raise(second), rt::Answer::Break);
  const std::string log = logText();
  EXPECT_EQ(log.find("FIRST-REPORT-FILE.DBF"), std::string::npos);
  EXPECT_NE(log.find("Alias does not exist: TESTE1"), std::string::npos);
  // rfind with position 0 checks that the log starts with this title. The next line checks that
  // the title appears only once.
  EXPECT_EQ(log.rfind("Application\r\n", 0), 0u);  // one report, from the start
  EXPECT_EQ(log.find("Application\r\n", 1), std::string::npos);
  // The single 0x1A byte is the last byte, so no tail of the longer first report is left behind.
  EXPECT_EQ(log.find('\x1A'), log.size() - 1);
}

// error.log goes through the OS layer, so its faults reach it; a log that
// cannot be written is passed over and the dialog shows all the same.
TEST_F(ErrorHandlerTest, UnwritableLogStillShowsTheDialog) {
  constexpr std::int64_t kRoomLeft = 10;
  struct Case {
    const char* what;
    void (*inject)(os::FaultEnv&);
    std::size_t logBytes;  // what reaches the disk; 0 when no log is made
  };
  const Case cases[] = {
      {"create refused", [](os::FaultEnv& env) { env.failCreates("error.log", 5); }, 0},
      {"disk full", [](os::FaultEnv& env) { env.setWriteBudget(kRoomLeft); }, kRoomLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    // Each case wraps the real environment in a fresh FaultEnv. The old environment is restored
    // before any expectation runs.
    os::FaultEnv env(os::Env::real());
    c.inject(env);
    os::Env* old = os::Env::setCurrent(&env);
    ScriptedAnswers answers({"default"});
    rt::ErrorRecord e = record(rt::EG_WRITE, 1011, rt::EF_CANDEFAULT);
    testing::internal::CaptureStderr();
    const rt::Answer answer = rt::raise(e);
    const std::string transcript = testing::internal::GetCapturedStderr();
    os::Env::setCurrent(old);
    EXPECT_EQ(answer, rt::Answer::Default);
    EXPECT_NE(transcript.find("[error] Error DBFCDX/1011  Write error: TESTE1.DBF -> default"),
              std::string::npos)
        << transcript;
    EXPECT_EQ(logWritten(), c.logBytes > 0);
    // substr(0, 0) gives "" for the refused create; substr(0, 10) gives the truncated heading for
    // the full disk.
    EXPECT_EQ(logWritten() ? logText() : "", std::string("Application\r\n").substr(0, c.logBytes));
    // The log is removed so the next case starts without one.
    std::filesystem::remove(here_.folder() / "error.log");
  }
}

TEST_F(ErrorHandlerTest, QuitInsideAModalDialogEndsItsLoop) {
  ScriptedAnswers answers({"quit"});
  QDialog browseLike;
  rt::Answer answer = rt::Answer::Default;
  // The zero-delay timer fires only once exec() has started its event loop, so the raise happens
  // inside the modal dialog.
  QTimer::singleShot(0, &browseLike, [&] {
    rt::ErrorRecord e = record(rt::EG_CORRUPTION, 1012, rt::EF_CANRETRY);
    answer = rt::raise(e);
  });
  {
    cas::MessageLoopGuard loop;
    browseLike.exec();  // returns only because Quit closed it
  }
  EXPECT_EQ(answer, rt::Answer::Break);
  EXPECT_FALSE(browseLike.isVisible());
  EXPECT_EQ(rt::errorLevel(), 1);
  EXPECT_TRUE(rt::quitRequested());
}

using ErrorHandlerDeathTest = ErrorHandlerTest;

TEST_F(ErrorHandlerDeathTest, ScriptedAnswerWithoutItsButtonEndsTheRun) {
  // The threadsafe style re-runs the test binary for the death test instead of forking a process
  // that already runs Qt.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The record allows only a default, so the dialog has no Retry button. The scripted "retry" must
  // make the run exit with code 3 and print this message.
  const DeathTestFolders folders;
  EXPECT_EXIT(
      {
        ScriptedAnswers answers({"retry"});
        rt::ErrorRecord e = record(rt::EG_WRITE, 1011, rt::EF_CANDEFAULT);
        rt::raise(e);
      },
      testing::ExitedWithCode(3), "the error dialog offers no button for the action \"retry\"");
}

}  // namespace
