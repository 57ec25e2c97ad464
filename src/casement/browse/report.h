// The browse's report: the table from a record to the last, in a print
// preview. Each page carries the title ("Report: " and the alias), the
// field names over their columns, the records one to a line, and its page
// number. Records are read with the area's moves while the pages are
// painted, so no copy of the table is kept.
#pragma once

#include <QString>
#include <cstdint>

#include "table/workarea.h"

class QPagedPaintDevice;
class QWidget;

namespace cas {

// Paints the report on a paged device (a printer); returns the page count.
int paintReport(QPagedPaintDevice* device, tbl::WorkArea* area, std::uint32_t fromRecNo,
                const QString& title);

// Shows the report in a modal print preview owned by parent. Automated
// runs close the preview once it shows (a script may say so with a
// "close" line; any other action is left for the dialog below) and write a
// transcript line with its title and page count.
void showReportPreview(tbl::WorkArea* area, std::uint32_t fromRecNo, const QString& title,
                       QWidget* parent);

}  // namespace cas
