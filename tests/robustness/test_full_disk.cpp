// A fill that meets a full disk, through the table layer with DBFCDX, with
// ADSCDX (the engine driver) and through the engine's C interface. Two
// models of the disk: the platform's fault seam with a write budget (every
// byte written counts, rewrites too), and a disk with no room left to grow
// a file (rewrites in place still succeed, as the header's does on a real
// disk). In every case the failure is reported plainly (DBFCDX 24/1011
// "Write error" with OS code 112 to the error handler; engine number 5013
// from the call; through ADSCDX, whose failed append is the quiet "Append
// lock failed", the store after it is the "Write error" 24/5013), the fill
// stops as the program would, the table is closed, and then the file holds
// only whole records, each the one the fill wrote there, its header claims
// no record that is not in it, and it opens again with exactly those
// records. ADSCDX does not look at the close's answer, so a failure that
// first meets the close (the header's) is not reported on that road; the
// records are all in the file, and the next exclusive close writes the
// header.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ads/ads_start.h"
#include "ads/engine_driver.h"
#include "engine/ace.h"
#include "os/fault_env.h"
#include "robustness_support.h"
#include "runtime/error.h"
#include "runtime/settings.h"
#include "support/default_or_quit.h"
#include "support/local_drivers.h"
#include "support/temp_folder.h"
#include "table/driver.h"
#include "table/tables.h"

namespace {

using robust::kHeaderLength;
using robust::kRecordLength;

enum class Disk {
  WriteBudget,  // limit: bytes that may still be written after the open
  NoRoomToGrow, // limit: the size a file may not grow past
};

struct DiskCase {
  const char* name;
  Disk disk;
  std::uint64_t limit;
  bool roomBeforeClose;        // space freed after the failure, before the close
  std::uint32_t recordsAfter;  // whole records in the file at the end
  bool failsInTheFill;         // false: the first failure meets the close
};

constexpr std::uint32_t kFill = 10;

const DiskCase kCases[] = {
    // Record 4 is written at the fifth append: 20 of its 49 bytes fit.
    {"RecordCutShort", Disk::WriteBudget, 3 * kRecordLength + 20, false, 3, true},
    {"NoByteOfTheRecord", Disk::WriteBudget, 3 * kRecordLength, false, 3, true},
    // Every record fits; the header written at the close does not.
    {"HeaderCutShortAtClose", Disk::WriteBudget, kFill * kRecordLength + 6, false, kFill, false},
    // The record that failed stays in hand and reaches the file at the close.
    {"RoomAgainBeforeClose", Disk::WriteBudget, 3 * kRecordLength + 20, true, 4, true},
    // Record 4 cannot be written, but the header at offset 0 can.
    {"HeaderRewriteInPlace", Disk::NoRoomToGrow, kHeaderLength + 3 * kRecordLength + 20, false,
     3, true},
};

enum class Path { TableLayer, EngineDriver, Engine };

const char* nameOf(Path p) {
  switch (p) {
    case Path::TableLayer: return "TableLayer";
    case Path::EngineDriver: return "EngineDriver";
    default: return "Engine";
  }
}

void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(Path p, std::ostream* os) { *os << nameOf(p); }

class FullDiskTest : public ::testing::TestWithParam<std::tuple<DiskCase, Path>> {
 protected:
  void SetUp() override {
    rt::resetSettings();
    rt::changeSetting(rt::SET_AUTOPEN, false);
    testsupport::registerLocalDrivers();
    ads::resetEngineFamilyForTests();
    ads::startADS();
    tbl::runAtInitCallbacks();
    rt::installErrorHandler([this](rt::ErrorRecord& e) {
      errors_.push_back(e);
      return testsupport::defaultOrQuit(e);
    });
    // The disk lies under the program (the local driver) and the engine.
    os::Env* disk = diskCase().disk == Disk::WriteBudget ? &budget_ : &noRoom_;
    os::Env::setCurrent(disk);
    ZernEngineUseEnv(disk);
  }

  void TearDown() override {
    os::Env::setCurrent(nullptr);
    ZernEngineUseEnv(nullptr);
    testsupport::tearDownTables();
    ads::resetEngineFamilyForTests();
    AdsApplicationExit();
  }

  const DiskCase& diskCase() const { return std::get<0>(GetParam()); }

  void fillDisk() {
    const DiskCase& c = diskCase();
    if (c.disk == Disk::WriteBudget) budget_.setWriteBudget(static_cast<std::int64_t>(c.limit));
    else noRoom_.capFileSize(c.limit);
  }

  void freeDisk() {
    budget_.setWriteBudget(-1);
    noRoom_.capFileSize(UINT64_MAX);
  }

  // The program's fill through the table layer, stopped by the first
  // failure; then the table is closed as the platform's stop does.
  void fillThroughTableLayer() {
    const rt::Value structure(rt::List{rt::Value(rt::List{"SEQ", "C", 8, 0}),
                                       rt::Value(rt::List{"BODY", "C", 40, 0})});
    ASSERT_TRUE(tbl::DBCREATE({table_ + ".DBF", structure, "DBFCDX"}).asLogical());
    ASSERT_TRUE(tbl::DBUSEAREA({true, "DBFCDX", table_, rt::Value(), false, false}).asLogical());
    fillDisk();
    for (std::uint32_t n = 1; n <= kFill; ++n) {
      if (!tbl::DBAPPEND({}).asLogical() || rt::quitRequested()) break;
      tbl::fieldStore("CRASH", "SEQ", robust::seqOf(n));
      tbl::fieldStore("CRASH", "BODY", robust::bodyOf(n));
    }
    if (diskCase().roomBeforeClose) freeDisk();
    rt::clearRequests();
    tbl::DBCLOSEAREA({});
    freeDisk();

    ASSERT_FALSE(errors_.empty()) << "the full disk went unreported";
    for (const rt::ErrorRecord& e : errors_) {
      EXPECT_EQ(e.subsystem, "DBFCDX");
      EXPECT_EQ(e.genCode, rt::EG_WRITE);
      EXPECT_EQ(e.subCode, 1011);
      EXPECT_EQ(e.description, "Write error");
      EXPECT_EQ(e.osCode, os::ERR_DISK_FULL);
    }
  }

  // MAIN's fill through ADSCDX: no answer looked at, and a quit request
  // ends it at the step boundary after the step that made it.
  void fillThroughEngineDriver() {
    const rt::Value structure(rt::List{rt::Value(rt::List{"SEQ", "C", 8, 0}),
                                       rt::Value(rt::List{"BODY", "C", 40, 0})});
    ASSERT_TRUE(tbl::DBCREATE({table_ + ".DBF", structure, "ADSCDX"}).asLogical());
    ASSERT_TRUE(tbl::DBUSEAREA({true, "ADSCDX", table_, "CRASH", false, false}).asLogical());
    fillDisk();
    for (std::uint32_t n = 1; n <= kFill && !rt::quitRequested(); ++n) {
      tbl::inAlias("CRASH", [] { return tbl::DBAPPEND({}); });
      if (rt::quitRequested()) break;
      tbl::fieldStore("CRASH", "SEQ", robust::seqOf(n));
      if (rt::quitRequested()) break;
      tbl::fieldRead("CRASH", "SEQ");
      if (rt::quitRequested()) break;
      tbl::fieldStore("CRASH", "BODY", robust::bodyOf(n));
    }
    if (diskCase().roomBeforeClose) freeDisk();
    rt::clearRequests();
    tbl::DBCLOSEAREA({});
    freeDisk();

    if (!diskCase().failsInTheFill) {
      EXPECT_TRUE(errors_.empty()) << errors_.front().description;
      return;
    }
    ASSERT_FALSE(errors_.empty()) << "the full disk went unreported";
    for (std::size_t i = 0; i < errors_.size(); ++i) {
      const rt::ErrorRecord& e = errors_[i];
      const bool last = i + 1 == errors_.size();
      EXPECT_EQ(e.subsystem, "ADSCDX");
      EXPECT_EQ(e.genCode, last ? rt::EG_WRITE : rt::EG_APPENDLOCK);
      EXPECT_EQ(e.subCode, ADS_E_WRITE);
      EXPECT_EQ(e.description, last ? "Write error" : "Append lock failed");
    }
  }

  // The same fill through the engine; the first failing call ends it.
  void fillThroughEngine() {
    ads_handle h = 0;
    const std::string file = table_ + ".DBF";
    ASSERT_EQ(AdsCreateTable(0, file.c_str(), nullptr, ADS_CDX, 1, 1, 1, 33,
                             robust::kEngineFieldList, &h),
              ADS_OK);
    ASSERT_EQ(AdsCloseTable(h), ADS_OK);
    ASSERT_EQ(AdsOpenTable(0, table_.c_str(), nullptr, ADS_CDX, 1, 1, 1, ADS_EXCLUSIVE, &h),
              ADS_OK);
    fillDisk();
    std::uint32_t failure = ADS_OK;
    for (std::uint32_t n = 1; n <= kFill && failure == ADS_OK; ++n) {
      const std::string seq = robust::seqOf(n), body = robust::bodyOf(n);
      failure = AdsAppendRecord(h);
      if (failure == ADS_OK)
        failure = AdsSetString(h, "SEQ", seq.data(), static_cast<std::uint32_t>(seq.size()));
      if (failure == ADS_OK)
        failure = AdsSetString(h, "BODY", body.data(), static_cast<std::uint32_t>(body.size()));
    }
    if (diskCase().roomBeforeClose) freeDisk();
    const std::uint32_t closed = AdsCloseTable(h);
    freeDisk();
    EXPECT_EQ(failure == ADS_OK ? closed : failure, ADS_E_WRITE)
        << "the full disk went unreported";
    if (failure != ADS_OK && !diskCase().roomBeforeClose) {
      EXPECT_EQ(closed, ADS_E_WRITE);
    }
  }

  // The file after the close, and its reopen under the real Env.
  void expectWholeRecordsOnly() {
    os::Env::setCurrent(nullptr);
    ZernEngineUseEnv(nullptr);
    const std::string bytes = robust::readFile(table_ + ".DBF");
    robust::expectSoundFile(bytes);
    EXPECT_EQ(robust::inspect(bytes).wholeRecords, diskCase().recordsAfter);

    std::uint32_t count = 0;
    const Path path = std::get<1>(GetParam());
    if (path != Path::Engine) {
      errors_.clear();
      const char* driver = path == Path::TableLayer ? "DBFCDX" : "ADSCDX";
      ASSERT_TRUE(tbl::DBUSEAREA({true, driver, table_, "CRASH", false, false}).asLogical());
      count = static_cast<std::uint32_t>(tbl::RECCOUNT({}).asNumber());
      tbl::DBCLOSEAREA({});
      EXPECT_TRUE(errors_.empty()) << errors_.front().description;
    } else {
      ads_handle h = 0;
      ASSERT_EQ(AdsOpenTable(0, table_.c_str(), nullptr, ADS_CDX, 1, 1, 1, ADS_EXCLUSIVE, &h),
                ADS_OK);
      EXPECT_EQ(AdsGetRecordCount(h, ADS_RESPECTFILTERS, &count), ADS_OK);
      EXPECT_EQ(AdsCloseTable(h), ADS_OK);
    }
    EXPECT_EQ(count, diskCase().recordsAfter);
  }

  testsupport::TempFolder folder_;
  const std::string table_ = folder_ / "CRASH";
  os::FaultEnv budget_{os::Env::real()};
  os::FaultEnv noRoom_{os::Env::real()};
  std::vector<rt::ErrorRecord> errors_;
};

TEST_P(FullDiskTest, FailureIsReportedAndTheFileHoldsOnlyWholeRecords) {
  switch (std::get<1>(GetParam())) {
    case Path::TableLayer: fillThroughTableLayer(); break;
    case Path::EngineDriver: fillThroughEngineDriver(); break;
    case Path::Engine: fillThroughEngine(); break;
  }
  if (HasFatalFailure()) return;
  expectWholeRecordsOnly();
}

INSTANTIATE_TEST_SUITE_P(
    Disks, FullDiskTest,
    ::testing::Combine(::testing::ValuesIn(kCases),
                       ::testing::Values(Path::TableLayer, Path::EngineDriver, Path::Engine)),
    [](const ::testing::TestParamInfo<FullDiskTest::ParamType>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + nameOf(std::get<1>(info.param));
    });

}  // namespace
