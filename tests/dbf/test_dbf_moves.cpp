// What the browse asks of the local driver: moves with their BOF/EOF rules,
// hidden deleted records, delete and recall, pack, and locks.
#include "test_support.h"

namespace dbftest {
namespace {

class DbfMoves : public DbfTest {
 protected:
  // TESTE1 open with `records` filled records, those in `deleted` flagged
  // "*" in the file.
  void openTable(int records, std::vector<int> deleted = {}) {
    // The table is closed before patching so that the file holds every appended record.
    ASSERT_TRUE(createTeste1());
    ASSERT_TRUE(useTeste1());
    for (int n = 1; n <= records; ++n) appendFilled(n);
    onTeste1(tbl::DBCLOSEAREA);
    Bytes b = teste1Bytes();
    // The byte at 98 + (n - 1) * 34 is the deletion flag of record n; record 2's flag is at 132.
    // Writing '*' there marks the record deleted, as another program would, before the table is
    // opened again.
    for (int n : deleted) b[98 + (n - 1) * 34] = '*';
    writeBytes(path("TESTE1.DBF"), b);
    ASSERT_TRUE(useTeste1());
    area = teste1();
  }

  // A failed recNo call is reported without stopping the test and returns 0.
  std::uint32_t recNo() {
    std::uint32_t n = 0;
    EXPECT_TRUE(area->recNo(&n));
    return n;
  }

  std::string code() { return tbl::fieldRead("TESTE1", "CODIGO").asText(); }

  tbl::WorkArea* area = nullptr;
};

// With records 1, 2 and 6 deleted and SET_DELETED on, record 3 is the first visible one. Once the
// setting is off, go top stops on record 1 and reports it deleted.
TEST_F(DbfMoves, GoTopPassesOverDeletedRecordsWhileTheyAreHidden) {
  openTable(6, {1, 2, 6});
  EXPECT_EQ(recNo(), 3u) << "the open moved to the first visible record";
  onTeste1(tbl::DBGOTOP);
  EXPECT_EQ(recNo(), 3u);
  EXPECT_EQ(code(), "003");
  rt::changeSetting(rt::SET_DELETED, false);
  onTeste1(tbl::DBGOTOP);
  EXPECT_EQ(recNo(), 1u);
  bool del = false;
  ASSERT_TRUE(area->deleted(&del));
  EXPECT_TRUE(del);
}

TEST_F(DbfMoves, SkipStopsAtEofPastTheLastAndAtBofOnTheFirstVisible) {
  openTable(6, {1, 2, 6});
  ASSERT_TRUE(area->skip(1));
  EXPECT_EQ(recNo(), 4u);
  ASSERT_TRUE(area->skip(1));
  EXPECT_EQ(recNo(), 5u);
  ASSERT_TRUE(area->skip(1));  // 6 is hidden: past the last one
  EXPECT_TRUE(area->eof());
  EXPECT_FALSE(area->bof());
  // Past the end, the record number is the count plus one (6 + 1 = 7), and the fields read as
  // blanks.
  EXPECT_EQ(recNo(), 7u);
  EXPECT_EQ(code(), "   ");
  ASSERT_TRUE(area->skip(1));
  EXPECT_TRUE(area->eof());
  EXPECT_EQ(recNo(), 7u);

  ASSERT_TRUE(area->skip(-1));  // from the end back to the last visible
  EXPECT_FALSE(area->eof());
  EXPECT_EQ(recNo(), 5u);
  ASSERT_TRUE(area->skip(-10));  // past the first: bof, on the first visible
  EXPECT_TRUE(area->bof());
  EXPECT_FALSE(area->eof());
  EXPECT_EQ(recNo(), 3u);
  EXPECT_EQ(code(), "003");
  // From record 3, two visible steps reach record 5, since 4 and 5 are both visible. The move
  // clears bof.
  ASSERT_TRUE(area->skip(2));
  EXPECT_FALSE(area->bof());
  EXPECT_EQ(recNo(), 5u);
}

TEST_F(DbfMoves, GoBottomGoToAndPositions) {
  openTable(6, {1, 2, 6});
  // Go bottom passes over the hidden record 6 and stops on 5. orderPos reports 5 too.
  ASSERT_TRUE(area->goBottom());
  EXPECT_EQ(recNo(), 5u);
  std::uint32_t pos = 0, count = 0;
  ASSERT_TRUE(area->orderPos(&pos));
  EXPECT_EQ(pos, 5u);
  ASSERT_TRUE(area->recCount(&count));
  EXPECT_EQ(count, 6u) << "deleted records still count";
  ASSERT_TRUE(area->goTo(6));  // go to does not pass over anything
  EXPECT_EQ(recNo(), 6u);
  EXPECT_EQ(code(), "006");
  // Record 0 and any number past the count all land on record 7 with eof set.
  for (std::uint32_t outside : {0u, 7u, 1000u}) {
    ASSERT_TRUE(area->goTo(outside));
    EXPECT_TRUE(area->eof());
    EXPECT_EQ(recNo(), 7u);
  }
}

// With every record hidden, the open, go top and go bottom all leave the area on record 4 (3 + 1),
// with both bof and eof set.
TEST_F(DbfMoves, NoVisibleRecordMeansBothEnds) {
  openTable(3, {1, 2, 3});
  EXPECT_TRUE(area->eof());
  EXPECT_EQ(recNo(), 4u);
  for (bool (tbl::WorkArea::*move)() : {&tbl::WorkArea::goTop, &tbl::WorkArea::goBottom}) {
    ASSERT_TRUE((area->*move)());
    EXPECT_TRUE(area->eof());
    EXPECT_TRUE(area->bof());
    EXPECT_EQ(recNo(), 4u);
  }
  ASSERT_TRUE(area->skip(-1));
  EXPECT_TRUE(area->bof());
  EXPECT_TRUE(area->eof());
}

// The delete flag changes the record in memory at once. The file byte at 98 + 34, record 2's flag,
// changes only when the area leaves the record.
TEST_F(DbfMoves, DeleteFlagsTheRecordAndReachesTheFileWhenLeft) {
  openTable(3);
  ASSERT_TRUE(area->goTo(2));
  onTeste1(tbl::DBDELETE);
  bool del = false;
  ASSERT_TRUE(area->deleted(&del));
  EXPECT_TRUE(del);
  EXPECT_EQ(teste1Bytes()[98 + 34], ' ') << "not written at the flag";
  ASSERT_TRUE(area->skip(1));
  EXPECT_EQ(teste1Bytes()[98 + 34], '*');
  ASSERT_TRUE(area->skip(-1));  // hidden now
  EXPECT_EQ(recNo(), 1u);

  // Record 2 is hidden while the setting is on, so the setting is turned off before going there to
  // recall it.
  rt::changeSetting(rt::SET_DELETED, false);
  ASSERT_TRUE(area->goTo(2));
  ASSERT_TRUE(area->recall());
  ASSERT_TRUE(area->goTop());
  EXPECT_EQ(teste1Bytes()[98 + 34], ' ');
  EXPECT_EQ(u32At(teste1Bytes(), 4), 3u) << "an edit does not make the header due";
}

// With records 2 and 4 deleted, the pack keeps 1, 3 and 5. The file becomes 98 + 3 * 34 + 1 bytes
// ending in 0x1A, the count is 3, and the area sits on record 1.
TEST_F(DbfMoves, PackMovesLiveRecordsDownAndMarksTheEnd) {
  openTable(5);
  for (std::uint32_t n : {2u, 4u}) {
    ASSERT_TRUE(area->goTo(n));
    ASSERT_TRUE(area->deleteRecord());
  }
  ASSERT_TRUE(area->goTo(5));  // the flag of 4 is written here
  onTeste1(tbl::__DBPACK);
  Bytes b = teste1Bytes();
  ASSERT_EQ(b.size(), 98u + 3 * 34 + 1);
  EXPECT_EQ(u32At(b, 4), 3u);
  EXPECT_EQ(textAt(b, 98, 34), filledRecord(1));
  EXPECT_EQ(textAt(b, 98 + 34, 34), filledRecord(3));
  EXPECT_EQ(textAt(b, 98 + 68, 34), filledRecord(5));
  EXPECT_EQ(b.back(), 0x1A);
  EXPECT_EQ(recNo(), 1u);
  EXPECT_FALSE(area->eof());
  std::uint32_t count = 0;
  ASSERT_TRUE(area->recCount(&count));
  EXPECT_EQ(count, 3u);
  onTeste1(tbl::DBCLOSEAREA);
  EXPECT_EQ(teste1Bytes(), b) << "the pack wrote the header already";
}

TEST_F(DbfMoves, PackOfAnUnsavedDeleteWithManyRecords) {
  // More records than one block of the pack, the deleted one in the middle
  // and its flag still only in memory.
  openTable(0);
  // Field 1 of record n gets characters 1..3 of filledRecord(n % 1000), so records 1000, 2000,
  // 3000 and 4000 carry "000".
  for (int n = 1; n <= 4000; ++n) {
    ASSERT_TRUE(area->append(false));
    ASSERT_TRUE(area->putValue(1, filledRecord(n % 1000).substr(1, 3)));
  }
  ASSERT_TRUE(area->goTo(1234));
  ASSERT_TRUE(area->deleteRecord());
  ASSERT_TRUE(area->pack());
  Bytes b = teste1Bytes();
  ASSERT_EQ(b.size(), 98u + 3999 * 34 + 1);
  EXPECT_EQ(u32At(b, 4), 3999u);
  // Slot 1232 (0-based) still holds record 1233, flag byte plus code. Slot 1233 holds record 1235,
  // because 1234 was dropped. The last slot, 3998, holds record 4000, whose code is 4000 % 1000 =
  // 0.
  EXPECT_EQ(textAt(b, 98 + 1232 * 34, 4), " 233");
  EXPECT_EQ(textAt(b, 98 + 1233 * 34, 4), " 235");
  EXPECT_EQ(textAt(b, 98 + 3998 * 34, 4), " 000");
}

// With nothing deleted, the pack leaves the file byte for byte as it was but still moves the area
// to record 1.
TEST_F(DbfMoves, PackWithNothingDeletedWritesNothing) {
  openTable(3);
  const Bytes before = teste1Bytes();
  ASSERT_TRUE(area->goTo(3));
  ASSERT_TRUE(area->pack());
  EXPECT_EQ(teste1Bytes(), before);
  EXPECT_EQ(recNo(), 1u);
}

// Under exclusive use, record and file locks succeed at once, and unlock with 0 is accepted.
TEST_F(DbfMoves, LocksAreGrantedAtOnceUnderExclusiveUse) {
  openTable(3);
  EXPECT_TRUE(area->lock(tbl::LockKind::Record, 2));
  EXPECT_TRUE(area->lock(tbl::LockKind::File, 0));
  EXPECT_TRUE(onTeste1(tbl::DBRLOCK, {2}));
  EXPECT_TRUE(area->unlock(0));
}

// Two shared opens of one file act as two holders. A record lock blocks only that record in the
// other open. A file lock is refused while the other open holds a record lock, and once granted it
// blocks every record lock of the other open.
TEST_F(DbfMoves, SharedUseLocksRecordsAgainstAnotherOpen) {
  openTable(3);
  onTeste1(tbl::DBCLOSEAREA);
  ASSERT_TRUE(tbl::DBUSEAREA({true, rt::Value(), "TESTE1", "FIRST", true, false}).asLogical());
  ASSERT_TRUE(tbl::DBUSEAREA({true, rt::Value(), "TESTE1", "SECOND", true, false}).asLogical());
  tbl::WorkArea* first = tbl::areaAt(tbl::areaOfAlias("FIRST"));
  tbl::WorkArea* second = tbl::areaAt(tbl::areaOfAlias("SECOND"));
  EXPECT_TRUE(first->lock(tbl::LockKind::Record, 2));
  EXPECT_FALSE(second->lock(tbl::LockKind::Record, 2));
  EXPECT_TRUE(second->lock(tbl::LockKind::Record, 3));
  EXPECT_FALSE(first->lock(tbl::LockKind::File, 0));
  EXPECT_TRUE(second->unlock(0));
  EXPECT_TRUE(first->lock(tbl::LockKind::File, 0));
  EXPECT_FALSE(second->lock(tbl::LockKind::Record, 1));

  // An append reaches the file at once, so the other open sees it.
  EXPECT_TRUE(first->unlock(0));
  // The appended record is written at once, so the other open's count rises to 4. The file is 98 +
  // 4 * 34 bytes, with no end mark yet.
  ASSERT_TRUE(first->append(true));
  std::uint32_t count = 0;
  ASSERT_TRUE(second->recCount(&count));
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(readBytes(path("TESTE1.DBF")).size(), 98u + 4 * 34);

  // Pack is refused under shared use, with one EG_SHARED report of subcode 1023.
  EXPECT_FALSE(second->pack());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].genCode, rt::EG_SHARED);
  EXPECT_EQ(errors[0].subCode, 1023);
}

}  // namespace
}  // namespace dbftest
