// A fill killed with SIGKILL at random moments: a child process creates a
// table and fills it in batches (open exclusive, appends with their
// stores, close), the parent kills it, then checks the file: every whole
// record in it is the one the fill wrote there, the header claims no more
// records than the file holds, at most the record in hand was lost (the
// one appended last, which reaches the file when the table leaves it), and
// the table opens cleanly through its driver with exactly those records.
//
// Round 0 runs to the end and times the fill; the other rounds kill it
// after a time drawn from that span with a fixed seed, so the moments vary
// but the run is repeatable and bounded.
#include <gtest/gtest.h>

#include <random>

#include "engine/ace.h"
#include "robustness_support.h"
#include "runtime/error.h"
#include "runtime/settings.h"
#include "support/default_or_quit.h"
#include "support/local_drivers.h"
#include "support/temp_folder.h"
#include "table/driver.h"
#include "table/tables.h"

namespace {

using robust::FillProgress;

constexpr std::uint32_t kRecords = 6000;
constexpr std::uint32_t kBatch = 1000;
constexpr int kKillRounds = 6;

// Exit codes of a fill child that failed on its own.
constexpr int kCreateFailed = 3;
constexpr int kFillFailed = 4;

class CrashFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::resetSettings();
    rt::changeSetting(rt::SET_AUTOPEN, false);
    testsupport::registerLocalDrivers();
    // Any error is a failure here: in the child it ends the fill with its
    // own exit code, in the parent it is recorded and the step gives up.
    rt::installErrorHandler([this](rt::ErrorRecord& e) {
      errors_.push_back(e.subsystem + "/" + std::to_string(e.subCode) + " " + e.description);
      return testsupport::defaultOrQuit(e);
    });
    AdsShowDeleted(1);
  }

  void TearDown() override {
    testsupport::tearDownTables();
    AdsApplicationExit();
  }

  using Fill = std::function<int(const std::string& table, const FillProgress&)>;
  // Opens the table through its driver and checks its count and records.
  using ReadBack = std::function<void(const std::string& table, std::uint32_t records)>;

  void crashRounds(const Fill& fill, const ReadBack& readBack) {
    std::chrono::duration<double> fillTime{};
    for (int round = 0; round <= kKillRounds; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      testsupport::TempFolder folder;
      const std::string table = folder / "CRASH";
      std::optional<std::chrono::microseconds> killAfter;
      if (round > 0) {
        std::mt19937 random(static_cast<unsigned>(round));
        std::uniform_real_distribution<double> share(0.0, 1.0);
        killAfter = std::chrono::duration_cast<std::chrono::microseconds>(fillTime * share(random));
      }
      const robust::ChildEnd end = robust::runFillChild(
          [&](const FillProgress& progress) { return fill(table, progress); }, killAfter);
      if (round == 0) {
        ASSERT_EQ(end.exitCode, 0) << "the uninterrupted fill failed";
        ASSERT_EQ(end.appended, kRecords);
        fillTime = end.fillTime;
      } else {
        ASSERT_TRUE(end.killed || end.exitCode == 0) << "exit code " << end.exitCode;
      }

      const std::string bytes = robust::readFile(table + ".DBF");
      robust::expectSoundFile(bytes);
      const std::uint32_t inFile = robust::inspect(bytes).wholeRecords;
      EXPECT_LE(inFile, end.appended) << "a record reached the file before its stores";
      EXPECT_GE(inFile + 1, end.appended) << "records appended earlier were lost";
      if (!end.killed) {
        EXPECT_EQ(robust::inspect(bytes).headerCount, kRecords);
      }

      readBack(table, inFile);
      EXPECT_TRUE(errors_.empty()) << errors_.front();
      // The reopen and its close must not have changed what the file holds.
      robust::expectSoundFile(robust::readFile(table + ".DBF"));
      EXPECT_EQ(robust::inspect(robust::readFile(table + ".DBF")).wholeRecords, inFile);
      if (HasFatalFailure()) return;
    }
  }

  std::vector<std::string> errors_;
};

// The table layer with DBFCDX, as the program fills TESTE1.
int fillThroughTableLayer(const std::string& table, const FillProgress& progress) {
  rt::installErrorHandler([](rt::ErrorRecord&) -> rt::Value { ::_exit(kFillFailed); });
  const rt::Value structure(rt::List{rt::Value(rt::List{"SEQ", "C", 8, 0}),
                                     rt::Value(rt::List{"BODY", "C", 40, 0})});
  if (!tbl::DBCREATE({table + ".DBF", structure, "DBFCDX"}).asLogical()) return kCreateFailed;
  progress.ready();
  for (std::uint32_t n = 1; n <= kRecords;) {
    if (!tbl::DBUSEAREA({true, "DBFCDX", table, rt::Value(), false, false}).asLogical())
      return kFillFailed;
    for (std::uint32_t last = n + kBatch; n < last; ++n) {
      if (!tbl::DBAPPEND({}).asLogical()) return kFillFailed;
      tbl::fieldStore("CRASH", "SEQ", robust::seqOf(n));
      tbl::fieldStore("CRASH", "BODY", robust::bodyOf(n));
      progress.appended(n);
    }
    tbl::DBCLOSEAREA({});
  }
  return 0;
}

TEST_F(CrashFillTest, KilledLocalFillLeavesEveryWrittenRecordReadable) {
  crashRounds(fillThroughTableLayer, [](const std::string& table, std::uint32_t records) {
    ASSERT_TRUE(tbl::DBUSEAREA({true, "DBFCDX", table, rt::Value(), false, false}).asLogical());
    EXPECT_EQ(tbl::RECCOUNT({}).asNumber(), records);
    tbl::DBGOTOP({});
    std::uint32_t n = 0;
    while (!tbl::EOF_({}).asLogical() && n < records + 1) {
      ++n;
      ASSERT_EQ(tbl::RECNO({}).asNumber(), n);
      ASSERT_EQ(tbl::fieldRead("CRASH", "SEQ").asText(), robust::seqOf(n));
      ASSERT_EQ(tbl::fieldRead("CRASH", "BODY").asText(), robust::bodyOf(n));
      tbl::DBSKIP({});
    }
    EXPECT_EQ(n, records);
    tbl::DBCLOSEAREA({});
  });
}

// The engine's C interface, as the engine driver fills TESTE2.
int fillThroughEngine(const std::string& table, const FillProgress& progress) {
  ads_handle h = 0;
  const std::string file = table + ".DBF";
  if (AdsCreateTable(0, file.c_str(), nullptr, ADS_CDX, 1, 1, 1, 33, robust::kEngineFieldList,
                     &h) != ADS_OK ||
      AdsCloseTable(h) != ADS_OK)
    return kCreateFailed;
  progress.ready();
  for (std::uint32_t n = 1; n <= kRecords;) {
    if (AdsOpenTable(0, table.c_str(), nullptr, ADS_CDX, 1, 1, 1, ADS_EXCLUSIVE, &h) != ADS_OK)
      return kFillFailed;
    for (std::uint32_t last = n + kBatch; n < last; ++n) {
      const std::string seq = robust::seqOf(n), body = robust::bodyOf(n);
      if (AdsAppendRecord(h) != ADS_OK ||
          AdsSetString(h, "SEQ", seq.data(), static_cast<std::uint32_t>(seq.size())) != ADS_OK ||
          AdsSetString(h, "BODY", body.data(), static_cast<std::uint32_t>(body.size())) != ADS_OK)
        return kFillFailed;
      progress.appended(n);
    }
    if (AdsCloseTable(h) != ADS_OK) return kFillFailed;
  }
  return 0;
}

std::string engineField(ads_handle h, const char* field) {
  char buffer[64];
  std::uint32_t length = sizeof buffer;
  const std::uint32_t rc = AdsGetField(h, field, buffer, &length, ADS_NONE);
  return rc == ADS_OK ? std::string(buffer, length) : "<" + std::to_string(rc) + ">";
}

TEST_F(CrashFillTest, KilledEngineFillLeavesEveryWrittenRecordReadable) {
  crashRounds(fillThroughEngine, [](const std::string& table, std::uint32_t records) {
    ads_handle h = 0;
    ASSERT_EQ(AdsOpenTable(0, table.c_str(), nullptr, ADS_CDX, 1, 1, 1, ADS_EXCLUSIVE, &h),
              ADS_OK);
    std::uint32_t count = 0;
    EXPECT_EQ(AdsGetRecordCount(h, ADS_RESPECTFILTERS, &count), ADS_OK);
    EXPECT_EQ(count, records);
    ASSERT_EQ(AdsGotoTop(h), ADS_OK);
    std::uint32_t n = 0;
    for (std::uint16_t eof = 0; AdsAtEOF(h, &eof) == ADS_OK && !eof && n < records + 1;
         AdsSkip(h, 1)) {
      ++n;
      ASSERT_EQ(engineField(h, "SEQ"), robust::seqOf(n));
      ASSERT_EQ(engineField(h, "BODY"), robust::bodyOf(n));
    }
    EXPECT_EQ(n, records);
    EXPECT_EQ(AdsCloseTable(h), ADS_OK);
  });
}

}  // namespace
