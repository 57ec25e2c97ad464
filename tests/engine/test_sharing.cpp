// Sharing and locks between opens, in this process and in another (a
// forked child, which makes its own opens of the file).
#include "engine_fixture.h"

namespace {

// Every test starts with S.DBF closed and holding three records, keyed "one", "two" and "thre", so
// each test chooses its own open mode.
class SharingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ads_handle h = create("S.DBF", "K,C,4;");
    for (const char* k : {"one", "two", "thre"}) {
      ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
      ASSERT_EQ(set(h, "K", k), ADS_OK);
    }
    ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  }

  uint32_t openIn(uint32_t options) {
    ads_handle h = 0;
    // The handle is discarded. In a child, the process ends right after the call. In the parent,
    // the table stays open until TearDown's AdsApplicationExit.
    return open("S", options, &h);
  }
};

TEST_F(SharingTest, ExclusiveOpenShutsOutEveryOtherOpen) {
  ads_handle h = openOk("S", ADS_EXCLUSIVE);
  // The child makes its own open of the file, so the exclusive hold must be seen across processes.
  EXPECT_EQ(inChild([&] { return openIn(ADS_SHARED); }), ADS_E_IN_USE);
  EXPECT_EQ(inChild([&] { return openIn(ADS_EXCLUSIVE); }), ADS_E_IN_USE);
  EXPECT_EQ(inChild([&] { return openIn(ADS_SHARED | ADS_READONLY); }), ADS_E_IN_USE);
  EXPECT_EQ(openIn(ADS_SHARED), ADS_E_IN_USE);  // in this process too
  ads_handle t = 0;
  // A create under the name of an open table is refused.
  EXPECT_EQ(AdsCreateTable(0, "S.DBF", nullptr, ADS_CDX, 1, 1, 1, 0, "K,C,1;", &t),
            ADS_E_IN_USE);  // not replaced under its open
  EXPECT_EQ(count(h), 3u);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  // Once the parent closes the table, a child's exclusive open succeeds.
  EXPECT_EQ(inChild([&] { return openIn(ADS_EXCLUSIVE); }), ADS_OK);
}

TEST_F(SharingTest, CreateHoldsTheNewTableExclusively) {
  ads_handle h = create("NEW.DBF", "K,C,2;");
  // The table the create made is still open here, so the child's shared open is refused.
  EXPECT_EQ(inChild([&] {
              ads_handle c = 0;
              return open("NEW", ADS_SHARED, &c);
            }),
            ADS_E_IN_USE);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
}

TEST_F(SharingTest, SharedOpensCoexist) {
  ads_handle h = openOk("S", ADS_SHARED);
  EXPECT_EQ(inChild([&] { return openIn(ADS_SHARED); }), ADS_OK);
  EXPECT_EQ(inChild([&] { return openIn(ADS_EXCLUSIVE); }), ADS_E_IN_USE);
  // A second shared open in the same process, with a different spelling, reaches the same three
  // records.
  ads_handle second = openOk("s.dbf", ADS_SHARED);
  EXPECT_EQ(count(second), 3u);
  EXPECT_EQ(get(h, "K"), "one ");
  EXPECT_EQ(openIn(0), ADS_OK);  // neither exclusive nor shared: shared
  // Asking for both modes at once, or passing the bare value 8, is refused.
  EXPECT_EQ(openIn(ADS_SHARED | ADS_EXCLUSIVE), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(openIn(8), ADS_E_INVALID_ARGUMENT);
}

TEST_F(SharingTest, ReadOnlyTablesRefuseEveryWrite) {
  for (uint32_t options : {ADS_READONLY | ADS_EXCLUSIVE, ADS_READONLY | ADS_SHARED}) {
    ads_handle h = openOk("S", options);
    // Locks are still granted on read-only opens. Every change below is refused, and the read and
    // the count are unchanged.
    EXPECT_EQ(AdsLockRecord(h, 1), ADS_OK);
    EXPECT_EQ(AdsAppendRecord(h), ADS_E_READ_ONLY);
    EXPECT_EQ(set(h, "K", "x"), ADS_E_READ_ONLY);
    EXPECT_EQ(AdsSetFieldRaw(h, "K", "x", 1), ADS_E_READ_ONLY);
    EXPECT_EQ(AdsDeleteRecord(h), ADS_E_READ_ONLY);
    EXPECT_EQ(AdsRecallRecord(h), ADS_E_READ_ONLY);
    EXPECT_EQ(AdsPackTable(h), ADS_E_READ_ONLY);
    EXPECT_EQ(get(h, "K"), "one ");
    EXPECT_EQ(count(h), 3u);
    ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  }
}

TEST_F(SharingTest, WritesOnASharedTableNeedALock) {
  ads_handle h = openOk("S", ADS_SHARED);
  // On a shared open, a write or a delete needs a lock. A pack needs an exclusive open.
  EXPECT_EQ(set(h, "K", "x"), ADS_E_RECORD_NOT_LOCKED);
  EXPECT_EQ(AdsDeleteRecord(h), ADS_E_RECORD_NOT_LOCKED);
  EXPECT_EQ(AdsPackTable(h), ADS_E_NOT_EXCLUSIVE);
  ASSERT_EQ(AdsLockRecord(h, 0), ADS_OK);  // the current record
  uint16_t locked = 0;
  // The open left the cursor on record 1, so locking record 0 locked record 1 and not record 2.
  EXPECT_EQ(AdsIsRecordLocked(h, 1, &locked), ADS_OK);
  EXPECT_EQ(locked, 1);
  EXPECT_EQ(AdsIsRecordLocked(h, 2, &locked), ADS_OK);
  EXPECT_EQ(locked, 0);
  EXPECT_EQ(set(h, "K", "uno"), ADS_OK);
  ASSERT_EQ(AdsSkip(h, 1), ADS_OK);
  // Record 2 is now current but not locked. The table lock below covers it.
  EXPECT_EQ(set(h, "K", "x"), ADS_E_RECORD_NOT_LOCKED);
  ASSERT_EQ(AdsLockTable(h), ADS_OK);
  EXPECT_EQ(set(h, "K", "dos"), ADS_OK);
  ASSERT_EQ(AdsUnlockTable(h), ADS_OK);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  // Reopening exclusively confirms that both locked writes reached the file.
  h = openOk("S");
  EXPECT_EQ(get(h, "K"), "uno ");
  ASSERT_EQ(AdsSkip(h, 1), ADS_OK);
  EXPECT_EQ(get(h, "K"), "dos ");
}

TEST_F(SharingTest, LocksHoldAgainstAnotherProcess) {
  ads_handle h = openOk("S", ADS_SHARED);
  ASSERT_EQ(AdsLockRecord(h, 1), ADS_OK);
  // The child's answers, in order, as one text.
  auto child = [&](std::function<std::string(ads_handle)> steps) {
    return inChild([&]() -> uint32_t {
      ads_handle c = 0;
      if (open("S", ADS_SHARED, &c) != ADS_OK) return 1;
      return steps(c) == "ok" ? 0 : 2;
    });
  };
  EXPECT_EQ(child([](ads_handle c) {
              // The parent's lock on record 1 blocks the child's record lock and its table lock.
              // Record 2 is free. The child's current record, 1, is not locked by the child, so
              // its write is refused.
              bool ok = AdsLockRecord(c, 1) == ADS_E_LOCKED_BY_OTHER &&
                        AdsLockTable(c) == ADS_E_LOCKED_BY_OTHER &&
                        AdsLockRecord(c, 2) == ADS_OK && set(c, "K", "x") == ADS_E_RECORD_NOT_LOCKED;
              return ok ? "ok" : "no";
            }),
            0u);
  ASSERT_EQ(AdsUnlockRecord(h, 1), ADS_OK);
  // After one unlock, a second unlock of record 1 is refused, and so is a table unlock, since no
  // table lock was ever held.
  EXPECT_EQ(AdsUnlockRecord(h, 1), ADS_E_NOT_LOCKED);
  EXPECT_EQ(AdsUnlockTable(h), ADS_E_NOT_LOCKED);
  EXPECT_EQ(child([](ads_handle c) {
              // With the parent's lock gone, the child gets both the record lock and the table
              // lock.
              return AdsLockRecord(c, 1) == ADS_OK && AdsLockTable(c) == ADS_OK ? "ok" : "no";
            }),
            0u);
  // Our table lock shuts out the child's record locks and appends.
  ASSERT_EQ(AdsLockTable(h), ADS_OK);
  EXPECT_EQ(child([](ads_handle c) {
              return AdsLockRecord(c, 3) == ADS_E_LOCKED_BY_OTHER &&
                             AdsAppendRecord(c) == ADS_E_TABLE_LOCKED
                         ? "ok"
                         : "no";
            }),
            0u);
  // The table has three records, so record 4 cannot be locked.
  EXPECT_EQ(AdsLockRecord(h, 4), ADS_E_INVALID_RECORD);
}

TEST_F(SharingTest, AnotherProcessesAppendIsSeen) {
  ads_handle h = openOk("S", ADS_SHARED);
  EXPECT_EQ(inChild([&]() -> uint32_t {
              ads_handle c = 0;
              // Each step returns its nonzero engine number at the first failure, and this becomes
              // the child's answer.
              if (uint32_t rc = open("S", ADS_SHARED, &c)) return rc;
              if (uint32_t rc = AdsAppendRecord(c)) return rc;
              if (uint32_t rc = set(c, "K", "four")) return rc;  // the append locked it
              return AdsCloseTable(c);
            }),
            ADS_OK);
  // The parent sees the child's append through its still-open shared handle, without reopening.
  EXPECT_EQ(count(h), 4u);
  ASSERT_EQ(AdsGotoBottom(h), ADS_OK);
  EXPECT_EQ(recNo(h), 4u);
  EXPECT_EQ(get(h, "K"), "four");
  // Our own append takes the next number and is locked for us.
  ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
  EXPECT_EQ(recNo(h), 5u);
  EXPECT_EQ(set(h, "K", "five"), ADS_OK);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  std::vector<unsigned char> bytes = fileBytes("S.DBF");
  // 66 + 5 × 5 = 91 bytes, and the header's count byte says 5. The last ten bytes are the two
  // appended records, each a blank flag plus a four-character key.
  ASSERT_EQ(bytes.size(), 66u + 5 * 5);
  EXPECT_EQ(bytes[4], 5);
  EXPECT_EQ(std::string(bytes.end() - 10, bytes.end()), " four five");
}

TEST_F(SharingTest, ExclusiveTablesGrantLocksWithoutTheFile) {
  // On an exclusive open, locks and unlocks all succeed. Any record reports as locked, even one
  // just unlocked, and writes need no explicit lock.
  ads_handle h = openOk("S", ADS_EXCLUSIVE);
  EXPECT_EQ(AdsLockRecord(h, 2), ADS_OK);
  EXPECT_EQ(AdsLockTable(h), ADS_OK);
  EXPECT_EQ(AdsUnlockRecord(h, 3), ADS_OK);
  EXPECT_EQ(AdsUnlockTable(h), ADS_OK);
  uint16_t locked = 0;
  EXPECT_EQ(AdsIsRecordLocked(h, 3, &locked), ADS_OK);
  EXPECT_EQ(locked, 1);
  EXPECT_EQ(set(h, "K", "x"), ADS_OK);
}

}  // namespace
