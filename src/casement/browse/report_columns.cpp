/*
 * Builds the report's fixed-width text lines. The constructor takes each column's width from the
 * area's field definitions and formats the heading and rule lines once. recordLine formats the
 * area's current record on every call. joined pads or cuts each cell to its column's width and
 * separates cells with one blank.
 */
#include "casement/browse/report_columns.h"

#include <algorithm>

#include "casement/browse/browse_cursor.h"
#include "casement/browse/browse_field_text.h"
#include "casement/text_codec.h"

namespace cas {

ReportColumns::ReportColumns(tbl::WorkArea* area) : area_(area) {
  std::vector<QString> names;
  std::vector<QString> dashes;
  for (std::uint16_t i = 1; i <= area->fields(); ++i) {
    const tbl::Field& f = area->field(i);
    // For example, a field named "QTY" of width 5 gets a column 5 wide, and "DESCRIPTION" of width
    // 4 gets 11.
    const int width = std::max<int>(static_cast<int>(f.name.size()), f.width);
    widths_.push_back(width);
    names.push_back(decodeWindows1252(f.name));
    dashes.push_back(QString(width, '-'));
  }
  heading_ = joined(names);
  rule_ = joined(dashes);
}

QString ReportColumns::recordLine() const {
  const std::vector<rt::Value> values = readCurrentRecord(area_);
  std::vector<QString> cells;
  for (std::uint16_t i = 1; i <= area_->fields(); ++i)
    cells.push_back(fieldDisplayText(area_->field(i), values[i - 1]));
  return joined(cells);
}

QString ReportColumns::joined(const std::vector<QString>& cells) const {
  QString out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) out += ' ';
    // Truncation keeps the columns aligned: in a column 5 wide, "ABCDEFG" becomes "ABCDE" and "AB"
    // becomes "AB" followed by three blanks.
    out += cells[i].leftJustified(widths_[i], ' ', true);
  }
  return out;
}

}  // namespace cas
