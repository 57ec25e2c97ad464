// Opening an existing table: the count from the file size, the structural
// index flag, and every way an open can fail.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "runtime/text.h"
#include "test_support.h"

namespace dbftest {
namespace {

// Holds a file open for exclusive use in a child process until destroyed.
class OtherProcessHold {
 public:
  // The child reports through ready whether it got the exclusive open, 'y' or 'n', then blocks on
  // release. If a pipe cannot be made, held() stays false.
  explicit OtherProcessHold(const std::string& file) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // The child closes its copy of release's write end; otherwise its own read would never see
      // end of file.
      close(release[1]);
      std::uint32_t err = 0;
      auto f = os::Env::real()->openFile(file, os::Access::ReadWrite, os::Share::Exclusive, &err);
      char c = f ? 'y' : 'n';
      if (write(ready[1], &c, 1) != 1) _exit(1);
      // read returns 0 once the parent closes its write end. The child keeps the file open until
      // then.
      while (read(release[0], &c, 1) > 0) {
      }
      // _exit ends the child without running the destructors and exit handlers copied from the
      // test process.
      _exit(0);
    }
    close(release[0]);
    close(ready[1]);
    char c = 'n';
    // The parent blocks on the child's single byte, so the constructor returns only after the
    // child holds the file or has failed to open it.
    held_ = read(ready[0], &c, 1) == 1 && c == 'y';
    close(ready[0]);
    releaseFd_ = release[1];
  }
  // Closing the write end lets the child leave its wait. waitpid then reaps it, so the hold is
  // gone before the test goes on.
  ~OtherProcessHold() {
    if (releaseFd_ >= 0) close(releaseFd_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int releaseFd_ = -1;
  bool held_ = false;
};

class DbfOpen : public DbfTest {
 protected:
  // TESTE1.DBF with `records` filled records, closed.
  void makeTable(int records) {
    ASSERT_TRUE(createTeste1());
    ASSERT_TRUE(useTeste1());
    for (int n = 1; n <= records; ++n) appendFilled(n);
    onTeste1(tbl::DBCLOSEAREA);
    ASSERT_TRUE(errors.empty());
  }

  std::uint32_t openedCount() {
    std::uint32_t count = 0;
    EXPECT_TRUE(teste1()->recCount(&count));
    return count;
  }

  // The open fails with one report, binds no alias and leaves the file.
  void expectOpenFails(std::uint16_t genCode, std::uint16_t subCode, std::uint16_t flags,
                       std::uint16_t osCode = 0) {
    // The file is read before the open so that the check at the end shows a failed open changed no
    // byte. The report must name the file as "TESTE1.dbf".
    const Bytes before = teste1Bytes();
    EXPECT_FALSE(useTeste1());
    ASSERT_EQ(errors.size(), 1u);
    const RecordedError& e = errors[0];
    EXPECT_EQ(e.subsystem, "DBFCDX");
    EXPECT_EQ(e.genCode, genCode);
    EXPECT_EQ(e.subCode, subCode);
    EXPECT_EQ(e.flags, flags);
    EXPECT_EQ(e.osCode, osCode);
    EXPECT_EQ(e.fileName, "TESTE1.dbf");
    EXPECT_EQ(tbl::areaOfAlias("TESTE1"), 0);
    EXPECT_EQ(teste1Bytes(), before);
  }
};

constexpr std::uint16_t kRetryDefault = rt::EF_RETRY_OR_DEFAULT;

// The file now has 201 + 1 + 12 = 214 bytes. (214 - 98) / 34 gives 3 whole records, so the
// header's 50 is ignored, and the trailing 13 bytes are less than one record.
TEST_F(DbfOpen, CountComesFromTheSizeNotTheHeader) {
  makeTable(3);
  Bytes b = teste1Bytes();
  b[4] = 50;                                   // header claims 50 records
  b.push_back(0x1A);                           // another program's mark
  b.insert(b.end(), 12, 'z');                  // and bytes short of a record
  writeBytes(path("TESTE1.DBF"), b);
  ASSERT_TRUE(useTeste1());
  EXPECT_EQ(openedCount(), 3u);
  onTeste1(tbl::DBCLOSEAREA);
  EXPECT_EQ(teste1Bytes(), b) << "nothing due, nothing written";

  ASSERT_TRUE(useTeste1());
  appendFilled(4);
  onTeste1(tbl::DBCLOSEAREA);
  b = teste1Bytes();
  // The new record goes right after the third, over the old tail, and the file is cut to exactly
  // 98 + 4 * 34 bytes. The header count becomes 4.
  ASSERT_EQ(b.size(), 98u + 4 * 34);
  EXPECT_EQ(u32At(b, 4), 4u);
  EXPECT_EQ(textAt(b, 98 + 3 * 34, 34), filledRecord(4));
}

// The 20 extra bytes are not a whole record. Writing the header cuts the file to the records it
// keeps, plus one 0x1A byte.
TEST_F(DbfOpen, HeaderWriteMarksTheEndAndCutsALongerFile) {
  makeTable(3);
  Bytes b = teste1Bytes();
  b.insert(b.end(), 20, 'z');
  writeBytes(path("TESTE1.DBF"), b);
  ASSERT_TRUE(useTeste1());
  // Mark record 2 deleted and pack: the header goes out at once.
  ASSERT_TRUE(teste1()->goTo(2));
  ASSERT_TRUE(teste1()->deleteRecord());
  onTeste1(tbl::__DBPACK);
  b = teste1Bytes();
  ASSERT_EQ(b.size(), 98u + 2 * 34 + 1);
  EXPECT_EQ(b.back(), 0x1A);
  EXPECT_EQ(u32At(b, 4), 2u);
  EXPECT_EQ(textAt(b, 98 + 34, 34), filledRecord(3));
}

// Byte 28 is set to 0x01 before each open. After an append and a close it stays 1 only when
// automatic index opening is on and a .cdx file exists. The .cdx holds text that is not an index,
// yet it stays unchanged and no error is raised.
TEST_F(DbfOpen, StructuralIndexFlagFollowsAutomaticIndexOpening) {
  struct Case {
    bool autoOpen;
    bool indexFile;
    std::uint8_t written;
  };
  const Case cases[] = {{false, true, 0x00}, {true, true, 0x01}, {true, false, 0x00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "autopen " << c.autoOpen << " index " << c.indexFile);
    // Both files are removed so each case starts fresh from makeTable.
    std::filesystem::remove(path("TESTE1.DBF"));
    std::filesystem::remove(path("TESTE1.cdx"));
    makeTable(1);
    Bytes b = teste1Bytes();
    b[28] = 0x01;
    writeBytes(path("TESTE1.DBF"), b);
    const Bytes index = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'n', 'd', 'e', 'x'};
    if (c.indexFile) writeBytes(path("TESTE1.cdx"), index);
    rt::changeSetting(rt::SET_AUTOPEN, c.autoOpen);
    ASSERT_TRUE(useTeste1());
    appendFilled(2);
    onTeste1(tbl::DBCLOSEAREA);
    // The setting is put back to off after the close, so the next case starts from it.
    rt::changeSetting(rt::SET_AUTOPEN, false);
    EXPECT_EQ(teste1Bytes()[28], c.written);
    if (c.indexFile) {
      EXPECT_EQ(readBytes(path("TESTE1.cdx")), index);
    }
    EXPECT_TRUE(errors.empty());
  }
}

// A zero-length file gives no header to read, so the open reports read error 1010 instead of
// corruption.
TEST_F(DbfOpen, EmptyFileIsAReadError) {
  writeBytes(path("TESTE1.DBF"), {});
  expectOpenFails(rt::EG_READ, 1010, kRetryDefault);
  EXPECT_EQ(errors[0].description, "Read error");
}

TEST_F(DbfOpen, TextFileIsCorruption) {
  const std::string text = "This is a plain text file, not a table at all.\n";
  writeBytes(path("TESTE1.DBF"), Bytes(text.begin(), text.end()));
  expectOpenFails(rt::EG_CORRUPTION, 1012, kRetryDefault);
  EXPECT_EQ(errors[0].description, "Corruption detected");
}

TEST_F(DbfOpen, BrokenStructuresAreCorruption) {
  struct Case {
    const char* what;
    void (*patch)(Bytes*);
    std::uint16_t flags;
  };
  // Offsets are in the first descriptor, which starts at 32: 43 is its type letter (32 + 11),
  // 32..41 its name, and 48 its width (32 + 16). Bytes 8 and 9 are the header length and byte 10
  // the record length. Faults in the fields carry EF_CANDEFAULT alone, while length and size
  // faults also allow a retry.
  const Case cases[] = {
      {"unknown type letter", [](Bytes* b) { (*b)[43] = 'X'; }, rt::EF_CANDEFAULT},
      {"blank field name", [](Bytes* b) { std::fill(b->begin() + 32, b->begin() + 42, ' '); },
       rt::EF_CANDEFAULT},
      {"C field of width 0", [](Bytes* b) { (*b)[48] = 0; }, rt::EF_CANDEFAULT},
      {"no field at all", [](Bytes* b) { (*b)[32] = 0x0D; }, rt::EF_CANDEFAULT},
      {"descriptor area cut short", [](Bytes* b) { b->resize(70); }, kRetryDefault},
      {"header length beyond the file", [](Bytes* b) { (*b)[8] = 0xFF; (*b)[9] = 0xFF; },
       kRetryDefault},
      {"header length below 32", [](Bytes* b) { (*b)[8] = 16; (*b)[9] = 0; }, kRetryDefault},
      {"header length with no room for a field", [](Bytes* b) { (*b)[8] = 63; }, kRetryDefault},
      {"file shorter than its header", [](Bytes* b) { b->resize(97); }, kRetryDefault},
      {"record length other than the fields make", [](Bytes* b) { (*b)[10] = 40; },
       rt::EF_CANDEFAULT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    std::filesystem::remove(path("TESTE1.DBF"));
    // makeTable(0) leaves a 99-byte file with a 98-byte header. Resizing it to 97 makes it shorter
    // than its header, and resizing to 70 cuts the first descriptor.
    makeTable(0);
    Bytes b = teste1Bytes();
    c.patch(&b);
    writeBytes(path("TESTE1.DBF"), b);
    expectOpenFails(rt::EG_CORRUPTION, 1012, c.flags);
  }
}

// A record length of 0 is not corruption, unlike 40: it is rebuilt as 34 from the fields, so
// record 2 still reads "002".
TEST_F(DbfOpen, RecordLengthIsRebuiltFromTheFields) {
  makeTable(2);
  Bytes b = teste1Bytes();
  b[10] = 0;  // a record length of 0 in the header
  b[11] = 0;
  writeBytes(path("TESTE1.DBF"), b);
  ASSERT_TRUE(useTeste1());
  EXPECT_EQ(openedCount(), 2u);
  ASSERT_TRUE(teste1()->goTo(2));
  EXPECT_EQ(tbl::fieldRead("TESTE1", "CODIGO").asText(), "002");
  EXPECT_TRUE(errors.empty());
}

TEST_F(DbfOpen, MissingFileIsAnOpenErrorWithItsCode) {
  expectOpenFails(rt::EG_OPEN, 1001, kRetryDefault, os::ERR_FILE_NOT_FOUND);
  // The failed open must not create the file.
  EXPECT_FALSE(std::filesystem::exists(path("TESTE1.dbf")));
}

TEST_F(DbfOpen, FileHeldByAnotherProcessIsASharingViolation) {
  makeTable(1);
  OtherProcessHold hold(path("TESTE1.DBF"));
  ASSERT_TRUE(hold.held());
  expectOpenFails(rt::EG_OPEN, 1001, kRetryDefault, os::ERR_SHARING_VIOLATION);
  EXPECT_EQ(errors[0].description, "Open error");
}

TEST_F(DbfOpen, AccessDeniedIsReportedAsSharingViolation) {
  makeTable(1);
  // Every open of TESTE1 is made to fail with ERR_ACCESS_DENIED, and the report must carry
  // ERR_SHARING_VIOLATION instead.
  fault_->failOpens("TESTE1", os::ERR_ACCESS_DENIED);
  expectOpenFails(rt::EG_OPEN, 1001, kRetryDefault, os::ERR_SHARING_VIOLATION);
}

TEST_F(DbfOpen, RetryRepeatsTheOpenUntilItSucceeds) {
  makeTable(1);
  {
    OtherProcessHold hold(path("TESTE1.DBF"));
    ASSERT_TRUE(hold.held());
    // The handler answers retry twice. Three reports follow, each with the number of retries made
    // before it (0, 1, 2), and the open still fails.
    retries = {true, true};
    EXPECT_FALSE(useTeste1());
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].tries, 0);
    EXPECT_EQ(errors[1].tries, 1);
    EXPECT_EQ(errors[2].tries, 2);
  }
  errors.clear();
  fault_->failOpens("TESTE1", os::ERR_SHARING_VIOLATION);
  retries = {true};
  // The fault clears while the handler is asked: the retried open succeeds.
  rt::installErrorHandler([this](rt::ErrorRecord& e) {
    fault_->clear();
    fault_->setLocalTime(kClock);
    return answer(e);
  });
  // One report and one retry, then the open succeeds.
  EXPECT_TRUE(useTeste1());
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(openedCount(), 1u);
}

TEST_F(DbfOpen, ReadFailureOfTheOsIsAReadErrorWithItsCode) {
  makeTable(1);
  fault_->failReads("TESTE1", os::ERR_READ_FAULT);
  expectOpenFails(rt::EG_READ, 1010, kRetryDefault, os::ERR_READ_FAULT);
}

TEST_F(DbfOpen, TableOfAnotherDriverFamilyOpensWithItsOwnFields) {
  // Numeric, logical and date fields, as other programs write them.
  Bytes b(32, 0);
  b[0] = 0x03;
  // Record length is 1 + 5 + 1 + 8 = 15: the deletion flag plus the three field widths.
  b[8] = 32 + 3 * 32 + 1;  // header length 129: the terminator without the pad byte
  b[10] = 1 + 5 + 1 + 8;
  const struct {
    const char* name;
    char type;
    std::uint8_t width, decimals;
  } fields[] = {{"AMOUNT", 'N', 5, 1}, {"OK", 'L', 1, 0}, {"WHEN", 'D', 8, 0}};
  for (const auto& f : fields) {
    Bytes d(32, 0);
    std::copy(f.name, f.name + std::strlen(f.name), d.begin());
    d[11] = static_cast<std::uint8_t>(f.type);
    d[16] = f.width;
    d[17] = f.decimals;
    b.insert(b.end(), d.begin(), d.end());
  }
  b.push_back(0x0D);
  // The deletion flag ' ', " 12.5" in width 5, 'T', then the date as YYYYMMDD.
  const std::string rec = "  12.5T20240229";
  b.insert(b.end(), rec.begin(), rec.end());
  writeBytes(path("TESTE1.DBF"), b);
  ASSERT_TRUE(useTeste1());
  EXPECT_EQ(openedCount(), 1u);
  EXPECT_DOUBLE_EQ(tbl::fieldRead("TESTE1", "AMOUNT").asNumber(), 12.5);
  EXPECT_TRUE(tbl::fieldRead("TESTE1", "OK").asLogical());
  EXPECT_EQ(tbl::fieldRead("TESTE1", "WHEN").asDate(), rt::makeDate(2024, 2, 29));
  tbl::fieldStore("TESTE1", "AMOUNT", 3.5);
  tbl::fieldStore("TESTE1", "OK", false);
  onTeste1(tbl::DBCLOSEAREA);
  // The record starts at the header length, 129. AMOUNT is stored right-aligned as "  3.5" with
  // its one decimal, OK as 'F', and the date bytes are kept.
  EXPECT_EQ(textAt(teste1Bytes(), 129, 15), "   3.5F20240229");
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace dbftest
