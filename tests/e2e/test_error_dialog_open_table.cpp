// The error dialog while a table is open, met through a read that fails.
// The shipped program has no way to make a read fail, so these runs use
// zern_with_read_fault: the same program over an Env where the first read
// that brings back a chosen byte of TESTE1 fails, as on a flaky disk.
//   - Quit closes the open table through its driver: a table filled in the
//     run gets its header, with the count that the file holds.
//   - Retry inside a browse repeats the move, and the browse stays open.
#include <gmock/gmock.h>

#include "e2e/zern_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;

constexpr std::uint64_t kHeaderLength = 98;
constexpr std::uint64_t kRecordLength = 34;
constexpr char kReadError[] = "(DOS Error 30) DBFCDX/1010  Read error: TESTE1.dbf";

std::uint64_t recordOffset(std::uint64_t n) { return kHeaderLength + (n - 1) * kRecordLength; }

class E2eReadFault : public ZernTest {
 protected:
  // The program with the read of TESTE1's record `n` failing once,
  // answering the dialogs with `actions`.
  ProcessResult runFailingRecord(std::uint64_t n, const std::vector<std::string>& actions) {
    const fs::path io = folder().parent_path() / "io";
    const fs::path script = io / "script.txt";
    std::ofstream out(script);
    for (const std::string& a : actions) out << a << "\n";
    out.close();
    return runProcess(ZERN_WITH_READ_FAULT,
                      {"--fail-read-once=TESTE1@" + std::to_string(recordOffset(n)),
                       "//ui:script=" + script.string()},
                      folder(), io);
  }
};

// A first run: the fill leaves the count to the close. The first read of
// record 1 (MAIN's move to the top, with TESTE1 open) fails; Quit ends the
// run with exit code 1, and the stop closes TESTE1 through its driver.
TEST_F(E2eReadFault, QuitWithATableOpenClosesItThroughItsDriver) {
  const ProcessResult r = runFailingRecord(1, {"ok", "quit"});
  EXPECT_EQ(r.exitCode, 1) << describe(r);
  EXPECT_EQ(dialogsShown(r.err),
            (std::vector<std::string>{announcement("DBFCDX"), errorOf(kReadError)}))
      << r.err;
  EXPECT_THAT(bytes("error.log"), HasSubstr("   Called from: ZERN => MAIN( 44 )\r\n"));
  const std::string file = bytes("TESTE1.DBF");
  EXPECT_EQ(file.size(), kHeaderLength + 999 * kRecordLength);
  const DbfContents teste1 = readDbf(file);
  EXPECT_EQ(teste1.headerCount, 999u) << "the header was not written at the close";
  EXPECT_EQ(teste1.rows, filledRows());
  EXPECT_FALSE(exists("TESTE2.DBF"));
}

// A table far larger than any page of the browse: the move to the bottom
// reads the last record, which fails once. Retry repeats the move, the
// browse shows the last record and takes the next action.
TEST_F(E2eReadFault, RetryInABrowseRepeatsTheMove) {
  constexpr int kRecords = 30000;
  std::vector<Row> rows;
  for (int n = 1; n <= kRecords; ++n) {
    const std::string code = std::to_string(n % 1000);
    rows.push_back({padded(code, 3), padded("record " + std::to_string(n), 30)});
  }
  const std::string image = dbfImage(testStructure(), rows);
  put("TESTE1.DBF", image);

  const ProcessResult r = runFailingRecord(kRecords, {"ok", "bottom", "retry", "top", "exit",
                                                      "ok", "exit"});
  EXPECT_EQ(r.exitCode, 0) << describe(r);
  const std::string first = joined(rows.front());
  const std::vector<std::string> shown = dialogsShown(r.err);
  ASSERT_EQ(shown.size(), 7u) << r.err;
  EXPECT_EQ(shown[0], announcement("DBFCDX"));
  EXPECT_EQ(shown[1], browseOf("TESTE1", kRecords, first));  // -> bottom
  EXPECT_EQ(shown[2], errorOf(kReadError));                  // -> retry
  // The same browse, now on its last page (-> top), then on its first.
  EXPECT_THAT(shown[3], HasSubstr("browse TESTE1 records=" + std::to_string(kRecords)));
  EXPECT_EQ(shown[4], browseOf("TESTE1", kRecords, first));  // -> exit
  EXPECT_EQ(shown[5], announcement("ADSCDX"));
  EXPECT_EQ(shown[6], browseOf("TESTE2", 999, joined(filledRow(1))));
  const std::vector<std::string> positions = browsePositions(r.err);
  ASSERT_EQ(positions.size(), 2u) << r.err;
  EXPECT_EQ(positions[0], positionOf(kRecords, joined(rows.back())));
  EXPECT_EQ(positions[1], positionOf(1, first));
  EXPECT_TRUE(bytes("TESTE1.DBF") == image) << "TESTE1.DBF was changed";
}

}  // namespace
}  // namespace e2e
