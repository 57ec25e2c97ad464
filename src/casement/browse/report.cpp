#include "casement/browse/report.h"

#include <QFontDatabase>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "casement/automation.h"
#include "casement/browse/browse_cursor.h"
#include "casement/browse/browse_field_text.h"
#include "casement/text_codec.h"

namespace cas {
namespace {

constexpr int kMarginChars = 2;

// Column widths in characters: the wider of the name and the field.
std::vector<int> columnWidths(tbl::WorkArea* area) {
  std::vector<int> widths;
  for (std::uint16_t i = 1; i <= area->fields(); ++i) {
    const tbl::Field& f = area->field(i);
    widths.push_back(std::max<int>(static_cast<int>(f.name.size()), f.width));
  }
  return widths;
}

QString line(const std::vector<QString>& cells, const std::vector<int>& widths) {
  QString out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) out += ' ';
    out += cells[i].leftJustified(widths[i], ' ', true);
  }
  return out;
}

}  // namespace

int paintReport(QPagedPaintDevice* device, tbl::WorkArea* area, std::uint32_t fromRecNo,
                const QString& title) {
  QPainter painter(device);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(9);
  painter.setFont(font);
  const QFontMetrics metrics(font, device);
  const int lineHeight = metrics.lineSpacing();
  const int left = metrics.horizontalAdvance(QString(kMarginChars, ' '));
  const int bottom = device->height() - 2 * lineHeight;

  const std::vector<int> widths = columnWidths(area);
  std::vector<QString> names;
  std::vector<QString> rules;
  for (std::uint16_t i = 1; i <= area->fields(); ++i) {
    names.push_back(decodeWindows1252(area->field(i).name));
    rules.push_back(QString(widths[i - 1], '-'));
  }

  int page = 0;
  int y = 0;
  const auto startPage = [&] {
    if (page > 0) device->newPage();
    ++page;
    y = lineHeight;
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(left, y, title);
    painter.setFont(font);
    y += 2 * lineHeight;
    painter.drawText(left, y, line(names, widths));
    y += lineHeight;
    painter.drawText(left, y, line(rules, widths));
    y += lineHeight;
    painter.drawText(left, device->height() - lineHeight, QString("Page %1").arg(page));
  };

  startPage();
  area->goTo(fromRecNo);
  while (!area->eof()) {
    if (y > bottom) startPage();
    const std::vector<rt::Value> values = readCurrentRecord(area);
    std::vector<QString> cells;
    for (std::uint16_t i = 1; i <= area->fields(); ++i)
      cells.push_back(fieldDisplayText(area->field(i), values[i - 1]));
    painter.drawText(left, y, line(cells, widths));
    y += lineHeight;
    if (!area->skip(1)) break;
  }
  return page;
}

void showReportPreview(tbl::WorkArea* area, std::uint32_t fromRecNo, const QString& title,
                       QWidget* parent) {
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setDocName(title);
  QPrintPreviewDialog preview(&printer, parent);
  preview.setWindowTitle(title);
  preview.resize(800, 600);
  int pages = 0;
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&](QPrinter* p) { pages = paintReport(p, area, fromRecNo, title); });
  if (uiMode() != UiMode::Interactive) {
    QTimer::singleShot(0, &preview, [&] {
      const Action action = nextAction("preview");
      if (action.verb != "close") pushBackAction(action);
      transcript("[preview] title=" + quoted(title.toStdString()) +
                 " pages=" + std::to_string(pages) + " -> close");
      preview.close();
    });
  }
  preview.exec();
}

}  // namespace cas
