// One DBF file, both drivers: the local driver (DBFCDX) and the engine
// driver (ADSCDX) give the same verdict on a damaged header, keep each
// other out with their locks, and a fault-injecting Env under the program
// reaches the engine's files through the engine driver.
#include "test_ads_fixture.h"

#include <fstream>
#include <iterator>

#include "dbf/dbf_start.h"
#include "os/fault_env.h"

namespace adstest {
namespace {

// The record-length word and the test structure's record length.
constexpr std::size_t kRecordLengthAt = 10;
constexpr unsigned char kRecordLength = 34;

class BothDrivers : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    dbf::startDBFCDX();
    registerFamily();
    ASSERT_TRUE(create("T.DBF", "DBFCDX"));
    ASSERT_TRUE(use("DBFCDX", "T", "T"));
    fill("T", 3);
    tbl::inAlias("T", [] { return tbl::DBCLOSEAREA({}); });
  }

  static std::string bytes() {
    std::ifstream in("T.DBF", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static void setRecordLengthWord(unsigned char word) {
    std::string b = bytes();
    b[kRecordLengthAt] = static_cast<char>(word);
    std::ofstream("T.DBF", std::ios::binary | std::ios::trunc) << b;
  }

  static tbl::WorkArea* area(const std::string& alias) {
    return tbl::areaAt(tbl::areaOfAlias(alias));
  }
};

TEST_F(BothDrivers, ARecordLengthWordThatDisagreesWithTheFieldsIsCorruptionForBoth) {
  setRecordLengthWord(kRecordLength + 6);

  EXPECT_FALSE(use("DBFCDX", "T", "LOCAL"));
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].subsystem, "DBFCDX");
  EXPECT_EQ(raised[0].genCode, rt::EG_CORRUPTION);
  EXPECT_EQ(raised[0].subCode, rt::SUB_CORRUPTION);
  EXPECT_EQ(raised[0].description, "Corruption detected");

  raised.clear();
  recorder.clear();
  EXPECT_FALSE(use("ADSCDX", openName("T"), "ENGINE"));
  EXPECT_EQ(recorder.count("AdsOpenTable"), 1);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].subsystem, "ADSCDX");
  EXPECT_EQ(raised[0].genCode, rt::EG_OPEN);
  EXPECT_EQ(raised[0].subCode, ADS_E_CORRUPT);
  EXPECT_EQ(raised[0].description, "Open error");
  EXPECT_EQ(tbl::areaOfAlias("LOCAL"), 0);
  EXPECT_EQ(tbl::areaOfAlias("ENGINE"), 0);
}

TEST_F(BothDrivers, ARecordLengthWordOfZeroIsRepairedByBoth) {
  double records = 3;
  for (const char* driver : {"DBFCDX", "ADSCDX"}) {
    SCOPED_TRACE(driver);
    setRecordLengthWord(0);
    const bool engine = std::string(driver) == "ADSCDX";
    ASSERT_TRUE(use(driver, engine ? openName("T") : "T", "T"));
    EXPECT_EQ(tbl::inAlias("T", [] { return tbl::RECCOUNT({}); }).asNumber(), records++);
    fill("T", 1);  // an append makes the header due
    EXPECT_EQ(tbl::fieldRead("T", "CODIGO").asText(), "001");
    tbl::inAlias("T", [] { return tbl::DBCLOSEAREA({}); });
    EXPECT_EQ(static_cast<unsigned char>(bytes()[kRecordLengthAt]), kRecordLength);
  }
  EXPECT_TRUE(raised.empty());
}

TEST_F(BothDrivers, LocksOfOneDriverKeepTheOtherOut) {
  ASSERT_TRUE(use("DBFCDX", "T", "LOCAL", true));
  ASSERT_TRUE(use("ADSCDX", openName("T"), "ENGINE", true));
  tbl::WorkArea* local = area("LOCAL");
  tbl::WorkArea* engine = area("ENGINE");
  using tbl::LockKind;

  ASSERT_TRUE(local->lock(LockKind::Record, 2));
  EXPECT_FALSE(engine->lock(LockKind::Record, 2));
  EXPECT_TRUE(engine->lock(LockKind::Record, 3));
  EXPECT_FALSE(local->lock(LockKind::Record, 3));
  EXPECT_FALSE(engine->lock(LockKind::File, 0));
  ASSERT_TRUE(local->unlock(0));
  ASSERT_TRUE(engine->unlock(0));

  ASSERT_TRUE(engine->lock(LockKind::File, 0));
  EXPECT_FALSE(local->lock(LockKind::Record, 1));
  EXPECT_FALSE(local->lock(LockKind::File, 0));
  ASSERT_TRUE(engine->unlock(0));

  // A record locked and released under the file lock leaves the file lock
  // whole.
  ASSERT_TRUE(local->lock(LockKind::File, 0));
  ASSERT_TRUE(local->lock(LockKind::Record, 3));
  ASSERT_TRUE(local->unlock(3));
  EXPECT_FALSE(engine->lock(LockKind::Record, 3));
  ASSERT_TRUE(local->unlock(0));
  EXPECT_TRUE(engine->lock(LockKind::Record, 3));
}

TEST_F(BothDrivers, TheProgramsEnvReachesTheEngineThroughTheDriver) {
  os::FaultEnv fault(os::Env::real());
  fault.failOpens("t.dbf", os::ERR_SHARING_VIOLATION);
  os::Env* previous = os::Env::setCurrent(&fault);
  const bool opened = use("ADSCDX", openName("T"), "ENGINE");
  os::Env::setCurrent(previous);
  EXPECT_FALSE(opened);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].genCode, rt::EG_OPEN);
  EXPECT_EQ(raised[0].subCode, ADS_E_IN_USE);
  EXPECT_EQ(raised[0].osCode, os::ERR_SHARING_VIOLATION);

  // The next open hands the real Env over again.
  raised.clear();
  EXPECT_TRUE(use("ADSCDX", openName("T"), "ENGINE"));
  EXPECT_TRUE(raised.empty());
}

}  // namespace
}  // namespace adstest
