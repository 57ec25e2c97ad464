/*
 * Measures a page layout on a paint device and paints one page with it. reportLayout fixes the
 * font, line height, left margin and the number of record lines that fit. paintReportPage draws
 * each line at a baseline that is a multiple of the line height. The same layout therefore both
 * sizes the pager's pages and places them.
 */
#include "casement/browse/report_page.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace cas {
namespace {

constexpr int kPointSize = 9;
constexpr int kMarginChars = 2;
// Line numbers count from the top; each line's baseline lies at its number times the line height.
constexpr int kTitleLine = 1;
constexpr int kHeadingLine = 3;
constexpr int kRuleLine = 4;
constexpr int kFirstRecordLine = 5;
constexpr int kFootLines = 2;  // free lines below the last record; "Page N" on the last

}  // namespace

ReportLayout reportLayout(const QPaintDevice* device) {
  ReportLayout layout;
  layout.font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  layout.font.setPointSize(kPointSize);
  layout.dpiY = device->logicalDpiY();
  const QFontMetrics metrics(layout.font, device);
  // Kept at least 1, so the division below never divides by zero.
  layout.lineHeight = std::max(metrics.lineSpacing(), 1);
  layout.left = metrics.horizontalAdvance(QString(kMarginChars, ' '));
  layout.pageHeight = device->height();
  const int lastRecordY = layout.pageHeight - kFootLines * layout.lineHeight;
  const int firstRecordY = kFirstRecordLine * layout.lineHeight;
  // For example, a page 1000 pixels high with 20-pixel lines gives a last baseline at 960 and a
  // first at 100, so (960 - 100) / 20 + 1 = 44 records. A page too short for even one still gets
  // 1.
  layout.recordsPerPage = std::max((lastRecordY - firstRecordY) / layout.lineHeight + 1, 1);
  return layout;
}

void paintReportPage(QPainter& painter, const ReportLayout& layout, const QString& title,
                     const ReportColumns& columns, const ReportPage& page) {
  QFont font = layout.font;
  const int deviceDpi = painter.device()->logicalDpiY();
  // Compensates when the painter's device has another DPI than the layout's: a layout measured at
  // 96 and painted on a 192-DPI device sets 4.5 points, so text keeps its size in the layout's
  // pixels.
  if (deviceDpi != layout.dpiY) font.setPointSizeF(font.pointSizeF() * layout.dpiY / deviceDpi);
  QFont bold = font;
  bold.setBold(true);
  const int lh = layout.lineHeight;
  painter.setPen(Qt::black);  // on white paper, whatever the view's palette
  painter.setFont(bold);
  painter.drawText(layout.left, kTitleLine * lh, title);
  painter.setFont(font);
  painter.drawText(layout.left, kHeadingLine * lh, columns.heading());
  painter.drawText(layout.left, kRuleLine * lh, columns.rule());
  int y = kFirstRecordLine * lh;
  for (const QString& record : page.records) {
    painter.drawText(layout.left, y, record);
    y += lh;
  }
  // The page number goes on the baseline one line above the bottom, inside the two free lines at
  // the foot.
  painter.drawText(layout.left, layout.pageHeight - lh, QString("Page %1").arg(page.number));
}

}  // namespace cas
