/*
 * Adds the engine driver factories at once and queues registration of their names for the at-init
 * callbacks.
 */
#include "ads/ads_start.h"

#include "ads/engine_driver.h"
#include "table/driver.h"

namespace ads {

void startADS() {
  addEngineDriverFactories();
  tbl::queueAtInit([] { tbl::registerDriversOrDie(engineDriverNames()); });
}

rt::Value ADS(const rt::Args&) { return rt::Value(); }

}  // namespace ads
