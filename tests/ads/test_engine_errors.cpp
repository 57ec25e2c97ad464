// Engine numbers -> runtime errors: a table of injected numbers per
// operation with the generic code, subcode, OS code and permissions the
// record must carry; the failures that raise nothing; the open's retries.
#include "test_ads_fixture.h"

#include "os/env.h"

namespace adstest {
namespace {

using Lines = std::vector<std::string>;

class EngineErrors : public AdsFixture {
 protected:
  // Order matters: the area pointer is fetched only after the open succeeded, and the log and the
  // raised list are emptied last. The table's creation, fill and positioning then count toward no
  // test's calls or records.
  void SetUp() override {
    AdsFixture::SetUp();
    registerFamily();
    create("TESTE2.DBF", "ADSCDX");
    ASSERT_TRUE(use("ADSCDX", openName("TESTE2"), "TESTE2"));
    fill("TESTE2", 3);
    tbl::inAlias("TESTE2", [] { return tbl::DBGOTOP({}); });
    area = engineArea("TESTE2");
    ASSERT_NE(area, nullptr);
    recorder.clear();
    raised.clear();
  }

  // Setting area to null is what makes the table loop reopen TESTE2 before its next row.
  void closeTeste2() {
    tbl::inAlias("TESTE2", [] { return tbl::DBCLOSEAREA({}); });
    area = nullptr;
  }

  // The engine work area of TESTE2, or null once closeTeste2 has run.
  ads::EngineArea* area = nullptr;
};

// One row: the number that `function` is made to answer, and what the single raised record must
// then carry.
struct ErrorCase {
  const char* operation;  // open, append, store, read
  const char* function;   // the engine call answering `number`
  // Queued for one call only, so only the first call of `function` in a row gets it; later calls
  // go on to the real engine.
  std::uint32_t number;
  std::uint16_t genCode;
  std::uint16_t subCode;
  std::uint16_t osCode;
  // The expected rt::EF_ flags; 0 offers the handler neither retry nor default.
  std::uint16_t flags;
  bool succeeds;          // the operation's result after a default/break answer
};

// The OS code of an error that another user's hold on the file caused.
constexpr std::uint16_t kSharing = os::ERR_SHARING_VIOLATION;

// Every open row fails, so each open row leaves TESTE2 closed for the next row. Only the sharing
// numbers 1001 and 7008 carry an OS code. Number 5003 gives a default-able record on store but a
// plain one on read.
const ErrorCase kErrorCases[] = {
    {"open", "AdsOpenTable", 1001, 21, 1001, kSharing, rt::EF_RETRY_OR_DEFAULT, false},
    {"open", "AdsOpenTable", 7008, 21, 7008, kSharing, rt::EF_RETRY_OR_DEFAULT, false},
    {"open", "AdsOpenTable", 5019, 21, 5019, 0, rt::EF_RETRY_OR_DEFAULT, false},
    {"append", "AdsAppendRecord", 5072, 39, 1025, 0, 0, false},
    {"append", "AdsAppendRecord", 5035, 40, 5035, 0, rt::EF_CANDEFAULT, false},
    {"append", "AdsAppendRecord", 1001, 40, 1001, kSharing, rt::EF_CANDEFAULT, false},
    {"append", "AdsAppendRecord", 7008, 40, 7008, kSharing, rt::EF_CANDEFAULT, false},
    {"store", "AdsSetString", 5035, 38, 1022, 0, 0, false},
    {"store", "AdsSetString", 5062, 38, 1022, 0, 0, false},
    {"store", "AdsSetString", 5072, 39, 1025, 0, 0, false},
    {"store", "AdsSetString", 5003, 34, 1021, 0, rt::EF_CANDEFAULT, true},  // default: done
    {"store", "AdsSetString", 5013, 24, 5013, 0, 0, false},
    {"read", "AdsGetField", 5003, 34, 1021, 0, 0, false},
    {"read", "AdsGetField", 5013, 23, 5013, 0, 0, false},
    {"read", "AdsGetField", 5018, 23, 5018, 0, 0, false},
};

// TESTE2 is closed first so that the first row opens it through the loop's own path. Each row then
// checks one result and exactly one record.
TEST_F(EngineErrors, InjectedNumbersBecomeTheirRuntimeErrors) {
  closeTeste2();
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.number));
    // A failed open row leaves area null, so the next row must reopen the table before it can
    // append, store or read.
    if (!area) {
      ASSERT_TRUE(use("ADSCDX", openName("TESTE2"), "TESTE2"));
      area = engineArea("TESTE2");
    }
    raised.clear();
    // A pending break or quit would stop the record from being raised at all (see
    // NothingIsRaisedWhileAQuitOrBreakIsPending), so any request is dropped before each row.
    rt::clearRequests();
    recorder.answer(c.function, c.number);
    bool result = false;
    const std::string op = c.operation;
    std::string fileName;
    if (op == "open") {
      // The table must be closed before it can be reopened. The queued number then answers this
      // open's AdsOpenTable call.
      closeTeste2();
      fileName = openName("TESTE2");
      result = use("ADSCDX", fileName, "TESTE2");
    } else if (op == "append") {
      result = area->append(true);
    } else if (op == "store") {
      // Field 1 is CODIGO, character width 3, so "abc" fits and only the injected number can make
      // the store fail.
      result = area->putValue(1, rt::Value("abc"));
    } else {
      rt::Value v;
      result = area->getValue(1, &v);
      // Even a failed read leaves the value filled, with as many blanks as the field is wide (3).
      EXPECT_EQ(v.asText(), "   ");  // blanks in place of the value
    }
    EXPECT_EQ(result, c.succeeds);
    ASSERT_EQ(raised.size(), 1u);
    const rt::ErrorRecord& e = raised[0];
    EXPECT_EQ(e.genCode, c.genCode);
    EXPECT_EQ(e.subCode, c.subCode);
    EXPECT_EQ(e.osCode, c.osCode);
    EXPECT_EQ(e.flags, c.flags);
    EXPECT_EQ(e.subsystem, "ADSCDX");
    EXPECT_EQ(e.severity, rt::ES_ERROR);
    EXPECT_EQ(e.description, rt::genCodeText(c.genCode));
    // fileName is only set in the open branch, so only open records must name the file; all the
    // others must leave it empty.
    EXPECT_EQ(e.fileName, fileName);
    // A first raise carries tries 0; raising the same error again counts up (see the open retry
    // test).
    EXPECT_EQ(e.tries, 0);
  }
}

// The table type lookup is made to fail, yet the record still names ADSCDX, taken from the area
// itself. The lookup is made exactly once.
TEST_F(EngineErrors, SubsystemComesFromTheEngineTableTypeElseTheAreaOwn) {
  recorder.answer("AdsGetTableType", 5018);
  recorder.answer("AdsAppendRecord", 5072);
  area->append(true);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].subsystem, "ADSCDX");
  EXPECT_EQ(recorder.count("AdsGetTableType"), 1);
}

// Two failures are queued and the handler answers Retry, then Default. The open is therefore tried
// twice, raises twice and still returns false.
TEST_F(EngineErrors, OpenIsTriedAgainWhileTheHandlerAnswersRetry) {
  closeTeste2();
  recorder.clear();
  recorder.answer("AdsOpenTable", 1001, 2);
  answers = {rt::Answer::Retry, rt::Answer::Default};
  EXPECT_FALSE(use("ADSCDX", openName("TESTE2"), "TESTE2"));
  EXPECT_EQ(recorder.count("AdsOpenTable"), 2);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].tries, 0);
  EXPECT_EQ(raised[1].tries, 1);  // the same error, raised again
  // No open succeeded, so there is no handle to close.
  EXPECT_EQ(recorder.count("AdsCloseTable"), 0);  // no table was opened

  raised.clear();
  // Only one number is queued, so the retried AdsOpenTable reaches the real engine and succeeds
  // after one record.
  recorder.answer("AdsOpenTable", 7008);
  answers = {rt::Answer::Retry};
  EXPECT_TRUE(use("ADSCDX", openName("TESTE2"), "TESTE2"));
  EXPECT_EQ(raised.size(), 1u);
  EXPECT_NE(engineArea("TESTE2"), nullptr);
}

// With a break requested, every failing operation just returns false. No record is built, which
// also means no table type is looked up for a subsystem.
TEST_F(EngineErrors, NothingIsRaisedWhileAQuitOrBreakIsPending) {
  rt::requestBreak();
  recorder.answer("AdsAppendRecord", 5035);
  EXPECT_FALSE(area->append(true));
  recorder.answer("AdsSetString", 5013);
  EXPECT_FALSE(area->putValue(1, rt::Value("x")));
  recorder.answer("AdsGetField", 5013);
  rt::Value v;
  EXPECT_FALSE(area->getValue(1, &v));
  closeTeste2();
  recorder.answer("AdsOpenTable", 1001);
  EXPECT_FALSE(use("ADSCDX", openName("TESTE2"), "TESTE2"));
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(recorder.count("AdsGetTableType"), 0);
}

// With 5068 queued, the read still reports success. It asks for 31 bytes, field 2's width of 30
// plus one, then rereads the BOF, EOF and found flags and raises nothing.
TEST_F(EngineErrors, ReadWithNoCurrentRecordSucceedsWithBlanksAndRereadsTheFlags) {
  recorder.answer("AdsGetField", 5068);
  rt::Value v;
  EXPECT_TRUE(area->getValue(2, &v));
  EXPECT_EQ(v.asText(), std::string(30, ' '));
  EXPECT_EQ(recorder.calls,
            (Lines{"AdsGetField(h, 2, 31, 0)", "AdsAtBOF(h)", "AdsAtEOF(h)", "AdsIsFound(h)"}));
  EXPECT_TRUE(raised.empty());
}

// A number stored into character field 1 is refused before any engine call. It raises 33/1020 with
// no retry or default.
TEST_F(EngineErrors, ValueOfTheWrongTypeIsADataTypeError) {
  EXPECT_FALSE(area->putValue(1, rt::Value(12)));
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].genCode, 33);
  EXPECT_EQ(raised[0].subCode, 1020);
  EXPECT_EQ(raised[0].flags, 0);
  EXPECT_EQ(recorder.count("AdsSetString"), 0);
}

// Failing goto and delete, field ordinals 0 and 3 (the table has two fields) and a refused create
// all return false without a record.
TEST_F(EngineErrors, QuietFailuresRaiseNothing) {
  recorder.answer("AdsGotoRecord", 5018);
  EXPECT_FALSE(area->goTo(2));
  recorder.answer("AdsDeleteRecord", 5035);
  EXPECT_FALSE(area->deleteRecord());
  EXPECT_FALSE(area->putValue(0, rt::Value("x")));
  EXPECT_FALSE(area->putValue(3, rt::Value("x")));
  rt::Value v;
  EXPECT_FALSE(area->getValue(3, &v));
  EXPECT_TRUE(raised.empty());

  recorder.clear();
  recorder.answer("AdsCreateTable", 5011);
  EXPECT_FALSE(create("OTHER.DBF", "ADSCDX"));
  // The create line shows the field list text built from the fixture's structure.
  EXPECT_EQ(recorder.calls,
            (Lines{"AdsCreateTable(0, \"OTHER.DBF\", null, 2, 1, 1, 1, 0, "
                   "\"CODIGO,C,3,0;DESCRICAO,C,30,0;\")"}));
  EXPECT_TRUE(raised.empty());
}

// Type "Q" fails field definition, so DBCREATE stops before reaching the engine.
TEST_F(EngineErrors, CreateWithABadStructureMakesNoEngineCall) {
  const rt::Value badRow(rt::List{rt::Value("X"), rt::Value("Q"), rt::Value(3), rt::Value(0)});
  EXPECT_FALSE(tbl::DBCREATE({rt::Value("BAD.DBF"), rt::Value(rt::List{badRow}),
                              rt::Value("ADSCDX")})
                   .asLogical());
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_TRUE(raised.empty());
}

// The rows are exclusive but read-only, then shared but writable. Each pack raises its own codes,
// and AdsPackTable is never called.
TEST_F(EngineErrors, PackNeedsAnExclusiveWritableTable) {
  closeTeste2();
  struct PackCase {
    bool shared, readOnly;
    std::uint16_t genCode, subCode;
  };
  for (const PackCase& c : {PackCase{false, true, 39, 1025}, PackCase{true, false, 37, 1023}}) {
    raised.clear();
    rt::clearRequests();
    ASSERT_TRUE(use("ADSCDX", openName("TESTE2"), "TESTE2", c.shared, c.readOnly));
    recorder.clear();
    EXPECT_FALSE(engineArea("TESTE2")->pack());
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].genCode, c.genCode);
    EXPECT_EQ(raised[0].subCode, c.subCode);
    EXPECT_EQ(raised[0].flags, 0);
    EXPECT_EQ(recorder.count("AdsPackTable"), 0);
    closeTeste2();
  }
}

TEST_F(EngineErrors, QueryOpenThatTheEngineRefusesFailsCleanly) {
  closeTeste2();
  recorder.clear();
  // The engine answers every statement call with "not supported".
  EXPECT_FALSE(use("ADSCDX", "select * from TESTE2", "Q"));
  // Only the handle type check and the statement creation are made; no execute follows the refused
  // statement.
  EXPECT_EQ(recorder.calls, (Lines{"AdsGetHandleType(0)", "AdsCreateSQLStatement(0)"}));
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].genCode, 21);
  EXPECT_EQ(raised[0].subCode, ADS_E_NOT_SUPPORTED);
  EXPECT_EQ(raised[0].flags, rt::EF_CANDEFAULT);
  EXPECT_EQ(raised[0].fileName, "select * from TESTE2");
  // Area 0 means no work area took the alias Q.
  EXPECT_EQ(tbl::areaOfAlias("Q"), 0);
}

}  // namespace
}  // namespace adstest
