// Module registration: name binding, the start routine, deferred entries,
// static initialisers, init and exit procedures, calls by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/callstack.h"
#include "runtime/symbols.h"
#include "runtime_fixture.h"

namespace {

using rt::Args;
using rt::Symbol;
using rt::Value;

// Log of routine calls in order, cleared by SetUp before each test.
std::vector<std::string> g_log;
// Copy of the call stack taken inside some routines, to check the frame a call pushed.
std::vector<rt::Frame> g_seenStack;

// The three SHOW routines log different text, so a test can tell which definition a call by name
// reached.
Value logPlatformShow(const Args&) { g_log.push_back("platform SHOW"); g_seenStack = rt::callStack(); return Value(); }
Value logKitShow(const Args&) { g_log.push_back("kit SHOW"); g_seenStack = rt::callStack(); return Value(); }
Value logOtherShow(const Args&) { g_log.push_back("other SHOW"); return Value(); }
Value logMain(const Args& a) { g_log.push_back("MAIN " + std::to_string(a.size())); g_seenStack = rt::callStack(); return Value(); }
Value logHidden(const Args&) { g_log.push_back("HIDDEN"); return Value(); }
Value logStaticsA(const Args&) { g_log.push_back("statics A"); return Value(); }
Value logStaticsB(const Args&) { g_log.push_back("statics B"); return Value(); }
Value logStaticsC(const Args&) { g_log.push_back("statics C"); return Value(); }
// Init procedures log their first argument, to show that runInitProcedures passes its arguments
// on.
Value logInitA(const Args& a) { g_log.push_back("init A " + rt::arg(a, 0).asText()); return Value(); }
Value logInitB(const Args& a) { g_log.push_back("init B " + rt::arg(a, 0).asText()); return Value(); }
Value logExitA(const Args&) { g_log.push_back("exit A"); return Value(); }
Value logExitB(const Args&) { g_log.push_back("exit B"); return Value(); }
Value logLater(const Args&) { g_log.push_back("LATER"); return Value(); }

class Symbols : public rt_test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_log.clear();
    g_seenStack.clear();
  }
};

// HIDDEN has FS_FIRST but is FS_STATIC, so MAIN is taken; the FS_FIRST entry of the later KIT
// module does not replace it. modules() keeps registration order.
TEST_F(Symbols, StartRoutineIsTheFirstEntryMarkedFirstAndNotStatic) {
  Symbol first[] = {
      {"HIDDEN", rt::FS_STATIC | rt::FS_FIRST | rt::FS_LOCAL, logHidden, nullptr},
      {"MAIN", rt::FS_PUBLIC | rt::FS_FIRST | rt::FS_LOCAL, logMain, nullptr},
  };
  Symbol later[] = {{"OTHERMAIN", rt::FS_PUBLIC | rt::FS_FIRST | rt::FS_LOCAL, logKitShow, nullptr}};
  rt::Module* zern = rt::registerModule(first, 2, "ZERN", 10, 0);
  rt::registerModule(later, 1, "KIT", 10, 0);
  ASSERT_EQ(rt::startRoutine(), &first[1]);
  EXPECT_EQ(rt::startModule(), zern);
  ASSERT_EQ(rt::modules().size(), 2u);
  EXPECT_EQ(rt::modules()[0]->name, "ZERN");
  EXPECT_EQ(rt::modules()[1]->name, "KIT");
}

// Once initialisation is marked, an FS_FIRST entry in a module registered later does not become
// the start routine.
TEST_F(Symbols, NoModuleSuppliesTheStartRoutineAfterInitialisation) {
  rt::markInitialised();
  Symbol late[] = {{"MAIN", rt::FS_PUBLIC | rt::FS_FIRST | rt::FS_LOCAL, logMain, nullptr}};
  rt::registerModule(late, 1, "LATE", 10, 0);
  EXPECT_EQ(rt::startRoutine(), nullptr);
}

TEST_F(Symbols, PublicEntriesBindAndALaterModuleDefiningTheNameSuppliesIt) {
  // ZERN refers to SHOW (bound to the platform's routine at build time);
  // KIT registers later and defines SHOW itself; a third definer comes too late.
  Symbol zern[] = {
      {"SHOW", rt::FS_PUBLIC, logPlatformShow, nullptr},
      {"N", rt::FS_PUBLIC, nullptr, nullptr},
  };
  Symbol kit[] = {{"SHOW", rt::FS_PUBLIC | rt::FS_LOCAL, logKitShow, nullptr}};
  Symbol other[] = {{"SHOW", rt::FS_PUBLIC | rt::FS_LOCAL, logOtherShow, nullptr}};
  rt::registerModule(zern, 2, "ZERN", 10, 0);
  EXPECT_EQ(rt::findSymbol("SHOW")->routine, &logPlatformShow);
  EXPECT_EQ(rt::findSymbol("SHOW")->module, "");
  rt::registerModule(kit, 1, "KIT", 10, 0);
  rt::registerModule(other, 1, "OTHER", 10, 0);

  EXPECT_EQ(zern[0].link, rt::findSymbol("SHOW"));
  EXPECT_EQ(zern[1].link, rt::findSymbol("N"));
  EXPECT_EQ(rt::findSymbol("N")->routine, nullptr);
  rt::callByName("show", {});
  ASSERT_EQ(g_log, (std::vector<std::string>{"kit SHOW"}));
  ASSERT_EQ(g_seenStack.size(), 1u);
  EXPECT_EQ(g_seenStack[0].routine, "SHOW");
  EXPECT_EQ(g_seenStack[0].module, "KIT");
  EXPECT_EQ(g_seenStack[0].line, 0);
  EXPECT_EQ(rt::callDepth(), 0u);
}

// callEntry passes every argument, the empty one included, so MAIN counts 2; the frame names ZERN
// for an FS_LOCAL entry and no module for one bound to the platform.
TEST_F(Symbols, CallEntryNamesTheDefiningModuleOrNoneForThePlatform) {
  Symbol zern[] = {
      {"MAIN", rt::FS_PUBLIC | rt::FS_FIRST | rt::FS_LOCAL, logMain, nullptr},
      {"SHOW", rt::FS_PUBLIC, logPlatformShow, nullptr},
  };
  rt::Module* m = rt::registerModule(zern, 2, "ZERN", 10, 0);
  rt::callEntry(*m, zern[0], {Value("x"), Value()});
  EXPECT_EQ(g_log.back(), "MAIN 2");
  ASSERT_EQ(g_seenStack.size(), 1u);
  EXPECT_EQ(g_seenStack[0].module, "ZERN");
  rt::callEntry(*m, zern[1], {});
  EXPECT_EQ(g_seenStack[0].routine, "SHOW");
  EXPECT_EQ(g_seenStack[0].module, "");
}

// Deferred entries are not bound at registration; settleDeferredSymbols gives LATER the routine of
// KIT's FS_LOCAL definition, while a name that no module defines keeps a null routine both in the
// entry and in the shared symbol.
TEST_F(Symbols, DeferredEntriesAreSettledAtInitAndStayUnboundWhenNothingDefinesThem) {
  Symbol zern[] = {
      {"DIVERTCONSTRUCTORCALL", rt::FS_PUBLIC | rt::FS_DEFERRED, nullptr, nullptr},
      {"LATER", rt::FS_PUBLIC | rt::FS_DEFERRED, nullptr, nullptr},
  };
  Symbol kit[] = {{"LATER", rt::FS_PUBLIC | rt::FS_LOCAL, logLater, nullptr}};
  rt::registerModule(zern, 2, "ZERN", 10, 0);
  rt::registerModule(kit, 1, "KIT", 10, 0);
  EXPECT_EQ(zern[1].routine, nullptr);  // not before initialisation
  rt::settleDeferredSymbols();
  EXPECT_EQ(zern[0].routine, nullptr);
  EXPECT_EQ(zern[1].routine, &logLater);
  EXPECT_EQ(rt::findSymbol("DIVERTCONSTRUCTORCALL")->routine, nullptr);
}

// A module's staticInit points at its static initialiser entry, even when that is not the module's
// first entry; running the initialisers twice runs each one only once, in registration order.
TEST_F(Symbols, StaticInitialisersRunOnceEachInRegistrationOrder) {
  Symbol a[] = {{"(_INITSTATICS00001)", rt::FS_STATIC | rt::FS_INIT | rt::FS_EXIT, logStaticsA, nullptr}};
  Symbol b[] = {{"B1", rt::FS_PUBLIC, nullptr, nullptr},
                {"(_INITSTATICS00002)", rt::FS_STATIC | rt::FS_INIT | rt::FS_EXIT, logStaticsB, nullptr}};
  Symbol c[] = {{"(_INITSTATICS00003)", rt::FS_STATIC | rt::FS_INIT | rt::FS_EXIT, logStaticsC, nullptr}};
  rt::Module* ma = rt::registerModule(a, 1, "A", 10, 0);
  rt::registerModule(b, 2, "B", 10, 0);
  rt::registerModule(c, 1, "C", 10, 0);
  EXPECT_EQ(ma->staticInit, &a[0]);
  rt::runStaticInitialisers();
  rt::runStaticInitialisers();
  EXPECT_EQ(g_log, (std::vector<std::string>{"statics A", "statics B", "statics C"}));
}

// All init procedures run, module by module, before any exit procedure, each init receiving the
// given arguments; the statics entry carries FS_INIT and FS_EXIT but is run by neither.
TEST_F(Symbols, InitAndExitProceduresRunModuleByModuleAndStaticInitialisersAreNeither) {
  Symbol a[] = {{"INITA$", rt::FS_INIT | rt::FS_LOCAL, logInitA, nullptr},
                {"EXITA$", rt::FS_EXIT | rt::FS_LOCAL, logExitA, nullptr},
                {"(_INITSTATICS00001)", rt::FS_STATIC | rt::FS_INIT | rt::FS_EXIT, logStaticsA, nullptr}};
  Symbol b[] = {{"EXITB$", rt::FS_EXIT | rt::FS_LOCAL, logExitB, nullptr},
                {"INITB$", rt::FS_INIT | rt::FS_LOCAL, logInitB, nullptr}};
  rt::registerModule(a, 3, "A", 10, 0);
  rt::registerModule(b, 2, "B", 10, 0);
  rt::runInitProcedures({Value("arg1")});
  rt::runExitProcedures();
  EXPECT_EQ(g_log, (std::vector<std::string>{"init A arg1", "init B arg1", "exit A", "exit B"}));
}

// An unknown name in callByName and an entry that was never bound both raise BASE/1001 with the
// name as operation and the arguments as a list, and return an empty value once the handler
// requests quit; clearRequests lets the second raise reach the handler.
TEST_F(Symbols, UndefinedFunctionRaisesBase1001) {
  Symbol zern[] = {{"DIVERTCONSTRUCTORCALL", rt::FS_PUBLIC | rt::FS_DEFERRED, nullptr, nullptr}};
  rt::Module* m = rt::registerModule(zern, 1, "ZERN", 10, 0);
  std::vector<rt::ErrorRecord> seen;
  rt::installErrorHandler([&](rt::ErrorRecord& e) {
    seen.push_back(e);
    rt::requestQuit();
    return Value(false);
  });
  EXPECT_TRUE(rt::callByName("NOSUCH", {Value(1)}).isNil());
  rt::clearRequests();
  EXPECT_TRUE(rt::callEntry(*m, zern[0], {}).isNil());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].genCode, rt::EG_NOFUNC);
  EXPECT_EQ(seen[0].subCode, 1001);
  EXPECT_EQ(seen[0].subsystem, "BASE");
  EXPECT_EQ(seen[0].description, "Undefined function");
  EXPECT_EQ(seen[0].operation, "NOSUCH");
  EXPECT_EQ(seen[0].args.asList().size(), 1u);
  EXPECT_EQ(seen[1].operation, "DIVERTCONSTRUCTORCALL");
}

// Format version 9 ends the run with exit code 1 and a 9000 notice, registers nothing, and writes
// an error.log that names the module and both versions and has no final newline.
TEST_F(Symbols, FormatVersionOtherThanTenIsUnrecoverable9000) {
  Symbol t[] = {{"MAIN", rt::FS_PUBLIC | rt::FS_FIRST | rt::FS_LOCAL, logMain, nullptr}};
  EXPECT_EQ(exitCodeOf([&] { rt::registerModule(t, 1, "OLDMOD", 9, 0); }), 1);
  EXPECT_TRUE(rt::modules().empty());
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].rfind("Unrecoverable error 9000: ", 0), 0u);
  const std::string log = readFile("error.log");
  EXPECT_NE(log.find("OLDMOD"), std::string::npos);
  EXPECT_NE(log.find("9"), std::string::npos);
  EXPECT_NE(log.find("10"), std::string::npos);
  EXPECT_NE(log.back(), '\n');
}

// releaseModules empties each module's statics and leaves the shared symbol with no routine.
TEST_F(Symbols, ReleaseDropsBindingsAndStatics) {
  Symbol zern[] = {{"SHOW", rt::FS_PUBLIC | rt::FS_LOCAL, logKitShow, nullptr}};
  rt::Module* m = rt::registerModule(zern, 1, "ZERN", 10, 0);
  m->statics.push_back(Value(rt::List{}));
  rt::releaseModules();
  EXPECT_TRUE(m->statics.empty());
  EXPECT_EQ(rt::findSymbol("SHOW")->routine, nullptr);
}

}  // namespace
