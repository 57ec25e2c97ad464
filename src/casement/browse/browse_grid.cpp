#include "casement/browse/browse_grid.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>

namespace cas {
namespace {

// A row is the font's height and this much room above and below the text.
constexpr int kRowPadding = 3;
// No column starts wider than this; the user can widen it.
constexpr int kMaxColumnWidth = 480;

QFont boldFont(const QWidget* widget) {
  QFont bold = widget->font();
  bold.setBold(true);
  return bold;
}

// The width of a header section showing the text, as the header's style
// draws it. The section of the current row or column shows its text in
// bold, so the bold text is measured.
int headerSectionWidth(const QHeaderView* header, const QString& text) {
  QStyleOptionHeader option;
  option.initFrom(header);
  option.fontMetrics = QFontMetrics(boldFont(header));
  option.text = text;
  return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
}

// The widest text of `count` digits in the font.
QString widestNumber(const QFontMetrics& metrics, int count) {
  QChar widest('0');
  for (char digit = '1'; digit <= '9'; ++digit) {
    if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest)) widest = digit;
  }
  return QString(count, widest);
}

int decimalDigits(std::uint32_t n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

}  // namespace

BrowseGrid::BrowseGrid(int preferredRows, QWidget* parent)
    : QTableView(parent), preferredRows_(preferredRows) {
  QHeaderView* rows = verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setMinimumSectionSize(fontRowHeight());
  rows->setDefaultSectionSize(fontRowHeight());
}

int BrowseGrid::fontRowHeight() const { return fontMetrics().height() + 2 * kRowPadding; }

void BrowseGrid::sizeColumns(const std::vector<ColumnText>& columns) {
  // The delegate leaves this margin on either side of a cell's text.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  contentWidths_.clear();
  for (const ColumnText& column : columns) {
    const int text = fontMetrics().horizontalAdvance(column.widest) + 2 * margin;
    const int heading = headerSectionWidth(horizontalHeader(), column.heading);
    contentWidths_.push_back(std::min(std::max(text, heading), kMaxColumnWidth));
  }
  for (std::size_t c = 0; c < contentWidths_.size(); ++c)
    setColumnWidth(static_cast<int>(c), contentWidths_[c]);
  fitLastColumn();
}

void BrowseGrid::fitRecordNumbers(std::uint32_t largest) {
  const int digits = decimalDigits(largest);
  if (digits == recordDigits_) return;
  recordDigits_ = digits;
  QHeaderView* numbers = verticalHeader();
  numbers->setFixedWidth(
      headerSectionWidth(numbers, widestNumber(QFontMetrics(boldFont(numbers)), digits)));
  updateGeometries();
}

QSize BrowseGrid::sizeHint() const {
  int columns = 0;
  for (int width : contentWidths_) columns += width;
  const int frame = 2 * frameWidth();
  return {verticalHeader()->minimumWidth() + columns + frame,
          horizontalHeader()->sizeHint().height() + preferredRows_ * fontRowHeight() + frame};
}

// Called whenever the viewport or a section changes size.
void BrowseGrid::updateGeometries() {
  QTableView::updateGeometries();
  fitLastColumn();
}

void BrowseGrid::fitLastColumn() {
  const int last = static_cast<int>(contentWidths_.size()) - 1;
  if (last < 0) return;
  int others = 0;
  for (int c = 0; c < last; ++c) others += columnWidth(c);
  const int width = std::max(contentWidths_[last], viewport()->width() - others);
  if (columnWidth(last) != width) setColumnWidth(last, width);
}

}  // namespace cas
