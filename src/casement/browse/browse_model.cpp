/*
 * Serves a BrowseCursor's current page to Qt views as a table: rows are the page's records and
 * columns are the area's fields, with column 0 holding field 1. Cell text comes from the
 * field-text helpers, and header text comes from field names and record numbers. Edits are parsed
 * back into a value and stored through the cursor. The model keeps no copies, so after the
 * cursor's page changes, pageChanged must be called before a view reads again.
 */
#include "casement/browse/browse_model.h"

#include "casement/browse/browse_field_text.h"
#include "casement/text_codec.h"

namespace cas {

BrowseModel::BrowseModel(BrowseCursor* cursor, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor) {}

// Columns count from 0 and field numbers from 1: column 0 reads field 1, column 3 reads field 4.
const tbl::Field& BrowseModel::fieldAt(int column) const {
  return cursor_->area()->field(static_cast<std::uint16_t>(column + 1));
}

// A valid parent would be a cell asking for children, and a flat table has none, so it gets 0 rows
// (and 0 columns below).
int BrowseModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(cursor_->page().size());
}

int BrowseModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : cursor_->area()->fields();
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const {
  // An index past the page's rows, such as one left over after the page shrank, gets an empty
  // value instead of a read past the page.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const tbl::Field& field = fieldAt(index.column());
  const rt::Value& value = cursor_->page()[index.row()].values[index.column()];
  switch (role) {
    case Qt::DisplayRole:
      return fieldDisplayText(field, value);
    case Qt::EditRole:
      return fieldEditText(field, value);
    case Qt::TextAlignmentRole:
      // Number values align right and all other values align left, both centred vertically.
      return value.isNumber() ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= columnCount()) return {};
    return decodeWindows1252(fieldAt(section).name);
  }
  // Vertical headers show the row's record number from the page, not the row's position, as an
  // unsigned integer.
  if (section < 0 || section >= rowCount()) return {};
  return static_cast<qulonglong>(cursor_->page()[section].recNo);
}

Qt::ItemFlags BrowseModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // A cell is editable only when its column's field passes fieldIsEditable; other cells can be
  // selected but not edited.
  if (fieldIsEditable(fieldAt(index.column()))) f |= Qt::ItemIsEditable;
  return f;
}

bool BrowseModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  rt::Value stored;
  // Text that does not convert to a value for the field is refused here, before anything reaches
  // the cursor.
  if (!fieldValueFromText(fieldAt(index.column()), value.toString(), &stored)) return false;
  const bool ok = cursor_->store(index.row(), index.column(), stored);
  // The whole row is signalled as changed, whatever the store returned, so the view repaints every
  // cell of that row from the cursor's page.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  return ok;
}

void BrowseModel::pageChanged() {
  // An empty reset is enough because the model holds nothing: views drop their indexes and ask
  // rowCount, columnCount and data again.
  beginResetModel();
  endResetModel();
}

}  // namespace cas
