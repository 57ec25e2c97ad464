// Handing a raised error to the handler: defaults filled in, pending
// requests, the nesting limit, the allowed answers, TRIES; and the fixed
// tables of the error record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/callstack.h"
#include "runtime/error.h"
#include "runtime/settings.h"
#include "runtime_fixture.h"

namespace {

using rt::Answer;
using rt::Value;

// Each test starts from the state that rt_test::RuntimeTest prepares, with notices_ holding the
// unrecoverable-error messages.
class Raise : public rt_test::RuntimeTest {};

// newError with an empty subsystem gets "BASE", and the description comes from the generic code's
// text; a subsystem given by the raiser and a description set on the record are both kept. A
// handler answering false with EF_CANDEFAULT gives Answer::Default.
TEST_F(Raise, FillsSubsystemAndDescriptionWhenTheRaiserGaveNone) {
  std::vector<rt::ErrorRecord> seen;
  rt::installErrorHandler([&](rt::ErrorRecord& e) { seen.push_back(e); return Value(false); });
  rt::ErrorRecord plain = rt::newError(rt::EG_NOALIAS, 1002, "", "TESTE1", rt::EF_CANDEFAULT);
  rt::ErrorRecord own = rt::newError(rt::EG_OPEN, 1001, "DBFCDX", "", rt::EF_CANDEFAULT);
  own.description = "Own words";
  EXPECT_EQ(rt::raise(plain), Answer::Default);
  EXPECT_EQ(rt::raise(own), Answer::Default);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].subsystem, "BASE");
  EXPECT_EQ(seen[0].description, "Alias does not exist");
  EXPECT_EQ(seen[1].subsystem, "DBFCDX");
  EXPECT_EQ(seen[1].description, "Own words");
}

// Quit and break requests are tried in turn, with clearRequests between them so each request is
// tested alone; in both cases raise answers Break at once, tries stays 0 and the handler is never
// called.
TEST_F(Raise, PendingRequestGivesBreakWithoutCallingTheHandler) {
  int calls = 0;
  rt::installErrorHandler([&](rt::ErrorRecord&) { ++calls; return Value(true); });
  for (const auto& request : {std::function<void()>(rt::requestQuit), std::function<void()>(rt::requestBreak)}) {
    request();
    rt::ErrorRecord e = rt::newError(rt::EG_OPEN, 1001, "", "", rt::EF_CANRETRY);
    EXPECT_EQ(rt::raise(e), Answer::Break);
    EXPECT_EQ(e.tries, 0);
    rt::clearRequests();
  }
  EXPECT_EQ(calls, 0);
}

// The two-argument newError carries no flags, so the answer 42 alone would not be allowed; because
// the handler requested quit, raise gives Break and no unrecoverable notice is written.
TEST_F(Raise, RequestMadeByTheHandlerGivesBreakWhateverItReturned) {
  rt::installErrorHandler([](rt::ErrorRecord&) { rt::requestQuit(); return Value(42); });
  rt::ErrorRecord e = rt::newError(rt::EG_OPEN, 1001);  // no permissions at all
  EXPECT_EQ(rt::raise(e), Answer::Break);
  EXPECT_TRUE(notices_.empty());
}

// With no handler installed, raise ends the run with exit code 1 and a 9002 notice.
TEST_F(Raise, NoHandlerIsUnrecoverable9002) {
  rt::ErrorRecord e = rt::newError(rt::EG_OPEN, 1001);
  EXPECT_EQ(exitCodeOf([&] { rt::raise(e); }), 1);
  EXPECT_EQ(notices_, (std::vector<std::string>{"Unrecoverable error 9002: No ERRORBLOCK() for error"}));
}

// The handler raises again inside itself, so errorNesting grows by one per call. With the default
// limit of 8, or 2 set through SET_ERRORLOOP, the raise after the limit ends the run with 9003;
// the nesting goes back to 0 and no error.log is written. resetAll restores defaults between the
// two limits.
TEST_F(Raise, HandlerCallsBeyondTheNestingLimitAreUnrecoverable9003) {
  for (int limit : {8, 2}) {
    resetAll();
    if (limit != 8) rt::changeSetting(rt::SET_ERRORLOOP, Value(limit));
    int calls = 0;
    rt::installErrorHandler([&](rt::ErrorRecord&) {
      ++calls;
      EXPECT_EQ(rt::errorNesting(), calls);
      rt::ErrorRecord inner = rt::newError(rt::EG_READ, 1010, "", "", rt::EF_CANDEFAULT);
      rt::raise(inner);
      return Value(false);
    });
    rt::ErrorRecord e = rt::newError(rt::EG_READ, 1010, "", "", rt::EF_CANDEFAULT);
    EXPECT_EQ(exitCodeOf([&] { rt::raise(e); }), 1);
    EXPECT_EQ(calls, limit);
    EXPECT_EQ(rt::errorNesting(), 0);
    EXPECT_EQ(notices_, (std::vector<std::string>{
                            "Unrecoverable error 9003: Too many recursive error handler calls"}));
    EXPECT_FALSE(std::filesystem::exists("error.log"));
  }
}

// One row of the answer table: the record's flags, what the handler returns, and the expected
// Answer as an int, or 9001 when the run should end.
struct AnswerCase {
  std::uint16_t flags;
  Value result;
  int expected;  // an Answer, or 9001
};

// True gives Retry only with EF_CANRETRY and false gives Default only with EF_CANDEFAULT; an empty
// value or a number ends the run with 9001, and so does every row here that has EF_CANSUBSTITUTE
// among its flags.
TEST_F(Raise, AnswersTheErrorDoesNotAllowAreUnrecoverable9001) {
  constexpr int kFailure = 9001;
  const std::vector<AnswerCase> cases = {
      {rt::EF_CANRETRY, Value(true), int(Answer::Retry)},
      {rt::EF_CANDEFAULT, Value(false), int(Answer::Default)},
      {rt::EF_CANRETRY | rt::EF_CANDEFAULT, Value(true), int(Answer::Retry)},
      {rt::EF_CANRETRY | rt::EF_CANDEFAULT, Value(false), int(Answer::Default)},
      {rt::EF_CANRETRY | rt::EF_CANDEFAULT, Value(), kFailure},   // not a logical
      {rt::EF_CANRETRY | rt::EF_CANDEFAULT, Value(0), kFailure},  // not a logical
      {rt::EF_CANSUBSTITUTE | rt::EF_CANRETRY | rt::EF_CANDEFAULT, Value(true), kFailure},
      {rt::EF_CANSUBSTITUTE | rt::EF_CANDEFAULT, Value(false), kFailure},
      {rt::EF_CANSUBSTITUTE, Value(0), kFailure},
      {rt::EF_CANDEFAULT, Value(true), kFailure},  // retry not allowed
      {rt::EF_CANRETRY, Value(false), kFailure},   // default not allowed
      {0, Value(false), kFailure},
  };
  for (const AnswerCase& c : cases) {
    notices_.clear();
    rt::installErrorHandler([&](rt::ErrorRecord&) { return c.result; });
    rt::ErrorRecord e = rt::newError(rt::EG_WRITE, 1011, "", "", c.flags);
    // got starts at kFailure, so a run that ends inside raise leaves 9001 in it and matches the
    // failure rows.
    int got = kFailure;
    if (exitCodeOf([&] { got = int(rt::raise(e)); }) == 1) {
      EXPECT_EQ(notices_, (std::vector<std::string>{"Unrecoverable error 9001: Error recovery failure"}));
    }
    EXPECT_EQ(got, c.expected) << "flags " << c.flags << " result " << c.result.typeLetter();
    // tries goes up only when the answer is Retry; Default and failure leave it at 0.
    EXPECT_EQ(e.tries, c.expected == int(Answer::Retry) ? 1 : 0);
  }
}

// The handler answers true while tries is below 3, so it sees 0, 1, 2 and 3; the fourth answer is
// false, which EF_CANDEFAULT turns into Default and so ends the loop after three retries. raise
// therefore counts each Retry on the record before it returns.
TEST_F(Raise, TriesCountsEveryRetryOfTheSameRecord) {
  std::vector<int> triesSeen;
  rt::installErrorHandler([&](rt::ErrorRecord& e) {
    triesSeen.push_back(e.tries);
    return Value(e.tries < 3);
  });
  rt::ErrorRecord e = rt::newError(rt::EG_OPEN, 1001, "", "", rt::EF_CANRETRY | rt::EF_CANDEFAULT);
  int retries = 0;
  while (rt::raise(e) == Answer::Retry) ++retries;
  EXPECT_EQ(retries, 3);
  EXPECT_EQ(e.tries, 3);
  EXPECT_EQ(triesSeen, (std::vector<int>{0, 1, 2, 3}));
}

// reportedOsCode leaves 32 as it is; lastOsError reads 32 inside the handler and still reads it
// after raise returns.
TEST_F(Raise, LastOsErrorIsTheRecordsCodeWhileTheHandlerRuns) {
  std::uint16_t seen = 0;
  rt::installErrorHandler([&](rt::ErrorRecord&) { seen = rt::lastOsError(); return Value(false); });
  rt::ErrorRecord e = rt::newError(rt::EG_OPEN, 1001, "", "", rt::EF_CANDEFAULT);
  e.osCode = rt::reportedOsCode(32);
  rt::raise(e);
  EXPECT_EQ(seen, 32);
  EXPECT_EQ(rt::lastOsError(), 32);
}

TEST_F(Raise, NewErrorTakesTheInnermostFrame) {
  rt::FrameGuard outer("MAIN", "ZERN");
  rt::setLine(32);
  {
    rt::FrameGuard inner("DBUSEAREA");
    const rt::ErrorRecord e = rt::newError(rt::EG_OPEN, 1001);
    EXPECT_EQ(e.procName, "DBUSEAREA");
    EXPECT_EQ(e.procLine, 0);
    EXPECT_EQ(e.moduleName, "");
    EXPECT_EQ(e.severity, rt::ES_ERROR);
  }
  const rt::ErrorRecord e = rt::newError(rt::EG_OPEN, 1001);
  EXPECT_EQ(e.procName, "MAIN");
  EXPECT_EQ(e.procLine, 32);
  EXPECT_EQ(e.moduleName, "ZERN");
}

// Codes with no text (9, 10, 19, 26 to 29, 42 and 9999) give an empty string rather than a null
// pointer, which EXPECT_STREQ would reject.
TEST(ErrorTables, GenericCodeTexts) {
  const std::vector<std::pair<int, const char*>> texts = {
      {0, "Unknown error"}, {1, "Argument error"}, {2, "Bound error"}, {3, "String overflow"},
      {4, "Numeric overflow"}, {5, "Zero divisor"}, {6, "Numeric error"}, {7, "Syntax error"},
      {8, "Operation too complex"}, {9, ""}, {10, ""}, {11, "Memory low"},
      {12, "Undefined function"}, {13, "No exported method"}, {14, "Variable does not exist"},
      {15, "Alias does not exist"}, {16, "No exported variable"},
      {17, "Illegal characters in alias"}, {18, "Alias already in use"}, {19, ""},
      {20, "Create error"}, {21, "Open error"}, {22, "Close error"}, {23, "Read error"},
      {24, "Write error"}, {25, "Print error"}, {26, ""}, {27, ""}, {28, ""}, {29, ""},
      {30, "Operation not supported"}, {31, "Limit exceeded"}, {32, "Corruption detected"},
      {33, "Data type error"}, {34, "Data width error"}, {35, "Workarea not in use"},
      {36, "Workarea not indexed"}, {37, "Exclusive required"}, {38, "Lock required"},
      {39, "Write not allowed"}, {40, "Append lock failed"}, {41, "Lock Failure"},
      {42, ""}, {9999, ""},
  };
  for (const auto& [code, text] : texts)
    EXPECT_STREQ(rt::genCodeText(static_cast<std::uint16_t>(code)), text) << code;

  rt::ErrorRecord e;
  e.description = "old";
  // setGenCode also replaces the description with the new code's text, overwriting "old".
  e.setGenCode(rt::EG_CORRUPTION);
  EXPECT_EQ(e.genCode, rt::EG_CORRUPTION);
  EXPECT_EQ(e.description, "Corruption detected");
}

// Each listed subcode has its own generic code; 1000, 0, 5132 and any other subcode not listed
// fall back to 30, "Operation not supported".
TEST(ErrorTables, GenericCodeOfASubcodeReportedAlone) {
  const std::vector<std::pair<int, int>> mapping = {
      {1001, 21}, {1004, 20}, {1010, 23}, {1011, 24}, {1012, 32}, {1020, 33}, {1021, 34},
      {1022, 38}, {1023, 37}, {1024, 40}, {1025, 39}, {1038, 41}, {1000, 30}, {0, 30}, {5132, 30},
  };
  for (const auto& [sub, gen] : mapping)
    EXPECT_EQ(rt::genCodeForSubcode(static_cast<std::uint16_t>(sub)), gen) << sub;
}

// Only 183 is changed, to 5; other OS codes, 0 included, pass through as they are.
TEST(ErrorTables, AlreadyExistsIsReportedAsAccessDenied) {
  EXPECT_EQ(rt::reportedOsCode(183), 5);
  EXPECT_EQ(rt::reportedOsCode(32), 32);
  EXPECT_EQ(rt::reportedOsCode(5), 5);
  EXPECT_EQ(rt::reportedOsCode(0), 0);
}

class RunControl : public rt_test::RuntimeTest {};

// Both a break and a quit make stepBoundary throw rt::QuitRun, and after clearRequests it returns
// normally again.
TEST_F(RunControl, StepBoundaryThrowsOnlyWhileARequestIsPending) {
  EXPECT_NO_THROW(rt::stepBoundary());
  rt::requestBreak();
  EXPECT_TRUE(rt::breakRequested());
  EXPECT_THROW(rt::stepBoundary(), rt::QuitRun);
  rt::clearRequests();
  rt::requestQuit();
  EXPECT_TRUE(rt::quitRequested());
  EXPECT_THROW(rt::stepBoundary(), rt::QuitRun);
  rt::clearRequests();
  EXPECT_FALSE(rt::requestPending());
  EXPECT_NO_THROW(rt::stepBoundary());
}

// ERRORLEVEL always returns the level before the call; it sets a new level only when given a
// number, so no argument or text only reads it.
TEST_F(RunControl, ErrorLevelRoutineReturnsTheOldLevelAndSetsANumber) {
  EXPECT_EQ(rt::ERRORLEVEL({Value(1)}), Value(0));
  EXPECT_EQ(rt::errorLevel(), 1);
  EXPECT_EQ(rt::ERRORLEVEL({}), Value(1));
  EXPECT_EQ(rt::ERRORLEVEL({Value("x")}), Value(1));
  EXPECT_EQ(rt::errorLevel(), 1);
}

// Operation, Procedure and Line are left out because the record has no operation and no frame was
// pushed. The minimal handler answers Break, requests quit and sets error level 1.
TEST_F(RunControl, MinimalHandlerPrintsThePresentLinesAndEndsTheRun) {
  rt::installErrorHandler(rt::minimalErrorHandler);
  rt::ErrorRecord e = rt::newError(rt::EG_CREATE, 1004, "DBFCDX", "", rt::EF_CANDEFAULT);
  testing::internal::CaptureStdout();
  EXPECT_EQ(rt::raise(e), Answer::Break);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error!\nDescription: Create error\nSource: DBFCDX/1004\n");
  EXPECT_TRUE(rt::quitRequested());
  EXPECT_EQ(rt::errorLevel(), 1);
}

}  // namespace
