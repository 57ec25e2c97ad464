// Nothing outside the current folder is written, however the folder is
// made: symbolic links named like the program's files are never written
// through (error.log, or a table that a create would make), while a link
// the user made to an existing table still opens it; a current folder
// whose path holds a backslash has its own tables browsed and no other
// folder's touched; and of two table files whose names differ only in
// case, FILE, the open and the create all take the same one.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "e2e/zern_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;

constexpr char kPrecious[] = "a file outside the folder, never to be written\n";

std::vector<Row> smallRows(const std::string& tag) {
  return {{"AAA", padded(tag + " one", 30)}, {"BBB", padded(tag + " two", 30)}};
}

// What a run shows when both tables are the small one with this tag.
std::vector<std::string> smallTablesDialogs(const std::string& tag) {
  const std::string first = joined(smallRows(tag).front());
  return {announcement("DBFCDX"), browseOf("TESTE1", 2, first), announcement("ADSCDX"),
          browseOf("TESTE2", 2, first)};
}

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program's folder is "run"; what links lead to lies in "outside".
class OutsideFolder : public ZernTest {
 protected:
  void SetUp() override {
    ZernTest::SetUp();
    fs::create_directories(outside());
  }
  fs::path outside() const { return folder().parent_path() / "outside"; }
  void link(const std::string& name, const fs::path& target) const {
    fs::create_symlink(target, path(name));
  }
  bool isLink(const std::string& name) const { return fs::is_symlink(path(name)); }
};

// --- error.log as a link ---

struct LogLinkCase {
  const char* label;
  const char* linkName;
  bool targetExists;
};
void PrintTo(const LogLinkCase& c, std::ostream* os) { *os << c.label; }

class ErrorLogLink : public OutsideFolder, public ::testing::WithParamInterface<LogLinkCase> {};

// A damaged TESTE1.DBF makes the run report in full; the report is shown,
// the link and what it leads to stay as they were, and standard error says
// that error.log was not written.
TEST_P(ErrorLogLink, IsNeverWrittenThrough) {
  const LogLinkCase& c = GetParam();
  const fs::path target = outside() / "target.txt";
  if (c.targetExists) std::ofstream(target, std::ios::binary) << kPrecious;
  link(c.linkName, target);
  put("TESTE1.DBF", "not a table, long enough to hold a whole header of one.");

  const ProcessResult r = runAuto();
  EXPECT_EQ(r.exitCode, 1) << describe(r);
  const std::vector<std::string> shown = dialogsShown(r.err);
  ASSERT_EQ(shown.size(), 1u) << r.err;
  EXPECT_THAT(shown[0], HasSubstr("Corruption detected: TESTE1.dbf"));
  EXPECT_THAT(r.err, HasSubstr("error.log was not written"));
  EXPECT_TRUE(isLink(c.linkName));
  if (c.targetExists) {
    EXPECT_EQ(contentsOf(target), kPrecious);
  } else {
    EXPECT_FALSE(fs::exists(target)) << "error.log was made through the link";
  }
}

INSTANTIATE_TEST_SUITE_P(
    E2e, ErrorLogLink,
    ::testing::Values(LogLinkCase{"LinkToAFile", "error.log", true},
                      LogLinkCase{"LinkInCapitalsToAFile", "ERROR.LOG", true},
                      LogLinkCase{"LinkToNowhere", "Error.Log", false}),
    [](const auto& info) { return std::string(info.param.label); });

// --- a table name that is a link leading nowhere ---

using E2eDanglingTable = OutsideFolder;

// FILE finds no table, so the local pass creates: the create refuses the
// link with a Create error, and Quit ends the run; Default lets MAIN go on
// to the open, which fails as well (quietly: the name is not a file's), and
// to the fill, whose first step finds no alias.
TEST_F(E2eDanglingTable, LocalCreateIsRefusedWithACreateError) {
  for (const std::vector<std::string>& answers :
       {std::vector<std::string>{"quit"}, std::vector<std::string>{"default", "quit"}}) {
    SCOPED_TRACE(answers.front());
    fs::remove(path("TESTE1.DBF"));
    link("TESTE1.DBF", outside() / "made.dbf");
    const ProcessResult r = runScript(answers);
    EXPECT_EQ(r.exitCode, 1) << describe(r);
    const std::vector<std::string> shown = dialogsShown(r.err);
    ASSERT_FALSE(shown.empty()) << r.err;
    EXPECT_EQ(shown.front(), errorOf("(DOS Error 5) DBFCDX/1004  Create error: TESTE1.DBF"));
    if (answers.size() > 1) {
      EXPECT_EQ(shown.back(), errorOf("Error BASE/1002  Alias does not exist: TESTE1"));
    }
    EXPECT_FALSE(fs::exists(outside() / "made.dbf")) << "the table was made through the link";
    EXPECT_TRUE(isLink("TESTE1.DBF"));
    EXPECT_FALSE(exists("TESTE2.DBF"));
  }
}

// The engine's create raises nothing by design: the open that follows
// finds no table and reports it, and the run ends there.
TEST_F(E2eDanglingTable, EngineCreateMakesNothingAndTheOpenReportsIt) {
  link("teste2.dbf", outside() / "made.dbf");
  const ProcessResult r = runAuto();
  EXPECT_EQ(r.exitCode, 1) << describe(r);
  const std::vector<std::string> shown = dialogsShown(r.err);
  ASSERT_EQ(shown.size(), 3u) << r.err;
  EXPECT_THAT(shown[2], ::testing::MatchesRegex(R"(error Error ADSCDX/[0-9]+  Open error: .*\\TESTE2)"));
  EXPECT_FALSE(fs::exists(outside() / "made.dbf")) << "the table was made through the link";
  EXPECT_TRUE(isLink("teste2.dbf"));
  EXPECT_FALSE(exists("TESTE2.DBF"));
}

// A link the user made to an existing table is only opened: both passes
// browse the table it leads to, and a run without changes leaves it as it
// was.
TEST_F(OutsideFolder, LinkToAnExistingTableIsOpened) {
  const std::string image = dbfImage(testStructure(), smallRows("linked"));
  std::ofstream(outside() / "table.dbf", std::ios::binary) << image;
  link("TESTE1.DBF", outside() / "table.dbf");
  link("TESTE2.DBF", outside() / "table.dbf");

  const ProcessResult r = runAuto();
  EXPECT_EQ(r.exitCode, 0) << describe(r);
  EXPECT_EQ(dialogsShown(r.err), smallTablesDialogs("linked")) << r.err;
  EXPECT_TRUE(contentsOf(outside() / "table.dbf") == image);
}

// --- a current folder whose path holds a backslash ---

// The run's folder is "a\b"; beside it "a/b" holds tables of its own.
class BackslashFolder : public ZernTest {
 protected:
  std::string folderName() const override { return "a\\b"; }
  fs::path decoy() const { return folder().parent_path() / "a" / "b"; }
  void putDecoy(const std::string& name, const std::string& image) const {
    fs::create_directories(decoy());
    std::ofstream(decoy() / name, std::ios::binary) << image;
  }
  std::string decoyBytes(const std::string& name) const { return contentsOf(decoy() / name); }
};

// The engine open gets TRUENAME(".") + "\TESTE2"; it reaches the table in
// the run's folder on the first run (after the create) and on a later one
// (open only), and the other folder's tables stay as they were.
TEST_F(BackslashFolder, BothPassesWorkOnTheCurrentFoldersTablesOnly) {
  const std::string decoyImage = dbfImage(testStructure(), smallRows("decoy"));
  putDecoy("TESTE1.DBF", decoyImage);
  putDecoy("TESTE2.DBF", decoyImage);
  for (const char* run : {"first", "later"}) {
    SCOPED_TRACE(run);
    const ProcessResult r = runAuto();
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_EQ(dialogsShown(r.err), filledTablesDialogs()) << r.err;
    EXPECT_EQ(readDbf(bytes("TESTE1.DBF")).rows, filledRows());
    EXPECT_EQ(bytes("TESTE2.DBF").size(), 34064u);
    EXPECT_TRUE(decoyBytes("TESTE1.DBF") == decoyImage) << "the other folder's TESTE1 changed";
    EXPECT_TRUE(decoyBytes("TESTE2.DBF") == decoyImage) << "the other folder's TESTE2 changed";
  }
}

// --- two table files whose names differ only in case ---

using E2eCasePair = ZernTest;

// TESTE1.DBF is a table and TESTE1.dbf (the name the local open asks
// for) is not; teste2.dbf is another table. FILE, both opens and the
// browse all take the capitals' file, the lowest spelling, and nothing is
// created or written.
TEST_F(E2eCasePair, FileAndBothOpensTakeTheSameFile) {
  const std::string one = dbfImage(testStructure(), smallRows("capitals"));
  const std::string notATable = "not a table, long enough to hold a whole header of one.";
  const std::string other = dbfImage(testStructure(), {{"ZZZ", padded("small", 30)}});
  put("TESTE1.DBF", one);
  put("TESTE1.dbf", notATable);
  put("teste2.dbf", other);
  put("TESTE2.DBF", one);

  const ProcessResult r = runAuto();
  EXPECT_EQ(r.exitCode, 0) << describe(r);
  EXPECT_EQ(dialogsShown(r.err), smallTablesDialogs("capitals")) << r.err;
  EXPECT_TRUE(bytes("TESTE1.DBF") == one);
  EXPECT_EQ(bytes("TESTE1.dbf"), notATable);
  EXPECT_TRUE(bytes("teste2.dbf") == other);
  EXPECT_TRUE(bytes("TESTE2.DBF") == one);
}

}  // namespace
}  // namespace e2e
