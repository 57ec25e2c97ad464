// Moves, flags and record numbers of the engine's cursor.
#include "engine_fixture.h"

namespace {

// Adds two helpers on top of the engine fixture: a table whose record numbers and keys match, and
// a one-string summary of the cursor that each test compares against.
class CursorTest : public EngineTest {
 protected:
  // A table of n records whose field K holds "1", "2", ... n.
  ads_handle filled(int n) {
    // K is one character field, four wide, so each record takes 5 bytes: the delete flag plus the
    // four characters. The pack test relies on this size.
    ads_handle h = create("T.DBF", "K,C,4;");
    for (int i = 1; i <= n; ++i) {
      // The append makes the new blank record current, so the set that follows writes into it.
      // Record i therefore holds key i until a pack renumbers the records.
      EXPECT_EQ(AdsAppendRecord(h), ADS_OK);
      EXPECT_EQ(set(h, "K", std::to_string(i)), ADS_OK);
    }
    return h;
  }

  static std::string key(ads_handle h) {
    std::string k = get(h, "K");
    // Strips the padding: "1   " becomes "1", and an all-blank "    " becomes "" because find
    // returns 0. A full "thre" has no blank, so npos keeps the whole string.
    return k.substr(0, k.find(' '));
  }

  // Where the cursor is: "bof,eof,recno,key".
  static std::string where(ads_handle h) {
    // Booleans go through to_string as 0 or 1. The key is read only off record 0, because a field
    // read on the phantom record fails. There "-" is printed instead.
    return std::to_string(bof(h)) + "," + std::to_string(eof(h)) + "," +
           std::to_string(recNo(h)) + "," + (recNo(h) ? key(h) : "-");
  }
};

TEST_F(CursorTest, EmptyTableIsAtBothEndsWhateverTheMove) {
  ads_handle h = create("T.DBF", "K,C,4;");
  // A freshly created, empty table sets both BOF and EOF and sits on record 0.
  EXPECT_EQ(where(h), "1,1,0,-");
  EXPECT_EQ(count(h), 0u);
  // Each move reports success yet stays on record 0. GotoRecord(0) is accepted here while
  // GotoRecord(1) is refused below, because record 0 names the phantom record and not a real one.
  const std::vector<std::function<uint32_t()>> moves = {
      [&] { return AdsGotoTop(h); },   [&] { return AdsGotoBottom(h); },
      [&] { return AdsSkip(h, 1); },   [&] { return AdsSkip(h, -1); },
      [&] { return AdsSkip(h, 0); },   [&] { return AdsGotoRecord(h, 0); },
  };
  for (std::size_t i = 0; i < moves.size(); ++i) {
    EXPECT_EQ(moves[i](), ADS_OK) << i;
    EXPECT_EQ(recNo(h), 0u) << i;
    EXPECT_TRUE(eof(h)) << i;
    // The field read fails on the phantom record, so get returns the engine's number in angle
    // brackets instead of text.
    EXPECT_EQ(get(h, "K"), "<5068>") << i;
  }
  // With no records, a write or a delete has no current record to act on.
  EXPECT_EQ(AdsGotoRecord(h, 1), ADS_E_INVALID_RECORD);
  EXPECT_EQ(set(h, "K", "x"), ADS_E_NO_CURRENT_RECORD);
  EXPECT_EQ(AdsDeleteRecord(h), ADS_E_NO_CURRENT_RECORD);
}

TEST_F(CursorTest, MovesFromBothEnds) {
  ads_handle h = filled(5);
  struct Step {
    std::function<uint32_t(ads_handle)> move;
    std::string where;
  };
  // The steps run in order on one cursor, so each expected position depends on where the step
  // before it left the cursor.
  const Step steps[] = {
      {[](ads_handle t) { return AdsGotoTop(t); }, "0,0,1,1"},
      {[](ads_handle t) { return AdsSkip(t, -1); }, "1,0,1,1"},   // before the first
      {[](ads_handle t) { return AdsSkip(t, 3); }, "0,0,4,4"},    // one call, three records
      {[](ads_handle t) { return AdsSkip(t, 1); }, "0,0,5,5"},
      {[](ads_handle t) { return AdsSkip(t, 1); }, "0,1,0,-"},    // after the last
      {[](ads_handle t) { return AdsSkip(t, 1); }, "0,1,0,-"},
      {[](ads_handle t) { return AdsSkip(t, -1); }, "0,0,5,5"},   // back from the end
      {[](ads_handle t) { return AdsSkip(t, -10); }, "1,0,1,1"},
      {[](ads_handle t) { return AdsSkip(t, 10); }, "0,1,0,-"},
      {[](ads_handle t) { return AdsGotoBottom(t); }, "0,0,5,5"},
      {[](ads_handle t) { return AdsSkip(t, -2); }, "0,0,3,3"},
      {[](ads_handle t) { return AdsSkip(t, 0); }, "0,0,3,3"},
      {[](ads_handle t) { return AdsGotoRecord(t, 2); }, "0,0,2,2"},
      {[](ads_handle t) { return AdsGotoRecord(t, 0); }, "0,1,0,-"},  // the phantom record
      {[](ads_handle t) { return AdsGotoRecord(t, 5); }, "0,0,5,5"},
  };
  int i = 0;
  for (const Step& s : steps) {
    EXPECT_EQ(s.move(h), ADS_OK) << "step " << i;
    EXPECT_EQ(where(h), s.where) << "step " << i;
    ++i;
  }
  // The 9 shows that the call wrote the flag. None of the moves above sets it.
  uint16_t found = 9;
  EXPECT_EQ(AdsIsFound(h, &found), ADS_OK);
  EXPECT_EQ(found, 0);
}

TEST_F(CursorTest, GotoBeyondTheCountKeepsThePosition) {
  ads_handle h = filled(5);
  ASSERT_EQ(AdsGotoRecord(h, 3), ADS_OK);
  // Both 6 (one past the count of 5) and the largest 32-bit number are refused. The cursor stays
  // on record 3, as the check below confirms.
  EXPECT_EQ(AdsGotoRecord(h, 6), ADS_E_INVALID_RECORD);
  EXPECT_EQ(AdsGotoRecord(h, 0xFFFFFFFFu), ADS_E_INVALID_RECORD);
  EXPECT_EQ(where(h), "0,0,3,3");
}

TEST_F(CursorTest, AppendMakesTheNewBlankRecordCurrent) {
  ads_handle h = filled(2);
  ASSERT_EQ(AdsGotoTop(h), ADS_OK);
  ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
  // The new record is number 3 with a blank key. key trims "    " to "", so the summary ends in a
  // bare comma.
  EXPECT_EQ(where(h), "0,0,3,");
  EXPECT_EQ(get(h, "K"), "    ");
  EXPECT_EQ(count(h), 3u);
  uint32_t all = 0;
  EXPECT_EQ(AdsGetRecordCount(h, ADS_IGNOREFILTERS, &all), ADS_OK);
  EXPECT_EQ(all, 3u);
  // The filter option 1 is refused, while the two named options succeed above.
  EXPECT_EQ(AdsGetRecordCount(h, 1, &all), ADS_E_INVALID_ARGUMENT);
}

TEST_F(CursorTest, HiddenDeletedRecordsArePassedOver) {
  ads_handle h = filled(5);
  // While SetUp's ShowDeleted(1) is in force, a deleted record stays visible and reads back as
  // deleted.
  for (uint32_t n : {1u, 2u, 4u}) {
    ASSERT_EQ(AdsGotoRecord(h, n), ADS_OK);
    ASSERT_EQ(AdsDeleteRecord(h), ADS_OK);
    uint16_t deleted = 0;
    EXPECT_EQ(AdsIsRecordDeleted(h, &deleted), ADS_OK);
    EXPECT_EQ(deleted, 1);
  }
  // Shown: every record is reached.
  ASSERT_EQ(AdsGotoTop(h), ADS_OK);
  EXPECT_EQ(where(h), "0,0,1,1");
  // The setting is engine-wide, not per handle. SetUp puts it back to 1 for the next test.
  ASSERT_EQ(AdsShowDeleted(0), ADS_OK);
  ASSERT_EQ(AdsGotoTop(h), ADS_OK);
  // With records 1, 2 and 4 deleted, the top is record 3, and one skip forward passes over 4 to
  // land on 5.
  EXPECT_EQ(where(h), "0,0,3,3");
  ASSERT_EQ(AdsSkip(h, 1), ADS_OK);
  EXPECT_EQ(where(h), "0,0,5,5");
  ASSERT_EQ(AdsSkip(h, -1), ADS_OK);
  EXPECT_EQ(where(h), "0,0,3,3");
  // Skipping back from 3, the first visible record, sets BOF and stays on 3. It behaves the way
  // record 1 does when deleted records are shown.
  ASSERT_EQ(AdsSkip(h, -1), ADS_OK);
  EXPECT_EQ(where(h), "1,0,3,3");
  ASSERT_EQ(AdsGotoBottom(h), ADS_OK);
  EXPECT_EQ(where(h), "0,0,5,5");
  // The goto itself succeeds, but a hidden target puts the cursor on the phantom record.
  ASSERT_EQ(AdsGotoRecord(h, 4), ADS_OK);  // hidden: the phantom record
  EXPECT_EQ(where(h), "0,1,0,-");
  EXPECT_EQ(count(h), 5u);  // deleted records still count
  // Every record hidden: both ends at once.
  for (uint32_t n : {3u, 5u}) {
    ASSERT_EQ(AdsGotoRecord(h, n), ADS_OK);
    ASSERT_EQ(AdsDeleteRecord(h), ADS_OK);
  }
  ASSERT_EQ(AdsGotoTop(h), ADS_OK);
  EXPECT_EQ(where(h), "1,1,0,-");
  ASSERT_EQ(AdsGotoBottom(h), ADS_OK);
  EXPECT_EQ(where(h), "1,1,0,-");
}

// A move to the top starts where it last found the first visible record
// only while that still holds: not once the setting has changed.
TEST_F(CursorTest, GoTopFollowsTheShowDeletedSettingEachTime) {
  // Only record 1 is deleted. With deleted records hidden the top is 2, with them shown it is 1.
  // The loop runs twice so that a top position kept from round 0 would show in round 1.
  ads_handle h = filled(3);
  ASSERT_EQ(AdsGotoRecord(h, 1), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(h), ADS_OK);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(AdsShowDeleted(0), ADS_OK);
    ASSERT_EQ(AdsGotoTop(h), ADS_OK);
    EXPECT_EQ(where(h), "0,0,2,2") << round;
    ASSERT_EQ(AdsShowDeleted(1), ADS_OK);
    ASSERT_EQ(AdsGotoTop(h), ADS_OK);
    EXPECT_EQ(where(h), "0,0,1,1") << round;
    // Stepping back from the first record sets BOF but leaves the cursor on record 1.
    ASSERT_EQ(AdsSkip(h, -1), ADS_OK);  // past the first record: on it again
    EXPECT_EQ(where(h), "1,0,1,1") << round;
  }
}

TEST_F(CursorTest, RecallUndeletes) {
  ads_handle h = filled(2);
  ASSERT_EQ(AdsGotoRecord(h, 2), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(h), ADS_OK);
  // Recall clears the delete mark, so with deleted records hidden the bottom is still record 2.
  ASSERT_EQ(AdsRecallRecord(h), ADS_OK);
  ASSERT_EQ(AdsShowDeleted(0), ADS_OK);
  ASSERT_EQ(AdsGotoBottom(h), ADS_OK);
  EXPECT_EQ(where(h), "0,0,2,2");
}

TEST_F(CursorTest, PackRemovesDeletedRecordsAndGoesTop) {
  ads_handle h = filled(5);
  for (uint32_t n : {1u, 4u}) {
    ASSERT_EQ(AdsGotoRecord(h, n), ADS_OK);
    ASSERT_EQ(AdsDeleteRecord(h), ADS_OK);
  }
  // Records 1 and 4 go away. The survivors, keys 2, 3 and 5, are renumbered 1 to 3, and the cursor
  // is left on the new record 1, whose key is "2".
  ASSERT_EQ(AdsPackTable(h), ADS_OK);
  EXPECT_EQ(count(h), 3u);
  EXPECT_EQ(where(h), "0,0,1,2");
  std::string keys;
  // AdsSkip's return is not checked. The loop stops once a forward skip from record 3 sets EOF.
  for (; !eof(h); AdsSkip(h, 1)) keys += key(h);
  EXPECT_EQ(keys, "235");
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  // A 66-byte header (one field), 3 records of 5 bytes, then the end mark
  // where the fourth record was.
  std::vector<unsigned char> bytes = fileBytes("T.DBF");
  // 66 + 3 × 5 + 1 = 82 bytes.
  ASSERT_EQ(bytes.size(), 66u + 3 * 5 + 1);
  // The record count sits in the DBF header starting at byte 4. Its low byte here is 3.
  EXPECT_EQ(bytes[4], 3);
  EXPECT_EQ(bytes.back(), 0x1A);
  // Each record is a blank delete flag followed by the key padded to four characters, for example
  // " 2   ".
  EXPECT_EQ(std::string(bytes.begin() + 66, bytes.end() - 1),
            std::string(" 2   ") + " 3   " + " 5   ");
}

TEST_F(CursorTest, RefreshRereadsTheRecordAfterWritingIt) {
  ads_handle h = filled(1);
  ASSERT_EQ(set(h, "K", "abc"), ADS_OK);
  ASSERT_EQ(AdsRefreshRecord(h), ADS_OK);
  // The reread shows the stored value padded to the field width.
  EXPECT_EQ(get(h, "K"), "abc ");
  // 66 + 5 = 71 bytes: the one record is already in the file while the table is still open.
  EXPECT_EQ(fileBytes("T.DBF").size(), 66u + 5);
}

TEST_F(CursorTest, UnknownHandlesAreRefused) {
  uint16_t flag = 0;
  uint32_t n = 0;
  // Handles that the engine never returned are refused, even when the call also takes an output
  // pointer.
  EXPECT_EQ(AdsGotoTop(0), ADS_E_INVALID_HANDLE);
  EXPECT_EQ(AdsSkip(999, 1), ADS_E_INVALID_HANDLE);
  EXPECT_EQ(AdsAtEOF(42, &flag), ADS_E_INVALID_HANDLE);
  EXPECT_EQ(AdsGetRecordCount(42, ADS_RESPECTFILTERS, &n), ADS_E_INVALID_HANDLE);
  EXPECT_EQ(AdsGetHandleType(0, &flag), ADS_E_INVALID_HANDLE);
  ads_handle h = create("T.DBF", "K,C,4;");
  EXPECT_EQ(AdsGetHandleType(h, &flag), ADS_OK);
  EXPECT_EQ(flag, ADS_TABLE);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  // Once closed, the handle is refused like any unknown one, both by a second close and by a move.
  EXPECT_EQ(AdsCloseTable(h), ADS_E_INVALID_HANDLE);
  EXPECT_EQ(AdsGotoTop(h), ADS_E_INVALID_HANDLE);
}

}  // namespace
