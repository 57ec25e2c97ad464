// The start-up table: ZERN registers ahead of every other module, and the
// drivers' start hooks are queued so that their at-init callbacks (run last
// queued first) register the drivers in the platform's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/symbols.h"
#include "table/driver.h"
#include "zern/startup.h"
#include "zern/zern.h"

namespace {

TEST(StartupTable, RegistersZernFirstAndQueuesTheDriversInOrder) {
  rt::resetSymbolsForTests();
  tbl::resetDriversForTests();
  zern::runStartupTable();

  ASSERT_GT(rt::modules().size(), 1u);  // the kit's modules follow
  EXPECT_EQ(rt::modules().front()->name, "ZERN");
  EXPECT_EQ(rt::startModule(), zern::module());
  EXPECT_EQ(rt::startRoutine(), &zern::nameTable()[zern::E_MAIN]);
  EXPECT_TRUE(tbl::registeredDrivers().empty());  // nothing before initialisation

  tbl::runAtInitCallbacks();
  std::vector<std::string> names;
  for (tbl::Driver* d : tbl::registeredDrivers()) names.push_back(d->name());
  EXPECT_EQ(names, (std::vector<std::string>{"DBF", "DBFFPT", "DBFCDX", "DBFNTX", "DBFBLOB", "ADS",
                                             "ADT", "ADSVFP", "ADSCDX", "ADSNTX"}));

  tbl::resetDriversForTests();
  rt::resetSymbolsForTests();
}

}  // namespace
