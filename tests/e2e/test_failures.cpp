// Failures on MAIN's road as the user meets them: a table file held by
// another process fails its open quietly and the next step reports the
// missing alias; a damaged table file is reported at its open. Quit, the
// close box and Retry (no browse is open, so nothing can be repeated) end
// the run with exit code 1; Default lets MAIN go on to its next step.
#include <gmock/gmock.h>

#include "e2e/zern_fixture.h"

namespace e2e {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using E2eAliasError = ZernTest;

const std::string kText =
    "This is a plain text file, long enough to hold a whole header.\r\n";  // first byte 'T'

std::vector<Row> smallRows() { return {{"AAA", padded("one", 30)}, {"BBB", padded("two", 30)}}; }

// The local date `secondsAgo` before now as "DD/MM/YYYY".
std::string todayAsDayMonthYear(int secondsAgo) {
  const std::time_t at = std::time(nullptr) - secondsAgo;
  std::tm local{};
  localtime_r(&at, &local);
  char text[16];
  std::strftime(text, sizeof text, "%d/%m/%Y", &local);
  return text;
}

// error.log as the handler writes it: CR LF line ends, a 0x1A after the
// text, the error message, MAIN at the step's line under Stack Calls, the
// eight sections in order, the registered drivers, the date in MAIN's format.
void expectErrorLog(const std::string& log, const std::string& message, int line) {
  ASSERT_FALSE(log.empty()) << "error.log was not written";
  EXPECT_EQ(log.back(), '\x1A');
  for (std::size_t at = log.find('\n'); at != std::string::npos; at = log.find('\n', at + 1)) {
    ASSERT_TRUE(at > 0 && log[at - 1] == '\r') << "a line of error.log does not end in CR LF";
  }
  EXPECT_THAT(log, HasSubstr("   Error description: " + message + "\r\n"));
  EXPECT_THAT(log, HasSubstr("   Called from: ZERN => MAIN( " + std::to_string(line) + " )\r\n"));

  std::size_t at = 0;
  for (const std::string title : {"Application", "Stack Calls", "System", "Variables in use",
                                  "Linked RDDs", "DataBases in use", "Classes in use:",
                                  "Memory Analysis"}) {
    at = log.find(title + "\r\n" + std::string(title.size(), '=') + "\r\n", at);
    ASSERT_NE(at, std::string::npos) << "section \"" << title << "\" missing or out of order";
  }
  // The drivers registered at start, in the order of registration.
  EXPECT_THAT(log, HasSubstr("Linked RDDs\r\n===========\r\n   DBF\r\n   DBFFPT\r\n   DBFCDX\r\n"
                             "   DBFNTX\r\n   DBFBLOB\r\n   ADS\r\n   ADT\r\n   ADSVFP\r\n"
                             "   ADSCDX\r\n   ADSNTX\r\n\r\n"));
  // MAIN's settings phase made dates day/month/four-digit year.
  EXPECT_THAT(log, AnyOf(HasSubstr("   Error occurred at: " + todayAsDayMonthYear(0) + ", "),
                         HasSubstr("   Error occurred at: " + todayAsDayMonthYear(60) + ", ")));
}

// --- a table file held by another process ---

struct HeldCase {
  const char* file;
  const char* alias;
  int line;                                // MAIN's step that names the alias
  std::vector<std::string> shownBefore;    // dialogs before the box of the pass
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.alias; }

class HeldTable : public ZernTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldTable, OpenFailsQuietlyThenTheAliasIsReportedAndTheRunEndsWithOne) {
  const HeldCase& c = GetParam();
  const std::string fixture = dbfImage(testStructure(), smallRows());
  put(c.file, fixture);
  HeldFile held(path(c.file));
  ASSERT_TRUE(held.held());

  const ProcessResult r = runAuto();
  EXPECT_EQ(r.exitCode, 1) << describe(r);
  const std::string message = std::string("Error BASE/1002  Alias does not exist: ") + c.alias;
  std::vector<std::string> expected = c.shownBefore;
  expected.push_back(announcement(std::string(c.alias) == "TESTE1" ? "DBFCDX" : "ADSCDX"));
  expected.push_back(errorOf(message));
  EXPECT_EQ(dialogsShown(r.err), expected) << r.err;
  expectErrorLog(bytes("error.log"), message, c.line);
  EXPECT_TRUE(bytes(c.file) == fixture) << c.file << " was changed";
}

INSTANTIATE_TEST_SUITE_P(
    E2e, HeldTable,
    ::testing::Values(HeldCase{"TESTE1.DBF", "TESTE1", 44, {}},
                      HeldCase{"TESTE2.DBF", "TESTE2", 66,
                               {announcement("DBFCDX"),
                                browseOf("TESTE1", 999, joined(filledRow(1)))}}),
    [](const auto& info) { return std::string(info.param.alias); });

TEST_F(E2eAliasError, RetryEndsTheRunInsteadOfRepeating) {
  put("TESTE1.DBF", dbfImage(testStructure(), smallRows()));
  HeldFile held(path("TESTE1.DBF"));
  ASSERT_TRUE(held.held());

  const ProcessResult r = runScript({"ok", "retry"});
  EXPECT_EQ(r.exitCode, 1) << describe(r);
  EXPECT_EQ(dialogsShown(r.err),
            (std::vector<std::string>{announcement("DBFCDX"),
                                      errorOf("Error BASE/1002  Alias does not exist: TESTE1")}))
      << r.err;
}

// The alias error allows Retry but not Default: a script that answers it
// with Default finds no such button.
TEST_F(E2eAliasError, OffersNoDefault) {
  put("TESTE1.DBF", dbfImage(testStructure(), smallRows()));
  HeldFile held(path("TESTE1.DBF"));
  ASSERT_TRUE(held.held());

  const ProcessResult r = runScript({"ok", "default"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_NE(r.exitCode, 0) << describe(r);
  EXPECT_THAT(r.err, HasSubstr("no button for the action \"default\"")) << r.err;
}

// --- a damaged table file ---

struct DamagedCase {
  const char* name;
  const char* file;
  std::string contents;
  const char* messageRegex;  // the OS code part is the system's choice
  int line;                  // MAIN's open-only step
  std::vector<std::string> shownBefore;
  std::vector<std::string> actionsBefore;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

const DamagedCase kDamaged[] = {
    {"EmptyTeste1", "TESTE1.DBF", "",
     R"((Error |\(DOS Error [0-9]+\) )DBFCDX/1010  Read error: TESTE1\.dbf)", 39, {}, {}},
    {"TextTeste1", "TESTE1.DBF", kText,
     R"((Error |\(DOS Error [0-9]+\) )DBFCDX/1012  Corruption detected: TESTE1\.dbf)", 39, {}, {}},
    {"TextTeste2", "TESTE2.DBF", kText,
     R"((Error |\(DOS Error [0-9]+\) )ADSCDX/[0-9]+  Open error: .*\\TESTE2)", 61,
     {announcement("DBFCDX"), browseOf("TESTE1", 999, joined(filledRow(1)))}, {"ok", "exit"}},
};

class DamagedTable
    : public ZernTest,
      public ::testing::WithParamInterface<std::tuple<DamagedCase, const char*>> {};

TEST_P(DamagedTable, IsReportedLeftAsItWasAndTheAnswerEndsTheRunWithOne) {
  const auto& [c, answer] = GetParam();
  put(c.file, c.contents);

  std::vector<std::string> script = c.actionsBefore;
  script.push_back(answer);
  const ProcessResult r = runScript(script);
  EXPECT_EQ(r.exitCode, 1) << describe(r);

  const std::vector<std::string> shown = dialogsShown(r.err);
  ASSERT_EQ(shown.size(), c.shownBefore.size() + 1) << r.err;
  EXPECT_THAT(std::vector<std::string>(shown.begin(), shown.end() - 1),
              ElementsAreArray(c.shownBefore));
  EXPECT_THAT(shown.back(), MatchesRegex(std::string("error ") + c.messageRegex));
  expectErrorLog(bytes("error.log"), shown.back().substr(6), c.line);
  EXPECT_THAT(bytes("error.log"),
              HasSubstr("   Called from:  => DBUSEAREA( 0 )\r\n   Called from: ZERN => MAIN( " +
                        std::to_string(c.line) + " )\r\n"));
  EXPECT_TRUE(bytes(c.file) == c.contents) << c.file << " was changed";
  if (std::string(c.file) == "TESTE1.DBF") {
    EXPECT_FALSE(exists("TESTE2.DBF")) << "the run went on past the failed open";
  }
}

INSTANTIATE_TEST_SUITE_P(E2e, DamagedTable,
                         ::testing::Combine(::testing::ValuesIn(kDamaged),
                                            ::testing::Values("quit", "close", "retry")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param);
                         });

// Default on the failed open: MAIN goes on with the information box, and
// the step after it finds no alias; only that second report stays in
// error.log.
class DamagedTableDefault : public ZernTest,
                            public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedTableDefault, LetsMainGoOnToTheMissingAlias) {
  const DamagedCase& c = GetParam();
  put(c.file, c.contents);

  std::vector<std::string> script = c.actionsBefore;
  script.insert(script.end(), {"default", "ok", "quit"});
  const ProcessResult r = runScript(script);
  EXPECT_EQ(r.exitCode, 1) << describe(r);

  const bool local = std::string(c.file) == "TESTE1.DBF";
  const std::string alias = local ? "TESTE1" : "TESTE2";
  const std::string aliasMessage = "Error BASE/1002  Alias does not exist: " + alias;
  const std::vector<std::string> shown = dialogsShown(r.err);
  ASSERT_EQ(shown.size(), c.shownBefore.size() + 3) << r.err;
  EXPECT_THAT(shown[c.shownBefore.size()], MatchesRegex(std::string("error ") + c.messageRegex));
  EXPECT_EQ(shown[c.shownBefore.size() + 1], announcement(local ? "DBFCDX" : "ADSCDX"));
  EXPECT_EQ(shown[c.shownBefore.size() + 2], errorOf(aliasMessage));

  const std::string log = bytes("error.log");
  expectErrorLog(log, aliasMessage, local ? 44 : 66);
  EXPECT_THAT(log, Not(HasSubstr(shown[c.shownBefore.size()].substr(6))))
      << "the first report was not replaced";
  EXPECT_TRUE(bytes(c.file) == c.contents) << c.file << " was changed";
}

INSTANTIATE_TEST_SUITE_P(E2e, DamagedTableDefault, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
