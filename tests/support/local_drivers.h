// The local driver family started for a test as the program's start-up
// table starts it, the table layer set up as the program's local pass uses
// it, and the table layer left clean at a test's end. Needs zern_dbf and
// zern_table.
#pragma once

#include <cstdint>

#include "dbf/dbf_start.h"
#include "runtime/error.h"
#include "runtime/settings.h"
#include "table/driver.h"
#include "table/tables.h"

namespace testsupport {

// Forgets every driver, factory, callback and area, then registers the
// local drivers as at start: each start hook queues its at-init callback,
// and the callbacks run.
inline void registerLocalDrivers() {
  tbl::resetDriversForTests();
  dbf::startDBFFPT();
  dbf::startDBF();
  dbf::startDBFNTX();
  dbf::startDBFCDX();
  tbl::runAtInitCallbacks();
}

// The program's local pass: settings at their defaults but for deleted
// records hidden and no index opened with its table, the local drivers
// registered, DBFCDX the default driver.
inline void setUpLocalPass() {
  rt::resetSettings();
  rt::changeSetting(rt::SET_DELETED, true);
  rt::changeSetting(rt::SET_AUTOPEN, false);
  registerLocalDrivers();
  tbl::setDefaultDriver("DBFCDX");
}

// The end of a test on the table layer: every open table closed through
// its driver, the drivers forgotten, no error handler and no pending
// request left.
inline void tearDownTables() {
  for (std::uint16_t n : tbl::openAreaNumbers()) tbl::closeArea(n);
  tbl::resetDriversForTests();
  rt::installErrorHandler({});
  rt::clearRequests();
}

}  // namespace testsupport
