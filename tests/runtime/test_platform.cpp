// Platform initialisation and stop: the order of their steps, the quit that
// ends the start routine, the error level as the result of the stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/callstack.h"
#include "runtime/error.h"
#include "runtime/memvars.h"
#include "runtime/platform.h"
#include "runtime/settings.h"
#include "runtime/symbols.h"
#include "runtime_fixture.h"

namespace {

using rt::Args;
using rt::Symbol;
using rt::Value;

// Every routine, hook and callback below appends to this shared log in call order; SetUp clears
// it, so each test compares only its own run.
std::vector<std::string> g_log;

std::string joined(const Args& args) {
  std::string s;
  for (const Value& v : args) s += " " + v.asText();
  return s;
}

// Gives module 0 one static slot holding an empty list, so the first test can see the stop empty
// the statics again.
Value statics(const Args&) {
  g_log.push_back("statics");
  rt::modules()[0]->statics.assign(1, Value(rt::List{}));
  return Value();
}
Value initProc(const Args& a) { g_log.push_back("init" + joined(a)); return Value(); }
// In the quit test this logs plain "exit", which shows that the quit request is no longer pending
// when exit procedures run.
Value exitProc(const Args&) {
  g_log.push_back(std::string("exit") + (rt::requestPending() ? " with request" : ""));
  return Value();
}
// Creates the undeclared variable N, so the first test can check that variables made by the start
// routine are released once it returns.
Value mainReturns(const Args& a) {
  g_log.push_back("MAIN" + joined(a));
  rt::assignVariable("N", Value(1));
  return Value();
}
// stepBoundary throws rt::QuitRun while a request is pending, so the routine is left there and the
// error level 1 becomes the result of platformStop.
Value mainQuits(const Args&) {
  g_log.push_back("MAIN");
  rt::setErrorLevel(1);
  rt::requestQuit();
  rt::stepBoundary();
  g_log.push_back("after quit");  // must not run
  return Value();
}
Value mainReadsUndefined(const Args&) {
  rt::setLine(33);
  rt::readVariable("N");
  rt::stepBoundary();
  g_log.push_back("after error");  // must not run
  return Value();
}

class Platform : public rt_test::RuntimeTest {
 protected:
  // MAIN is the start routine, INITTIME$ and EXIT$ are the init and exit procedures, and the
  // statics entry carries FS_STATIC with both FS_INIT and FS_EXIT. Each platform hook and one exit
  // callback log a step, so a test can compare the whole order of initialisation and stop.
  void SetUp() override {
    RuntimeTest::SetUp();
    g_log.clear();
    table_[0] = {"MAIN", rt::FS_PUBLIC | rt::FS_FIRST | rt::FS_LOCAL, mainReturns, nullptr};
    table_[1] = {"INITTIME$", rt::FS_INIT | rt::FS_LOCAL, initProc, nullptr};
    table_[2] = {"EXIT$", rt::FS_EXIT | rt::FS_LOCAL, exitProc, nullptr};
    table_[3] = {"(_INITSTATICS00001)", rt::FS_STATIC | rt::FS_INIT | rt::FS_EXIT, statics, nullptr};
    rt::PlatformHooks& h = rt::platformHooks();
    h.startProcedure = [] { g_log.push_back("start procedure"); };
    h.oleInitialize = [] { g_log.push_back("ole init"); };
    h.runAtInit = [] { g_log.push_back("at-init callbacks"); };
    h.shutdownTables = [] { g_log.push_back("shutdown tables"); };
    h.oleUninitialize = [] { g_log.push_back("ole uninit"); };
    rt::addExitCallback([] { g_log.push_back("exit callback"); });
    // The init procedure and MAIN both log "a b", so the //SW switch is taken off before arguments
    // are passed on.
    rt::setCommandLine(rt::splitCommandLine("/opt/zern", "a //SW b"));
  }
  Symbol table_[4];
};

// Epoch 1960 and error level 7 are set before initialisation; afterwards epoch reads 1900 and the
// stop returns 0, so both were reset by platformInit.
TEST_F(Platform, InitialisationAndStopRunTheirStepsInOrder) {
  rt::registerModule(table_, 4, "ZERN", 10, 0);
  rt::changeSetting(rt::SET_EPOCH, Value(1960));  // reset by the initialisation
  rt::setErrorLevel(7);
  rt::platformInit(true);
  EXPECT_EQ(rt::settingNumber(rt::SET_EPOCH), 1900);
  EXPECT_TRUE(rt::platformInitialised());
  EXPECT_FALSE(rt::variableExists("N"));  // released when MAIN returned
  EXPECT_EQ(rt::platformStop(), 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{
                       "statics", "start procedure", "ole init", "at-init callbacks",
                       "init a b", "MAIN a b", "exit", "exit callback",
                       "shutdown tables", "ole uninit"}));
  // The statics that the initialiser filled are emptied by the stop.
  EXPECT_TRUE(rt::modules()[0]->statics.empty());
}

// The start procedure installs a handler that answers true; after initialisation that handler, not
// the minimal one, is the one in force.
TEST_F(Platform, MinimalHandlerIsInForceUntilTheStartProcedureReplacesIt) {
  rt::registerModule(table_, 4, "ZERN", 10, 0);
  bool replaced = false;
  rt::platformHooks().startProcedure = [&] {
    replaced = true;
    rt::installErrorHandler([](rt::ErrorRecord&) { return Value(true); });
  };
  rt::platformInit(false);
  ASSERT_TRUE(replaced);
  // Installing an empty handler returns the one it replaces, which lets the test call the handler
  // that was in force.
  const rt::ErrorHandler old = rt::installErrorHandler({});
  ASSERT_TRUE(old);
  rt::ErrorRecord e;
  EXPECT_EQ(old(e), Value(true));
}

// Depth 0 after platformInit shows that the frames of MAIN were popped when QuitRun left it; the
// exit steps still run in their usual order.
TEST_F(Platform, QuitRequestEndsTheStartRoutineAndTheStopStillRuns) {
  table_[0].routine = mainQuits;
  rt::registerModule(table_, 4, "ZERN", 10, 0);
  rt::platformInit(true);
  EXPECT_EQ(rt::callDepth(), 0u);
  EXPECT_EQ(rt::platformStop(), 1);
  EXPECT_EQ(g_log, (std::vector<std::string>{
                       "statics", "start procedure", "ole init", "at-init callbacks", "init a b",
                       "MAIN", "exit", "exit callback", "shutdown tables", "ole uninit"}));
}

// With no start procedure the minimal handler stays in force: it prints the record, requests quit
// and sets error level 1, so MAIN stops at its boundary and the exit procedure still runs once.
TEST_F(Platform, ErrorBeforeTheKitHandlerIsReportedByTheMinimalHandler) {
  table_[0].routine = mainReadsUndefined;
  rt::platformHooks().startProcedure = nullptr;
  rt::registerModule(table_, 4, "ZERN", 10, 0);
  testing::internal::CaptureStdout();
  rt::platformInit(true);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "Error!\nOperation: N\nDescription: Variable does not exist\n"
            "Source: BASE/1003\nProcedure: MAIN\nLine: 33\n");
  EXPECT_EQ(rt::platformStop(), 1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "after error"), 0);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "exit"), 1);
}

// With no OLE initialise hook, the stop skips the OLE uninitialise hook as well.
TEST_F(Platform, OleIsReleasedOnlyWhenItWasInitialised) {
  rt::platformHooks().oleInitialize = nullptr;
  rt::registerModule(table_, 4, "ZERN", 10, 0);
  rt::platformInit(true);
  rt::platformStop();
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "ole uninit"), 0);
}

// With no FS_FIRST entry, initialisation ends the run with exit code 1 and a 9013 notice, writes
// no error.log and runs no exit procedure.
TEST_F(Platform, NoStartRoutineIsUnrecoverable9013) {
  Symbol noStart[] = {{"HELPER", rt::FS_PUBLIC | rt::FS_LOCAL, mainReturns, nullptr}};
  rt::registerModule(noStart, 1, "ZERN", 10, 0);
  EXPECT_EQ(exitCodeOf([] { rt::platformInit(true); }), 1);
  EXPECT_EQ(notices_, (std::vector<std::string>{"Unrecoverable error 9013: No starting procedure"}));
  EXPECT_FALSE(std::filesystem::exists("error.log"));
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "exit"), 0);
}

TEST_F(Platform, RunStartTimeIsTakenAtInitialisation) {
  rt::registerModule(table_, 4, "ZERN", 10, 0);
  const double before = rt::runStartTime();
  rt::platformInit(false);
  // The time is taken during platformInit, so it is no earlier than the reading made before.
  EXPECT_GE(rt::runStartTime(), before);
  EXPECT_GT(rt::runStartTime(), 1.6e9);  // a real clock reading, not zero
}

}  // namespace
