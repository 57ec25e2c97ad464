// What the run needs before it touches a table: a display it can reach
// (an automated run needs none), and for //ui:script a regular file of a
// sensible size. A display set but out of reach never aborts the program:
// an automated run goes on offscreen, an interactive one says so and ends
// with exit code 2. A script that is a pipe, a device, a folder or a huge
// file ends the run at once with exit code 3 and the reason.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "e2e/zern_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;

constexpr std::chrono::seconds kPromptly(20);
constexpr char kEnvProgram[] = "/usr/bin/env";
constexpr char kUnreachableDisplay[] = ":987";  // no X server listens there

class E2eRunConditions : public ZernTest {
 protected:
  fs::path io() const { return folder().parent_path() / "io"; }
  bool folderEmpty() const { return fs::is_empty(folder()); }

  // The program under `env`, with DISPLAY set to a display that nothing
  // serves and no other display or Qt platform chosen.
  ProcessResult runWithUnreachableDisplay(const std::vector<std::string>& words) {
    std::vector<std::string> args{"-u", "QT_QPA_PLATFORM", "-u", "WAYLAND_DISPLAY",
                                  std::string("DISPLAY=") + kUnreachableDisplay,
                                  zernExecutable().string()};
    args.insert(args.end(), words.begin(), words.end());
    return runProcess(kEnvProgram, args, folder(), io(), kPromptly);
  }
};

TEST_F(E2eRunConditions, AutomatedRunWithAnUnreachableDisplayGoesOnOffscreen) {
  const ProcessResult r = runWithUnreachableDisplay({"//ui:auto"});
  EXPECT_EQ(r.exitCode, 0) << describe(r);
  EXPECT_EQ(dialogsShown(r.err), filledTablesDialogs()) << r.err;
  EXPECT_EQ(readDbf(bytes("TESTE1.DBF")).rows, filledRows());
}

TEST_F(E2eRunConditions, InteractiveRunWithAnUnreachableDisplayEndsWithTwo) {
  const ProcessResult r = runWithUnreachableDisplay({});
  EXPECT_EQ(r.exitCode, 2) << describe(r);
  EXPECT_THAT(r.err, HasSubstr("no display to show the dialogs on (it cannot be reached: "
                               "DISPLAY=\"" +
                               std::string(kUnreachableDisplay) + "\")"));
  EXPECT_TRUE(folderEmpty()) << "the run touched a file";
}

struct BadScript {
  const char* label;
  std::string path;  // from the root, or in the test's io folder (made by the test)
  const char* reason;
};
void PrintTo(const BadScript& c, std::ostream* os) { *os << c.label; }

class BadScriptFile : public E2eRunConditions, public ::testing::WithParamInterface<BadScript> {
 protected:
  void SetUp() override {
    E2eRunConditions::SetUp();
    ASSERT_EQ(::mkfifo((io() / "pipe").c_str(), 0600), 0);  // no writer ever opens it
    fs::create_directory(io() / "folder");
    std::ofstream(io() / "huge.txt").close();
    fs::resize_file(io() / "huge.txt", 3ull << 30);  // takes no room
  }
};

TEST_P(BadScriptFile, EndsTheRunWithThreeBeforeAnyTableIsTouched) {
  const BadScript& c = GetParam();
  const std::string script = c.path.front() == '/' ? c.path : (io() / c.path).string();
  const ProcessResult r =
      runProcess(zernExecutable(), {"//ui:script=" + script}, folder(), io(), kPromptly);
  ASSERT_FALSE(r.timedOut) << "the run waited on the script file";
  EXPECT_EQ(r.exitCode, 3) << describe(r);
  EXPECT_THAT(r.err, HasSubstr("cannot read the script file \"" + script + "\": " + c.reason));
  EXPECT_TRUE(dialogsShown(r.err).empty()) << r.err;
  EXPECT_TRUE(folderEmpty()) << "the run touched a file";
}

INSTANTIATE_TEST_SUITE_P(
    E2e, BadScriptFile,
    ::testing::Values(BadScript{"PipeWithoutAWriter", "pipe", "it is not a regular file"},
                      BadScript{"EndlessDevice", "/dev/zero", "it is not a regular file"},
                      BadScript{"Folder", "folder", "it is not a regular file"},
                      BadScript{"HugeFile", "huge.txt", "it is larger than 1048576 bytes"}),
    [](const auto& info) { return std::string(info.param.label); });

// An action the script file holds in bytes that a terminal would act on
// is shown escaped.
TEST_F(E2eRunConditions, UnknownActionIsShownWithItsBytesEscaped) {
  const ProcessResult r = runScript({"ok", "exit\x1b]0;title\x07\xff"});
  EXPECT_EQ(r.exitCode, 3) << describe(r);
  EXPECT_THAT(r.err, HasSubstr("unknown action \"exit\\x1B]0;title\\x07\\xFF\""));
  EXPECT_THAT(r.err, ::testing::Not(HasSubstr("\x1b")));
}

}  // namespace
}  // namespace e2e
