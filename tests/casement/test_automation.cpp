// Unattended and scripted runs: the modes, the script's actions, the
// script file, and the message-loop count.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "casement/automation.h"
#include "casement/test_kit_support.h"
#include "os/fault_env.h"
#include "runtime/platform.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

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

// Only a regular file of at most a mebibyte is a script: a pipe without a
// writer, an endless device, a folder or a huge file end the run at once
// with exit code 3 and the reason, and the run never waits on them.
struct BadScript {
  const char* label;
  std::string path;  // from the root, or in the test's folder
  const char* reason;
};
void PrintTo(const BadScript& c, std::ostream* os) { *os << c.label; }

class BadScriptFile : public ::testing::TestWithParam<BadScript> {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(folder_ / "folder");
    folder_.put("huge.txt", "");
    std::filesystem::resize_file(folder_ / "huge.txt", 3ull << 30);  // takes no room
  }
  std::string path() const {
    const std::string& p = GetParam().path;
    return p.front() == '/' ? p : folder_ / p;
  }
  const DeathTestFolders folders_;  // first: the child's folder goes with the parent's
  testsupport::TempFolder folder_;
};

TEST_P(BadScriptFile, EndsTheRunWithCode3AndTheReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child makes its own folder, so only the end of the path is known.
  const std::string script = path();
  const std::string& given = GetParam().path;
  EXPECT_EXIT(
      {
        rt::setCommandLine({"test_casement", "//ui:script=" + script});
        cas::configureAutomation();
      },
      ::testing::ExitedWithCode(3),
      "cannot read the script file \"[^\"]*" + given + "\": " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Automation, BadScriptFile,
    ::testing::Values(BadScript{"pipe without a writer", "pipe", "it is not a regular file"},
                      BadScript{"endless device", "/dev/zero", "it is not a regular file"},
                      BadScript{"folder", "folder", "it is not a regular file"},
                      BadScript{"huge file", "huge.txt", "it is larger than 1048576 bytes"},
                      BadScript{"missing file", "none.txt", "there is no such file"}),
    [](const auto& info) { return testsupport::caseName(info.param.label); });

// An unknown action is shown with every byte that is not printable ASCII
// escaped: what a file holds never reaches the terminal raw.
TEST(AutomationDeathTest, UnknownActionIsShownWithItsBytesEscaped) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ScriptedAnswers answers({"ok\x1b[31m\xc3\xa7\x80 now"});
        cas::nextAction("msginfo");
      },
      ::testing::ExitedWithCode(3),
      R"(unknown action "ok\\x1B\[31m\\xC3\\xA7\\x80" for the msginfo dialog)");
}

// A display that is set but cannot be reached: Qt would end the process
// when its platform cannot start. An automated run goes on offscreen; an
// interactive one says so and ends with exit code 2.
class UnreachableDisplay : public ::testing::Test {
 protected:
  static void useUnreachableDisplay() {
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":987", 1);  // no X server listens there
  }
};

TEST_F(UnreachableDisplay, AutomatedRunFallsBackToOffscreen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        rt::setCommandLine({"test_casement", "//ui:auto"});
        cas::configureAutomation();
        useUnreachableDisplay();
        cas::ensureApplication();  // a fresh process: no application yet
        std::fprintf(stderr, "platform %s\n", qPrintable(QGuiApplication::platformName()));
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "platform offscreen");
}

TEST_F(UnreachableDisplay, InteractiveRunEndsWithCode2) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        rt::setCommandLine({"test_casement"});
        cas::configureAutomation();
        useUnreachableDisplay();
        cas::ensureApplication();
      },
      ::testing::ExitedWithCode(2),
      "no display to show the dialogs on \\(it cannot be reached: DISPLAY=\":987\"\\)");
}

}  // namespace
