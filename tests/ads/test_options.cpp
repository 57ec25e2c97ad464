// The family's options: their routines, and where they reach the engine
// (the arguments of AdsCreateTable and AdsOpenTable, the raw text calls).
#include "test_ads_fixture.h"

namespace adstest {
namespace {

using Lines = std::vector<std::string>;

// Each test starts with the five engine drivers registered and an empty call record, so a test
// sees only the engine calls its own steps make.
class Options : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // Registering the family sends the seven settings calls of kPushAtStart (see the registration
    // tests); the clear below hides them.
    registerFamily();
    recorder.clear();
  }

  // The AdsCreateTable line of a create through the driver, answered 5011
  // so that no file is made.
  std::string createLine(const std::string& driver, const std::vector<rt::Value>& rows) {
    // Clearing first makes the create's own call the front of the record, and an empty record
    // gives "" instead of an out-of-range front().
    recorder.clear();
    recorder.answer("AdsCreateTable", ADS_E_CREATE);
    tbl::DBCREATE({rt::Value("T.DBF"), rt::Value(rt::List(rows)), rt::Value(driver)});
    return recorder.calls.empty() ? "" : recorder.calls.front();
  }

  // Builds one field row in the order the create takes it (name, type, width, decimals), e.g.
  // row("CODIGO", "C", 3, 0) becomes "CODIGO,C,3,0;" in the create line.
  static rt::Value row(const char* name, const char* type, int width, int decimals) {
    return rt::Value(rt::List{rt::Value(name), rt::Value(type), rt::Value(width), rt::Value(decimals)});
  }
};

// Each call returns the type held before it, and only the integers 1 to 4 replace it; no argument
// just reads. Trace: nil gives 2 and keeps 2, 1 gives 2 and stores 1, 4 gives 1 and stores 4, then
// 0, 5, 2.5 and "3" all give 4 and leave 4, and 3 gives 4 and stores 3.
TEST_F(Options, FileTypeTakesOneToFourAndReturnsTheOldValue) {
  struct Case {
    rt::Value arg;
    double returned;
    std::uint16_t after;
  };
  const Case cases[] = {
      {rt::Value(), 2, 2},        {rt::Value(1), 2, 1},      {rt::Value(4), 1, 4},
      {rt::Value(0), 4, 4},       {rt::Value(5), 4, 4},      {rt::Value(2.5), 4, 4},
      {rt::Value("3"), 4, 4},     {rt::Value(3), 4, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ads::ADSSETFILETYPE({c.arg}).asNumber(), c.returned);
    EXPECT_EQ(ads::options().tableType, c.after);
  }
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(Options, LockingRightsAndRecordLockTestSwitches) {
  // Each switch returns its setting from before the call. Locking stores 0 for false and 1 for
  // true, and a non-logical argument counts as false.
  EXPECT_TRUE(ads::ADSLOCKING({}).asLogical());
  EXPECT_TRUE(ads::ADSLOCKING({rt::Value(false)}).asLogical());
  EXPECT_EQ(ads::options().lockType, 0);
  EXPECT_FALSE(ads::ADSLOCKING({rt::Value(true)}).asLogical());
  EXPECT_EQ(ads::options().lockType, 1);
  ads::ADSLOCKING({rt::Value("yes")});  // anything but true gives 0
  EXPECT_EQ(ads::options().lockType, 0);

  // Rights check is stored inverted: false becomes 2 and true becomes 1, and 2 reads back as
  // false.
  EXPECT_TRUE(ads::ADSRIGHTSCHECK({rt::Value(false)}).asLogical());
  EXPECT_EQ(ads::options().rightsCheck, 2);
  EXPECT_FALSE(ads::ADSRIGHTSCHECK({rt::Value(true)}).asLogical());
  EXPECT_EQ(ads::options().rightsCheck, 1);

  // Starts off, so switching it on returns false, and a bare call then reads true.
  EXPECT_FALSE(ads::ADSTESTRECLOCKS({rt::Value(true)}).asLogical());
  EXPECT_TRUE(ads::ADSTESTRECLOCKS({}).asLogical());
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(Options, CharTypeTakesOneTo118AndTheOemSwitch) {
  // Starting at 1, 118 is accepted; 119 and 0 are refused and return 118 unchanged. A second
  // logical argument sets the OEM switch independently, and a nil first argument leaves the char
  // type alone.
  EXPECT_EQ(ads::ADSSETCHARTYPE({rt::Value(118)}).asNumber(), 1);
  EXPECT_EQ(ads::ADSSETCHARTYPE({rt::Value(119)}).asNumber(), 118);
  EXPECT_EQ(ads::ADSSETCHARTYPE({rt::Value(0)}).asNumber(), 118);
  EXPECT_EQ(ads::ADSSETCHARTYPE({rt::Value(7), rt::Value(true)}).asNumber(), 118);
  EXPECT_EQ(ads::options().charType, 7);
  EXPECT_TRUE(ads::options().oemText);
  ads::ADSSETCHARTYPE({rt::Value(), rt::Value(false)});
  EXPECT_EQ(ads::options().charType, 7);
  EXPECT_FALSE(ads::options().oemText);
}

TEST_F(Options, ServerTypeCallsTheEngineOnlyWithAnArgument) {
  // Without an argument the routine answers 999999 and never calls the engine; with one it passes
  // the value through and returns the engine's answer.
  EXPECT_EQ(ads::ADSSETSERVERTYPE({}).asNumber(), 999999);
  EXPECT_TRUE(recorder.calls.empty());
  recorder.answer("AdsSetServerType", 7077);
  EXPECT_EQ(ads::ADSSETSERVERTYPE({rt::Value(2)}).asNumber(), 7077);
  EXPECT_EQ(recorder.calls, (Lines{"AdsSetServerType(2)"}));
}

// The fourth create argument is the table type. With the file type set to 1, ADSCDX still sends 2
// and ADSVFP sends 4, while ADS sends the stored 1. The substr(0, 38) comparisons stop right after
// that type.
TEST_F(Options, TableTypeIsFixedByTheDriverExceptForADS) {
  const std::vector<rt::Value> rows = {row("CODIGO", "C", 3, 0)};
  ads::ADSSETFILETYPE({rt::Value(1)});
  EXPECT_EQ(createLine("ADSCDX", rows),
            "AdsCreateTable(0, \"T.DBF\", null, 2, 1, 1, 1, 0, \"CODIGO,C,3,0;\")");
  EXPECT_EQ(createLine("ADS", rows),
            "AdsCreateTable(0, \"T.DBF\", null, 1, 1, 1, 1, 0, \"CODIGO,C,3,0;\")");
  EXPECT_EQ(createLine("ADSNTX", rows).substr(0, 38), "AdsCreateTable(0, \"T.DBF\", null, 1, 1,");
  EXPECT_EQ(createLine("ADSVFP", rows).substr(0, 38), "AdsCreateTable(0, \"T.DBF\", null, 4, 1,");
}

// An ADT create keeps the 18-character name; ADSCDX cuts it to the first 10, "A_RATHER_L". ADS
// follows the file type, so setting it to 3 gives the long name again.
TEST_F(Options, NameLimitIs128ForAdtTablesAnd10Otherwise) {
  const std::vector<rt::Value> rows = {row("A_RATHER_LONG_NAME", "C", 5, 0)};
  EXPECT_EQ(createLine("ADT", rows),
            "AdsCreateTable(0, \"T.DBF\", null, 3, 1, 1, 1, 0, \"A_RATHER_LONG_NAME,C,5,0;\")");
  EXPECT_EQ(createLine("ADSCDX", rows),
            "AdsCreateTable(0, \"T.DBF\", null, 2, 1, 1, 1, 0, \"A_RATHER_L,C,5,0;\")");
  ads::ADSSETFILETYPE({rt::Value(3)});
  EXPECT_EQ(createLine("ADS", rows),
            "AdsCreateTable(0, \"T.DBF\", null, 3, 1, 1, 1, 0, \"A_RATHER_LONG_NAME,C,5,0;\")");
}

// Trace into the create: char type 5 goes fifth, lock type 0 sixth, rights check 2 seventh, block
// size 64 eighth. Logical and date rows lose their width and decimals ("FLAG,L;DAY,D;"). The open
// call carries the same three options in the same places.
TEST_F(Options, LockRightsAndCharTypeReachCreateAndOpen) {
  ads::ADSLOCKING({rt::Value(false)});
  ads::ADSRIGHTSCHECK({rt::Value(false)});
  ads::ADSSETCHARTYPE({rt::Value(5)});
  rt::changeSetting(rt::SET_MBLOCKSIZE, rt::Value(64));
  EXPECT_EQ(createLine("ADSCDX", {row("FLAG", "L", 1, 0), row("DAY", "D", 8, 0)}),
            "AdsCreateTable(0, \"T.DBF\", null, 2, 5, 0, 2, 64, \"FLAG,L;DAY,D;\")");

  recorder.clear();
  recorder.answer("AdsOpenTable", ADS_E_NO_SUCH_FILE);
  use("ADSCDX", "NOSUCH", "NOSUCH", true, true);
  // The open is the second recorded call, so it is read at index 1.
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_EQ(recorder.calls[1], "AdsOpenTable(0, \"NOSUCH\", \"NOSUCH\", 2, 5, 0, 2, 6)");
}

// Once the OEM switch is on, a store and a read of CODIGO use the raw set and get calls, and the
// text still comes back unchanged.
TEST_F(Options, OemSwitchUsesTheRawFieldFunctions) {
  create("TESTE2.DBF", "ADSCDX");
  ASSERT_TRUE(use("ADSCDX", "TESTE2", "TESTE2"));
  fill("TESTE2", 1);
  ads::ADSSETCHARTYPE({rt::Value(), rt::Value(true)});
  recorder.clear();
  tbl::fieldStore("TESTE2", "CODIGO", rt::Value("xyz"));
  EXPECT_EQ(tbl::fieldRead("TESTE2", "CODIGO").asText(), "xyz");
  EXPECT_EQ(recorder.calls,
            (Lines{"AdsSetFieldRaw(h, 1, \"xyz\", 3)", "AdsGetFieldRaw(h, 1, 31)"}));
}

// With 8 records on record 2, the relative position is 2/8 = 0.25. Setting 0.75 lands on 0.75 × 8
// = record 6, 0.0 on record 1, and 5.0 is clamped to the last record, 8.
TEST_F(Options, KeyRoutinesAnswerInRecordOrder) {
  create("TESTE2.DBF", "ADSCDX");
  ASSERT_TRUE(use("ADSCDX", "TESTE2", "TESTE2"));
  EXPECT_EQ(ads::ADSKEYCOUNT({}).asNumber(), 0);
  EXPECT_EQ(ads::ADSGETRELKEYPOS({}).asNumber(), 0);
  fill("TESTE2", 8);
  tbl::DBGOTO({rt::Value(2)});
  EXPECT_EQ(ads::ADSKEYNO({}).asNumber(), 2);
  EXPECT_EQ(ads::ADSKEYCOUNT({}).asNumber(), 8);
  EXPECT_DOUBLE_EQ(ads::ADSGETRELKEYPOS({}).asNumber(), 0.25);
  EXPECT_DOUBLE_EQ(ads::ADSSETRELKEYPOS({rt::Value(0.75)}).asNumber(), 0.75);
  EXPECT_EQ(tbl::RECNO({}).asNumber(), 6);
  ads::ADSSETRELKEYPOS({rt::Value(0.0)});
  EXPECT_EQ(tbl::RECNO({}).asNumber(), 1);
  ads::ADSSETRELKEYPOS({rt::Value(5.0)});
  EXPECT_EQ(tbl::RECNO({}).asNumber(), 8);
}

}  // namespace
}  // namespace adstest
