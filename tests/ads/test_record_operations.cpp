// The moves, questions and changes of an engine work area, call by call.
#include "test_ads_fixture.h"

namespace adstest {
namespace {

using Lines = std::vector<std::string>;

// The three flag reads that follow every engine move in these traces.
const Lines kFlags = {"AdsAtBOF(h)", "AdsAtEOF(h)", "AdsIsFound(h)"};

// Appends tail to a copy of head, so the expected call lists can be built up from pieces such as
// kFlags.
Lines with(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Drives the engine work area directly and checks each method's engine calls against the recorder.
class RecordOperations : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    registerFamily();
  }

  // TESTE2 with `records` records, open exclusively (or shared), at the top.
  void openTeste2(int records, bool shared = false) {
    create("TESTE2.DBF", "ADSCDX");
    ASSERT_TRUE(use("ADSCDX", "TESTE2", "TESTE2", false));
    fill("TESTE2", records);
    if (shared) {
      tbl::inAlias("TESTE2", [] { return tbl::DBCLOSEAREA({}); });
      ASSERT_TRUE(use("ADSCDX", "TESTE2", "TESTE2", true));
    }
    area = engineArea("TESTE2");
    ASSERT_NE(area, nullptr);
    area->goTop();
    recorder.clear();
  }

  // Returns 0 if the area leaves the number unset.
  std::uint32_t recNo() {
    std::uint32_t n = 0;
    area->recNo(&n);
    return n;
  }

  std::string code() {
    rt::Value v;
    area->getValue(1, &v);
    return v.asText();
  }

  // Set by openTeste2; null until then.
  ads::EngineArea* area = nullptr;
};

TEST_F(RecordOperations, GoBottomReadsTheFlags) {
  openTeste2(3);
  EXPECT_TRUE(area->goBottom());
  EXPECT_EQ(recorder.calls, with({"AdsGotoBottom(h)"}, kFlags));
  EXPECT_EQ(recNo(), 3u);
  EXPECT_FALSE(area->bof() || area->eof());
}

// On an empty table the bottom is not a record: the area reads the record number, moves to record
// 0 and reads the flags again, then counts records. It reports both ends and record 1, that is
// count 0 + 1.
TEST_F(RecordOperations, GoBottomOnAnEmptyTableGoesToRecordZero) {
  openTeste2(0);
  area->goBottom();
  EXPECT_EQ(recorder.calls,
            with(with(with({"AdsGotoBottom(h)"}, kFlags), {"AdsGetRecordNum(h, 2)", "AdsGotoRecord(h, 0)"}),
                 with(kFlags, {"AdsGetRecordCount(h, 6)"})));
  EXPECT_TRUE(area->bof());  // no record at all: at both ends
  EXPECT_TRUE(area->eof());
  EXPECT_EQ(recNo(), 1u);
}

// Skipping 0 while on a record refreshes it; at the end of file the same skip makes no engine call
// at all.
TEST_F(RecordOperations, SkipZeroRefreshesOnlyWhenPositioned) {
  openTeste2(3);
  EXPECT_TRUE(area->skip(0));
  EXPECT_EQ(recorder.calls, with({"AdsSkip(h, 0)", "AdsRefreshRecord(h)"}, kFlags));
  area->skip(5);
  recorder.clear();
  area->skip(0);
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_TRUE(area->eof());
}

// From record 1, skip(2) lands on "003". The next skip passes the end, so the record count is read
// and the phantom record becomes 3 + 1 = 4.
TEST_F(RecordOperations, ForwardSkipIsOneCallAndPastTheEndCountsTheRecords) {
  openTeste2(3);
  area->skip(2);
  EXPECT_EQ(recorder.calls, with({"AdsSkip(h, 2)"}, kFlags));
  EXPECT_EQ(code(), "003");
  recorder.clear();
  area->skip(1);
  EXPECT_EQ(recorder.calls, with(with({"AdsSkip(h, 1)"}, kFlags), {"AdsGetRecordCount(h, 6)"}));
  EXPECT_TRUE(area->eof());
  EXPECT_FALSE(area->bof());
  EXPECT_EQ(recNo(), 4u);
  recorder.clear();
  area->skip(1);  // already at the end: no engine call
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_TRUE(area->eof());
}

// At the end of file a backward skip starts with a go-bottom that counts as the first step. Trace
// skip(-2): go to bottom (record 3), then AdsSkip(h, -1) reaches "002".
TEST_F(RecordOperations, BackwardSkipFromTheEndStartsAtTheBottom) {
  openTeste2(3);
  area->skip(3);
  recorder.clear();
  area->skip(-1);
  EXPECT_EQ(recorder.calls, with({"AdsGotoBottom(h)"}, kFlags));
  EXPECT_EQ(code(), "003");
  recorder.clear();
  area->goBottom();
  area->skip(10);
  recorder.clear();
  area->skip(-2);
  EXPECT_EQ(recorder.calls, with(with({"AdsGotoBottom(h)"}, kFlags), with({"AdsSkip(h, -1)"}, kFlags)));
  EXPECT_EQ(code(), "002");
}

// From record 2, skip(-5) overshoots; the engine skip is followed by a go-top. BOF is set while
// the area still stands on record 1, and a further backward skip repeats the same pair of calls.
TEST_F(RecordOperations, BackwardSkipPastTheTopGoesToTheTopWithBofSet) {
  openTeste2(3);
  area->skip(1);
  recorder.clear();
  area->skip(-5);
  EXPECT_EQ(recorder.calls, with(with({"AdsSkip(h, -5)"}, kFlags), with({"AdsGotoTop(h)"}, kFlags)));
  EXPECT_TRUE(area->bof());
  EXPECT_FALSE(area->eof());
  EXPECT_EQ(recNo(), 1u);
  EXPECT_EQ(code(), "001");  // still standing on the first record
  recorder.clear();
  area->skip(-1);  // again at the top: stays there, not at the bottom
  EXPECT_EQ(recorder.calls, with(with({"AdsSkip(h, -1)"}, kFlags), with({"AdsGotoTop(h)"}, kFlags)));
  EXPECT_TRUE(area->bof());
  EXPECT_EQ(code(), "001");
  area->skip(1);
  EXPECT_FALSE(area->bof());
  EXPECT_EQ(code(), "002");
}

// A goTo reads the current record number before moving. Going to the record already current adds a
// refresh. Record 99 does not exist, so the area retries with 0 and counts records, giving EOF,
// record 4 and a blank code.
TEST_F(RecordOperations, GoToRefreshesTheSameRecordAndRetriesBeyondTheEndWithZero) {
  openTeste2(3);
  EXPECT_TRUE(area->goTo(2));
  EXPECT_EQ(recorder.calls, with({"AdsGetRecordNum(h, 2)", "AdsGotoRecord(h, 2)"}, kFlags));
  recorder.clear();
  EXPECT_TRUE(area->goTo(2));
  EXPECT_EQ(recorder.calls,
            with(with({"AdsGetRecordNum(h, 2)", "AdsGotoRecord(h, 2)"}, kFlags), {"AdsRefreshRecord(h)"}));
  recorder.clear();
  EXPECT_TRUE(area->goTo(99));
  EXPECT_EQ(recorder.calls,
            with(with({"AdsGetRecordNum(h, 2)", "AdsGotoRecord(h, 99)", "AdsGotoRecord(h, 0)"}, kFlags),
                 {"AdsGetRecordCount(h, 6)"}));
  EXPECT_TRUE(area->eof());
  EXPECT_EQ(recNo(), 4u);
  EXPECT_EQ(code(), "   ");
}

// The calls made by recCount fall before the clear and are not checked. The failed fieldName(3)
// adds no call, since only three are recorded. The BOF flag is answered from the state kept after
// the last move.
TEST_F(RecordOperations, QuestionsAskTheEngine) {
  openTeste2(3);
  std::uint32_t n = 0;
  EXPECT_TRUE(area->recCount(&n));
  EXPECT_EQ(n, 3u);
  area->goTo(3);
  recorder.clear();
  EXPECT_TRUE(area->orderPos(&n));
  EXPECT_EQ(n, 3u);
  std::uint16_t fields = 0;
  EXPECT_TRUE(area->fieldCount(&fields));
  EXPECT_EQ(fields, 2);
  std::string name;
  EXPECT_TRUE(area->fieldName(2, &name));
  EXPECT_EQ(name, "DESCRICAO");
  EXPECT_FALSE(area->fieldName(3, &name));
  EXPECT_EQ(recorder.calls, (Lines{"AdsGetRecordNum(h, 2)", "AdsGetNumFields(h)",
                                   "AdsGetFieldName(h, 2, 11)"}));
  EXPECT_FALSE(area->bof());  // no engine call for the flags
  EXPECT_EQ(recorder.calls.size(), 3u);
}

// Field 1 is 3 wide, so "12345" is sent as "123" with length 3. The shorter "ab" is sent as is and
// read back padded to 30.
TEST_F(RecordOperations, StoreCutsTheTextToTheFieldWidth) {
  openTeste2(1);
  EXPECT_TRUE(area->putValue(1, rt::Value("12345")));
  EXPECT_TRUE(area->putValue(2, rt::Value("ab")));
  EXPECT_EQ(recorder.calls,
            (Lines{"AdsSetString(h, 1, \"123\", 3)", "AdsSetString(h, 2, \"ab\", 2)"}));
  EXPECT_EQ(code(), "123");
  rt::Value v;
  area->getValue(2, &v);
  EXPECT_EQ(v.asText(), "ab" + std::string(28, ' '));
}

// After the pack the area goes to the top and reads the flags. The pack closes the gap: record 3
// becomes record 2 and the count drops to 2. Off every record, deleteRecord succeeds without
// calling the engine.
TEST_F(RecordOperations, DeleteAndPack) {
  openTeste2(3);
  area->goTo(2);
  recorder.clear();
  EXPECT_TRUE(area->deleteRecord());
  bool deleted = false;
  EXPECT_TRUE(area->deleted(&deleted));
  EXPECT_TRUE(deleted);
  EXPECT_EQ(recorder.calls, (Lines{"AdsDeleteRecord(h)", "AdsIsRecordDeleted(h)"}));
  recorder.clear();
  EXPECT_TRUE(area->pack());
  EXPECT_EQ(recorder.calls, with(with({"AdsPackTable(h)", "AdsGotoTop(h)"}, kFlags), {}));
  std::uint32_t n = 0;
  area->recCount(&n);
  EXPECT_EQ(n, 2u);
  area->goTo(2);
  EXPECT_EQ(code(), "003");
  area->skip(5);
  recorder.clear();
  EXPECT_TRUE(area->deleteRecord());  // off every record: nothing to delete
  EXPECT_TRUE(recorder.calls.empty());
}

// On an exclusive table every lock and unlock succeeds locally; only the append reaches the
// engine.
TEST_F(RecordOperations, ExclusiveTableMakesNoLockCall) {
  openTeste2(2);
  EXPECT_TRUE(area->lock(tbl::LockKind::Record, 1));
  EXPECT_TRUE(area->lock(tbl::LockKind::File, 0));
  EXPECT_TRUE(area->unlock(0));
  EXPECT_TRUE(area->append(true));
  EXPECT_EQ(recorder.calls, (Lines{"AdsAppendRecord(h)"}));
}

// In shared use, append(true) first releases held locks with AdsUnlockTable, while append(false)
// does not. Both then read the new record number (3, then 4) and lock it. A Record lock adds to
// the held locks; RecordOnly first unlocks the table. After a file lock, record locks and appends
// make no lock calls. Unlock treats answers 5064 and 5087 as success and fails on an invalid
// handle.
TEST_F(RecordOperations, SharedTableLocksThroughTheEngine) {
  openTeste2(2, true);
  EXPECT_TRUE(area->append(true));
  EXPECT_EQ(recorder.calls, (Lines{"AdsUnlockTable(h)", "AdsAppendRecord(h)",
                                   "AdsGetRecordNum(h, 2)", "AdsLockRecord(h, 3)"}));
  recorder.clear();
  area->append(false);
  EXPECT_EQ(recorder.calls,
            (Lines{"AdsAppendRecord(h)", "AdsGetRecordNum(h, 2)", "AdsLockRecord(h, 4)"}));
  recorder.clear();
  EXPECT_TRUE(area->lock(tbl::LockKind::Record, 1));
  EXPECT_TRUE(area->lock(tbl::LockKind::RecordOnly, 2));
  EXPECT_TRUE(area->unlock(2));
  EXPECT_EQ(recorder.calls, (Lines{"AdsLockRecord(h, 1)", "AdsUnlockTable(h)",
                                   "AdsLockRecord(h, 2)", "AdsUnlockRecord(h, 2)"}));
  recorder.clear();
  EXPECT_TRUE(area->lock(tbl::LockKind::File, 0));
  EXPECT_TRUE(area->lock(tbl::LockKind::Record, 1));  // inside the table lock
  EXPECT_TRUE(area->append(true));                    // no release, no record lock
  EXPECT_EQ(recorder.calls, (Lines{"AdsLockTable(h)", "AdsAppendRecord(h)"}));
  for (std::uint32_t answer : {5064u, 5087u}) {
    recorder.answer("AdsUnlockTable", answer);
    EXPECT_TRUE(area->unlock(0)) << answer;
  }
  recorder.answer("AdsUnlockTable", ADS_E_INVALID_HANDLE);
  EXPECT_FALSE(area->unlock(0));
}

// With the lock test on, a change to an unlocked record first asks the engine and is refused
// before AdsSetString. The refusal raises error 38/1022 from the ADSCDX subsystem, and a delete is
// refused the same way. Once the record is locked, the single check passes and the store goes
// through. If the check itself fails, a DBCMD error carries the engine's code.
TEST_F(RecordOperations, RecordLockTestAsksTheEngineBeforeAChange) {
  openTeste2(2, true);
  ads::ADSTESTRECLOCKS({rt::Value(true)});
  area->goTo(1);
  recorder.clear();
  EXPECT_FALSE(area->putValue(1, rt::Value("x")));
  EXPECT_EQ(recorder.calls[0], "AdsGetRecordNum(h, 2)");
  EXPECT_EQ(recorder.calls[1], "AdsIsRecordLocked(h, 1)");
  EXPECT_EQ(recorder.count("AdsSetString"), 0);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].genCode, 38);
  EXPECT_EQ(raised[0].subCode, 1022);
  EXPECT_EQ(raised[0].subsystem, "ADSCDX");
  rt::clearRequests();  // the fixture's handler answered with a break
  EXPECT_FALSE(area->deleteRecord());
  EXPECT_EQ(raised.size(), 2u);

  raised.clear();
  rt::clearRequests();
  area->lock(tbl::LockKind::Record, 1);
  recorder.clear();
  EXPECT_TRUE(area->putValue(1, rt::Value("x")));
  EXPECT_EQ(recorder.count("AdsIsRecordLocked"), 1);
  EXPECT_EQ(recorder.count("AdsSetString"), 1);
  EXPECT_TRUE(raised.empty());

  recorder.answer("AdsIsRecordLocked", ADS_E_INVALID_HANDLE);
  EXPECT_FALSE(area->putValue(1, rt::Value("y")));
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].subsystem, "DBCMD");
  EXPECT_EQ(raised[0].genCode, 38);
  EXPECT_EQ(raised[0].subCode, ADS_E_INVALID_HANDLE);
  EXPECT_EQ(raised[0].description, "Lock Required by TestRecLocks");
  EXPECT_EQ(raised[0].operation, "ADSISRECORDLOCKED");
}

}  // namespace
}  // namespace adstest
