// The argument list built from the command line, and the "//" switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/platform.h"
#include "runtime_fixture.h"

namespace {

using Words = std::vector<std::string>;

struct SplitCase {
  const char* name;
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
        SplitCase{"Empty", "", {}},
        SplitCase{"OnlyBlanks", "   ", {}},
        SplitCase{"TwoWords", "a b", {"a", "b"}},
        SplitCase{"RunsOfBlanks", "  a   b  ", {"a", "b"}},
        // A tab does not separate.
        SplitCase{"TabInsideAWord", "a\tb c", {"a\tb", "c"}},
        // Quotes keep blanks and are dropped.
        SplitCase{"QuotedBlanks", "\"a b\" c", {"a b", "c"}},
        // A quote mid-word; the closing one ends the word.
        SplitCase{"QuoteMidWord", "x\"a b\"y", {"xa b", "y"}},
        SplitCase{"QuotedWordsSideBySide", "\"a\"\"b\"", {"a", "b"}},
        SplitCase{"EmptyArgument", "\"\"", {""}},
        SplitCase{"EmptyArgumentBetweenWords", "a \"\" b", {"a", "", "b"}},
        // A lone quote at the end gives nothing.
        SplitCase{"LoneQuoteAtTheEnd", "a \"", {"a"}},
        SplitCase{"QuoteEndingAWord", "a\"", {"a"}},
        // An unclosed quote runs to the end.
        SplitCase{"UnclosedQuote", "a \"b  c", {"a", "b  c"}},
        SplitCase{"UnclosedQuoteOfBlanks", "\"  ", {"  "}},
        // Splitting keeps switches.
        SplitCase{"Switches", "//INFO /x -y", {"//INFO", "/x", "-y"}},
        // There is no escape character.
        SplitCase{"Backslash", "a\\b c", {"a\\b", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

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
