// Writes that fail, and what the engine tells its caller about them: a
// failed append refuses the field calls that follow it, a full table takes
// no more records, a failed create leaves no file, a close says what it
// could not write, and an exclusive close repairs a header whose count a
// process left wrong.
#include <filesystem>
#include <fstream>

#include "dbffile/layout.h"
#include "dbffile/lock_ranges.h"
#include "engine_fixture.h"
#include "os/fault_env.h"
#include "support/case_name.h"

namespace {

namespace fs = std::filesystem;

using WriteFailureTest = EngineTest;

const std::string kWriteFailed = "<" + std::to_string(ADS_E_WRITE) + ">";

// A table "K,C,3;": a 66-byte header, 4-byte records.
constexpr std::size_t kHeader = 66;
constexpr std::size_t kRecord = 4;

std::string code(int n) {
  char text[12];  // room for any int
  std::snprintf(text, sizeof text, "%03d", n);
  return text;
}

// Appends record n and stores its code, as a fill does.
uint32_t appendCode(ads_handle h, int n) {
  if (uint32_t rc = AdsAppendRecord(h)) return rc;
  const std::string k = code(n);
  return AdsSetString(h, "K", k.data(), static_cast<uint32_t>(k.size()));
}

// A "K,C,3;" file: its header count and the code of each whole record.
struct KFile {
  uint32_t headerCount = 0;
  std::vector<std::string> codes;
};

KFile readKFile(const std::vector<unsigned char>& bytes) {
  KFile f;
  if (bytes.size() < kHeader) return f;
  for (int i = 3; i >= 0; --i) f.headerCount = (f.headerCount << 8) | bytes[4 + i];
  const std::size_t records = (bytes.size() - kHeader) / kRecord;
  for (std::size_t r = 0; r < records; ++r)
    f.codes.emplace_back(bytes.begin() + static_cast<long>(kHeader + r * kRecord + 1),
                         bytes.begin() + static_cast<long>(kHeader + (r + 1) * kRecord));
  return f;
}

// The caller of a fill does not look at the append's answer: when the
// append cannot write the record it leaves, the stores meant for the next
// record are refused instead of landing in that one, and once the disk
// takes writes again the fill goes on with every record in its place.
TEST_F(WriteFailureTest, AFailedAppendRefusesTheStoresThatFollowIt) {
  os::FaultEnv disk(os::Env::real());
  EngineEnv under(&disk);
  ads_handle h = create("T.DBF", "K,C,3;");
  for (int n = 1; n <= 3; ++n) ASSERT_EQ(appendCode(h, n), ADS_OK);

  disk.setWriteBudget(0);
  EXPECT_EQ(appendCode(h, 4), ADS_E_WRITE);
  EXPECT_EQ(set(h, "K", code(4)), ADS_E_WRITE);
  EXPECT_EQ(get(h, "K"), kWriteFailed);
  uint16_t deleted = 0;
  EXPECT_EQ(AdsIsRecordDeleted(h, &deleted), ADS_E_WRITE);
  EXPECT_EQ(recNo(h), 3u) << "the cursor stays on the record in hand";
  EXPECT_EQ(count(h), 3u);

  disk.setWriteBudget(-1);
  for (int n = 4; n <= 5; ++n) ASSERT_EQ(appendCode(h, n), ADS_OK);
  EXPECT_EQ(recNo(h), 5u);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  const KFile f = readKFile(fileBytes("T.DBF"));
  EXPECT_EQ(f.headerCount, 5u);
  EXPECT_EQ(f.codes, (std::vector<std::string>{"001", "002", "003", "004", "005"}));
}

// A pack whose writes fail may leave records twice in the file, and its
// caller may not look at its answer: every field call after it refuses, the
// moves included that would otherwise clear a failed write, and the close
// says so too.
TEST_F(WriteFailureTest, APackThatFailsRefusesTheFieldCallsAfterIt) {
  os::FaultEnv disk(os::Env::real());
  EngineEnv under(&disk);
  ads_handle h = create("P.DBF", "K,C,3;");
  for (int n = 1; n <= 4; ++n) ASSERT_EQ(appendCode(h, n), ADS_OK);
  ASSERT_EQ(AdsGotoRecord(h, 2), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(h), ADS_OK);
  ASSERT_EQ(AdsGotoTop(h), ADS_OK);  // writes the deletion mark

  disk.setWriteBudget(0);
  EXPECT_EQ(AdsPackTable(h), ADS_E_WRITE);
  disk.setWriteBudget(-1);
  AdsGotoTop(h);  // what a driver does after a pack, whatever it answered
  EXPECT_EQ(get(h, "K"), kWriteFailed);
  EXPECT_EQ(set(h, "K", "009"), ADS_E_WRITE);
  EXPECT_EQ(AdsAppendRecord(h), ADS_E_WRITE);
  EXPECT_EQ(AdsCloseTable(h), ADS_E_WRITE);
}

// A table of the most records a count can hold, made as a sparse file:
// the append is refused, and the store after it does not overwrite the
// last record.
TEST_F(WriteFailureTest, AFullTableTakesNoMoreRecords) {
  constexpr std::uint32_t kMax = dbffile::kMaxRecordCount;
  ASSERT_EQ(AdsCloseTable(create("F.DBF", "K,C,1;")), ADS_OK);  // 66-byte header, 2-byte records
  constexpr std::uint64_t kSize = 66 + std::uint64_t(kMax) * 2;
  std::error_code ec;
  fs::resize_file("F.DBF", kSize, ec);
  if (ec) GTEST_SKIP() << "no sparse file of " << kSize << " bytes here: " << ec.message();
  {
    std::fstream header("F.DBF", std::ios::in | std::ios::out | std::ios::binary);
    header.seekp(4);
    const char count[4] = {'\xFE', '\xFF', '\xFF', '\xFF'};
    header.write(count, sizeof count);
  }

  ads_handle h = openOk("F");
  EXPECT_EQ(count(h), kMax);
  ASSERT_EQ(AdsGotoBottom(h), ADS_OK);
  EXPECT_EQ(recNo(h), kMax);
  ASSERT_EQ(set(h, "K", "z"), ADS_OK);
  EXPECT_EQ(AdsAppendRecord(h), ADS_E_WRITE);
  EXPECT_EQ(set(h, "K", "y"), ADS_E_WRITE);
  EXPECT_EQ(recNo(h), kMax);
  EXPECT_EQ(count(h), kMax);
  ASSERT_EQ(AdsGotoBottom(h), ADS_OK) << "a move ends the refusals";
  EXPECT_EQ(get(h, "K"), "z");
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);

  EXPECT_EQ(fs::file_size("F.DBF"), kSize);
  std::ifstream in("F.DBF", std::ios::binary);
  in.seekg(static_cast<std::streamoff>(kSize - 2));
  char last[2] = {};
  in.read(last, 2);
  EXPECT_EQ(last[1], 'z') << "the last record keeps its own value";
}

// A create that cannot write the new table's bytes takes its file away:
// a file cut short would fail every later open.
struct CreateFault {
  const char* name;
  std::int64_t writeBudget;  // -1: no limit
  bool failSync;
};

class FailedCreate : public EngineTest, public ::testing::WithParamInterface<CreateFault> {};

TEST_P(FailedCreate, LeavesNoFile) {
  const CreateFault& c = GetParam();
  os::FaultEnv disk(os::Env::real());
  {
    EngineEnv under(&disk);
    disk.setWriteBudget(c.writeBudget);
    if (c.failSync) disk.failSyncs(os::ERR_WRITE_FAULT);
    ads_handle h = 0;
    EXPECT_EQ(AdsCreateTable(0, "TESTE2.DBF", nullptr, ADS_CDX, 1, 1, 1, 33,
                             "CODIGO,C,3,0;DESCRICAO,C,30,0;", &h),
              ADS_E_WRITE);
    EXPECT_FALSE(fs::exists("TESTE2.DBF"));
    disk.clear();
    EXPECT_EQ(AdsCloseTable(create("TESTE2.DBF", "CODIGO,C,3,0;DESCRICAO,C,30,0;")), ADS_OK);
  }
  EXPECT_EQ(fileBytes("TESTE2.DBF").size(), 99u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedCreate,
    ::testing::Values(CreateFault{"NothingWritten", 0, false},
                      CreateFault{"HeaderWithoutDescriptors", 32, false},
                      CreateFault{"AllButTheEndMark", 98, false},
                      CreateFault{"SyncFails", -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The application's end closes every table and answers the first close
// that failed; the other tables are closed and written all the same.
TEST_F(WriteFailureTest, ApplicationExitAnswersACloseThatFailed) {
  os::FaultEnv disk(os::Env::real());
  ads_handle full = 0;
  {
    EngineEnv under(&disk);
    full = create("FULL.DBF", "K,C,3;");
  }
  ads_handle fine = create("FINE.DBF", "K,C,3;");
  ASSERT_EQ(appendCode(full, 1), ADS_OK);
  ASSERT_EQ(appendCode(fine, 1), ADS_OK);
  disk.setWriteBudget(0);
  EXPECT_EQ(AdsApplicationExit(), ADS_E_WRITE);
  EXPECT_EQ(AdsGotoTop(full), ADS_E_INVALID_HANDLE);
  EXPECT_EQ(readKFile(fileBytes("FULL.DBF")).codes.size(), 0u);
  const KFile f = readKFile(fileBytes("FINE.DBF"));
  EXPECT_EQ(f.headerCount, 1u);
  EXPECT_EQ(f.codes, std::vector<std::string>{"001"});
}

// A shared close writes the header under the append lock; when another
// open keeps that lock, the header stays as it was and the close says so.
TEST_F(WriteFailureTest, ASharedCloseThatCannotWriteTheHeaderSaysSo) {
  ASSERT_EQ(AdsCloseTable(create("S.DBF", "K,C,3;")), ADS_OK);
  ads_handle h = openOk("S", ADS_SHARED);
  ASSERT_EQ(appendCode(h, 1), ADS_OK);
  std::uint32_t err = 0;
  std::unique_ptr<os::File> other =
      os::Env::real()->openFile("S.DBF", os::Access::ReadWrite, os::Share::Shared, &err);
  ASSERT_TRUE(other);
  ASSERT_TRUE(other->lockRange(dbffile::kLockBase, 1, true, &err));
  EXPECT_EQ(AdsCloseTable(h), ADS_E_TABLE_LOCKED);
  const KFile f = readKFile(fileBytes("S.DBF"));
  EXPECT_EQ(f.headerCount, 0u);
  EXPECT_EQ(f.codes, std::vector<std::string>{"001"}) << "the record was written at the append";
}

// A process that ended without its close leaves the count of its last
// close (0 here) and a record cut short. An exclusive writer rewrites such
// a header at its close, with the end-of-file rule; other opens, and a
// header that agrees with the file, leave every byte as it was.
struct HeaderCase {
  const char* name;
  uint32_t options;
  bool countWrong;
  bool repaired;
};

class HeaderAfterACrash : public EngineTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderAfterACrash, IsRepairedByAnExclusiveWriterOnly) {
  const HeaderCase& c = GetParam();
  ads_handle h = create("C.DBF", "K,C,3;");
  for (int n = 1; n <= 3; ++n) ASSERT_EQ(appendCode(h, n), ADS_OK);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  std::vector<unsigned char> left = fileBytes("C.DBF");
  left[1] = 120;  // dated 2020-01-02, so that a rewrite shows
  left[2] = 1;
  left[3] = 2;
  if (c.countWrong) left[4] = 0;
  left.insert(left.end(), {' ', '0', '0'});  // record 4 cut short
  std::ofstream("C.DBF", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(left.data()), static_cast<std::streamsize>(left.size()));

  h = openOk("C", c.options);
  EXPECT_EQ(count(h), 3u);
  ASSERT_EQ(AdsCloseTable(h), ADS_OK);
  const std::vector<unsigned char> after = fileBytes("C.DBF");
  if (!c.repaired) {
    EXPECT_EQ(after, left);
    return;
  }
  const KFile f = readKFile(after);
  EXPECT_EQ(f.headerCount, 3u);
  EXPECT_EQ(f.codes, (std::vector<std::string>{"001", "002", "003"}));
  ASSERT_EQ(after.size(), kHeader + 3 * kRecord + 1);
  EXPECT_EQ(after.back(), 0x1A);
  EXPECT_NE(after[1], 120) << "the header write dates the file";
}

INSTANTIATE_TEST_SUITE_P(
    Opens, HeaderAfterACrash,
    ::testing::Values(HeaderCase{"exclusive", ADS_EXCLUSIVE, true, true},
                      HeaderCase{"exclusive, count right", ADS_EXCLUSIVE, false, false},
                      HeaderCase{"exclusive read-only", ADS_EXCLUSIVE | ADS_READONLY, true, false},
                      HeaderCase{"shared", ADS_SHARED, true, false}),
    [](const auto& info) { return testsupport::caseName(info.param.name); });

}  // namespace
