/*
 * Tests the text of the error report and how it is written to disk. cas::buildErrorLog takes an
 * error record and a list of frames, innermost first, and returns an ErrorLog with its lines,
 * stackLines, descriptionLine and CRLF text(). The report has eight titled sections in a fixed
 * order, each underlined with '=' and preceded by an empty line. cas::writeErrorLog stores the
 * text with a trailing 0x1A byte. It replaces any earlier report and reuses an existing file whose
 * name differs only in case. Helpers split the report into sections, FaultEnv injects clock and
 * file faults, and a fixed work area feeds the databases section.
 */
#include <gtest/gtest.h>

#include <regex>

#include "casement/errors/error_log.h"
#include "casement/test_kit_support.h"
#include "os/fault_env.h"
#include "runtime/settings.h"
#include "support/in_temp_folder.h"
#include "table/driver.h"
#include "table/tables.h"

namespace {

// This is the expected section order; sectionBody also uses it to find where one section ends.
const std::vector<std::string> kTitles = {
    "Application", "Stack Calls",      "System",          "Variables in use",
    "Linked RDDs", "DataBases in use", "Classes in use:", "Memory Analysis"};

// This record has no args list, so its report has no "Args:" line.
rt::ErrorRecord aliasError() {
  rt::ErrorRecord e;
  e.genCode = rt::EG_NOALIAS;
  e.subCode = 1002;
  e.subsystem = "BASE";
  e.description = "Alias does not exist";
  e.operation = "TESTE1";
  e.flags = rt::EF_CANRETRY;
  return e;
}

// MAIN at its step on line 44, inside it the platform's DBUSEAREA.
const std::vector<rt::Frame> kOpenInMain = {{"DBUSEAREA", "", 0}, {"MAIN", "ZERN", 44}};

// A missing line returns lines.size(), which callers treat as "not found".
std::size_t indexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return i;
  return lines.size();
}

// Lines of the section with that title, up to the next section's empty line.
std::vector<std::string> sectionBody(const std::vector<std::string>& lines,
                                     const std::string& title) {
  std::vector<std::string> body;
  // The scan starts two lines past the title to skip the title and its underline. If the title is
  // missing it starts past the end, giving an empty body.
  for (std::size_t i = indexOf(lines, title) + 2; i < lines.size(); ++i) {
    // An empty line stops the body only if a known title follows it. Empty lines inside a section,
    // such as the one in Application, are kept, and the last section runs to the end.
    if (i + 1 < lines.size() && lines[i].empty() &&
        std::find(kTitles.begin(), kTitles.end(), lines[i + 1]) != kTitles.end())
      break;
    body.push_back(lines[i]);
  }
  return body;
}

class ErrorLogTest : public testing::Test {
 protected:
  // Settings are reset at both ends so the date format set in ApplicationSectionLines does not
  // leak.
  void SetUp() override { rt::resetSettings(); }
  void TearDown() override { rt::resetSettings(); }
  testsupport::InTempFolder here_;
};

TEST_F(ErrorLogTest, EightSectionsInOrderWithUnderlinesAndSpacing) {
  const cas::ErrorLog log = cas::buildErrorLog(aliasError(), kOpenInMain);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines[0], "Application");
  std::size_t previous = 0;
  for (std::size_t t = 0; t < kTitles.size(); ++t) {
    const std::size_t at = indexOf(log.lines, kTitles[t]);
    ASSERT_LT(at, log.lines.size()) << kTitles[t];
    if (t > 0) {
      EXPECT_GT(at, previous) << kTitles[t];
      EXPECT_EQ(log.lines[at - 1], "") << "empty line before " << kTitles[t];
    }
    ASSERT_LT(at + 1, log.lines.size());
    // Each underline matches its title in length; for example, "Stack Calls" gets 11 '='
    // characters.
    EXPECT_EQ(log.lines[at + 1], std::string(kTitles[t].size(), '=')) << kTitles[t];
    previous = at;
  }
}

TEST_F(ErrorLogTest, EveryLineEndsWithCarriageReturnLineFeed) {
  const std::string text = cas::buildErrorLog(aliasError(), kOpenInMain).text();
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // Every LF must follow a CR, and every CR must come before an LF.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
    }
    if (text[i] == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
    }
  }
}

TEST_F(ErrorLogTest, ApplicationSectionLines) {
  os::FaultEnv env(os::Env::real());
  // A fixed clock and the DD/MM/YYYY setting make the "Error occurred at" line exact.
  env.setLocalTime({2025, 3, 5, 14, 2, 9});
  os::Env* old = os::Env::setCurrent(&env);
  rt::changeSetting(rt::SET_DATEFORMAT, "DD/MM/YYYY");
  rt::ErrorRecord e = aliasError();
  // The four values show type codes C, N, L and U, with an empty Value printed as NIL and indexes
  // padded to width 3.
  e.args = rt::List{rt::Value("TESTE1"), rt::Value(12), rt::Value(true), rt::Value()};
  const cas::ErrorLog log = cas::buildErrorLog(e, kOpenInMain);
  os::Env::setCurrent(old);

  const auto body = sectionBody(log.lines, "Application");
  const std::vector<std::string> expectedTail = {
      "   Error occurred at: 05/03/2025, 14:02:09",
      "   Error description: Error BASE/1002  Alias does not exist: TESTE1",
      "   Args:",
      "     [  1] = Type: C Val: TESTE1",
      "     [  2] = Type: N Val: 12",
      "     [  3] = Type: L Val: .T.",
      "     [  4] = Type: U Val: NIL"};
  // Only the tail is compared exactly; the first lines depend on the machine, so they are matched
  // by pattern.
  ASSERT_GE(body.size(), expectedTail.size());
  EXPECT_EQ(std::vector<std::string>(body.end() - expectedTail.size(), body.end()), expectedTail);

  EXPECT_TRUE(std::regex_match(body[0], std::regex("   Path and name: /.+ \\((32|64) bits\\)")))
      << body[0];
  // The size is grouped by thousands, as withThousands does, and has no leading zero.
  EXPECT_TRUE(std::regex_match(body[1], std::regex("   Size: [1-9][0-9]{0,2}(,[0-9]{3})* bytes")))
      << body[1];
  EXPECT_EQ(body[2].rfind("   Compiler version: ", 0), 0u);
  EXPECT_EQ(body[3], "   Casement Version: QDNZ 16.08");
  EXPECT_TRUE(std::regex_match(body[4], std::regex("   Windows version: \\d+\\.\\d+, Build .+")))
      << body[4];
  // An empty line inside the section separates the version lines from the uptime line.
  EXPECT_EQ(body[5], "");
  EXPECT_TRUE(std::regex_match(body[6], std::regex("   Time from start: \\d+ hours \\d+ mins \\d+ secs ")))
      << body[6];
  EXPECT_EQ(log.descriptionLine, expectedTail[1]);
}

TEST_F(ErrorLogTest, ProgramFileThatCannotBeOpenedCountsAsEmpty) {
  os::FaultEnv env(os::Env::real());
  // Only opening the program file fails, under its base name; the rest of the report is built
  // normally.
  env.failOpens(os::baseNameOf(os::Env::real()->programPath()), 5);
  os::Env* old = os::Env::setCurrent(&env);
  const cas::ErrorLog log = cas::buildErrorLog(aliasError(), kOpenInMain);
  os::Env::setCurrent(old);
  EXPECT_EQ(sectionBody(log.lines, "Application").at(1), "   Size: 0 bytes");
}

TEST_F(ErrorLogTest, NoArgsLineWithoutAList) {
  const cas::ErrorLog log = cas::buildErrorLog(aliasError(), kOpenInMain);
  EXPECT_EQ(indexOf(log.lines, "   Args:"), log.lines.size());
}

TEST_F(ErrorLogTest, StackCallsFromTheInnermostRoutineOutward) {
  const cas::ErrorLog log = cas::buildErrorLog(aliasError(), kOpenInMain);
  const std::vector<std::string> expected = {"   Called from:  => DBUSEAREA( 0 )",
                                             "   Called from: ZERN => MAIN( 44 )"};
  EXPECT_EQ(log.stackLines, expected);
  EXPECT_EQ(sectionBody(log.lines, "Stack Calls"), expected);
}

// The first level has no name and is skipped. Levels 0 to 71 make up the 72 levels, so R1 to R71
// are shown and R72 to R99 are dropped.
TEST_F(ErrorLogTest, StackCallsSkipNamelessLevelsAndStopAfter72) {
  std::vector<rt::Frame> deep;
  deep.push_back({"", "", 0});  // a level without a name
  for (int i = 1; i < 100; ++i) deep.push_back({"R" + std::to_string(i), "M", i});
  const auto lines = cas::stackCallLines(deep);
  ASSERT_EQ(lines.size(), 71u);  // 72 levels, the nameless one not shown
  EXPECT_EQ(lines.front(), "   Called from: M => R1( 1 )");
  EXPECT_EQ(lines.back(), "   Called from: M => R71( 71 )");
}

TEST_F(ErrorLogTest, ClassesAndVariablesSections) {
  const cas::ErrorLog log = cas::buildErrorLog(aliasError(), kOpenInMain);
  // Variables in use lists one Routine line for each frame, innermost first.
  EXPECT_EQ(sectionBody(log.lines, "Classes in use:"), std::vector<std::string>{"   1 ERROR"});
  const std::vector<std::string> routines = {"   Routine: DBUSEAREA", "   Routine: MAIN"};
  EXPECT_EQ(sectionBody(log.lines, "Variables in use"), routines);
}

TEST_F(ErrorLogTest, WrittenWithTrailingEofByteAndReplacedByTheNext) {
  // The second write is shorter than the first, and its exact result shows the file is rewritten,
  // not overwritten in place.
  ASSERT_TRUE(cas::writeErrorLog("first report, rather long\r\n"));
  EXPECT_EQ(here_.folder().read("error.log"), "first report, rather long\r\n\x1A");
  ASSERT_TRUE(cas::writeErrorLog("second\r\n"));
  EXPECT_EQ(here_.folder().read("error.log"), "second\r\n\x1A");
  EXPECT_EQ(cas::errorLogPath(), here_.folder() / "error.log");
}

TEST_F(ErrorLogTest, ExistingLogInOtherCaseIsTheOneRewritten) {
  // The existing upper-case file is rewritten and keeps its name; no second lower-case file is
  // created.
  here_.folder().put("ERROR.LOG", "old contents that are longer");
  ASSERT_TRUE(cas::writeErrorLog("new\r\n"));
  EXPECT_EQ(here_.folder().read("ERROR.LOG"), "new\r\n\x1A");
  EXPECT_FALSE(std::filesystem::exists(here_.folder() / "error.log"));
  EXPECT_EQ(cas::errorLogPath(), here_.folder() / "ERROR.LOG");
}

TEST_F(ErrorLogTest, FailureToWriteIsReportedToTheCaller) {
  os::FaultEnv env(os::Env::real());
  env.failCreates("error.log", 5);
  os::Env* old = os::Env::setCurrent(&env);
  EXPECT_FALSE(cas::writeErrorLog("text\r\n"));
  os::Env::setCurrent(old);
  EXPECT_FALSE(std::filesystem::exists(here_.folder() / "error.log"));
}

// A table that is always open on record 7 of 999, for the report's lists.
class FixedArea : public tbl::WorkArea {
 public:
  using WorkArea::WorkArea;
  bool defineFields(const std::vector<tbl::FieldRow>&) override { return true; }
  bool create(const tbl::CreateInfo&) override { return false; }
  // open only binds the alias, so any table name opens with no file behind it.
  bool open(const tbl::OpenInfo& info) override { return bindAlias(info.alias); }
  bool close() override { return true; }
  bool goTop() override { return true; }
  bool goBottom() override { return true; }
  bool skip(long) override { return true; }
  bool goTo(std::uint32_t) override { return true; }
  // The comma expression stores 7 and returns true; recCount and orderPos do the same with 999 and
  // 7.
  bool recNo(std::uint32_t* out) override { return *out = 7, true; }
  bool recCount(std::uint32_t* out) override { return *out = 999, true; }
  bool orderPos(std::uint32_t* out) override { return *out = 7, true; }
  // These two fixed flags give "BOF: .F.  EOF: .T." in the report.
  bool bof() const override { return false; }
  bool eof() const override { return true; }
  bool append(bool) override { return false; }
  bool getValue(std::uint16_t, rt::Value*) override { return false; }
  bool putValue(std::uint16_t, const rt::Value&) override { return false; }
  bool deleteRecord() override { return false; }
  bool deleted(bool*) override { return false; }
  bool pack() override { return false; }
  bool lock(tbl::LockKind, std::uint32_t) override { return true; }
  bool unlock(std::uint32_t) override { return true; }
};

class FixedDriver : public tbl::Driver {
 public:
  using Driver::Driver;
  // Every area this driver creates is a FixedArea, whichever name the driver was registered under.
  std::unique_ptr<tbl::WorkArea> newArea() override { return std::make_unique<FixedArea>(this); }
};

TEST_F(ErrorLogTest, DriversInRegistrationOrderAndOpenTables) {
  // The factories are added A then B, but the drivers are registered B then A. Linked RDDs must
  // follow registration order.
  tbl::resetDriversForTests();
  for (const char* name : {"FIXEDA", "FIXEDB"})
    tbl::addDriverFactory(name, [name] { return std::make_unique<FixedDriver>(name); });
  ASSERT_EQ(tbl::registerDriver("FIXEDB"), tbl::RegisterResult::Registered);
  ASSERT_EQ(tbl::registerDriver("FIXEDA"), tbl::RegisterResult::Registered);
  ASSERT_TRUE(tbl::DBUSEAREA({true, "FIXEDA", "TESTE1", "TESTE1", false, false}).asLogical());
  ASSERT_TRUE(tbl::DBUSEAREA({true, "FIXEDB", "TESTE2", "TESTE2", false, false}).asLogical());
  const cas::ErrorLog log = cas::buildErrorLog(aliasError(), kOpenInMain);
  // The drivers are reset again so later tests do not see the two open areas.
  tbl::resetDriversForTests();

  EXPECT_EQ(sectionBody(log.lines, "Linked RDDs"), (std::vector<std::string>{"   FIXEDB", "   FIXEDA"}));
  // Areas are listed by number, and only area 2, the one opened last, carries the "=>" marker.
  const std::vector<std::string> tables = {
      "   1:    TESTE1  RddName: FIXEDA",
      "      RecNo: 7  RecCount: 999  BOF: .F.  EOF: .T.",
      "      Indexes in use: none",
      "      Relations in use: none",
      "   2: => TESTE2  RddName: FIXEDB",
      "      RecNo: 7  RecCount: 999  BOF: .F.  EOF: .T.",
      "      Indexes in use: none",
      "      Relations in use: none"};
  EXPECT_EQ(sectionBody(log.lines, "DataBases in use"), tables);
}

TEST_F(ErrorLogTest, SystemAndMemorySectionsHoldTheirFacts) {
  const cas::ErrorLog log = cas::buildErrorLog(aliasError(), kOpenInMain);
  const auto system = sectionBody(log.lines, "System");
  // System must hold exactly four lines and Memory Analysis exactly three.
  ASSERT_EQ(system.size(), 4u);
  EXPECT_EQ(system[0].rfind("   CPU: ", 0), 0u);
  EXPECT_TRUE(std::regex_match(system[1], std::regex("   Memory: [1-9][0-9,]* Mb"))) << system[1];
  EXPECT_TRUE(std::regex_match(system[2], std::regex("   Free memory: [0-9,]+ Mb"))) << system[2];
  EXPECT_TRUE(std::regex_match(system[3], std::regex("   Running tasks: [1-9][0-9]*"))) << system[3];
  const auto memory = sectionBody(log.lines, "Memory Analysis");
  ASSERT_EQ(memory.size(), 3u);
  EXPECT_TRUE(std::regex_match(memory[0], std::regex("   Static variables: [0-9]+"))) << memory[0];
  EXPECT_TRUE(std::regex_match(memory[1], std::regex("   Dynamic memory in use: [1-9][0-9,]* Kb")));
  EXPECT_TRUE(std::regex_match(memory[2], std::regex("   Dynamic memory at its highest: [1-9][0-9,]* Kb")));
}

TEST(ErrorLogNumbers, ThousandsSeparators) {
  // Digits are grouped in threes from the right, so 1234567 becomes "1,234,567" and numbers below
  // 1000 get no comma.
  EXPECT_EQ(cas::withThousands(0), "0");
  EXPECT_EQ(cas::withThousands(999), "999");
  EXPECT_EQ(cas::withThousands(1000), "1,000");
  EXPECT_EQ(cas::withThousands(123456), "123,456");
  EXPECT_EQ(cas::withThousands(1234567), "1,234,567");
}

}  // namespace
