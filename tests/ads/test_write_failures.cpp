// A write that fails under the engine driver. The driver does not look at
// the answers of the moves (MAIN's go top, the browse's skips) and settles
// a failed append quietly ("Append lock failed"); the engine then refuses
// the field calls until a move writes the record, so the failure reaches
// the error handler at the next store ("Write error") or read ("Read
// error"), with the engine number 5013, and no record takes another's
// values.
#include "os/fault_env.h"
#include "test_ads_fixture.h"

namespace adstest {
namespace {

class WriteFailures : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    os::Env::setCurrent(&disk);  // the driver hands it to the engine at the create and open
    registerFamily();
    ASSERT_TRUE(create("TESTE2.DBF", "ADSCDX"));
    ASSERT_TRUE(use("ADSCDX", openName("TESTE2"), "TESTE2"));
    fill("TESTE2", 3);  // record 3 is still in hand
  }

  void TearDown() override {
    disk.clear();
    AdsFixture::TearDown();
    os::Env::setCurrent(nullptr);
    ZernEngineUseEnv(nullptr);
  }

  static void onTeste2(rt::Value (*command)(const rt::Args&), rt::Args args = {}) {
    tbl::inAlias("TESTE2", [&] { return command(args); });
  }

  void expectRaised(const std::vector<std::pair<std::uint16_t, const char*>>& expected) {
    ASSERT_EQ(raised.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(raised[i].subsystem, "ADSCDX");
      EXPECT_EQ(raised[i].genCode, expected[i].first);
      EXPECT_EQ(raised[i].description, expected[i].second);
      EXPECT_EQ(raised[i].subCode, ADS_E_WRITE);
    }
  }

  // The codes of the records the table holds, read back through the engine.
  static std::vector<std::string> codesInTheFile() {
    ads_handle h = 0;
    if (AdsOpenTable(0, "TESTE2", nullptr, ADS_CDX, 1, 1, 1, ADS_EXCLUSIVE, &h) != ADS_OK ||
        AdsGotoTop(h) != ADS_OK)
      return {"<no table>"};
    std::vector<std::string> codes;
    for (std::uint16_t eof = 0; AdsAtEOF(h, &eof) == ADS_OK && !eof; AdsSkip(h, 1)) {
      char buffer[4];
      std::uint32_t length = sizeof buffer;
      if (AdsGetField(h, "CODIGO", buffer, &length, ADS_NONE) != ADS_OK) length = 0;
      codes.emplace_back(buffer, length);
    }
    AdsCloseTable(h);
    return codes;
  }

  os::FaultEnv disk{os::Env::real()};
};

TEST_F(WriteFailures, AFailedAppendIsReportedAtTheStoreAfterIt) {
  disk.setWriteBudget(0);
  onTeste2(tbl::DBAPPEND);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_TRUE(raised[0].canDefault()) << "the append fails quietly";
  EXPECT_FALSE(rt::quitRequested());
  tbl::fieldStore("TESTE2", "CODIGO", rt::Value("004"));
  expectRaised({{rt::EG_APPENDLOCK, "Append lock failed"}, {rt::EG_WRITE, "Write error"}});

  // The disk takes writes again before the table closes: record 3 keeps
  // its own values.
  rt::clearRequests();
  disk.setWriteBudget(-1);
  onTeste2(tbl::DBCLOSEAREA);
  EXPECT_EQ(codesInTheFile(), (std::vector<std::string>{"001", "002", "003"}));
}

TEST_F(WriteFailures, AGoTopThatCannotWriteTheRecordIsReportedAtTheNextRead) {
  disk.setWriteBudget(0);
  onTeste2(tbl::DBGOTOP);
  EXPECT_TRUE(raised.empty()) << "the driver does not look at the move's answer";
  tbl::fieldRead("TESTE2", "CODIGO");
  expectRaised({{rt::EG_READ, "Read error"}});

  rt::clearRequests();
  raised.clear();
  disk.setWriteBudget(-1);
  onTeste2(tbl::DBGOTOP);
  EXPECT_EQ(tbl::fieldRead("TESTE2", "CODIGO").asText(), "001");
  EXPECT_TRUE(raised.empty());
  onTeste2(tbl::DBCLOSEAREA);
  EXPECT_EQ(codesInTheFile(), (std::vector<std::string>{"001", "002", "003"}));
}

// The browse's New: an append, then the skips that fill the page. The new
// record cannot reach a full disk; the page's read reports it, and the
// close drops the record the file never held.
TEST_F(WriteFailures, ANewRecordOnAFullDiskIsReportedAtTheBrowsesRead) {
  onTeste2(tbl::DBCLOSEAREA);
  ASSERT_TRUE(use("ADSCDX", openName("TESTE2"), "TESTE2"));
  disk.setWriteBudget(0);
  onTeste2(tbl::DBAPPEND);
  EXPECT_TRUE(raised.empty());
  onTeste2(tbl::DBSKIP, {-1});
  EXPECT_TRUE(raised.empty()) << "the driver does not look at the skip's answer";
  tbl::fieldRead("TESTE2", "CODIGO");
  expectRaised({{rt::EG_READ, "Read error"}});

  rt::clearRequests();
  onTeste2(tbl::DBCLOSEAREA);
  disk.setWriteBudget(-1);
  EXPECT_EQ(codesInTheFile(), (std::vector<std::string>{"001", "002", "003"}));
}

}  // namespace
}  // namespace adstest
