// BROWSE: the modal browse dialog over the current work area. It returns
// Nil and leaves the table open, its work area current, on the record
// where the user left it.
#include "casement/automation.h"
#include "casement/browse/browse_dialog.h"
#include "casement/casement.h"
#include "runtime/error.h"
#include "table/tables.h"

namespace cas {

rt::Value BROWSE(const rt::Args&) {
  tbl::WorkArea* area = tbl::currentArea();
  if (!area) {
    rt::ErrorRecord e = rt::newError(rt::EG_NOTABLE, 2001, "DBCMD", "BROWSE", rt::EF_CANDEFAULT);
    rt::raise(e);
    return {};
  }
  ensureApplication();
  const std::uint16_t number = tbl::currentAreaNumber();
  {
    MessageLoopGuard loop;
    BrowseDialog dialog(area);
    dialog.exec();
  }
  if (tbl::areaAt(number)) tbl::selectArea(number);
  return {};
}

}  // namespace cas
