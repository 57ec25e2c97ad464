// Runs that find table files: a file that exists is only opened and shown,
// never created, filled or written; a missing one is created and filled.
#include <sys/stat.h>

#include <gmock/gmock.h>

#include "e2e/engine_reader.h"
#include "e2e/zern_fixture.h"

namespace e2e {
namespace {

using E2eLaterRun = ZernTest;

// Puts the file's modification time a day back, so that any write shows.
void backdate(const fs::path& p) {
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  const timespec times[2] = {{st.st_atime - 86400, 0}, {st.st_mtime - 86400, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

timespec modified(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mtim;
}

TEST_F(E2eLaterRun, SecondRunOnlyOpensBothTablesAndWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(makeFilledTables());
  ASSERT_NO_FATAL_FAILURE(backdate(path("TESTE1.DBF")));
  ASSERT_NO_FATAL_FAILURE(backdate(path("TESTE2.DBF")));
  const std::string teste1 = bytes("TESTE1.DBF"), teste2 = bytes("TESTE2.DBF");
  const timespec time1 = modified(path("TESTE1.DBF")), time2 = modified(path("TESTE2.DBF"));

  const ProcessResult r = runAuto();
  EXPECT_EQ(r.exitCode, 0) << describe(r);
  EXPECT_EQ(dialogsShown(r.err), filledTablesDialogs()) << r.err;
  EXPECT_TRUE(bytes("TESTE1.DBF") == teste1) << "TESTE1.DBF was changed";
  EXPECT_TRUE(bytes("TESTE2.DBF") == teste2) << "TESTE2.DBF was changed";
  EXPECT_EQ(modified(path("TESTE1.DBF")).tv_sec, time1.tv_sec) << "TESTE1.DBF was written";
  EXPECT_EQ(modified(path("TESTE2.DBF")).tv_sec, time2.tv_sec) << "TESTE2.DBF was written";
}

// One table file present (a small table of the test structure), the other
// missing.
struct OnePresent {
  const char* present;
  const char* presentAlias;
  const char* missing;
};
void PrintTo(const OnePresent& c, std::ostream* os) { *os << c.present << " present"; }

class OneTablePresent : public ZernTest, public ::testing::WithParamInterface<OnePresent> {};

TEST_P(OneTablePresent, OpensThePresentOneAsItIsAndCreatesAndFillsTheOther) {
  const OnePresent& c = GetParam();
  const std::vector<Row> rows = {{"AAA", padded("first of two", 30)}, {"BBB", padded("", 30)}};
  const std::string fixture = dbfImage(testStructure(), rows);
  put(c.present, fixture);

  const ProcessResult r = runAuto();
  EXPECT_EQ(r.exitCode, 0) << describe(r);

  std::vector<std::string> expected = filledTablesDialogs();
  const std::size_t presentBrowse = std::string(c.presentAlias) == "TESTE1" ? 1 : 3;
  expected[presentBrowse] = browseOf(c.presentAlias, 2, joined(rows[0]));
  EXPECT_EQ(dialogsShown(r.err), expected) << r.err;

  EXPECT_TRUE(bytes(c.present) == fixture) << c.present << " was changed";
  // Both ways of reading agree on the filled table; the engine reads either.
  ASSERT_TRUE(exists(c.missing));
  EXPECT_EQ(readThroughEngine(path(c.missing)).rows, filledRows());
  EXPECT_EQ(readDbf(bytes(c.missing)).headerCount, 999u);
}

INSTANTIATE_TEST_SUITE_P(E2e, OneTablePresent,
                         ::testing::Values(OnePresent{"TESTE1.DBF", "TESTE1", "TESTE2.DBF"},
                                           OnePresent{"TESTE2.DBF", "TESTE2", "TESTE1.DBF"}),
                         [](const auto& info) {
                           return std::string(info.param.presentAlias) + "Present";
                         });

// Names match regardless of case: files found as teste1.dbf and
// Teste2.Dbf are the program's tables, opened and left as they are.
TEST_F(E2eLaterRun, TableFilesNamedInAnotherCaseAreOpenedNotCreatedAgain) {
  const std::vector<Row> rows = {{"AAA", padded("lower case name", 30)}};
  const std::string fixture = dbfImage(testStructure(), rows);
  put("teste1.dbf", fixture);
  put("Teste2.Dbf", fixture);

  const ProcessResult r = runAuto();
  EXPECT_EQ(r.exitCode, 0) << describe(r);
  EXPECT_EQ(dialogsShown(r.err),
            (std::vector<std::string>{announcement("DBFCDX"), browseOf("TESTE1", 1, joined(rows[0])),
                                      announcement("ADSCDX"),
                                      browseOf("TESTE2", 1, joined(rows[0]))}))
      << r.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("teste1.dbf", "Teste2.Dbf"));
  EXPECT_TRUE(bytes("teste1.dbf") == fixture);
  EXPECT_TRUE(bytes("Teste2.Dbf") == fixture);
}

// A current folder whose name has blanks and non-ASCII letters: the engine
// open names it in full.
class E2eFolderName : public ZernTest {
  std::string folderName() const override { return "pasta com espa\xC3\xA7o"; }
};

TEST_F(E2eFolderName, WithBlanksAndAccentsStillHoldsBothTables) {
  const ProcessResult r = runAuto();
  EXPECT_EQ(r.exitCode, 0) << describe(r);
  EXPECT_EQ(dialogsShown(r.err), filledTablesDialogs()) << r.err;
  EXPECT_EQ(readThroughEngine(path("TESTE2.DBF")).rows, filledRows());
}

}  // namespace
}  // namespace e2e
