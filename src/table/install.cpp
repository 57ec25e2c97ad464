// Hooks the table layer into the runtime: the field look-up of the variable
// rule and its part in platform start and stop.
#include "runtime/memvars.h"
#include "runtime/platform.h"
#include "table/driver.h"
#include "table/tables.h"

namespace tbl {

void installTableLayer() {
  rt::setFieldReader([](const std::string& name, rt::Value* out) {
    WorkArea* area = currentArea();
    if (!area) return false;
    const std::uint16_t ordinal = area->fieldOrdinal(name);
    return ordinal != 0 && area->getValue(ordinal, out);
  });
  rt::platformHooks().runAtInit = runAtInitCallbacks;
  rt::platformHooks().shutdownTables = shutdownDrivers;
}

}  // namespace tbl
