/*
 * Exercises the driver registry from an empty start: registering by name through factories, the
 * queue of start-up callbacks, the unrecoverable end when a callback cannot register a driver, and
 * the platform hooks the table layer installs. The fixture resets the registry and clears the
 * journal after the base set-up, so each test sees only its own registrations and driver calls.
 */
#include "runtime/platform.h"
#include "table/table_fixture.h"

namespace {

class DriverRegistry : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    tbl::resetDriversForTests();
    fake::journal().clear();
  }
};

// Collects the driver names in registration order.
std::vector<std::string> registeredNames() {
  std::vector<std::string> names;
  for (tbl::Driver* d : tbl::registeredDrivers()) names.push_back(d->name());
  return names;
}

TEST_F(DriverRegistry, RegisterOnceByNameWithoutRegardToCase) {
  fake::addFactories({"DBF"});
  EXPECT_EQ(tbl::registerDriver("dbf"), tbl::RegisterResult::Registered);
  EXPECT_EQ(tbl::registerDriver("DBF"), tbl::RegisterResult::AlreadyRegistered);
  // A name with no factory fails without registering anything or writing to the journal.
  EXPECT_EQ(tbl::registerDriver("NOFACTORY"), tbl::RegisterResult::Failed);
  EXPECT_EQ(fake::journal(), std::vector<std::string>{"DBF:registered"});
  EXPECT_EQ(registeredNames(), std::vector<std::string>{"DBF"});
  EXPECT_EQ(tbl::findDriver("Dbf"), tbl::registeredDrivers()[0]);
  EXPECT_EQ(tbl::findDriver("DBFCDX"), nullptr);
}

TEST_F(DriverRegistry, AtInitCallbacksRunLastQueuedFirstAndPassOverRegisteredNames) {
  fake::addFactories({"DBF", "DBFFPT", "DBFCDX", "DBFNTX", "DBFBLOB", "ADS", "ADT", "ADSVFP",
                      "ADSCDX", "ADSNTX"});
  // Queued as the start-up walk queues them; they run in the reverse order.
  tbl::queueAtInit([] { tbl::registerDriversOrDie({"ADS", "ADT", "ADSVFP", "ADSCDX", "ADSNTX"}); });
  tbl::queueAtInit([] { tbl::registerDriversOrDie({"DBF", "DBFFPT", "DBFBLOB"}); });
  tbl::queueAtInit([] { tbl::registerDriversOrDie({"DBF"}); });
  tbl::queueAtInit([] { tbl::registerDriversOrDie({"DBF", "DBFFPT", "DBFNTX"}); });
  tbl::queueAtInit([] { tbl::registerDriversOrDie({"DBF", "DBFFPT", "DBFCDX"}); });
  // The callbacks run last queued first. DBF, DBFFPT and DBFCDX register first, and each later
  // callback passes over names already present, which gives the order below with one registration
  // each.
  tbl::runAtInitCallbacks();
  const std::vector<std::string> order = {"DBF", "DBFFPT", "DBFCDX", "DBFNTX", "DBFBLOB",
                                          "ADS", "ADT",    "ADSVFP", "ADSCDX", "ADSNTX"};
  EXPECT_EQ(registeredNames(), order);
  std::vector<std::string> registeredCalls;
  for (const std::string& name : order) registeredCalls.push_back(name + ":registered");
  EXPECT_EQ(fake::journal(), registeredCalls);  // once each
  // No default driver is chosen by registration.
  EXPECT_EQ(tbl::defaultDriver(), "DBFNTX");
  // The queue has run: a second run does nothing.
  fake::journal().clear();
  tbl::runAtInitCallbacks();
  EXPECT_TRUE(fake::journal().empty());
}

struct ProcessEnded {
  int code;
};

TEST_F(DriverRegistry, AnAtInitCallbackThatCannotRegisterEndsTheRunWith9004) {
  fake::addFactories({"DBF"});
  std::string caption, text;
  rt::setUnrecoverableNotifier([&](const std::string& c, const std::string& t) {
    caption = c;
    text = t;
  });
  // The process exit is replaced by a throw, so the test can catch the end and check its code
  // instead of stopping.
  rt::setProcessExit([](int code) { throw ProcessEnded{code}; });
  tbl::queueAtInit([] { tbl::registerDriversOrDie({"DBF", "MISSINGDRIVER"}); });
  try {
    tbl::runAtInitCallbacks();
    ADD_FAILURE() << "the run went on";
  } catch (const ProcessEnded& ended) {
    EXPECT_EQ(ended.code, 1);
  }
  rt::setProcessExit(nullptr);
  rt::setUnrecoverableNotifier(nullptr);
  EXPECT_EQ(caption, "Unrecoverable error 9004: ");
  EXPECT_EQ(text, "RDD invalid or failed to load");
  // DBF was registered before MISSINGDRIVER failed, and it stays registered.
  EXPECT_EQ(registeredNames(), std::vector<std::string>{"DBF"});
}

TEST_F(DriverRegistry, InstalledHooksRunAtInitAndShutDown) {
  fake::addFactories({"DBF", "ADS"});
  tbl::installTableLayer();
  tbl::queueAtInit([] { tbl::registerDriversOrDie({"ADS"}); });
  tbl::queueAtInit([] { tbl::registerDriversOrDie({"DBF"}); });
  ASSERT_TRUE(rt::platformHooks().runAtInit);
  // The installed hook runs the queued callbacks last queued first, so DBF registers before ADS.
  rt::platformHooks().runAtInit();
  EXPECT_EQ(registeredNames(), (std::vector<std::string>{"DBF", "ADS"}));
  tbl::setDefaultDriver("ads");
  createAndUse("T");
  fake::journal().clear();
  ASSERT_TRUE(rt::platformHooks().shutdownTables);
  rt::platformHooks().shutdownTables();
  // T was opened through ADS, the default at that moment. Shutdown closes it first, then ends the
  // drivers in registration order.
  EXPECT_EQ(fake::journal(), (std::vector<std::string>{"ADS:close:T", "DBF:exit", "ADS:exit"}));
  // The hooks are cleared so later tests don't run them.
  rt::platformHooks().runAtInit = nullptr;
  rt::platformHooks().shutdownTables = nullptr;
}

}  // namespace
