// The browse dialog of BROWSE: titled "Browse", the label "Fields", a grid
// over the work area (one column per field, one row per record, read
// through a BrowseCursor) with a scrollbar that follows the order
// position, and the buttons "&New", "&Modify", "&Delete", "&Search",
// "&Print" and "E&xit". It opens centred, wide enough for every column and
// tall enough for twenty rows of the grid (browse_grid.h lays it out).
//
// Keys in the grid: arrows, Page Up/Down, Ctrl+Home/End move; Enter does
// Modify; Delete does Delete; a double click edits one cell; Esc and the
// close box close the dialog. Modify edits the current record's fields one
// after another; each accepted value is stored at once; Esc ends the
// sequence keeping what was accepted.
//
// In an automated run the dialog takes its actions, parsed on the
// automation's side (browse_automation.h), once it shows and clicks its own
// buttons (or sends the grid its keys);
// every action leaves a transcript line, and every action but exit a
// second one with the current record.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStyledItemDelegate>
#include <memory>
#include <string>
#include <vector>

#include "casement/browse/browse_cursor.h"
#include "casement/browse/browse_grid.h"
#include "casement/browse/browse_model.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace cas {

// Cell editors of the grid: a line edit no longer than a character field,
// remembered while open so that the dialog can drive it.
class BrowseDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  BrowseDelegate(tbl::WorkArea* area, QObject* parent);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  bool eventFilter(QObject* object, QEvent* event) override;
  // The editor open now, or nullptr.
  QWidget* openEditor() const { return editor_; }

 private:
  tbl::WorkArea* area_;
  mutable QPointer<QWidget> editor_;
};

class BrowseDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BrowseDialog(tbl::WorkArea* area, QWidget* parent = nullptr);
  ~BrowseDialog() override;

  BrowseCursor& cursor() { return *cursor_; }
  BrowseGrid* grid() const { return view_; }
  QScrollBar* scrollBar() const { return scroll_; }
  QPushButton* button(const QString& caption) const;
  bool modifying() const { return modifying_; }
  // A Modify sequence runs or a cell editor is open.
  bool editing() const;

  // "alias=A records=N first=\"f1|f2\"": what the dialog shows.
  std::string describe() const;
  // The current record: "record=R current=\"f1|f2\"".
  std::string describeCurrent() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void onNew();
  void onModify();
  void onDelete();
  void onPrint();
  // Runs a cursor operation, then shows the page and closes the dialog
  // when the run is to end.
  template <typename Op>
  void act(Op op);
  void refreshView();
  void fitPageToGrid();
  void onScrollBarMoved(int value);
  void editColumnFrom(int column);
  void onEditorClosed(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
  void endModify();

  // Automation.
  void takeNextAction();
  void feedModifyValues(std::vector<QString> values, std::size_t next);
  void actionDone();

  tbl::WorkArea* area_;
  std::unique_ptr<BrowseCursor> cursor_;
  BrowseModel* model_;
  BrowseDelegate* delegate_;
  QLabel* label_;
  BrowseGrid* view_;
  QScrollBar* scroll_;
  std::vector<QPushButton*> buttons_;
  bool updating_ = false;
  bool modifying_ = false;
  int modifyColumn_ = 0;
  bool automationStarted_ = false;
};

}  // namespace cas
