// The browse's report: the table from a record to the last. Each page
// carries the title ("Report: " and the alias), the field names over their
// columns, the records one to a line, and its page number. Records are
// read with the area's moves a page at a time, so no copy of the table is
// kept: printing streams page by page, and the preview reads only the page
// it shows.
#pragma once

#include <QString>
#include <cstdint>

#include "table/workarea.h"

class QPagedPaintDevice;
class QWidget;

namespace cas {

// Paints the whole report on a paged device (a printer, a PDF writer),
// one page after the other; returns the page count, 0 when the device
// cannot be painted on.
int paintReport(QPagedPaintDevice* device, tbl::WorkArea* area, std::uint32_t fromRecNo,
                const QString& title);

// Shows the report in a modal print preview owned by parent (see
// report_preview.h).
void showReportPreview(tbl::WorkArea* area, std::uint32_t fromRecNo, const QString& title,
                       QWidget* parent);

}  // namespace cas
