// The browse cursor over the real drivers, counting what reaches the file:
// going to the bottom of a table whose records but one are all deleted
// (hidden by setting 11) reads the table about once, in blocks, whether the
// one visible record is the first (the go bottom runs over the hidden ones)
// or the last (the page's step back runs over them, past the first visible
// record, and stops on it without a second pass).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ads/ads_start.h"
#include "ads/engine_driver.h"
#include "ads/options.h"
#include "casement/browse/browse_cursor.h"
#include "dbf/dbf_start.h"
#include "os/fault_env.h"
#include "os/read_ahead_file.h"
#include "runtime/files.h"
#include "runtime/settings.h"
#include "support/case_name.h"
#include "support/in_temp_folder.h"
#include "table/driver.h"
#include "table/tables.h"

namespace {

constexpr int kPage = 20;
constexpr std::uint32_t kRecords = 50'000;
constexpr std::size_t kHeaderLength = 98;
constexpr std::size_t kRecordLength = 34;

class BrowseOverDrivers : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    rt::resetSettings();
    tbl::resetDriversForTests();
    ads::resetEngineFamilyForTests();
    ads::resetOptionsForTests();
    ads::startADS();
    dbf::startDBFCDX();
    tbl::runAtInitCallbacks();
    rt::changeSetting(rt::SET_DELETED, true);
    previous_ = os::Env::setCurrent(&fault_);
  }
  void TearDown() override {
    for (std::uint16_t n : tbl::openAreaNumbers()) tbl::closeArea(n);
    os::Env::setCurrent(previous_);
    tbl::resetDriversForTests();
    ads::resetEngineFamilyForTests();
    rt::resetSettings();
  }

  // T.DBF with `count` records, all but `live` marked deleted.
  static void writeTable(std::uint32_t count, std::uint32_t live) {
    const rt::Value structure(rt::List{rt::Value(rt::List{"CODIGO", "C", 3, 0}),
                                       rt::Value(rt::List{"DESCRICAO", "C", 30, 0})});
    ASSERT_TRUE(tbl::DBCREATE({"T.DBF", structure, "DBFCDX"}).asLogical());
    std::fstream file("T.DBF", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(kHeaderLength);
    for (std::uint32_t n = 1; n <= count; ++n) {
      char record[kRecordLength + 1];
      std::snprintf(record, sizeof record, "%c%03u%-30u", n == live ? ' ' : '*', n % 1000, n);
      file.write(record, kRecordLength);
    }
  }

  static std::string openName() {
    return std::string(GetParam()) == "ADSCDX" ? rt::TRUENAME({rt::Value(".")}).asText() + "\\T"
                                               : std::string("T");
  }

  void expectGoBottomReadsAboutOnce(std::uint32_t live);

  testsupport::InTempFolder here_;
  os::FaultEnv fault_{os::Env::real()};
  os::Env* previous_ = nullptr;
};

TEST_P(BrowseOverDrivers, GoBottomPastHiddenRecordsReadsTheTableAboutOnce) {
  for (const std::uint32_t live : {1u, kRecords}) {
    SCOPED_TRACE("visible record " + std::to_string(live));
    expectGoBottomReadsAboutOnce(live);
  }
}

void BrowseOverDrivers::expectGoBottomReadsAboutOnce(std::uint32_t live) {
  writeTable(kRecords, live);
  ASSERT_TRUE(tbl::DBUSEAREA({true, GetParam(), openName(), "T", false, false}).asLogical());
  tbl::WorkArea* area = tbl::currentArea();
  cas::BrowseCursor cursor(area, kPage);
  ASSERT_EQ(cursor.page().size(), 1u);

  fault_.resetReadCounts();
  cursor.goBottom();
  ASSERT_EQ(cursor.page().size(), 1u);
  EXPECT_EQ(cursor.page().front().recNo, live);
  std::uint32_t recNo = 0;
  area->recNo(&recNo);
  EXPECT_EQ(recNo, live);

  const std::uint64_t tableBytes = std::uint64_t{kRecords} * kRecordLength;
  // One pass over the records, plus at most a block on either side.
  EXPECT_LE(fault_.reads().bytes, tableBytes + 2 * os::kReadAheadBlock);
  // In blocks: a few small ones while the run starts, then full ones.
  EXPECT_LE(fault_.reads().calls, tableBytes / os::kReadAheadBlock + 16);
  tbl::DBCLOSEAREA({});
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, BrowseOverDrivers, ::testing::Values("DBFCDX", "ADSCDX"),
                         [](const auto& info) { return testsupport::caseName(info.param); });

}  // namespace
