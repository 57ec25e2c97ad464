// The kit's modules: names bound for the program, init and exit procedures
// in their order, the platform hooks, GETPROCADD and TACTIVEX.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <chrono>

#include "casement/automation.h"
#include "casement/casement.h"
#include "casement/test_gui_transcript.h"
#include "casement/test_kit_support.h"
#include "runtime/error.h"
#include "runtime/platform.h"
#include "runtime/symbols.h"

namespace {

// Returns wall-clock seconds since the epoch as a double, so that kitStartTime can be bracketed by
// readings taken before and after the init procedures run.
double now() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

class KitModules : public ::testing::Test {
 protected:
  // Every test starts from a symbol table that holds only the kit's modules.
  void SetUp() override {
    rt::resetSymbolsForTests();
    cas::registerKitModules();
  }
  // Clears the symbols and every global hook a test may have set, so that none of them carries
  // over into the next test.
  void TearDown() override {
    rt::resetSymbolsForTests();
    rt::platformHooks() = rt::PlatformHooks{};
    rt::setUnrecoverableNotifier({});
    rt::setProcessExit({});
    rt::installErrorHandler({});
  }

  // Names of the entries with the flag, module by module in registration order.
  static std::vector<std::string> procedures(std::uint16_t flag) {
    std::vector<std::string> out;
    for (const rt::Module* m : rt::modules()) {
      for (std::uint16_t i = 0; i < m->count; ++i) {
        const std::uint16_t scope = m->table[i].scope;
        // Masking with INIT|EXIT and then comparing to the flag keeps only entries carrying
        // exactly that one flag. An entry marked with both would match neither FS_INIT nor FS_EXIT
        // on its own.
        if ((scope & (rt::FS_INIT | rt::FS_EXIT)) == flag) out.push_back(m->table[i].name);
      }
    }
    return out;
  }
};

TEST_F(KitModules, BindTheNamesTheProgramRefersTo) {
  const std::pair<const char*, rt::Routine> names[] = {
      {"GETPROCADD", &cas::GETPROCADD}, {"TACTIVEX", &cas::TACTIVEX},
      {"ERRORSYS", &cas::ERRORSYS},     {"MSGINFO", &cas::MSGINFO},
      {"BROWSE", &cas::BROWSE},         {"ERRORDIALOG", &cas::ERRORDIALOG},
  };
  for (const auto& [name, routine] : names) {
    const rt::DynSymbol* s = rt::findSymbol(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->routine, routine) << name;
  }
  // Every kit module's table opens with the same four entries.
  for (const rt::Module* m : rt::modules()) {
    if (m->name == "GETPROCADD") continue;
    ASSERT_GE(m->count, 4) << m->name;
    EXPECT_STREQ(m->table[0].name, "DIVERTCONSTRUCTORCALL");
    EXPECT_EQ(m->table[0].scope, rt::FS_PUBLIC | rt::FS_DEFERRED);
    EXPECT_STREQ(m->table[1].name, "GETPROCADD");
    EXPECT_STREQ(m->table[2].name, "TACTIVEX");
    EXPECT_STREQ(m->table[3].name, "ERRORSYS");
  }
  EXPECT_EQ(rt::startRoutine(), nullptr);  // no kit entry competes with MAIN
}

TEST_F(KitModules, InitAndExitProceduresRunInTheirOrder) {
  // The expected order is module registration order, then table order within each module, because
  // that is how procedures() walks them.
  EXPECT_EQ(procedures(rt::FS_INIT), (std::vector<std::string>{"INITTIME$", "GDIPLUSSTART$"}));
  EXPECT_EQ(procedures(rt::FS_EXIT),
            (std::vector<std::string>{"EXIT_TWINDOW$", "CHMEXIT$", "EXITIMAGE$", "GDIPLUSEND$",
                                      "EXITTREEITEM$"}));
}

TEST_F(KitModules, InitTimeKeepsTheStartOfTheRun) {
  const double before = now();
  rt::runInitProcedures({});
  const double after = now();
  // Because the stored time lies between the two readings, it must have been taken while the init
  // procedures ran.
  EXPECT_GE(cas::kitStartTime(), before);
  EXPECT_LE(cas::kitStartTime(), after);
}

TEST_F(KitModules, ExitProceduresCloseTheKitWindowsStillOpen) {
  ensureTestApplication();
  QWidget window;
  // This window is a plain top-level QWidget shown directly, not created by the kit, yet the exit
  // procedures still hide it.
  window.show();
  ASSERT_TRUE(window.isVisible());
  rt::runExitProcedures();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(KitModules, StartProcedureInstallsTheErrorHandlerThroughErrorsys) {
  ensureTestApplication();
  ASSERT_TRUE(rt::platformHooks().startProcedure);
  ASSERT_TRUE(rt::platformHooks().oleInitialize);
  ASSERT_TRUE(rt::platformHooks().oleUninitialize);
  // Passing an empty handler clears the current one. The later empty call then returns what
  // startProcedure installed, so a non-empty result shows that ERRORSYS put a handler in place.
  rt::installErrorHandler({});
  rt::platformHooks().startProcedure();
  EXPECT_TRUE(static_cast<bool>(rt::installErrorHandler({})));
}

TEST_F(KitModules, UnrecoverableErrorsGoToStandardError) {
  struct Exited {
    int code;
  };
  ScriptedAnswers unattended({});  // automated: no box that nobody answers
  // Throwing from the exit hook turns the process exit into an exception the test can catch and
  // read the code from. Reaching the line after rt::unrecoverable counts as a failure.
  rt::setProcessExit([](int code) { throw Exited{code}; });
  testing::internal::CaptureStderr();
  try {
    rt::unrecoverable(9003);
    ADD_FAILURE() << "unrecoverable returned";
  } catch (const Exited& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Unrecoverable error 9003: Too many recursive error handler calls\n");
}

TEST(KitRoutines, GetProcAddDescribesACallWithoutMakingIt) {
  // GETPROCADD only hands back its three arguments as a list and calls nothing. Called with no
  // arguments, or with "lib" and 5, it returns NIL instead.
  const rt::Value d = cas::GETPROCADD({"user32.dll", "MessageBeep", 0});
  ASSERT_TRUE(d.isList());
  ASSERT_EQ(d.asList().size(), 3u);
  EXPECT_EQ(d.asList()[0].asText(), "user32.dll");
  EXPECT_EQ(d.asList()[1].asText(), "MessageBeep");
  EXPECT_EQ(d.asList()[2].asNumber(), 0);
  EXPECT_TRUE(cas::GETPROCADD({}).isNil());
  EXPECT_TRUE(cas::GETPROCADD({"lib", 5}).isNil());
  EXPECT_TRUE(cas::TACTIVEX({}).isNil());
}

}  // namespace
