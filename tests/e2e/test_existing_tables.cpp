// Table files that exist but are not what MAIN would make are only opened:
// the browse shows them as they are, MAIN stores nothing, and without a
// change in the browse not one byte is written (except the engine's repair
// of a header count that disagrees with the file). A change in the browse
// makes the header due, and its write stores what the open counted.
#include <gmock/gmock.h>

#include "e2e/zern_fixture.h"

namespace e2e {
namespace {

constexpr std::size_t kHeaderLength = 98;  // of the test structure
constexpr std::size_t kRecordLength = 34;

using E2eHeaderWrite = ZernTest;

std::string withCount(std::string image, std::uint32_t count) {
  for (int i = 0; i < 4; ++i) image[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
  return image;
}

// The header's date bytes (1 to 3) are the date of a run between `before`
// and `after`; they are then set to the image's, so that the rest of the
// file can be compared with it.
void expectDatedByTheRun(std::string* file, const std::string& image,
                         const std::array<int, 3>& before, const std::array<int, 3>& after) {
  const std::array<int, 3> date = {static_cast<std::uint8_t>((*file)[1]),
                                   static_cast<std::uint8_t>((*file)[2]),
                                   static_cast<std::uint8_t>((*file)[3])};
  EXPECT_TRUE(date == before || date == after) << "the header write did not date the file today";
  for (int i = 1; i <= 3; ++i) (*file)[i] = image[i];
}

std::string withDeleted(std::string image, std::size_t row) {
  image[kHeaderLength + row * kRecordLength] = '*';
  return image;
}

const std::vector<Row>& fourRows() {
  static const std::vector<Row> rows = {{"AAA", padded("one", 30)},
                                        {"BBB", padded("two", 30)},
                                        {"CCC", padded("three", 30)},
                                        {"DDD", padded("four", 30)}};
  return rows;
}

struct ExistingCase {
  const char* name;
  std::string image;
  int records;             // the browse's record count
  std::string firstShown;  // the browse's first row
};
void PrintTo(const ExistingCase& c, std::ostream* os) { *os << c.name; }

class ExistingTable : public ZernTest, public ::testing::WithParamInterface<ExistingCase> {};

// The same file as TESTE1.DBF and as TESTE2.DBF: both drivers agree.
TEST_P(ExistingTable, IsBrowsedAsItIsAndLeftByteIdentical) {
  const ExistingCase& c = GetParam();
  put("TESTE1.DBF", c.image);
  put("TESTE2.DBF", c.image);

  const ProcessResult r = runAuto();
  EXPECT_EQ(r.exitCode, 0) << describe(r);
  EXPECT_EQ(dialogsShown(r.err),
            (std::vector<std::string>{announcement("DBFCDX"),
                                      browseOf("TESTE1", c.records, c.firstShown),
                                      announcement("ADSCDX"),
                                      browseOf("TESTE2", c.records, c.firstShown)}))
      << r.err;
  EXPECT_TRUE(bytes("TESTE1.DBF") == c.image) << "TESTE1.DBF was changed";
  EXPECT_TRUE(bytes("TESTE2.DBF") == c.image) << "TESTE2.DBF was changed";
}

INSTANTIATE_TEST_SUITE_P(
    E2e, ExistingTable,
    ::testing::Values(
        ExistingCase{"Empty", dbfImage(testStructure(), {}), 0, ""},
        ExistingCase{"OtherFields",
                     dbfImage({{"NOME", 'C', 8, 0}, {"CIDADE", 'C', 12, 0}},
                              {{"Ana", "Lisboa"}, {"Rui", "Porto"}, {"Eva", "Braga"}}),
                     3, "Ana     |Lisboa      "},
        // Shown as the browse shows values of their kinds (dates in MAIN's
        // day/month/four-digit-year format), the same through both drivers.
        ExistingCase{"NumericLogicalDateFields",
                     dbfImage({{"NOME", 'C', 8, 0},
                               {"VALOR", 'N', 6, 2},
                               {"ATIVO", 'L', 1, 0},
                               {"DATA", 'D', 8, 0}},
                              {{"Ana", "  1.50", "T", "20240131"}}),
                     1, "Ana     |  1.50|.T.|31/01/2024"},
        // Counted, but passed over at the top while deleted records are hidden.
        ExistingCase{"DeletedAtTheFront",
                     withDeleted(dbfImage(testStructure(), fourRows()), 0), 4,
                     joined(fourRows()[1])}),
    [](const auto& info) { return std::string(info.param.name); });

// A header count that disagrees with the file: both drivers count the
// records from the file size. The local driver leaves the file as it is;
// the engine, holding the table exclusively, rewrites the header at its
// close with the count of the records there, so that readers that trust
// the header see them.
TEST_F(E2eHeaderWrite, AWrongCountIsLeftByTheLocalDriverAndRepairedByTheEngine) {
  const std::string image = withCount(dbfImage(testStructure(), fourRows()), 7);
  put("TESTE1.DBF", image);
  put("TESTE2.DBF", image);

  const auto before = headerDateToday();
  const ProcessResult r = runAuto();
  const auto after = headerDateToday();
  EXPECT_EQ(r.exitCode, 0) << describe(r);
  const std::string first = joined(fourRows()[0]);
  EXPECT_EQ(dialogsShown(r.err),
            (std::vector<std::string>{announcement("DBFCDX"), browseOf("TESTE1", 4, first),
                                      announcement("ADSCDX"), browseOf("TESTE2", 4, first)}))
      << r.err;
  EXPECT_TRUE(bytes("TESTE1.DBF") == image) << "TESTE1.DBF was changed";

  std::string repaired = bytes("TESTE2.DBF");
  ASSERT_EQ(repaired.size(), image.size());
  expectDatedByTheRun(&repaired, image, before, after);
  EXPECT_TRUE(repaired == withCount(image, 4)) << "TESTE2.DBF differs beyond its count";
}

// TESTE1.DBF claims a structural index (header byte 28 bit 0), its header
// count is wrong and a 0x1A follows the records; a TESTE1.cdx lies beside
// it. The browse appends a record, so the close writes the header: the
// counted records plus one, the index bit clear, no end mark (the new
// record took its place). The index file is neither read nor written.
TEST_F(E2eHeaderWrite, AfterABrowseAppendStoresTheCountAndClearsTheIndexFlag) {
  std::string image = withCount(dbfImage(testStructure(), fourRows()), 7);
  image[28] = 0x01;
  put("TESTE1.DBF", image);
  const std::string index = "not an index, and must stay as it is";
  put("TESTE1.cdx", index);

  const auto before = headerDateToday();
  const ProcessResult r = runScript({"ok", "new", "exit", "ok", "exit"});
  const auto after = headerDateToday();
  ASSERT_EQ(r.exitCode, 0) << describe(r);

  std::vector<Row> rows = fourRows();
  rows.push_back({padded("", 3), padded("", 30)});
  std::string expected = dbfImage(testStructure(), rows, /*endMark=*/false);
  std::string file = bytes("TESTE1.DBF");
  ASSERT_EQ(file.size(), expected.size());
  EXPECT_EQ(static_cast<int>(file[28]), 0) << "the index flag was kept";
  expectDatedByTheRun(&file, expected, before, after);
  EXPECT_TRUE(file == expected) << "TESTE1.DBF differs from the expected image";
  EXPECT_EQ(bytes("TESTE1.cdx"), index);
}

}  // namespace
}  // namespace e2e
