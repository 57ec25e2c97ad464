/*
 * Produces the report in two ways. paintReport measures a layout on the device, builds a pager
 * from the start record, and paints pages in order until the pager knows the page just painted was
 * the last. showReportPreview passes the same inputs to the modal preview dialog.
 */
#include "casement/browse/report.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include "casement/browse/report_page.h"
#include "casement/browse/report_pager.h"
#include "casement/browse/report_preview.h"
#include "runtime/error.h"

namespace cas {

int paintReport(QPagedPaintDevice* device, tbl::WorkArea* area, std::uint32_t fromRecNo,
                const QString& title) {
  QPainter painter;
  // When the device cannot be painted on, 0 comes back before anything is read from the area.
  if (!painter.begin(device)) return 0;
  const ReportLayout layout = reportLayout(device);
  ReportPager pager(area, fromRecNo, layout.recordsPerPage);
  int n = 1;
  for (;; ++n) {
    paintReportPage(painter, layout, title, pager.columns(), pager.read(n));
    // Reading a page that ends short sets lastFound, so the loop stops right after painting it; a
    // quit request also stops it, returning the pages painted so far.
    if ((pager.lastFound() && n >= pager.pagesFound()) || rt::quitRequested()) break;
    // A new page is started only between pages, so no blank page follows the last one.
    device->newPage();
  }
  return painter.end() ? n : 0;
}

void showReportPreview(tbl::WorkArea* area, std::uint32_t fromRecNo, const QString& title,
                       QWidget* parent) {
  ReportPreview preview(area, fromRecNo, title, parent);
  // Building the preview reads pages; if a quit was requested meanwhile, the dialog is never
  // shown.
  if (!rt::quitRequested()) preview.exec();
}

}  // namespace cas
