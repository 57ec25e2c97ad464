// Registration of the five engine drivers, the settings mirror and the end
// of the engine client at shut-down.
#include "test_ads_fixture.h"

namespace adstest {
namespace {

using Lines = std::vector<std::string>;

// The seven settings sent to the engine when the first engine driver registers, carrying the
// runtime's values at that moment.
const Lines kPushAtStart = {
    "AdsSetDateFormat(\"mm/dd/yy\")", "AdsSetDefault(\"\")", "AdsShowDeleted(1)",
    "AdsSetEpoch(1900)",            "AdsSetExact(0)",      "AdsSetSearchPath(\"\")",
    "AdsSetDecimals(2)",
};

// Has no SetUp of its own, so each test starts with no engine driver registered.
class Registration : public AdsFixture {};

// Registering the family sends the settings once for all five drivers, and the drivers register in
// this order.
TEST_F(Registration, FirstRegistrationPushesTheSevenSettingsOnce) {
  registerFamily();
  EXPECT_EQ(recorder.calls, kPushAtStart);
  EXPECT_EQ(ads::engineDriverCount(), 5);
  Lines names;
  for (tbl::Driver* d : tbl::registeredDrivers()) names.push_back(d->name());
  EXPECT_EQ(names, (Lines{"ADS", "ADT", "ADSVFP", "ADSCDX", "ADSNTX"}));
}

// A repeat registration of an existing name neither pushes the settings again nor raises the
// driver count.
TEST_F(Registration, RegisteringARegisteredNameDoesNothing) {
  registerFamily();
  recorder.clear();
  tbl::RDDREGISTER({rt::Value("ADS"), rt::Value(1)});
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(ads::engineDriverCount(), 5);
}

// The settings push is tied to the first registration of any engine driver, not to startADS. Each
// later registration only raises the count.
TEST_F(Registration, FirstRegistrationByNamePushesAndLaterOnesOnlyCount) {
  ads::startADS();  // factories known, nothing registered yet
  EXPECT_TRUE(recorder.calls.empty());
  tbl::RDDREGISTER({rt::Value("ADSCDX"), rt::Value(1)});
  EXPECT_EQ(recorder.calls, kPushAtStart);
  recorder.clear();
  tbl::RDDREGISTER({rt::Value("ADT"), rt::Value(1)});
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(ads::engineDriverCount(), 2);
}

// Each change of a mirrored setting sends its own call, so the two date format changes give two
// calls.
TEST_F(Registration, MainSettingsPhaseReachesTheEngineAsExactlyFiveCalls) {
  registerFamily();
  recorder.clear();
  runMainSettingsPhase();
  EXPECT_EQ(recorder.calls, (Lines{
                                "AdsSetDateFormat(\"dd/mm/yy\")",
                                "AdsSetDateFormat(\"DD/MM/YYYY\")",
                                "AdsSetEpoch(1960)",
                                "AdsShowDeleted(0)",
                                "AdsSetServerType(1)",
                            }));
}

// One setting change and the single engine call it should produce.
struct MirrorCase {
  int id;
  rt::Value value;
  const char* call;  // "" for none
};

// SET_DELETED is sent inverted: true hides deleted records, so ShowDeleted(0). The last five
// settings are not mirrored and make no call.
TEST_F(Registration, ListenerMakesOneCallAfterAChangeOfAMirroredSetting) {
  registerFamily();
  const MirrorCase cases[] = {
      {rt::SET_EXACT, rt::Value(true), "AdsSetExact(1)"},
      {rt::SET_EXACT, rt::Value(false), "AdsSetExact(0)"},
      {rt::SET_DECIMALS, rt::Value(4), "AdsSetDecimals(4)"},
      {rt::SET_DATEFORMAT, rt::Value("yyyy.mm.dd"), "AdsSetDateFormat(\"yyyy.mm.dd\")"},
      {rt::SET_EPOCH, rt::Value(1950), "AdsSetEpoch(1950)"},
      {rt::SET_PATH, rt::Value("C:\\DATA;D:\\MORE"), "AdsSetSearchPath(\"C:\\DATA;D:\\MORE\")"},
      {rt::SET_DEFAULT, rt::Value("C:\\WORK"), "AdsSetDefault(\"C:\\WORK\")"},
      {rt::SET_DELETED, rt::Value(true), "AdsShowDeleted(0)"},
      {rt::SET_DELETED, rt::Value(false), "AdsShowDeleted(1)"},
      // The same value again still reaches the engine.
      {rt::SET_DELETED, rt::Value(false), "AdsShowDeleted(1)"},
      {rt::SET_EXCLUSIVE, rt::Value(false), ""},
      {rt::SET_MBLOCKSIZE, rt::Value(33), ""},
      {rt::SET_OPTIMIZE, rt::Value(true), ""},
      {rt::SET_AUTOPEN, rt::Value(false), ""},
      {rt::SET_AUTORDER, rt::Value(1), ""},
  };
  for (const MirrorCase& c : cases) {
    recorder.clear();
    rt::changeSetting(c.id, c.value);
    EXPECT_EQ(recorder.calls, std::string(c.call).empty() ? Lines{} : Lines{c.call})
        << "setting " << c.id;
  }
}

// Shut-down ends the client with one call and drops the count to 0. After that the mirror is gone,
// and a further driver exit neither calls the engine nor takes the count below 0.
TEST_F(Registration, ShutDownEndsTheEngineClientOnceAndStopsTheMirror) {
  registerFamily();
  recorder.clear();
  tbl::shutdownDrivers();
  EXPECT_EQ(recorder.calls, (Lines{"AdsApplicationExit()"}));
  EXPECT_EQ(ads::engineDriverCount(), 0);

  recorder.clear();
  rt::changeSetting(rt::SET_EPOCH, rt::Value(1980));   // no listener any more
  tbl::findDriver("ADSNTX")->exit();                   // the count stays at 0
  EXPECT_TRUE(recorder.calls.empty());
}

// The driver count works as a reference count: the first four exits make no call and the mirror
// stays active. Only the fifth exit, which brings the count to 0, ends the client.
TEST_F(Registration, OnlyTheExitThatEndsTheLastDriverCallsTheEngine) {
  registerFamily();
  recorder.clear();
  for (const char* name : {"ADS", "ADT", "ADSVFP", "ADSCDX"}) {
    tbl::findDriver(name)->exit();
    EXPECT_TRUE(recorder.calls.empty()) << name;
  }
  rt::changeSetting(rt::SET_EPOCH, rt::Value(1970));  // still mirrored
  EXPECT_EQ(recorder.calls, (Lines{"AdsSetEpoch(1970)"}));
  tbl::findDriver("ADSNTX")->exit();
  EXPECT_EQ(recorder.count("AdsApplicationExit"), 1);
}

// Starting the factories alone registers no driver, so shut-down has no client to end.
TEST_F(Registration, NoApplicationExitWhenNoEngineDriverWasRegistered) {
  ads::startADS();
  tbl::shutdownDrivers();
  EXPECT_EQ(recorder.count("AdsApplicationExit"), 0);
}

}  // namespace
}  // namespace adstest
