// The argument list built from the command line, and the "//" switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/platform.h"
#include "runtime_fixture.h"

namespace {

using Words = std::vector<std::string>;

struct SplitCase {
  const char* text;
  Words words;  // entries 1.. of the list
};

class SplitCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, GivesTheWords) {
  const SplitCase& c = GetParam();
  Words expected{"C:\\APP\\ZERN.EXE"};
  expected.insert(expected.end(), c.words.begin(), c.words.end());
  EXPECT_EQ(rt::splitCommandLine("C:\\APP\\ZERN.EXE", c.text), expected) << "text: [" << c.text << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SplitCommandLine,
    ::testing::Values(
        SplitCase{"", {}},
        SplitCase{"   ", {}},
        SplitCase{"a b", {"a", "b"}},
        SplitCase{"  a   b  ", {"a", "b"}},
        SplitCase{"a\tb c", {"a\tb", "c"}},                 // a tab does not separate
        SplitCase{"\"a b\" c", {"a b", "c"}},               // quotes keep blanks, are dropped
        SplitCase{"x\"a b\"y", {"xa b", "y"}},              // quote mid-word; close ends the word
        SplitCase{"\"a\"\"b\"", {"a", "b"}},
        SplitCase{"\"\"", {""}},                            // empty argument
        SplitCase{"a \"\" b", {"a", "", "b"}},
        SplitCase{"a \"", {"a"}},                           // lone quote at the end: nothing
        SplitCase{"a\"", {"a"}},
        SplitCase{"a \"b  c", {"a", "b  c"}},               // unclosed quote runs to the end
        SplitCase{"\"  ", {"  "}},
        SplitCase{"//INFO /x -y", {"//INFO", "/x", "-y"}},  // splitting keeps switches
        SplitCase{"a\\b c", {"a\\b", "c"}}));               // no escape character

TEST(CommandLine, KeepsAtMost128EntriesIncludingTheProgram) {
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "w" + std::to_string(i) + " ";
  const Words list = rt::splitCommandLine("prog", text);
  ASSERT_EQ(list.size(), 128u);
  EXPECT_EQ(list[0], "prog");
  EXPECT_EQ(list[1], "w1");
  EXPECT_EQ(list[127], "w127");
}

class CommandLineSwitches : public rt_test::RuntimeTest {};

TEST_F(CommandLineSwitches, DoubleSlashWordsBecomeSwitchesAndReachNoRoutine) {
  rt::setCommandLine(rt::splitCommandLine("/opt/zern", "one //INFO /two //ui:script=a.txt three"));
  EXPECT_EQ(rt::programPath(), "/opt/zern");
  const rt::Args args = rt::programArgs();
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], rt::Value("one"));
  EXPECT_EQ(args[1], rt::Value("/two"));  // a single slash is an argument
  EXPECT_EQ(args[2], rt::Value("three"));
  EXPECT_EQ(rt::platformSwitches(), (Words{"INFO", "ui:script=a.txt"}));
  EXPECT_TRUE(rt::hasPlatformSwitch("INFO"));
  EXPECT_FALSE(rt::hasPlatformSwitch("INF"));
  EXPECT_EQ(rt::platformSwitchValue("ui:script="), "a.txt");
  EXPECT_EQ(rt::platformSwitchValue("missing="), "");
}

TEST_F(CommandLineSwitches, NothingAfterTheProgramGivesNoArguments) {
  rt::setCommandLine(rt::splitCommandLine("/opt/zern", ""));
  EXPECT_TRUE(rt::programArgs().empty());
  EXPECT_TRUE(rt::platformSwitches().empty());
}

}  // namespace
