// The registry of table drivers: factories known by name, the drivers
// registered so far (in registration order), the at-init queue and the
// default driver.
#include <map>

#include "runtime/error.h"
#include "table/area_table.h"
#include "table/driver.h"
#include "table/tables.h"

namespace tbl {

namespace {

struct Registry {
  std::map<std::string, DriverFactory> factories;  // by upper-case name
  std::vector<std::unique_ptr<Driver>> drivers;    // registration order
  std::vector<std::function<void()>> atInit;       // queue order
  std::string defaultName;                         // "" while none chosen
};

// Filled by driver modules during static initialisation, so built on first use.
Registry& registry() {
  static Registry* r = new Registry;  // lives until the process ends
  return *r;
}

std::string driverKey(const std::string& name) {
  return upperAscii(std::string(withoutOuterBlanks(name)));
}

}  // namespace

void addDriverFactory(const std::string& name, DriverFactory factory) {
  registry().factories[driverKey(name)] = std::move(factory);
}

RegisterResult registerDriver(const std::string& name) {
  const std::string key = driverKey(name);
  if (findDriver(key)) return RegisterResult::AlreadyRegistered;
  auto factory = registry().factories.find(key);
  if (factory == registry().factories.end()) return RegisterResult::Failed;
  std::unique_ptr<Driver> driver = factory->second();
  if (!driver) return RegisterResult::Failed;
  Driver* raw = driver.get();
  registry().drivers.push_back(std::move(driver));
  raw->registered();
  return RegisterResult::Registered;
}

void registerDriversOrDie(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (registerDriver(name) == RegisterResult::Failed) rt::unrecoverable(9004);
  }
}

Driver* findDriver(const std::string& name) {
  const std::string_view wanted = withoutOuterBlanks(name);
  for (const auto& driver : registry().drivers) {
    if (equalIgnoringAsciiCase(withoutOuterBlanks(driver->name()), wanted)) return driver.get();
  }
  return nullptr;
}

std::vector<Driver*> registeredDrivers() {
  std::vector<Driver*> out;
  for (const auto& driver : registry().drivers) out.push_back(driver.get());
  return out;
}

void queueAtInit(std::function<void()> callback) {
  registry().atInit.push_back(std::move(callback));
}

// Each callback runs once; the queue is taken first, so a callback that
// queues another does not disturb the run.
void runAtInitCallbacks() {
  std::vector<std::function<void()>> queued;
  queued.swap(registry().atInit);
  for (auto it = queued.rbegin(); it != queued.rend(); ++it) (*it)();
}

void setDefaultDriver(const std::string& name) { registry().defaultName = driverKey(name); }

std::string defaultDriver() {
  return registry().defaultName.empty() ? "DBFNTX" : registry().defaultName;
}

void shutdownDrivers() {
  for (std::uint16_t number : openAreaNumbers()) closeArea(number);
  for (Driver* driver : registeredDrivers()) driver->exit();
}

void resetDriversForTests() {
  TableLayer::forgetAreas();
  Registry& r = registry();
  r.drivers.clear();
  r.factories.clear();
  r.atInit.clear();
  r.defaultName.clear();
  setNetErr(false);
}

}  // namespace tbl
