// The key-position routines of the current work area. An engine area opens
// no orders, so each answers in record order: the key number is the record
// number, the key count the record count.
#include <algorithm>
#include <cmath>

#include "ads/ads_start.h"
#include "ads/engine_area.h"
#include "table/tables.h"

namespace ads {

namespace {

EngineArea* currentEngineArea() { return dynamic_cast<EngineArea*>(tbl::currentArea()); }

std::uint32_t recordCountOf(EngineArea* area) {
  std::uint32_t count = 0;
  area->recCount(&count);
  return count;
}

double relativePosition(EngineArea* area) {
  const std::uint32_t count = recordCountOf(area);
  if (count == 0) return 0.0;
  std::uint32_t recNo = 0;
  area->recNo(&recNo);
  return std::clamp(static_cast<double>(recNo) / count, 0.0, 1.0);
}

}  // namespace

rt::Value ADSKEYNO(const rt::Args&) {
  EngineArea* area = currentEngineArea();
  std::uint32_t recNo = 0;
  if (area) area->recNo(&recNo);
  return rt::Value(static_cast<double>(recNo));
}

rt::Value ADSKEYCOUNT(const rt::Args&) {
  EngineArea* area = currentEngineArea();
  return rt::Value(static_cast<double>(area ? recordCountOf(area) : 0));
}

rt::Value ADSGETRELKEYPOS(const rt::Args&) {
  EngineArea* area = currentEngineArea();
  return rt::Value(area ? relativePosition(area) : 0.0);
}

// Goes to the record at the given fraction (0..1) of the table.
rt::Value ADSSETRELKEYPOS(const rt::Args& args) {
  EngineArea* area = currentEngineArea();
  const rt::Value& a = rt::arg(args, 0);
  if (!area || !a.isNumber()) return rt::Value(0.0);
  const std::uint32_t count = recordCountOf(area);
  if (count == 0) {
    area->goTop();
  } else {
    const double wanted = std::round(std::clamp(a.asNumber(), 0.0, 1.0) * count);
    area->goTo(static_cast<std::uint32_t>(std::clamp(wanted, 1.0, static_cast<double>(count))));
  }
  return rt::Value(relativePosition(area));
}

}  // namespace ads
