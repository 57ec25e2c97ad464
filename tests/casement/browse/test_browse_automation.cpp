// The browse's scripted actions, parsed on the automation's side: what each
// script line becomes, its transcript line, and the lines that end the run.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "casement/automation.h"
#include "casement/browse/browse_automation.h"
#include "casement/test_kit_support.h"
#include "runtime/platform.h"

namespace {

using Kind = cas::BrowseAction::Kind;

// One script line and what nextBrowseAction must make of it: the action's kind, the values split
// at "|", the row count, the confirmation answer and the text the transcript shows after "->".
struct ParseCase {
  const char* line;
  Kind kind;
  std::vector<QString> values;
  long rows;
  const char* confirm;  // "" when the action carries no answer
  const char* transcript;
};

class BrowseActionParsing : public testing::TestWithParam<ParseCase> {};

// Feeds the one line as the script and captures stderr around the parse. The transcript line
// echoes the given state before "->", then the action as understood.
TEST_P(BrowseActionParsing, LineBecomesTheAction) {
  const ParseCase& c = GetParam();
  ScriptedAnswers answers({c.line});
  testing::internal::CaptureStderr();
  const cas::BrowseAction a = cas::nextBrowseAction("alias=T records=2");
  const std::string transcript = testing::internal::GetCapturedStderr();
  EXPECT_EQ(a.kind, c.kind);
  EXPECT_EQ(a.values, c.values);
  EXPECT_EQ(a.rows, c.rows);
  EXPECT_EQ(a.confirm ? a.confirm->verb : "", c.confirm);
  EXPECT_EQ(transcript, std::string("[browse] alias=T records=2 -> ") + c.transcript + "\n");
}

// Spaces around the line are dropped and the verb matches in any case, the transcript showing it
// in lower case. "|" splits values and keeps empty ones, so "||x" gives three. A missing count is
// 1, and "up 0" keeps 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, BrowseActionParsing,
    testing::Values(
        ParseCase{"exit", Kind::Exit, {}, 1, "", "exit"},
        ParseCase{"  MODIFY 001|two words  ", Kind::Modify, {"001", "two words"}, 1, "",
                  "modify 001|two words"},
        ParseCase{"modify", Kind::Modify, {}, 1, "", "modify"},
        ParseCase{"modify ||x", Kind::Modify, {"", "", "x"}, 1, "", "modify ||x"},
        ParseCase{"new", Kind::New, {}, 1, "", "new"},
        ParseCase{"delete yes", Kind::Delete, {}, 1, "yes", "delete yes"},
        ParseCase{"delete no", Kind::Delete, {}, 1, "no", "delete no"},
        ParseCase{"delete", Kind::Delete, {}, 1, "", "delete"},
        ParseCase{"print", Kind::Print, {}, 1, "", "print"},
        ParseCase{"search", Kind::Search, {}, 1, "", "search"},
        ParseCase{"down 25", Kind::Down, {}, 25, "", "down 25"},
        ParseCase{"up", Kind::Up, {}, 1, "", "up"},
        ParseCase{"up 0", Kind::Up, {}, 0, "", "up 0"},
        ParseCase{"top", Kind::Top, {}, 1, "", "top"},
        ParseCase{"bottom", Kind::Bottom, {}, 1, "", "bottom"}),
    [](const testing::TestParamInfo<ParseCase>& info) {
      // The line's words joined by "_", as gtest's names allow.
      std::string name;
      // Each run of other characters becomes one "_", so "modify 001|two words" gives
      // "modify_001_two_words", and "up 0" gives "up_0", distinct from "up".
      for (const char ch : std::string(info.param.transcript)) {
        if (std::isalnum(static_cast<unsigned char>(ch)))
          name += ch;
        else if (!name.empty() && name.back() != '_')
          name += '_';
      }
      while (!name.empty() && name.back() == '_') name.pop_back();
      return name;
    });

TEST(BrowseActionAuto, AutomaticRunExits) {
  // "//ui:auto" on the command line makes the run automatic. The plain command line is restored
  // and read again afterwards, so later tests do not run automatic.
  rt::setCommandLine({"test_casement", "//ui:auto"});
  cas::configureAutomation();
  testing::internal::CaptureStderr();
  const cas::BrowseAction a = cas::nextBrowseAction("alias=T");
  const std::string transcript = testing::internal::GetCapturedStderr();
  rt::setCommandLine({"test_casement"});
  cas::configureAutomation();
  EXPECT_EQ(a.kind, Kind::Exit);
  EXPECT_EQ(transcript, "[browse] alias=T -> exit\n");
}

TEST(BrowseActionDeathTest, LinesTheBrowseCannotTakeEndTheRunWithCode3) {
  // The threadsafe style runs each death check in a fresh run of the test binary.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* line;
    const char* message;
  };
  // Messages are matched as regular expressions, so backslashes and "[" in them are escaped once
  // more.
  const Case cases[] = {
      {"down x", "\"down x\" needs a count"},
      {"up -1", "\"up -1\" needs a count"},
      {"delete maybe", "\"delete maybe\": say \"delete yes\" or \"delete no\""},
      // Bytes from the file are shown escaped, never sent to the terminal.
      {"down \xC3\xA9", "\"down \\\\xC3\\\\xA9\" needs a count"},
      {"delete \x1B[2J", "\"delete \\\\x1B\\[2J\": say"},
      {"retry", "action \"retry\" does not apply to the browse dialog"},
      {"ok", "action \"ok\" does not apply to the browse dialog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EXIT(
        {
          ScriptedAnswers answers({c.line});
          cas::nextBrowseAction("alias=T");
        },
        ::testing::ExitedWithCode(3), c.message);
  }
}

}  // namespace
