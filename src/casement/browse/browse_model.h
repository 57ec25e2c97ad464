// The browse grid's model: the rows of a BrowseCursor's page, one column per
// field headed by its name. It holds no records of its own; an edited cell
// is stored through the cursor at once.
#pragma once

#include <QAbstractTableModel>

#include "casement/browse/browse_cursor.h"

namespace cas {

class BrowseModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit BrowseModel(BrowseCursor* cursor, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The cursor's page changed: the view reads it again.
  void pageChanged();

 private:
  const tbl::Field& fieldAt(int column) const;

  BrowseCursor* cursor_;
};

}  // namespace cas
