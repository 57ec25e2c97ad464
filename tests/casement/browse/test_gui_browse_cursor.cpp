// The browse grid's cursor over a work area: it reads only the page on
// screen, with the area's own moves, whatever the size of the table.
#include <gtest/gtest.h>

#include "casement/browse/browse_cursor.h"
#include "casement/browse/test_gui_fake_table.h"
#include "runtime/settings.h"
#include "table/driver.h"
#include "table/tables.h"

namespace {

constexpr int kPage = 20;
constexpr std::uint32_t kTenMillion = 10'000'000;
// Reads one page may take: its rows' fields, plus the few rows a move
// reads on its way; never anything near the table's size.
constexpr long kPageReads = 2L * kPage * 2;

class BrowseCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::resetSettings();
    rt::changeSetting(rt::SET_DELETED, true);
    tbl::resetDriversForTests();
  }
  void TearDown() override {
    for (std::uint16_t n : tbl::openAreaNumbers()) tbl::closeArea(n);
    tbl::resetDriversForTests();
    rt::resetSettings();
  }

  static std::vector<std::uint32_t> recNos(const cas::BrowseCursor& c) {
    std::vector<std::uint32_t> out;
    for (const auto& row : c.page()) out.push_back(row.recNo);
    return out;
  }
  static std::uint32_t areaRecNo(tbl::WorkArea* area) {
    std::uint32_t r = 0;
    area->recNo(&r);
    return r;
  }
};

TEST_F(BrowseCursorTest, OpensOnTenMillionRecordsReadingOnlyThePage) {
  guifake::BigArea* area = guifake::openBigTable("BIG", kTenMillion);
  ASSERT_NE(area, nullptr);
  area->counters.reset();
  cas::BrowseCursor cursor(area, kPage);
  EXPECT_EQ(cursor.page().size(), static_cast<std::size_t>(kPage));
  EXPECT_EQ(cursor.page().front().recNo, 1u);
  EXPECT_EQ(cursor.page().front().values[0].asText(), "00000001");
  EXPECT_EQ(cursor.recordCount(), kTenMillion);
  EXPECT_EQ(cursor.topPosition(), 1u);
  EXPECT_EQ(cursor.currentRow(), 0);
  EXPECT_LE(area->counters.reads, kPageReads);
  EXPECT_LE(area->counters.moves, 3L * kPage);
}

TEST_F(BrowseCursorTest, PagesToTheEndOfTenMillionWithBoundedReadsPerPage) {
  guifake::BigArea* area = guifake::openBigTable("BIG", kTenMillion);
  cas::BrowseCursor cursor(area, kPage);

  // Page Down a few times: each page costs about one page of reads.
  for (int i = 1; i <= 5; ++i) {
    area->counters.reset();
    cursor.down(kPage);
    EXPECT_LE(area->counters.reads, kPageReads) << "page " << i;
    EXPECT_EQ(areaRecNo(area), cursor.page()[cursor.currentRow()].recNo);
  }
  EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, 1u + 5 * kPage);

  // To the end (Ctrl+End) and past it: the last page, ending on the last record.
  area->counters.reset();
  cursor.goBottom();
  EXPECT_LE(area->counters.reads, kPageReads);
  EXPECT_EQ(cursor.page().back().recNo, kTenMillion);
  EXPECT_EQ(cursor.page().size(), static_cast<std::size_t>(kPage));
  EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, kTenMillion);
  EXPECT_EQ(cursor.topPosition(), kTenMillion - kPage + 1);
  area->counters.reset();
  cursor.down(kPage);
  EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, kTenMillion);
  EXPECT_LE(area->counters.reads, kPageReads);

  // Back up one page, then a scrollbar jump to the middle.
  area->counters.reset();
  cursor.up(kPage);
  EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, kTenMillion - kPage);
  EXPECT_LE(area->counters.reads, kPageReads);
  area->counters.reset();
  cursor.scrollToPosition(kTenMillion / 2);
  EXPECT_EQ(cursor.page().front().recNo, kTenMillion / 2);
  EXPECT_EQ(cursor.topPosition(), kTenMillion / 2);
  EXPECT_LE(area->counters.reads, kPageReads);
}

TEST_F(BrowseCursorTest, RowsAreConsecutiveAcrossSmallMovesAndScrolls) {
  guifake::BigArea* area = guifake::openBigTable("BIG", 100);
  cas::BrowseCursor cursor(area, 10);
  cursor.down(12);  // past the page: the window follows
  EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, 13u);
  EXPECT_EQ(cursor.currentRow(), 9);
  EXPECT_EQ(recNos(cursor).front(), 4u);
  cursor.up(1);
  EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, 12u);
  EXPECT_EQ(recNos(cursor).front(), 4u);  // inside the page: no scroll
  cursor.scrollBy(5);                    // current record stays while on screen
  EXPECT_EQ(recNos(cursor).front(), 9u);
  EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, 12u);
  cursor.scrollBy(10);  // now it left the screen: the first row is current
  EXPECT_EQ(recNos(cursor).front(), 19u);
  EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, 19u);
  for (std::size_t i = 1; i < cursor.page().size(); ++i)
    EXPECT_EQ(cursor.page()[i].recNo, cursor.page()[i - 1].recNo + 1);
  cursor.goTop();
  EXPECT_EQ(recNos(cursor).front(), 1u);
  cursor.up(3);  // at the top already
  EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, 1u);
}

TEST_F(BrowseCursorTest, HiddenRecordsArePassedOverAndShownWhenSettingIsOff) {
  guifake::BigArea* area = guifake::openBigTable("BIG", 10);
  area->deletedMarks = {1, 4, 5, 10};
  area->goTop();
  {
    cas::BrowseCursor cursor(area, 20);
    EXPECT_EQ(recNos(cursor), (std::vector<std::uint32_t>{2, 3, 6, 7, 8, 9}));
    cursor.goBottom();
    EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, 9u);
  }
  {
    cas::BrowseCursor small(area, 3);
    small.scrollToPosition(4);  // a jump onto a hidden record lands on the next visible
    EXPECT_EQ(recNos(small), (std::vector<std::uint32_t>{6, 7, 8}));
    small.scrollToPosition(1);  // hidden, with nothing visible before it
    EXPECT_EQ(small.page()[small.currentRow()].recNo, 2u);
    small.scrollToPosition(10);  // hidden, with nothing visible after it
    EXPECT_EQ(small.page()[small.currentRow()].recNo, 9u);
  }
  rt::changeSetting(rt::SET_DELETED, false);
  area->goTop();
  cas::BrowseCursor all(area, 20);
  EXPECT_EQ(all.page().size(), 10u);
}

// Going to the bottom of a table whose records after the first are all
// hidden looks at each record about once: the go bottom's own pass, and no
// page fill or check that runs over them again.
TEST_F(BrowseCursorTest, GoBottomOverManyHiddenRecordsLooksAtEachOnce) {
  constexpr std::uint32_t kRecords = 200'000;
  guifake::BigArea* area = guifake::openBigTable("BIG", kRecords);
  for (std::uint32_t r = 2; r <= kRecords; ++r)
    area->deletedMarks.insert(area->deletedMarks.end(), r);
  area->goTop();
  cas::BrowseCursor cursor(area, kPage);
  ASSERT_EQ(recNos(cursor), (std::vector<std::uint32_t>{1}));

  area->counters.reset();
  cursor.goBottom();
  EXPECT_EQ(recNos(cursor), (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(cursor.currentRow(), 0);
  EXPECT_EQ(areaRecNo(area), 1u);
  EXPECT_LE(area->counters.looked, kRecords + kPageReads);

  // Back to the top and a page down there: nothing more is run over than
  // the one pass that finds the end.
  area->counters.reset();
  cursor.goTop();
  cursor.down(kPage);
  EXPECT_EQ(recNos(cursor), (std::vector<std::uint32_t>{1}));
  EXPECT_LE(area->counters.looked, 2L * kRecords + kPageReads);
}

TEST_F(BrowseCursorTest, ShortAndEmptyTables) {
  guifake::BigArea* area = guifake::openBigTable("SMALL", 5);
  area->goBottom();  // opened on the last record: the page still fills upward
  cas::BrowseCursor cursor(area, 20);
  EXPECT_EQ(recNos(cursor), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, 5u);
  cursor.down(7);
  EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, 5u);

  guifake::BigArea* empty = guifake::openBigTable("NONE", 0);
  cas::BrowseCursor none(empty, 20);
  EXPECT_TRUE(none.page().empty());
  EXPECT_EQ(none.currentRow(), -1);
  none.down(1);
  none.goBottom();
  none.scrollBy(3);
  EXPECT_FALSE(none.deleteCurrentAndPack());
  EXPECT_TRUE(empty->eof());
  ASSERT_TRUE(none.appendBlank());
  ASSERT_EQ(none.page().size(), 1u);
  EXPECT_EQ(none.currentRow(), 0);
}

TEST_F(BrowseCursorTest, ChangesGoThroughTheAreaUnderARecordLock) {
  guifake::BigArea* area = guifake::openBigTable("BIG", 50);
  cas::BrowseCursor cursor(area, 10);
  cursor.down(2);
  area->journal.clear();
  ASSERT_TRUE(cursor.store(cursor.currentRow(), 1, rt::Value("changed")));
  EXPECT_EQ(area->journal,
            (std::vector<std::string>{"lock 3", "put 3:2=changed", "unlock 3"}));
  EXPECT_EQ(cursor.page()[2].values[1].asText(), "changed");  // re-read from the area

  area->journal.clear();
  ASSERT_TRUE(cursor.appendBlank());
  EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, 51u);
  EXPECT_EQ(cursor.page().back().recNo, 51u);
  EXPECT_EQ(cursor.recordCount(), 51u);

  cursor.up(1);
  area->journal.clear();
  ASSERT_TRUE(cursor.deleteCurrentAndPack());
  EXPECT_EQ(area->journal,
            (std::vector<std::string>{"lock 50", "delete 50", "unlock 50", "pack"}));
  EXPECT_EQ(cursor.page()[cursor.currentRow()].recNo, 1u);
  EXPECT_EQ(areaRecNo(area), 1u);
}

}  // namespace
