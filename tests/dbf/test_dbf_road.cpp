// The program's local pass through the table layer: create, open, the
// 999-record fill, go top and close, with the bytes of TESTE1.DBF and the
// header's count at every moment, and a later run that changes nothing.
#include <fcntl.h>
#include <sys/stat.h>

#include "test_support.h"

namespace dbftest {
namespace {

// Two 32-byte descriptors after the 32-byte header, plus the terminator and one zero byte, give
// 98; a record is the one-byte delete flag plus CODIGO's 3 and DESCRICAO's 30.
constexpr std::size_t kHeaderLength = 98;
constexpr std::size_t kRecordLength = 34;

// The file size with that many records and no end mark; sizeWith(998) is 98 + 998 * 34 = 34030.
std::size_t sizeWith(std::size_t records) { return kHeaderLength + records * kRecordLength; }

class DbfRoad : public DbfTest {};

// A new table is 98 header bytes and one end mark; offsets 32 and 64 start the two descriptors,
// with the type 11 bytes and the width 16 bytes into each.
TEST_F(DbfRoad, CreateWritesTheNinetyNineByteTable) {
  ASSERT_TRUE(createTeste1());
  Bytes b = teste1Bytes();
  ASSERT_EQ(b.size(), 99u);
  const Bytes head = {0x03, 0x79, 0x03, 0x0E, 0, 0, 0, 0, 0x62, 0x00, 0x22, 0x00};
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 12), head);
  EXPECT_EQ(textAt(b, 32, 11), std::string("CODIGO\0\0\0\0\0", 11));
  EXPECT_EQ(b[43], 'C');
  EXPECT_EQ(b[48], 3);
  EXPECT_EQ(textAt(b, 64, 11), std::string("DESCRICAO\0\0", 11));
  EXPECT_EQ(b[80], 30);
  EXPECT_EQ(b[96], 0x0D);
  EXPECT_EQ(b[97], 0x00);
  EXPECT_EQ(b[98], 0x1A);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(tbl::areaOfAlias("TESTE1"), 0) << "the create leaves the table closed";
}

TEST_F(DbfRoad, EachMomentOfTheFirstRunReachesTheFileAsPlanned) {
  ASSERT_TRUE(createTeste1());
  ASSERT_TRUE(useTeste1());
  EXPECT_EQ(teste1Bytes().size(), 99u) << "the open writes nothing";

  // The first append keeps its record in hand, so nothing reaches the file until a later append or
  // move writes it out.
  appendFilled(1);
  EXPECT_EQ(teste1Bytes().size(), 99u) << "append 1 writes nothing";
  for (int n = 2; n <= 999; ++n) {
    appendFilled(n);
    if (n == 2 || n == 500 || n == 999) {
      Bytes b = teste1Bytes();
      // Append n pushes record n-1 to the file: after append 2 the size is 98 + 34 = 132 and
      // record 1 sits at 98, over the old end mark; the count at offset 4 stays 0 through the
      // whole fill.
      ASSERT_EQ(b.size(), sizeWith(n - 1)) << "after append " << n;
      EXPECT_EQ(u32At(b, 4), 0u);
      EXPECT_EQ(textAt(b, sizeWith(n - 2), kRecordLength), filledRecord(n - 1));
    }
  }
  // After the loop, 998 records are on file and record 999 is still in hand.
  EXPECT_EQ(teste1Bytes().size(), 34030u);

  // Go top writes record 999 out, so the file grows to 98 + 999 * 34 = 34064, but the header keeps
  // count 0 and its version byte.
  onTeste1(tbl::DBGOTOP);
  Bytes b = teste1Bytes();
  EXPECT_EQ(b.size(), 34064u);
  EXPECT_EQ(u32At(b, 4), 0u) << "go top writes record 999, not the header";
  EXPECT_EQ(b[1], 0x79);
  EXPECT_EQ(tbl::fieldRead("TESTE1", "CODIGO").asText(), "001");

  // The close falls on another day: its date goes into the header.
  fault_->setLocalTime({2022, 1, 2, 8, 0, 0});
  // The close rewrites the header only: year as 2022 less 1900, then month and day, then the count
  // 999 with its low byte first (0xE7 + 0x03 * 256).
  onTeste1(tbl::DBCLOSEAREA);
  EXPECT_EQ(tbl::areaOfAlias("TESTE1"), 0);
  b = teste1Bytes();
  ASSERT_EQ(b.size(), 34064u);
  EXPECT_EQ(Bytes(b.begin() + 1, b.begin() + 8), (Bytes{122, 1, 2, 0xE7, 0x03, 0x00, 0x00}));
  EXPECT_EQ(textAt(b, 98, 34), " " + std::string("001001001001001001001001001001001"));
  EXPECT_EQ(textAt(b, 34030, 34), filledRecord(999));
  // The file ends with the last '9' of record 999; no end mark is written back after the fill
  // overwrote it.
  EXPECT_EQ(b[34063], 0x39);
  EXPECT_EQ(std::count(b.begin() + 98, b.end(), 0x1A), 0);
  for (int n = 1; n <= 999; ++n)
    ASSERT_EQ(textAt(b, sizeWith(n - 1), kRecordLength), filledRecord(n)) << "record " << n;
  EXPECT_TRUE(errors.empty());
}

TEST_F(DbfRoad, ALaterRunThatOnlyOpensAndClosesChangesNothing) {
  ASSERT_TRUE(createTeste1());
  ASSERT_TRUE(useTeste1());
  for (int n = 1; n <= 20; ++n) appendFilled(n);
  onTeste1(tbl::DBCLOSEAREA);
  // Backdate the file so that any rewrite, even within the same second,
  // would show in its modification time.
  const std::string file = path("TESTE1.DBF");
  // Both access and modification time are set to one billion seconds, and the check after the
  // second run compares the modification second with this value.
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  const Bytes before = teste1Bytes();

  // A new day, so any header rewrite would also change the date bytes.
  fault_->setLocalTime({2030, 6, 7, 8, 0, 0});
  ASSERT_TRUE(useTeste1());
  onTeste1(tbl::DBGOTOP);
  EXPECT_EQ(tbl::fieldRead("TESTE1", "CODIGO").asText(), "001");
  onTeste1(tbl::DBCLOSEAREA);

  // Open, go top and close with nothing appended must leave every byte as it was.
  EXPECT_EQ(teste1Bytes(), before);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
}

// The create writes the upper-case name; opening "TESTE1" must find that file, and the close must
// not make a lower-case twin.
TEST_F(DbfRoad, OpenByNameWithoutExtensionFindsTheUpperCaseFile) {
  ASSERT_TRUE(createTeste1());
  ASSERT_TRUE(std::filesystem::exists(path("TESTE1.DBF")));
  ASSERT_TRUE(useTeste1());
  ASSERT_NE(teste1(), nullptr);
  EXPECT_EQ(teste1()->alias(), "TESTE1");
  onTeste1(tbl::DBCLOSEAREA);
  EXPECT_FALSE(std::filesystem::exists(path("TESTE1.dbf"))) << "no second file made";
}

TEST_F(DbfRoad, FieldStoreCutsAndPadsAndReadGivesTheWholeWidth) {
  ASSERT_TRUE(createTeste1());
  ASSERT_TRUE(useTeste1());
  onTeste1(tbl::DBAPPEND);
  // CODIGO is 3 wide: longer text is cut to its first three characters, shorter text is padded
  // with spaces, and an empty store fills DESCRICAO's 30 with spaces.
  tbl::fieldStore("TESTE1", "CODIGO", "12345");
  EXPECT_EQ(tbl::fieldRead("TESTE1", "CODIGO").asText(), "123");
  tbl::fieldStore("TESTE1", "CODIGO", "ab");
  EXPECT_EQ(tbl::fieldRead("TESTE1", "CODIGO").asText(), "ab ");
  tbl::fieldStore("TESTE1", "DESCRICAO", "");
  EXPECT_EQ(tbl::fieldRead("TESTE1", "DESCRICAO").asText(), std::string(30, ' '));
  onTeste1(tbl::DBCLOSEAREA);
  Bytes b = teste1Bytes();
  ASSERT_EQ(b.size(), sizeWith(1));
  // The record on file is the blank delete flag, "ab " and 30 spaces, 34 bytes in all.
  EXPECT_EQ(textAt(b, 98, 34), " ab " + std::string(30, ' '));
  EXPECT_TRUE(errors.empty());
}

TEST_F(DbfRoad, StoreAtTheEndOfTheTableChangesNothing) {
  ASSERT_TRUE(createTeste1());
  ASSERT_TRUE(useTeste1());
  onTeste1(tbl::DBGOTOP);
  // An empty table's go top sits at end of file, where a store is dropped and a read gives blanks;
  // nothing is appended, so the file stays at 99 bytes.
  ASSERT_TRUE(teste1()->eof());
  tbl::fieldStore("TESTE1", "CODIGO", "999");
  EXPECT_EQ(tbl::fieldRead("TESTE1", "CODIGO").asText(), "   ");
  onTeste1(tbl::DBCLOSEAREA);
  EXPECT_EQ(teste1Bytes().size(), 99u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(DbfRoad, NonTextIntoACharacterFieldIsADataTypeError) {
  ASSERT_TRUE(createTeste1());
  ASSERT_TRUE(useTeste1());
  onTeste1(tbl::DBAPPEND);
  tbl::fieldStore("TESTE1", "CODIGO", "007");
  tbl::WorkArea* a = teste1();
  // A number into a character field is a data type error that allows a default; no retry is
  // scripted, so the handler takes the default and the field keeps "007".
  EXPECT_FALSE(a->putValue(a->fieldOrdinal("CODIGO"), rt::Value(7)));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].subsystem, "DBFCDX");
  EXPECT_EQ(errors[0].genCode, rt::EG_DATATYPE);
  EXPECT_EQ(errors[0].subCode, 1020);
  EXPECT_EQ(errors[0].operation, "CODIGO");
  EXPECT_EQ(errors[0].flags, rt::EF_CANDEFAULT);
  EXPECT_EQ(tbl::fieldRead("TESTE1", "CODIGO").asText(), "007");
}

TEST_F(DbfRoad, CloseWithHardCommitOffStillWritesEverything) {
  // With hard commit off the close must not sync, so the failing syncs raise no error.
  rt::changeSetting(rt::SET_HARDCOMMIT, false);
  fault_->failSyncs(os::ERR_WRITE_FAULT);  // a sync would be reported
  ASSERT_TRUE(createTeste1());
  ASSERT_TRUE(useTeste1());
  appendFilled(1);
  onTeste1(tbl::DBCLOSEAREA);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(teste1Bytes().size(), sizeWith(1));
}

TEST_F(DbfRoad, AFailedSyncAtCloseIsReportedNotSwallowed) {
  ASSERT_TRUE(createTeste1());
  ASSERT_TRUE(useTeste1());
  appendFilled(1);
  // Syncs fail only from here on, so the close writes the record and the header (count 1) before
  // its sync fails with a write error.
  fault_->failSyncs(os::ERR_WRITE_FAULT);
  onTeste1(tbl::DBCLOSEAREA);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].genCode, rt::EG_WRITE);
  EXPECT_EQ(errors[0].subCode, 1011);
  EXPECT_EQ(tbl::areaOfAlias("TESTE1"), 0) << "the close completes";
  EXPECT_EQ(u32At(teste1Bytes(), 4), 1u);
}

}  // namespace
}  // namespace dbftest
