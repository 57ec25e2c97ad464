// The browse's grid view, laid out as a desktop grid: rows as tall as the
// font needs, each column as wide as the widest text of its cells or its
// heading, the last column taking the room the others leave (never less
// than its own text), the record numbers' column as wide as the widest
// record number, and a preferred size that shows every column and a given
// number of rows.
#pragma once

#include <QString>
#include <QTableView>
#include <cstdint>
#include <vector>

namespace cas {

class BrowseGrid : public QTableView {
 public:
  BrowseGrid(int preferredRows, QWidget* parent);

  // What a column must show in full: the widest text of its cells and its
  // heading.
  struct ColumnText {
    QString widest;
    QString heading;
  };
  // Sizes the model's columns, one entry per column, in order.
  void sizeColumns(const std::vector<ColumnText>& columns);

  // Sizes the record numbers' column for numbers up to `largest`.
  void fitRecordNumbers(std::uint32_t largest);

  int fontRowHeight() const;
  QSize sizeHint() const override;

 protected:
  void updateGeometries() override;

 private:
  void fitLastColumn();

  int preferredRows_;
  std::vector<int> contentWidths_;
  int recordDigits_ = 0;
};

}  // namespace cas
