// What the user changes in a browse stays in the table file and is what
// the next run shows, for the local and the engine table alike.
#include <gmock/gmock.h>

#include "e2e/engine_reader.h"
#include "e2e/zern_fixture.h"

namespace e2e {
namespace {

using E2eBrowseChanges = ZernTest;

// In each browse: edit record 1, delete record 3 (the pack moves back to
// record 1), append a record and fill it, leave.
const std::vector<std::string> kEdits = {
    "modify XYZ|changed", "down 2", "delete yes", "new", "modify ABC|appended", "exit"};

// Record 1 is edited, record 3 (index 2) is removed by the pack, and the new record comes last.
// That is 999 - 1 + 1 = 999 rows, which is why the count word stays 999.
std::vector<Row> editedRows() {
  std::vector<Row> rows = filledRows();
  rows[0] = {"XYZ", padded("changed", 30)};
  rows.erase(rows.begin() + 2);
  rows.push_back({"ABC", padded("appended", 30)});
  return rows;
}

TEST_F(E2eBrowseChanges, NewModifyAndDeleteReachBothFilesAndTheNextRun) {
  // "ok" answers each table's announcement. The same edits then run once in TESTE1's browse and
  // once in TESTE2's.
  std::vector<std::string> script = {"ok"};
  script.insert(script.end(), kEdits.begin(), kEdits.end());
  script.push_back("ok");
  script.insert(script.end(), kEdits.begin(), kEdits.end());
  const ProcessResult edit = runScript(script);
  ASSERT_EQ(edit.exitCode, 0) << describe(edit);
  // One delete confirmation per browse, so the text must appear exactly twice.
  EXPECT_THAT(dialogsShown(edit.err),
              ::testing::Contains("confirm Please, confirm: Delete this record ?").Times(2))
      << edit.err;

  const std::vector<Row> expected = editedRows();
  const DbfContents teste1 = readDbf(bytes("TESTE1.DBF"));
  EXPECT_EQ(teste1.headerCount, 999u);
  EXPECT_EQ(teste1.rows, expected);
  // The deleted record was packed out, so no record keeps a '*' flag.
  EXPECT_THAT(teste1.deletionFlags, ::testing::Each(' '));
  const EngineTable teste2 = readThroughEngine(path("TESTE2.DBF"));
  EXPECT_EQ(teste2.rows, expected);
  EXPECT_THAT(teste2.deleted, ::testing::Each(false));

  // A second run without a script must show both tables still with 999 records, with the edited
  // record 1 first.
  const ProcessResult next = runAuto();
  EXPECT_EQ(next.exitCode, 0) << describe(next);
  const std::string first = joined(expected[0]);
  EXPECT_EQ(dialogsShown(next.err),
            (std::vector<std::string>{announcement("DBFCDX"), browseOf("TESTE1", 999, first),
                                      announcement("ADSCDX"), browseOf("TESTE2", 999, first)}))
      << next.err;
}

TEST_F(E2eBrowseChanges, DeleteAnsweredNoKeepsEveryRecord) {
  ASSERT_NO_FATAL_FAILURE(makeFilledTables());
  // Snapshots both files after the fill, so that any byte the run writes shows up as a difference.
  const std::string teste1 = bytes("TESTE1.DBF"), teste2 = bytes("TESTE2.DBF");
  const ProcessResult r = runScript({"ok", "delete no", "exit", "ok", "delete no", "exit"});
  EXPECT_EQ(r.exitCode, 0) << describe(r);
  EXPECT_TRUE(bytes("TESTE1.DBF") == teste1) << "TESTE1.DBF was changed";
  EXPECT_TRUE(bytes("TESTE2.DBF") == teste2) << "TESTE2.DBF was changed";
}

TEST_F(E2eBrowseChanges, PrintShowsTheReportThenStandsOnTheFirstRecordAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(makeFilledTables());
  const std::string teste1 = bytes("TESTE1.DBF"), teste2 = bytes("TESTE2.DBF");
  const ProcessResult r =
      runScript({"ok", "down 4", "print", "close", "exit", "ok", "down 4", "print", "close", "exit"});
  EXPECT_EQ(r.exitCode, 0) << describe(r);
  const std::vector<std::string> shown = dialogsShown(r.err);
  EXPECT_THAT(shown, ::testing::Contains("preview Report: TESTE1")) << r.err;
  EXPECT_THAT(shown, ::testing::Contains("preview Report: TESTE2")) << r.err;
  const std::string fifth = positionOf(5, joined(filledRow(5)));
  const std::string first = positionOf(1, joined(filledRow(1)));
  EXPECT_EQ(browsePositions(r.err), (std::vector<std::string>{fifth, first, fifth, first}))
      << r.err;
  EXPECT_TRUE(bytes("TESTE1.DBF") == teste1) << "TESTE1.DBF was changed";
  EXPECT_TRUE(bytes("TESTE2.DBF") == teste2) << "TESTE2.DBF was changed";
}

}  // namespace
}  // namespace e2e
