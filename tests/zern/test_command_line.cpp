// The words of the Linux command line survive the trip through the joined
// text and the platform's Windows splitting rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/platform.h"
#include "zern/command_line.h"

namespace {

using Words = std::vector<std::string>;

struct JoinCase {
  const char* name;
  Words words;
  std::string text;     // the joined text
  Words expectedBack;   // what the split gives after the program path
};

class JoinCommandLine : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinCommandLine, JoinsAndSplitsBack) {
  const JoinCase& c = GetParam();
  EXPECT_EQ(zern::joinCommandLine(c.words), c.text);
  Words list = rt::splitCommandLine("/opt/zern/bin/zern", c.text);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0], "/opt/zern/bin/zern");
  EXPECT_EQ(Words(list.begin() + 1, list.end()), c.expectedBack);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinCommandLine,
    ::testing::Values(
        JoinCase{"NoWords", {}, "", {}},
        JoinCase{"PlainWords", {"a", "b"}, "a b", {"a", "b"}},
        JoinCase{"WordWithABlank", {"two words", "x"}, "\"two words\" x", {"two words", "x"}},
        JoinCase{"EmptyWords", {"", "x", ""}, "\"\" x \"\"", {"", "x", ""}},
        JoinCase{"Switches", {"//ui:auto", "/single"}, "//ui:auto /single",
                 {"//ui:auto", "/single"}},
        JoinCase{"TabInsideAWord", {"tab\tinside"}, "tab\tinside", {"tab\tinside"}},
        JoinCase{"LeadingAndTrailingBlanks", {" lead", "trail "}, "\" lead\" \"trail \"",
                 {" lead", "trail "}},
        // A double quote cannot travel inside a word; it is left out so the
        // word neither splits nor swallows the next one.
        JoinCase{"DoubleQuoteInsideAWord", {"a\"b c", "d"}, "\"ab c\" d", {"ab c", "d"}},
        JoinCase{"WordOfDoubleQuotes", {"\"\""}, "\"\"", {""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoinCommandLine, TwoHundredWordsKeepTheFirst127) {
  Words words;
  for (int i = 0; i < 200; ++i) words.push_back("w" + std::to_string(i));
  Words list = rt::splitCommandLine("/p", zern::joinCommandLine(words));
  ASSERT_EQ(list.size(), 128u);
  EXPECT_EQ(list[1], "w0");
  EXPECT_EQ(list[127], "w126");
}

// Switches survive the trip and stay with the platform; a single slash is
// an ordinary argument.
TEST(JoinCommandLine, SwitchesReachThePlatformOnly) {
  Words words = {"//ui:auto", "/x", "a b", "//ui:script=s.txt"};
  rt::setCommandLine(rt::splitCommandLine("/p", zern::joinCommandLine(words)));
  EXPECT_TRUE(rt::hasPlatformSwitch("ui:auto"));
  EXPECT_EQ(rt::platformSwitchValue("ui:script="), "s.txt");
  rt::Args args = rt::programArgs();
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(args[0].asText(), "/x");
  EXPECT_EQ(args[1].asText(), "a b");
  rt::setCommandLine({"/p"});
}

}  // namespace
