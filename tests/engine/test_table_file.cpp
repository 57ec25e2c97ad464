// What the engine leaves in the table file: the create's bytes, records
// written as the cursor leaves them, the header at the close.
#include "engine_fixture.h"
#include "os/fault_env.h"

namespace {

using TableFileTest = EngineTest;

TEST_F(TableFileTest, CreateWritesTheDbfHeaderAndDescriptors) {
  os::FaultEnv fixedClock(os::Env::real());
  fixedClock.setLocalTime({2021, 3, 9, 12, 0, 0});
  ads_handle h = 0;
  {
    EngineEnv under(&fixedClock);
    h = create("TESTE2.DBF", "CODIGO,C,3,0;DESCRICAO,C,30,0;");
  }
  const unsigned char expected[99] = {
      0x03, 121, 3, 9, 0, 0, 0, 0, 0x62, 0, 0x22, 0, 0, 0, 0, 0,  //
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
      'C', 'O', 'D', 'I', 'G', 'O', 0, 0, 0, 0, 0, 'C', 0, 0, 0, 0,  //
      3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
      'D', 'E', 'S', 'C', 'R', 'I', 'C', 'A', 'O', 0, 0, 'C', 0, 0, 0, 0,  //
      30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
      0x0D, 0, 0x1A};
  EXPECT_EQ(fileBytes("TESTE2.DBF"),
            std::vector<unsigned char>(expected, expected + sizeof expected));
  uint32_t length = 0;
  EXPECT_EQ(AdsGetRecordLength(h, &length), ADS_OK);
  EXPECT_EQ(length, 34u);
}

TEST_F(TableFileTest, RecordsReachTheFileWhenLeftAndTheCountAtClose) {
  ads_handle h = create("T.DBF", "CODIGO,C,3,0;DESCRICAO,C,30,0;");
  ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
  ASSERT_EQ(set(h, ADS_FIELD(1), "001"), ADS_OK);
  EXPECT_EQ(fileBytes("T.DBF").size(), 99u);  // the record is still in memory
  ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
  std::vector<unsigned char> bytes = fileBytes("T.DBF");
  ASSERT_EQ(bytes.size(), 98u + 34);
  EXPECT_EQ(std::string(bytes.begin() + 98, bytes.begin() + 102), " 001");
  EXPECT_EQ(bytes[4], 0);  // the count waits for the close
  ASSERT_EQ(set(h, ADS_FIELD(2), "second"), ADS_OK);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  bytes = fileBytes("T.DBF");
  ASSERT_EQ(bytes.size(), 98u + 2 * 34);
  EXPECT_EQ(bytes[4], 2);
  EXPECT_EQ(std::string(bytes.begin() + 132, bytes.begin() + 142), "    second");
}

TEST_F(TableFileTest, ValuesOfEveryFieldTypeSurviveAReopen) {
  ads_handle h = create("T.DBF", "NAME,C,10;OK,L;BORN,D;QTY,N,8,2;");
  ASSERT_EQ(AdsSetDateFormat("DD/MM/YYYY"), ADS_OK);
  ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
  ASSERT_EQ(set(h, "name", "Ana"), ADS_OK);
  ASSERT_EQ(set(h, "OK", "T"), ADS_OK);
  ASSERT_EQ(set(h, "Born", "31/12/1999"), ADS_OK);
  ASSERT_EQ(set(h, "QTY", "-12.345"), ADS_OK);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);

  h = openOk("T");
  uint16_t n = 0;
  ASSERT_EQ(AdsGetNumFields(h, &n), ADS_OK);
  ASSERT_EQ(n, 4);
  struct Expect {
    const char* name;
    uint16_t type;
    uint32_t width;
    uint16_t decimals;
    const char* value;
  };
  const Expect fields[] = {{"NAME", ADS_STRING, 10, 0, "Ana       "},
                           {"OK", ADS_LOGICAL, 1, 0, "T"},
                           {"BORN", ADS_DATE, 8, 0, "31/12/1999"},
                           {"QTY", ADS_NUMERIC, 8, 2, "  -12.35"}};
  for (uint16_t i = 1; i <= 4; ++i) {
    const Expect& e = fields[i - 1];
    char name[16];
    uint16_t nameLength = sizeof name;
    ASSERT_EQ(AdsGetFieldName(h, i, name, &nameLength), ADS_OK);
    EXPECT_EQ(std::string(name, nameLength), e.name);
    uint16_t type = 0, decimals = 99;
    uint32_t width = 0;
    EXPECT_EQ(AdsGetFieldType(h, e.name, &type), ADS_OK);
    EXPECT_EQ(type, e.type) << e.name;
    EXPECT_EQ(AdsGetFieldLength(h, e.name, &width), ADS_OK);
    EXPECT_EQ(width, e.width) << e.name;
    EXPECT_EQ(AdsGetFieldDecimals(h, ADS_FIELD(i), &decimals), ADS_OK);
    EXPECT_EQ(decimals, e.decimals) << e.name;
    EXPECT_EQ(get(h, ADS_FIELD(i)), e.value) << e.name;
  }
  uint32_t recordLength = 0;
  EXPECT_EQ(AdsGetRecordLength(h, &recordLength), ADS_OK);
  EXPECT_EQ(recordLength, 1u + 10 + 1 + 8 + 8);
  char alias[33];
  uint16_t aliasLength = 32;
  EXPECT_EQ(AdsGetTableAlias(h, alias, &aliasLength), ADS_OK);
  EXPECT_EQ(std::string(alias, aliasLength), "T");
  uint16_t tableType = 0;
  EXPECT_EQ(AdsGetTableType(h, &tableType), ADS_OK);
  EXPECT_EQ(tableType, ADS_CDX);
}

TEST_F(TableFileTest, AKilledProcessLosesOnlyTheRecordInMemory) {
  uint32_t rc = inChild([&]() -> uint32_t {
    ads_handle c = 0;
    if (uint32_t e = AdsCreateTable(0, "K.DBF", nullptr, ADS_CDX, 1, 1, 1, 0, "K,C,2;", &c))
      return e;
    for (const char* k : {"a", "b", "c"}) {
      if (uint32_t e = AdsAppendRecord(c)) return e;
      if (uint32_t e = set(c, "K", k)) return e;
    }
    return ADS_OK;  // and the process ends without a close
  });
  ASSERT_EQ(rc, ADS_OK);
  ads_handle h = openOk("K");
  EXPECT_EQ(count(h), 2u);
  ASSERT_EQ(AdsGotoBottom(h), ADS_OK);
  EXPECT_EQ(get(h, "K"), "b ");
}

TEST_F(TableFileTest, ApplicationExitClosesEveryTable) {
  ads_handle a = create("A.DBF", "K,C,2;");
  ads_handle b = create("B.DBF", "K,C,2;");
  for (ads_handle h : {a, b}) {
    ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
    ASSERT_EQ(set(h, "K", "xy"), ADS_OK);
  }
  ASSERT_EQ(AdsApplicationExit(), ADS_OK);
  EXPECT_EQ(AdsGotoTop(a), ADS_E_INVALID_HANDLE);
  EXPECT_EQ(AdsGotoTop(b), ADS_E_INVALID_HANDLE);
  for (const char* name : {"A.DBF", "B.DBF"}) {
    std::vector<unsigned char> bytes = fileBytes(name);
    ASSERT_EQ(bytes.size(), 66u + 3) << name;
    EXPECT_EQ(bytes[4], 1) << name;
    EXPECT_EQ(std::string(bytes.begin() + 66, bytes.end()), " xy") << name;
  }
}

TEST_F(TableFileTest, CountOnOpenComesFromTheFileSize) {
  ads_handle h = create("T.DBF", "K,C,2;");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  // A header that says 200 records and a half record past the third.
  std::vector<unsigned char> bytes = fileBytes("T.DBF");
  bytes[4] = 200;
  bytes.push_back(' ');
  std::ofstream("T.DBF", std::ios::binary).write(reinterpret_cast<char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
  h = openOk("T.DBF");
  EXPECT_EQ(count(h), 3u);
}

TEST_F(TableFileTest, FilesThatAreNoTableAreRefused) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"EMPTY.DBF", ""},
      {"TEXT.DBF", "this is no table, only some text that is long enough for a header"},
      {"SHORT.DBF", std::string("\x03\x79\x01\x01\0\0\0\0\x41\0\x05\0", 12)},
  };
  for (const auto& [name, content] : files) {
    std::ofstream(name, std::ios::binary) << content;
    ads_handle h = 0;
    EXPECT_EQ(open(name, ADS_EXCLUSIVE, &h), ADS_E_CORRUPT) << name;
  }
}

// A one-field table "K,C,2" (header length 66, record length 3) with its
// descriptor or header patched: what a well-formed file holds that the
// engine does not serve is a field-type refusal; a file whose structure
// does not hold together is corrupt, as for every reader of the format.
TEST_F(TableFileTest, PatchedStructuresAreRefusedOrServed) {
  struct Case {
    const char* what;
    char type;
    unsigned char width, decimals;
    unsigned char recordLengthWord;  // header bytes 10-11, low byte
    std::uint32_t rc;
  };
  const Case cases[] = {
      {"as made", 'C', 2, 0, 3, ADS_OK},
      {"record-length word 0: repaired", 'C', 2, 0, 0, ADS_OK},
      {"record-length word longer than the fields", 'C', 2, 0, 4, ADS_E_CORRUPT},
      {"memo field", 'M', 10, 0, 11, ADS_E_FIELD_TYPE},
      {"numeric wider than 32", 'N', 40, 0, 41, ADS_E_FIELD_TYPE},
      {"numeric with more decimals than it serves", 'N', 20, 16, 21, ADS_E_FIELD_TYPE},
      {"short date", 'D', 4, 0, 5, ADS_E_FIELD_TYPE},
      {"memo field of a width no memo has", 'M', 7, 0, 8, ADS_E_CORRUPT},
      {"unknown type letter", 'X', 2, 0, 3, ADS_E_CORRUPT},
  };
  ASSERT_EQ(AdsCloseTable(create("P.DBF", "K,C,2;")), ADS_OK);
  const std::vector<unsigned char> made = fileBytes("P.DBF");
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes = made;
    bytes[32 + 11] = static_cast<unsigned char>(c.type);
    bytes[32 + 16] = c.width;
    bytes[32 + 17] = c.decimals;
    bytes[10] = c.recordLengthWord;
    std::ofstream("P.DBF", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ads_handle h = 0;
    EXPECT_EQ(open("P.DBF", ADS_EXCLUSIVE, &h), c.rc) << c.what;
    if (c.rc != ADS_OK) continue;
    // A header write stores the record length the fields make.
    ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
    ASSERT_EQ(AdsCloseTable(h), ADS_OK);
    EXPECT_EQ(fileBytes("P.DBF")[10], 3) << c.what;
  }
}

TEST_F(TableFileTest, HeaderWriteKeepsTheVersionAndReservedBytesAsRead) {
  ASSERT_EQ(AdsCloseTable(create("V.DBF", "K,C,2;")), ADS_OK);
  std::vector<unsigned char> bytes = fileBytes("V.DBF");
  bytes[0] = 0x83;   // another kind's version mark
  bytes[28] = 0x07;  // structural index and two other flag bits
  bytes[29] = 0x57;  // code-page mark
  std::ofstream("V.DBF", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ads_handle h = openOk("V");
  ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  bytes = fileBytes("V.DBF");
  EXPECT_EQ(bytes[0], 0x83);
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(bytes[28], 0x06);  // the engine keeps no index: bit 0 cleared
  EXPECT_EQ(bytes[29], 0x57);
}

// The record stays in hand for the next move to write; meanwhile the field
// calls answer the failure, so that a caller that missed the move's answer
// neither reads nor changes a record that is not in the file.
TEST_F(TableFileTest, AWriteThatFailsKeepsTheRecordAndThePosition) {
  ads_handle h = create("T.DBF", "K,C,2;");
  ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
  ASSERT_EQ(set(h, "K", "ab"), ADS_OK);
  os::FaultEnv full(os::Env::real());
  ads_handle g = 0;
  {
    EngineEnv under(&full);
    g = create("FULL.DBF", "K,C,2;");  // a file written through the faulty env
    full.setWriteBudget(0);
    ASSERT_EQ(AdsAppendRecord(g), ADS_OK);
    ASSERT_EQ(set(g, "K", "cd"), ADS_OK);
    EXPECT_EQ(AdsGotoTop(g), ADS_E_WRITE);
    EXPECT_EQ(recNo(g), 1u);
    EXPECT_EQ(get(g, "K"), "<" + std::to_string(ADS_E_WRITE) + ">");
    EXPECT_EQ(set(g, "K", "ef"), ADS_E_WRITE);
    EXPECT_EQ(AdsDeleteRecord(g), ADS_E_WRITE);
    full.setWriteBudget(-1);
    EXPECT_EQ(AdsGotoTop(g), ADS_OK);
    EXPECT_EQ(get(g, "K"), "cd");
  }
  ASSERT_EQ(AdsCloseTable(g), ADS_OK);
  std::vector<unsigned char> bytes = fileBytes("FULL.DBF");
  ASSERT_EQ(bytes.size(), 66u + 3);
  EXPECT_EQ(std::string(bytes.begin() + 66, bytes.end()), " cd");
  EXPECT_EQ(AdsGotoTop(h), ADS_OK);
}

// The last appended record cannot reach the file at the close: 4 of its
// 10 bytes fit. Either the file may not grow but rewrites in place succeed
// (the header goes out), or nothing more can be written at all.
struct LostRecordCase {
  const char* name;
  bool rewritesInPlace;
  unsigned char headerCount;  // what the header says after the close
  std::size_t fileSize;
};

class LostRecordAtClose : public EngineTest,
                          public ::testing::WithParamInterface<LostRecordCase> {};

TEST_P(LostRecordAtClose, TheHeaderClaimsOnlyWholeRecordsAndStrayBytesAreCut) {
  const LostRecordCase& c = GetParam();
  ads_handle h = create("T.DBF", "K,C,9;");  // a 66-byte header, 10-byte records
  for (const char* k : {"r1", "r2"}) {
    ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
    ASSERT_EQ(set(h, "K", k), ADS_OK);
  }
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);  // the header says 2
  os::FaultEnv disk(os::Env::real());
  {
    EngineEnv under(&disk);
    h = openOk("T");
    for (const char* k : {"r3", "r4"}) {  // record 3 reaches the file, record 4 stays in hand
      ASSERT_EQ(AdsAppendRecord(h), ADS_OK);
      ASSERT_EQ(set(h, "K", k), ADS_OK);
    }
    if (c.rewritesInPlace) disk.capFileSize(66 + 3 * 10 + 4);
    else disk.setWriteBudget(4);
    EXPECT_EQ(AdsCloseTable(h), ADS_E_WRITE);
  }

  std::vector<unsigned char> bytes = fileBytes("T.DBF");
  EXPECT_EQ(bytes[4], c.headerCount);
  ASSERT_EQ(bytes.size(), c.fileSize);
  EXPECT_EQ(std::string(bytes.begin() + 66 + 2 * 10, bytes.begin() + 66 + 3 * 10), " r3       ");
  if (c.rewritesInPlace) {
    EXPECT_EQ(bytes.back(), 0x1A);
  }
  h = openOk("T");
  EXPECT_EQ(count(h), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Disks, LostRecordAtClose,
    ::testing::Values(
        // The header is rewritten with the three records; the mark follows them.
        LostRecordCase{"NoRoomToGrow", true, 3, 66 + 3 * 10 + 1},
        // The header keeps its old count; the file still ends after record 3.
        LostRecordCase{"NothingWritable", false, 2, 66 + 3 * 10}),
    [](const ::testing::TestParamInfo<LostRecordCase>& info) { return info.param.name; });

TEST_F(TableFileTest, OperatingSystemRefusalsBecomeEngineNumbers) {
  ASSERT_EQ(AdsCloseTable(create("T.DBF", "K,C,2;")), ADS_OK);
  os::FaultEnv faulty(os::Env::real());
  EngineEnv under(&faulty);
  struct Case {
    std::uint32_t osCode, openRc, createRc;
  };
  const Case cases[] = {{os::ERR_ACCESS_DENIED, ADS_E_OPEN_FAILED, ADS_E_CREATE},
                        {os::ERR_SHARING_VIOLATION, ADS_E_IN_USE, ADS_E_IN_USE},
                        {os::ERR_FILE_NOT_FOUND, ADS_E_NO_SUCH_FILE, ADS_E_CREATE},
                        {os::ERR_TOO_MANY_OPEN_FILES, ADS_E_OPEN_FAILED, ADS_E_CREATE}};
  for (const Case& c : cases) {
    faulty.failOpens("t.dbf", c.osCode);
    faulty.failCreates("t.dbf", c.osCode);
    ads_handle h = 0;
    EXPECT_EQ(open("T", ADS_EXCLUSIVE, &h), c.openRc) << c.osCode;
    EXPECT_EQ(AdsCreateTable(0, "T.DBF", nullptr, ADS_CDX, 1, 1, 1, 0, "K,C,2;", &h),
              c.createRc)
        << c.osCode;
  }
}

TEST_F(TableFileTest, UnsupportedTableTypesAndStatements) {
  ads_handle h = 0;
  EXPECT_EQ(AdsCreateTable(0, "T.DBF", nullptr, ADS_ADT, 1, 1, 1, 0, "K,C,2;", &h),
            ADS_E_TABLE_TYPE);
  EXPECT_EQ(AdsCreateTable(0, "T.DBF", nullptr, 0, 1, 1, 1, 0, "K,C,2;", &h), ADS_E_TABLE_TYPE);
  for (uint16_t type : {ADS_NTX, ADS_CDX, ADS_VFP}) {
    ASSERT_EQ(AdsCreateTable(0, "T.DBF", nullptr, type, 1, 1, 1, 0, "K,C,2;", &h), ADS_OK);
    ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  }
  EXPECT_EQ(AdsOpenTable(0, "T.DBF", nullptr, ADS_ADT, 1, 1, 1, ADS_EXCLUSIVE, &h),
            ADS_E_TABLE_TYPE);
  EXPECT_EQ(AdsCreateSQLStatement(0, &h), ADS_E_NOT_SUPPORTED);
  EXPECT_EQ(AdsExecuteSQLDirect(1, "SELECT * FROM T", &h), ADS_E_NOT_SUPPORTED);
  EXPECT_EQ(AdsSetServerType(ADS_LOCAL_SERVER), ADS_OK);
  EXPECT_EQ(AdsSetServerType(2), ADS_E_NOT_SUPPORTED);
}

}  // namespace
