// Failures of the writing side: the create, read-only use and short writes.
#include "dbffile/layout.h"
#include "test_support.h"

namespace dbftest {
namespace {

class DbfWrites : public DbfTest {
 protected:
  void fillAndClose(int records) {
    ASSERT_TRUE(createTeste1());
    ASSERT_TRUE(useTeste1());
    for (int n = 1; n <= records; ++n) appendFilled(n);
    onTeste1(tbl::DBCLOSEAREA);
    ASSERT_TRUE(errors.empty());
  }

  // After an error that allows no default the handler ended the run; a
  // test goes on as a new run would.
  void afterQuit() { rt::clearRequests(); }

  void expectError(std::size_t i, std::uint16_t genCode, std::uint16_t subCode,
                   std::uint16_t flags, std::uint16_t osCode) {
    ASSERT_GT(errors.size(), i);
    EXPECT_EQ(errors[i].subsystem, "DBFCDX");
    EXPECT_EQ(errors[i].genCode, genCode);
    EXPECT_EQ(errors[i].subCode, subCode);
    EXPECT_EQ(errors[i].flags, flags);
    EXPECT_EQ(errors[i].osCode, osCode);
  }
};

TEST_F(DbfWrites, CreateThatTheSystemRefusesIsACreateError) {
  fault_->failCreates("TESTE1", os::ERR_ACCESS_DENIED);
  retries = {true};
  EXPECT_FALSE(createTeste1());
  ASSERT_EQ(errors.size(), 2u) << "one retry, then default";
  expectError(0, rt::EG_CREATE, 1004, rt::EF_RETRY_OR_DEFAULT, os::ERR_ACCESS_DENIED);
  EXPECT_EQ(errors[0].fileName, "TESTE1.DBF");
  EXPECT_EQ(errors[1].tries, 1);
  EXPECT_FALSE(std::filesystem::exists(path("TESTE1.DBF")));
  EXPECT_TRUE(tbl::openAreaNumbers().empty());
}

TEST_F(DbfWrites, ShortWriteOfTheNewHeaderIsAWriteError) {
  fault_->setWriteBudget(10);
  EXPECT_FALSE(createTeste1());
  afterQuit();
  expectError(0, rt::EG_WRITE, 1011, 0, os::ERR_DISK_FULL);
  EXPECT_TRUE(tbl::openAreaNumbers().empty());
  EXPECT_FALSE(std::filesystem::exists(path("TESTE1.DBF"))) << "the cut file was left behind";
  fault_->setWriteBudget(-1);
  EXPECT_TRUE(createTeste1()) << "the table was closed: a new create may take the name";
}

// A create that cannot write all of the new table's bytes takes its file
// away again: a file cut short would fail every later open. Bytes that fit:
// none, the header alone, all but the end mark.
class FailedCreate : public DbfWrites, public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(FailedCreate, IsAWriteErrorAndLeavesNoFile) {
  writeBytes(path("TESTE1.DBF"), Bytes(500, 'x'));  // an old file the create replaces
  fault_->setWriteBudget(GetParam());
  EXPECT_FALSE(createTeste1());
  afterQuit();
  ASSERT_EQ(errors.size(), 1u);
  expectError(0, rt::EG_WRITE, 1011, 0, os::ERR_DISK_FULL);
  EXPECT_EQ(errors[0].fileName, "TESTE1.DBF");
  EXPECT_FALSE(std::filesystem::exists(path("TESTE1.DBF")));

  errors.clear();
  fault_->setWriteBudget(-1);
  EXPECT_FALSE(useTeste1()) << "no file: the open fails as for a missing table";
  afterQuit();
  expectError(0, rt::EG_OPEN, 1001, rt::EF_RETRY_OR_DEFAULT, os::ERR_FILE_NOT_FOUND);
}

INSTANTIATE_TEST_SUITE_P(BytesThatFit, FailedCreate, ::testing::Values(0, 32, 98),
                         [](const auto& info) { return std::to_string(info.param); });

// One write, so that no moment leaves a header without its descriptors.
TEST_F(DbfWrites, CreateWritesHeaderAndDescriptorsAtOnce) {
  const std::uint64_t before = fault_->writeCalls();
  ASSERT_TRUE(createTeste1());
  EXPECT_EQ(fault_->writeCalls() - before, 1u);
  EXPECT_EQ(teste1Bytes().size(), 99u);
}

// The most records a count can hold, in a sparse file: an append past them
// is a Write error, and the table and its file stay as they were.
TEST_F(DbfWrites, AppendPastTheLargestRecordNumberIsAWriteError) {
  constexpr std::uint32_t kMax = dbffile::kMaxRecordCount;
  const rt::Value oneField(rt::List{rt::Value(rt::List{"K", "C", 1, 0})});
  ASSERT_TRUE(tbl::DBCREATE({"TESTE1.DBF", oneField, "DBFCDX"}).asLogical());
  constexpr std::uint64_t kSize = 66 + std::uint64_t(kMax) * 2;  // 2-byte records
  std::error_code ec;
  std::filesystem::resize_file(path("TESTE1.DBF"), kSize, ec);
  if (ec) GTEST_SKIP() << "no sparse file of " << kSize << " bytes here: " << ec.message();

  ASSERT_TRUE(useTeste1());
  EXPECT_EQ(tbl::RECCOUNT({}).asNumber(), kMax);
  onTeste1(tbl::DBGOBOTTOM);
  ASSERT_EQ(tbl::RECNO({}).asNumber(), kMax);
  tbl::fieldStore("TESTE1", "K", "z");
  EXPECT_FALSE(onTeste1(tbl::DBAPPEND));
  afterQuit();
  ASSERT_EQ(errors.size(), 1u);
  expectError(0, rt::EG_WRITE, 1011, 0, 0);
  EXPECT_EQ(errors[0].fileName, "TESTE1.dbf");
  EXPECT_EQ(tbl::RECCOUNT({}).asNumber(), kMax);
  EXPECT_EQ(tbl::RECNO({}).asNumber(), kMax);
  EXPECT_EQ(tbl::fieldRead("TESTE1", "K").asText(), "z");
  onTeste1(tbl::DBCLOSEAREA);
  EXPECT_EQ(errors.size(), 1u);

  EXPECT_EQ(std::filesystem::file_size(path("TESTE1.DBF")), kSize);
  std::ifstream in(path("TESTE1.DBF"), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(kSize - 1));
  EXPECT_EQ(in.get(), 'z') << "the last record keeps its own value";
}

TEST_F(DbfWrites, TooManyFieldsForAHeaderIsACreateError) {
  for (int fields : {2046, 2047}) {
    rt::List rows;
    for (int i = 0; i < fields; ++i)
      rows.push_back(rt::Value(rt::List{"F" + std::to_string(i), "C", 1, 0}));
    errors.clear();
    const bool made = tbl::DBCREATE({"WIDE.DBF", rt::Value(rows), "DBFCDX"}).asLogical();
    afterQuit();
    EXPECT_EQ(made, fields == 2046) << fields;
    if (fields == 2047) expectError(0, rt::EG_CREATE, 1021, 0, 0);
  }
}

TEST_F(DbfWrites, FieldsTheDriverCannotMakeAreArgumentErrors) {
  const char* types[] = {"M", "X"};
  for (const char* type : types) {
    errors.clear();
    rt::Value rows(rt::List{rt::Value(rt::List{"NOTES", type, 10, 0})});
    EXPECT_FALSE(tbl::DBCREATE({"NOTES.DBF", rows, "DBFCDX"}).asLogical()) << type;
    afterQuit();
    ASSERT_EQ(errors.size(), 1u) << type;
    EXPECT_EQ(errors[0].subsystem, "DBCMD");
    EXPECT_EQ(errors[0].genCode, rt::EG_ARG);
    EXPECT_EQ(errors[0].subCode, 1014);
    EXPECT_EQ(errors[0].operation, "DBCREATE");
    EXPECT_FALSE(std::filesystem::exists(path("NOTES.DBF")));
  }
}

TEST_F(DbfWrites, CreateAddsTheTableExtensionAndReplacesAnOldFile) {
  ASSERT_TRUE(tbl::DBCREATE({"TESTE3", structure(), "DBFCDX"}).asLogical());
  EXPECT_EQ(readBytes(path("TESTE3.dbf")).size(), 99u);
  writeBytes(path("TESTE1.DBF"), Bytes(500, 'x'));
  ASSERT_TRUE(createTeste1());
  EXPECT_EQ(teste1Bytes().size(), 99u);
}

TEST_F(DbfWrites, ReadOnlyUseRefusesEveryChange) {
  fillAndClose(2);
  const Bytes before = teste1Bytes();
  ASSERT_TRUE(useTeste1(false, true));
  tbl::WorkArea* a = teste1();
  struct Change {
    const char* what;
    bool (*run)(tbl::WorkArea*);
  };
  const Change changes[] = {
      {"append", [](tbl::WorkArea* w) { return w->append(false); }},
      {"store", [](tbl::WorkArea* w) { return w->putValue(1, rt::Value("999")); }},
      {"delete", [](tbl::WorkArea* w) { return w->deleteRecord(); }},
      {"pack", [](tbl::WorkArea* w) { return w->pack(); }},
  };
  for (const Change& c : changes) {
    errors.clear();
    EXPECT_FALSE(c.run(a)) << c.what;
    afterQuit();
    expectError(0, rt::EG_READONLY, 1025, 0, 0);
    EXPECT_EQ(errors[0].description, "Write not allowed");
  }
  std::uint32_t count = 0;
  ASSERT_TRUE(a->recCount(&count));
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(tbl::fieldRead("TESTE1", "CODIGO").asText(), "001");
  onTeste1(tbl::DBCLOSEAREA);
  EXPECT_EQ(teste1Bytes(), before);
}

TEST_F(DbfWrites, ShortRecordWriteFailsTheMoveAndKeepsTheRecord) {
  fillAndClose(3);
  ASSERT_TRUE(useTeste1());
  appendFilled(4);
  fault_->setWriteBudget(10);
  EXPECT_FALSE(onTeste1(tbl::DBGOTOP));
  afterQuit();
  expectError(0, rt::EG_WRITE, 1011, 0, os::ERR_DISK_FULL);
  EXPECT_EQ(errors[0].fileName, "TESTE1.dbf");
  std::uint32_t n = 0;
  ASSERT_TRUE(teste1()->recNo(&n));
  EXPECT_EQ(n, 4u) << "the move did not happen";
  EXPECT_EQ(tbl::fieldRead("TESTE1", "CODIGO").asText(), "004");

  errors.clear();
  EXPECT_FALSE(onTeste1(tbl::DBAPPEND)) << "the append needs the same write";
  afterQuit();
  ASSERT_TRUE(teste1()->recCount(&n));
  EXPECT_EQ(n, 4u);

  fault_->setWriteBudget(-1);
  onTeste1(tbl::DBCLOSEAREA);
  Bytes b = teste1Bytes();
  ASSERT_EQ(b.size(), 98u + 4 * 34);
  EXPECT_EQ(u32At(b, 4), 4u);
  EXPECT_EQ(textAt(b, 98 + 3 * 34, 34), filledRecord(4));
}

TEST_F(DbfWrites, ShortHeaderWriteAtCloseIsReportedAndTheCloseCompletes) {
  fillAndClose(3);
  ASSERT_TRUE(useTeste1());
  appendFilled(4);
  fault_->setWriteBudget(34);  // the record goes out, the header does not
  onTeste1(tbl::DBCLOSEAREA);
  afterQuit();
  expectError(0, rt::EG_WRITE, 1011, 0, os::ERR_DISK_FULL);
  EXPECT_EQ(tbl::areaOfAlias("TESTE1"), 0);
  Bytes b = teste1Bytes();
  ASSERT_EQ(b.size(), 98u + 4 * 34);
  EXPECT_EQ(u32At(b, 4), 3u);
  fault_->setWriteBudget(-1);
  ASSERT_TRUE(useTeste1());
  std::uint32_t count = 0;
  ASSERT_TRUE(teste1()->recCount(&count));
  EXPECT_EQ(count, 4u) << "the count comes from the size";
}

// The last appended record cannot reach the file at the close: 20 of its
// 34 bytes fit. Either the file may not grow but rewrites in place succeed
// (the header goes out), or nothing more can be written at all.
struct LostRecordCase {
  const char* name;
  bool rewritesInPlace;
  std::uint32_t headerCount;  // what the header says after the close
  std::uint64_t fileSize;
};

class LostRecordAtClose : public DbfWrites, public ::testing::WithParamInterface<LostRecordCase> {};

TEST_P(LostRecordAtClose, TheHeaderClaimsOnlyWholeRecordsAndStrayBytesAreCut) {
  const LostRecordCase& c = GetParam();
  fillAndClose(2);  // the header says 2
  ASSERT_TRUE(useTeste1());
  appendFilled(3);
  appendFilled(4);  // record 3 is in the file, record 4 in hand
  if (c.rewritesInPlace) fault_->capFileSize(98 + 3 * 34 + 20);
  else fault_->setWriteBudget(20);
  onTeste1(tbl::DBCLOSEAREA);
  afterQuit();
  EXPECT_EQ(tbl::areaOfAlias("TESTE1"), 0);
  expectError(0, rt::EG_WRITE, 1011, 0, os::ERR_DISK_FULL);
  for (const RecordedError& e : errors) EXPECT_EQ(e.osCode, os::ERR_DISK_FULL);

  os::Env::setCurrent(fault_.get());
  fault_->setWriteBudget(-1);
  Bytes b = teste1Bytes();
  EXPECT_EQ(u32At(b, 4), c.headerCount);
  ASSERT_EQ(b.size(), c.fileSize);
  EXPECT_EQ(textAt(b, 98 + 2 * 34, 34), filledRecord(3));
  if (c.rewritesInPlace) {
    EXPECT_EQ(b.back(), 0x1A);
  }
  errors.clear();
  ASSERT_TRUE(useTeste1());
  std::uint32_t count = 0;
  ASSERT_TRUE(teste1()->recCount(&count));
  EXPECT_EQ(count, 3u);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Disks, LostRecordAtClose,
    ::testing::Values(
        // The header is rewritten with the three records; the mark follows them.
        LostRecordCase{"NoRoomToGrow", true, 3, 98 + 3 * 34 + 1},
        // The header keeps its old count; the file still ends after record 3.
        LostRecordCase{"NothingWritable", false, 2, 98 + 3 * 34}),
    [](const ::testing::TestParamInfo<LostRecordCase>& info) { return info.param.name; });

}  // namespace
}  // namespace dbftest
