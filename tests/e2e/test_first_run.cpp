// A first run in an empty folder: both tables created and filled, the user
// sees box, browse, box, browse, and the run ends with exit code 0.
#include <gmock/gmock.h>

#include "e2e/engine_reader.h"
#include "e2e/zern_fixture.h"

namespace e2e {
namespace {

using E2eFirstRun = ZernTest;

// TESTE1.DBF after a first run without changes, its date bytes (1 to 3)
// left zero: header count 999, no end-of-file mark.
std::string expectedTeste1() {
  std::string image = dbfImage(testStructure(), filledRows(), /*endMark=*/false);
  image[1] = image[2] = image[3] = 0;
  return image;
}

TEST_F(E2eFirstRun, ShowsBothAnnouncementsAndBrowsesInOrderAndEndsWithZero) {
  const ProcessResult r = runAuto();
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << describe(r);
  EXPECT_EQ(dialogsShown(r.err), filledTablesDialogs()) << r.err;
  EXPECT_FALSE(exists("error.log")) << "no error was reported, yet error.log was written";
}

// "search" does nothing, so the position after it is where the browse
// opened.
TEST_F(E2eFirstRun, EachBrowseStartsOnTheRecordOf001) {
  const ProcessResult r = runScript({"ok", "search", "exit", "ok", "search", "exit"});
  ASSERT_EQ(r.exitCode, 0) << describe(r);
  const std::string start = positionOf(1, joined(filledRow(1)));
  EXPECT_EQ(browsePositions(r.err), (std::vector<std::string>{start, start})) << r.err;
}

TEST_F(E2eFirstRun, WritesTeste1ByteForByteButForTheDateOfTheClose) {
  const auto before = headerDateToday();
  const ProcessResult r = runAuto();
  const auto after = headerDateToday();
  ASSERT_EQ(r.exitCode, 0) << describe(r);

  std::string file = bytes("TESTE1.DBF");
  ASSERT_EQ(file.size(), 34064u);
  const std::array<int, 3> date = {static_cast<std::uint8_t>(file[1]),
                                   static_cast<std::uint8_t>(file[2]),
                                   static_cast<std::uint8_t>(file[3])};
  EXPECT_TRUE(date == before || date == after)
      << "header date " << date[0] << "/" << date[1] << "/" << date[2] << " is not today";
  EXPECT_EQ(file.substr(4, 4), std::string("\xE7\x03\x00\x00", 4));
  EXPECT_EQ(file.substr(98, 34), " 001001001001001001001001001001001");
  EXPECT_EQ(file.substr(34030, 34), " 999999999999999999999999999999999");
  EXPECT_EQ(file.find('\x1A', 98), std::string::npos) << "an end-of-file mark after the header";

  file[1] = file[2] = file[3] = 0;
  EXPECT_TRUE(file == expectedTeste1()) << "TESTE1.DBF differs from the expected image";
}

TEST_F(E2eFirstRun, FillsTeste2ThroughTheEngineWithTheSameRecords) {
  const ProcessResult r = runAuto();
  ASSERT_EQ(r.exitCode, 0) << describe(r);

  const EngineTable t = readThroughEngine(path("TESTE2.DBF"));
  EXPECT_THAT(t.fieldNames, ::testing::ElementsAre("CODIGO", "DESCRICAO"));
  ASSERT_EQ(t.rows.size(), 999u);
  EXPECT_EQ(t.rows, filledRows());
  EXPECT_THAT(t.deleted, ::testing::Each(false));
}

}  // namespace
}  // namespace e2e
