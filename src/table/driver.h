// Table drivers and their registry. A driver is registered once by name;
// registering a name that is registered already does nothing. Drivers'
// at-init callbacks run at platform initialisation, the last queued first.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "table/workarea.h"

namespace tbl {

class Driver {
 public:
  explicit Driver(std::string name) : name_(std::move(name)) {}
  virtual ~Driver() = default;
  const std::string& name() const { return name_; }

  // A new, empty work area served by this driver.
  virtual std::unique_ptr<WorkArea> newArea() = 0;
  // Called once, when the registration of this driver succeeded.
  virtual void registered() {}
  // The driver's exit call at shut-down (registration order).
  virtual void exit() {}
  // Extension added to a table name without one.
  virtual std::string tableExtension() const { return ".dbf"; }

 private:
  std::string name_;
};

enum class RegisterResult { Registered, AlreadyRegistered, Failed };

using DriverFactory = std::function<std::unique_ptr<Driver>()>;

// Makes a driver known by name, so RDDREGISTER and at-init callbacks can
// register it. A driver module calls this when it is linked in.
void addDriverFactory(const std::string& name, DriverFactory factory);

// Registers the named driver from its factory: AlreadyRegistered when the
// name is registered (nothing happens), Failed when no factory is known.
RegisterResult registerDriver(const std::string& name);

// For at-init callbacks: registers each name in order, passing over those
// registered already; a failure ends the run with unrecoverable error 9004.
void registerDriversOrDie(const std::vector<std::string>& names);

Driver* findDriver(const std::string& name);            // upper-cased look-up
std::vector<Driver*> registeredDrivers();               // registration order

void queueAtInit(std::function<void()> callback);
void runAtInitCallbacks();                              // last queued first

void setDefaultDriver(const std::string& name);
std::string defaultDriver();                            // "DBFNTX" when none chosen

// Closes every open table through its driver, then gives each registered
// driver its exit call in registration order.
void shutdownDrivers();

// Forgets drivers, factories, callbacks and areas: tests only.
void resetDriversForTests();

}  // namespace tbl
