// The start-up table: what runs before the program's entry routine, in
// table order. ZERN registers first, so MAIN is the start routine; the
// drivers' start hooks only queue their at-init callbacks, which run at
// platform initialisation last queued first (DBFCDX, DBFNTX, DBF, DBFFPT,
// then the engine family).
#pragma once

namespace zern {

// Calls every step of the table in order.
void runStartupTable();

}  // namespace zern
