/*
 * Builds the five engine drivers and keeps the state they share. addEngineDriverFactories gives
 * the table layer one factory per family name, and each driver made from one turns its fixed table
 * type, or the table-type option, into the type and name limit of every EngineArea it makes. Every
 * registered call hands the environment to the engine and raises a shared count. While no listener
 * is installed, registered also pushes the mirrored settings and installs one. The exit call that
 * brings the count back to 0 removes the listener and ends the engine client.
 */
#include "ads/engine_driver.h"

#include "ads/engine_api.h"
#include "ads/engine_area.h"
#include "ads/options.h"
#include "ads/settings_mirror.h"
#include "runtime/settings.h"

namespace ads {

namespace {

constexpr int kShortNameLimit = 10;  // DBF-type tables
constexpr int kLongNameLimit = 128;  // ADT tables

std::uint16_t gRegistered = 0;
int gListener = 0;  // 0 while none is installed

struct FamilyMember {
  const char* name;
  std::uint16_t tableType;  // 0: the table-type option
};

constexpr FamilyMember kFamily[] = {
    {"ADS", 0}, {"ADT", ADS_ADT}, {"ADSVFP", ADS_VFP}, {"ADSCDX", ADS_CDX}, {"ADSNTX", ADS_NTX},
};

void onSettingChanged(int id, rt::SetPhase phase) {
  if (phase == rt::SetPhase::After) mirrorSetting(id);
}

}  // namespace

EngineDriver::EngineDriver(std::string name, std::uint16_t fixedTableType)
    : tbl::Driver(std::move(name)), fixedTableType_(fixedTableType) {}

std::unique_ptr<tbl::WorkArea> EngineDriver::newArea() {
  // A fixed type of 0 means the ADS driver reads the table-type option each time it makes an area.
  // Only ADT areas get the 128-character name limit; every other type gets 10.
  const std::uint16_t type = fixedTableType_ ? fixedTableType_ : options().tableType;
  const int limit = type == ADS_ADT ? kLongNameLimit : kShortNameLimit;
  return std::make_unique<EngineArea>(this, type, limit);
}

void EngineDriver::registered() {
  handEnvToEngine();
  ++gRegistered;
  if (gListener == 0) {
    pushMirroredSettings();
    gListener = rt::addSetListener(onSettingChanged);
  }
}

void EngineDriver::exit() {
  // An exit with nothing registered leaves the count as it is instead of wrapping the unsigned
  // counter round.
  if (gRegistered == 0) return;
  if (--gRegistered == 0) {
    if (gListener != 0) {
      rt::removeSetListener(gListener);
      gListener = 0;
    }
    // The platform is stopping: a table whose close fails here has no one
    // left to report to.
    engine().AdsApplicationExit();
  }
}

const std::vector<std::string>& engineDriverNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const FamilyMember& m : kFamily) n.emplace_back(m.name);
    return n;
  }();
  return names;
}

void addEngineDriverFactories() {
  for (const FamilyMember& m : kFamily) {
    // Name and type are copied into the lambda, so each factory keeps its own family member after
    // the loop ends.
    const std::string name = m.name;
    const std::uint16_t type = m.tableType;
    tbl::addDriverFactory(name, [name, type] { return std::make_unique<EngineDriver>(name, type); });
  }
}

std::uint16_t engineDriverCount() { return gRegistered; }

void resetEngineFamilyForTests() {
  if (gListener != 0) rt::removeSetListener(gListener);
  gListener = 0;
  gRegistered = 0;
}

}  // namespace ads
