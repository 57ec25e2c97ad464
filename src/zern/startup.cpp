#include "zern/startup.h"

#include "ads/ads_start.h"
#include "casement/casement.h"
#include "dbf/dbf_start.h"
#include "table/tables.h"
#include "zern/zern.h"

namespace zern {
namespace {

using StartupStep = void (*)();

constexpr StartupStep kStartupTable[] = {
    registerModule,          // ZERN, ahead of every other module
    ads::startADS,
    dbf::startDBFFPT,
    dbf::startDBF,
    dbf::startDBFNTX,
    dbf::startDBFCDX,
    cas::registerKitModules,
    tbl::installTableLayer,  // field reader and table hooks, before initialisation
};

}  // namespace

void runStartupTable() {
  for (StartupStep step : kStartupTable) step();
}

}  // namespace zern
