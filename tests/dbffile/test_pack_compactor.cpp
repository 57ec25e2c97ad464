// The record moves of a pack, block by block: which records move, where
// their run lands, and the count left, for gaps at the front, inside a
// block, across a block's edge and at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbffile/pack_compactor.h"
#include "support/case_name.h"

namespace dbffile {
namespace {

// Records of two bytes: the flag, then a letter naming the record.
constexpr std::uint32_t kLength = 2;

struct PackCase {
  const char* name;
  std::string flags;             // one per record: ' ' live, '*' deleted
  std::uint32_t perBlock;        // records per block taken
  std::vector<std::string> runs;  // "start:letters" per block, "" when nothing moves
};

class PackCompactorTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackCompactorTest, MovesEveryLiveRecordDownInOneRunPerBlock) {
  const PackCase& c = GetParam();
  std::string table;
  for (std::size_t i = 0; i < c.flags.size(); ++i) {
    table += c.flags[i];
    table += static_cast<char>('a' + i);
  }
  PackCompactor compactor(kLength);
  std::vector<std::string> runs;
  std::string packed = table;  // the file as the runs leave it
  const std::uint32_t count = static_cast<std::uint32_t>(c.flags.size());
  for (std::uint32_t first = 1; first <= count; first += c.perBlock) {
    const std::uint32_t n = std::min(c.perBlock, count - first + 1);
    compactor.take(first, table.data() + (first - 1) * kLength, n);
    const std::vector<char>& run = compactor.run();
    std::string letters;
    for (std::size_t i = 1; i < run.size(); i += kLength) letters += run[i];
    runs.push_back(run.empty() ? "" : std::to_string(compactor.runStart()) + ":" + letters);
    if (!run.empty())
      packed.replace((compactor.runStart() - 1) * kLength, run.size(), run.data(), run.size());
  }
  EXPECT_EQ(runs, c.runs);
  std::string live;
  for (std::size_t i = 0; i < c.flags.size(); ++i)
    if (c.flags[i] == ' ') live += static_cast<char>('a' + i);
  ASSERT_EQ(compactor.live(), live.size());
  std::string kept;
  for (std::uint32_t r = 0; r < compactor.live(); ++r) kept += packed[r * kLength + 1];
  EXPECT_EQ(kept, live);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, PackCompactorTest,
    ::testing::Values(PackCase{"nothing deleted", "    ", 2, {"", ""}},
                      PackCase{"gap at the front", "**  ", 2, {"", "1:cd"}},
                      PackCase{"gap inside a block", " * ", 3, {"2:c"}},
                      PackCase{"gap across a block edge", "  ** ", 3, {"", "3:e"}},
                      PackCase{"gap at the end", "  **", 2, {"", ""}},
                      PackCase{"every record deleted", "***", 2, {"", ""}},
                      PackCase{"gaps in every block", " * * * ", 2, {"", "2:c", "3:e", "4:g"}}),
    [](const auto& info) { return testsupport::caseName(info.param.name); });

TEST(PackCompactor, BlocksHoldAboutSixtyFourKilobytesOfWholeRecords) {
  EXPECT_EQ(PackCompactor(34).recordsPerBlock(), 65536u / 34);
  EXPECT_EQ(PackCompactor(34).blockBytes(), (65536u / 34) * 34);
  EXPECT_EQ(PackCompactor(65535).recordsPerBlock(), 1u);
  EXPECT_EQ(PackCompactor(65535 * 2).recordsPerBlock(), 1u);
}

}  // namespace
}  // namespace dbffile
