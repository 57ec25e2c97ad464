// The engine pass of MAIN on TESTE2, call by call, through the table layer:
// create, open, fill and close when the file is missing; open and close
// when it exists; the engine client ended once at shut-down.
#include "test_ads_fixture.h"

namespace adstest {
namespace {

using Lines = std::vector<std::string>;

// Each test runs after registration and MAIN's settings phase with the recorder cleared, so the
// traces begin at the pass itself.
class Teste2Pass : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    registerFamily();
    runMainSettingsPhase();
    recorder.clear();
  }

  // MAIN's pass: create and fill when missing, then go top and close.
  void runPass(int records = 999) {
    const bool missing = !rt::FILE({rt::Value("TESTE2.DBF")}).asLogical();
    if (missing) {
      create("TESTE2.DBF", "ADSCDX");
      use("ADSCDX", openName("TESTE2"), "TESTE2");
      fill("TESTE2", records);
    } else {
      use("ADSCDX", openName("TESTE2"), "TESTE2");
    }
    tbl::inAlias("TESTE2", [] { return tbl::DBGOTOP({}); });
    tbl::inAlias("TESTE2", [] { return tbl::DBCLOSEAREA({}); });
  }

  // Appends the four calls of a go-top. An empty table adds a record count, because the area then
  // stands on the phantom record.
  static void addGoTop(Lines& l, bool empty) {
    l.insert(l.end(), {"AdsGotoTop(h)", "AdsAtBOF(h)", "AdsAtEOF(h)", "AdsIsFound(h)"});
    if (empty) l.push_back("AdsGetRecordCount(h, 6)");
  }

  // The calls of an open: the handle check, the open itself, a name, type and length for each of
  // the two fields, the record length, and then the go-top that the open performs.
  Lines openCalls(bool empty) const {
    Lines l = {
        "AdsGetHandleType(0)",
        "AdsOpenTable(0, \"" + openName("TESTE2") + "\", \"TESTE2\", 2, 1, 1, 1, 1)",
        "AdsGetNumFields(h)",
        "AdsGetFieldName(h, 1, 128)",
        "AdsGetFieldType(h, \"CODIGO\")",
        "AdsGetFieldLength(h, \"CODIGO\")",
        "AdsGetFieldName(h, 2, 128)",
        "AdsGetFieldType(h, \"DESCRICAO\")",
        "AdsGetFieldLength(h, \"DESCRICAO\")",
        "AdsGetRecordLength(h)",
    };
    addGoTop(l, empty);
    return l;
  }
};

// The create is itself followed by a record-length read, a go-top on the empty table and a close.
// Then comes the open. Each fill step appends, stores the code, reads field 1 back and stores the
// code ten times; for n = 7 that is "007" and thirty characters of "007".
TEST_F(Teste2Pass, MissingTableIsCreatedOpenedAndFilledCallByCall) {
  runPass();
  Lines expected = {
      "AdsCreateTable(0, \"TESTE2.DBF\", null, 2, 1, 1, 1, 33, \"CODIGO,C,3,0;DESCRICAO,C,30,0;\")",
      "AdsGetRecordLength(h)",
  };
  addGoTop(expected, true);
  expected.push_back("AdsCloseTable(h)");
  const Lines open = openCalls(true);
  expected.insert(expected.end(), open.begin(), open.end());
  for (int n = 1; n <= 999; ++n) {
    char code[12];
    std::snprintf(code, sizeof code, "%03d", n);
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += code;
    expected.push_back("AdsAppendRecord(h)");
    expected.push_back("AdsSetString(h, 1, \"" + std::string(code) + "\", 3)");
    expected.push_back("AdsGetField(h, 1, 31, 0)");
    expected.push_back("AdsSetString(h, 2, \"" + ten + "\", 30)");
  }
  addGoTop(expected, false);
  expected.push_back("AdsCloseTable(h)");

  // Checking the size first keeps the indexed loop inside both lists and reports a count mismatch
  // separately.
  ASSERT_EQ(recorder.calls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(recorder.calls[i], expected[i]) << "call " << i;
  }
  EXPECT_TRUE(raised.empty());

  recorder.clear();
  tbl::shutdownDrivers();
  EXPECT_EQ(recorder.calls, (Lines{"AdsApplicationExit()"}));
}

// The first pass creates a 5-record table. The second finds the file, so it only opens, goes top
// and closes; the table is not empty, so neither go-top counts records.
TEST_F(Teste2Pass, ExistingTableIsOnlyOpenedMovedToTheTopAndClosed) {
  runPass(5);
  recorder.clear();
  runPass();
  Lines expected = openCalls(false);
  addGoTop(expected, false);
  expected.push_back("AdsCloseTable(h)");
  EXPECT_EQ(recorder.calls, expected);
  EXPECT_TRUE(raised.empty());
}

// Record 7 of a 12-record fill holds code "007" and its ten copies.
TEST_F(Teste2Pass, FilledTableHoldsTheGeneratedRecords) {
  runPass(12);
  ASSERT_TRUE(use("ADSCDX", openName("TESTE2"), "TESTE2"));
  EXPECT_EQ(tbl::inAlias("TESTE2", [] { return tbl::RECCOUNT({}); }).asNumber(), 12);
  tbl::inAlias("TESTE2", [] { return tbl::DBGOTO({rt::Value(7)}); });
  EXPECT_EQ(tbl::fieldRead("TESTE2", "CODIGO").asText(), "007");
  EXPECT_EQ(tbl::fieldRead("TESTE2", "DESCRICAO").asText(), "007007007007007007007007007007");
}

// On an empty table the area answers blank values itself, refuses a store and makes no engine
// call. Its record number is the count plus 1.
TEST_F(Teste2Pass, EmptyExistingTableGoesTopInFiveCallsAndReadsBlanksWithoutTheEngine) {
  create("TESTE2.DBF", "ADSCDX");
  recorder.clear();
  ASSERT_TRUE(use("ADSCDX", openName("TESTE2"), "TESTE2"));
  Lines expected = openCalls(true);
  EXPECT_EQ(recorder.calls, expected);

  ads::EngineArea* area = engineArea("TESTE2");
  ASSERT_NE(area, nullptr);
  std::uint32_t recNo = 0;
  recorder.clear();
  rt::Value v;
  ASSERT_TRUE(area->getValue(1, &v));
  EXPECT_EQ(v.asText(), "   ");
  ASSERT_TRUE(area->getValue(2, &v));
  EXPECT_EQ(v.asText(), std::string(30, ' '));
  EXPECT_FALSE(area->putValue(1, rt::Value("001")));  // nowhere to store it
  EXPECT_TRUE(recorder.calls.empty());
  area->recNo(&recNo);
  EXPECT_EQ(recNo, 1u);  // record count + 1
  EXPECT_TRUE(area->eof());
}

}  // namespace
}  // namespace adstest
