// The command line: MAIN ignores its arguments and the platform keeps the
// "//" switches for itself, so extra words change nothing. A script of
// answers that cannot be followed ends the run with a clear message rather
// than a hang, and the table that was open is still closed properly.
#include <gmock/gmock.h>

#include "e2e/zern_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using E2eScript = ZernTest;

struct ExtraWords {
  const char* name;
  std::vector<std::string> words;
};
void PrintTo(const ExtraWords& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> manyWords() {
  std::vector<std::string> words;
  for (int i = 0; i < 200; ++i) words.push_back("w" + std::to_string(i));
  return words;
}

class CommandLine : public ZernTest, public ::testing::WithParamInterface<ExtraWords> {};

TEST_P(CommandLine, ExtraWordsChangeNothing) {
  const ProcessResult r = runAuto(GetParam().words);
  EXPECT_EQ(r.exitCode, 0) << describe(r);
  EXPECT_EQ(dialogsShown(r.err), filledTablesDialogs()) << r.err;
  EXPECT_EQ(readDbf(bytes("TESTE1.DBF")).rows, filledRows());
  EXPECT_EQ(bytes("TESTE2.DBF").size(), 34064u);
  EXPECT_FALSE(exists("error.log"));
}

INSTANTIATE_TEST_SUITE_P(
    E2e, CommandLine,
    ::testing::Values(
        ExtraWords{"PlainWords", {"hello", "TESTE1.DBF", "/x"}},
        ExtraWords{"QuotedAndEmpty", {"two words", "", "\"quoted\"", "tab\tinside"}},
        ExtraWords{"PlatformSwitches", {"//info", "//x:1", "//"}},
        ExtraWords{"TwoHundredWords", manyWords()}),
    [](const auto& info) { return std::string(info.param.name); });

// The first browse (TESTE1, 999 records, open) finds no answer left.
TEST_F(E2eScript, RunningOutEndsTheRunWithAMessageAndClosesTheTable) {
  const ProcessResult r = runScript({"ok"});
  ASSERT_FALSE(r.timedOut) << "the run hung when its script ran out";
  EXPECT_NE(r.exitCode, 0) << describe(r);
  EXPECT_NE(r.exitCode, 1) << "exit code 1 is the error handler's; a script fault is another";
  EXPECT_THAT(r.err, HasSubstr("the script has run out"));
  EXPECT_EQ(dialogsShown(r.err), std::vector<std::string>{announcement("DBFCDX")}) << r.err;

  const DbfContents teste1 = readDbf(bytes("TESTE1.DBF"));
  EXPECT_EQ(teste1.headerCount, 999u) << "TESTE1 was not closed through its driver";
  EXPECT_EQ(teste1.rows, filledRows());
  EXPECT_FALSE(exists("TESTE2.DBF"));
}

TEST_F(E2eScript, FileThatCannotBeReadEndsTheRunBeforeAnyTableWork) {
  const ProcessResult r = run({"//ui:script=/nonexistent/folder/answers.txt"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_NE(r.exitCode, 0) << describe(r);
  EXPECT_THAT(r.err, HasSubstr("/nonexistent/folder/answers.txt"));
  EXPECT_TRUE(dialogsShown(r.err).empty()) << r.err;
  EXPECT_FALSE(exists("TESTE1.DBF"));
}

}  // namespace
}  // namespace e2e
