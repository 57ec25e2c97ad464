// Unattended and scripted runs: the modes, the script's actions, the
// script file, and the message-loop count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "casement/automation.h"
#include "casement/test_kit_support.h"
#include "os/fault_env.h"
#include "runtime/platform.h"

namespace {

TEST(MessageLoop, ActiveWhileAGuardLives) {
  EXPECT_FALSE(cas::messageLoopActive());
  {
    cas::MessageLoopGuard outer;
    {
      cas::MessageLoopGuard inner;
      EXPECT_TRUE(cas::messageLoopActive());
    }
    EXPECT_TRUE(cas::messageLoopActive());
  }
  EXPECT_FALSE(cas::messageLoopActive());
}

TEST(Automation, AutoModeAnswersEachKindWithItsDefault) {
  rt::setCommandLine({"test_casement", "//ui:auto"});
  cas::configureAutomation();
  EXPECT_EQ(cas::uiMode(), cas::UiMode::Auto);
  EXPECT_EQ(cas::nextAction("msginfo").verb, "ok");
  EXPECT_EQ(cas::nextAction("browse").verb, "exit");
  EXPECT_EQ(cas::nextAction("error").verb, "quit");
  EXPECT_EQ(cas::nextAction("confirm").verb, "no");
  EXPECT_EQ(cas::nextAction("preview").verb, "close");
  rt::setCommandLine({"test_casement"});
  cas::configureAutomation();
  EXPECT_EQ(cas::uiMode(), cas::UiMode::Interactive);
}

TEST(Automation, ScriptActionsInOrderWithPushBack) {
  ScriptedAnswers answers({"  MODIFY 001|two words  ", "", "down 3", "retry"});
  EXPECT_EQ(cas::uiMode(), cas::UiMode::Script);
  const cas::Action first = cas::nextAction("browse");
  EXPECT_EQ(first.verb, "modify");
  EXPECT_EQ(first.arg, "001|two words");
  cas::Action second = cas::nextAction("browse");
  EXPECT_EQ(second.verb, "down");
  cas::pushBackAction(second);
  EXPECT_EQ(cas::nextAction("browse").arg, "3");
  EXPECT_EQ(cas::nextAction("error").verb, "retry");
}

TEST(AutomationDeathTest, MissingScriptFileEndsTheRunWithCode3) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        rt::setCommandLine({"test_casement", "//ui:script=/nonexistent/answers.txt"});
        cas::configureAutomation();
      },
      ::testing::ExitedWithCode(3), "cannot read the script file \"/nonexistent/answers.txt\"");
}

TEST(AutomationDeathTest, InteractiveRunWithoutADisplayEndsWithCode2) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        rt::setCommandLine({"test_casement"});
        cas::configureAutomation();
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        cas::ensureApplication();  // a fresh process: no application yet
      },
      ::testing::ExitedWithCode(2), "no display to show the dialogs on");
}


// The script file is read through the OS layer, so its faults reach it: a
// file the layer cannot open or read ends the run as a missing one does.
// The script here is this test's own source, a file that exists, is
// readable, and is never written (a death test's child leaves nothing).
TEST(AutomationDeathTest, ScriptFileTheOsLayerCannotReadEndsTheRunWithCode3) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string script = __FILE__;
  struct Case {
    const char* what;
    void (os::FaultEnv::*inject)(const std::string&, std::uint32_t);
    std::uint32_t code;
  };
  const Case cases[] = {{"open refused", &os::FaultEnv::failOpens, 5},
                        {"read fails", &os::FaultEnv::failReads, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          os::FaultEnv env(os::Env::real());
          (env.*c.inject)("test_automation.cpp", c.code);
          os::Env::setCurrent(&env);
          rt::setCommandLine({"test_casement", "//ui:script=" + script});
          cas::configureAutomation();
        },
        ::testing::ExitedWithCode(3), "cannot read the script file \"" + script + "\"");
  }
  // Without the fault the same file is read and the run goes on scripted.
  rt::setCommandLine({"test_casement", "//ui:script=" + script});
  cas::configureAutomation();
  EXPECT_EQ(cas::uiMode(), cas::UiMode::Script);
  rt::setCommandLine({"test_casement"});
  cas::configureAutomation();
}

}  // namespace
