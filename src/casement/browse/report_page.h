// How a report page looks on a device: a fixed-width face at 9 points, a
// margin of two characters on the left; the title in bold on the first
// line, the column heading on the third, the rule under it, then the
// records one to a line for as many lines as leave two lines free at the
// foot (at least one record a page), and "Page N" on the last line.
#pragma once

#include <QFont>
#include <QString>

#include "casement/browse/report_pager.h"

class QPaintDevice;
class QPainter;

namespace cas {

// The page geometry, in the pixels of the device it was measured on.
struct ReportLayout {
  QFont font;
  int dpiY = 0;
  int lineHeight = 0;
  int left = 0;
  int pageHeight = 0;
  int recordsPerPage = 1;
};

ReportLayout reportLayout(const QPaintDevice* device);

// Paints one page with the painter's origin at the top left of the page's
// printable area. On a device other than the layout's (a preview's view,
// scaled to the layout's pixels) the face keeps its size in those pixels.
void paintReportPage(QPainter& painter, const ReportLayout& layout, const QString& title,
                     const ReportColumns& columns, const ReportPage& page);

}  // namespace cas
