/*
 * Shows a work area in a grid beside a separate scrollbar and a row of buttons, with every move or
 * change made through the BrowseCursor inside act, which then calls refreshView to push the
 * cursor's page, current row and order position into the model, the selection and the scrollbar.
 * The updating_ flag is raised while the dialog itself sets the selection or the scrollbar, so the
 * slots listening to those changes do not turn them back into cursor moves. Keys and wheel turns
 * reach the dialog through its event filter on the grid and its viewport, and viewport resizes
 * refit the page size on a later event-loop turn. Modify opens one editor at a time over the
 * current row's editable fields, and onEditorClosed chains to the next column on Enter. In an
 * automated run takeNextAction, actionDone and feedModifyValues hand control to each other through
 * zero-delay timers, one step per turn.
 */
#include "casement/browse/browse_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "casement/automation.h"
#include "casement/browse/browse_automation.h"
#include "casement/browse/browse_field_text.h"
#include "casement/browse/browse_grid.h"
#include "casement/browse/report.h"
#include "casement/message_box.h"
#include "casement/text_codec.h"
#include "runtime/error.h"

namespace cas {
namespace {

// The dialog opens this wide at least, and tall enough for this many rows.
constexpr int kDefaultWidth = 640;
// The cursor's first page size and the grid's preferred height in rows; once the viewport is
// resized, fitPageToGrid replaces the page size with as many rows as fit.
constexpr int kDefaultRows = 20;
constexpr int kWheelRowsPerNotch = 3;
// buttons_ is filled in this order, so the index-based connections below depend on it; the '&' is
// part of the text that button() compares.
const char* const kCaptions[] = {"&New", "&Modify", "&Delete", "&Search", "&Print", "E&xit"};

// One record's display texts joined by '|', value i taken with field i + 1 since fields are
// numbered from 1; two values "Ann" and 3 give "Ann|" followed by 3 as numberText prints it.
std::string joinedRow(tbl::WorkArea* area, const std::vector<rt::Value>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += '|';
    out += fieldDisplayText(area->field(static_cast<std::uint16_t>(i + 1)), values[i]).toStdString();
  }
  return out;
}

// Fits a 64-bit count into a scrollbar int: a negative last top (5 records on a 20-row page gives
// -15) becomes 0, and anything beyond INT_MAX stops there.
int clampToInt(std::int64_t n) {
  return static_cast<int>(std::clamp<std::int64_t>(n, 0, INT_MAX));
}

}  // namespace

BrowseDelegate::BrowseDelegate(tbl::WorkArea* area, QObject* parent)
    : QStyledItemDelegate(parent), area_(area) {}

// Character fields get a line edit capped at the field's width; other kinds keep the default
// editor uncapped. editor_ is a QPointer, so it reads null once Qt deletes the editor.
QWidget* BrowseDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  const tbl::Field& field = area_->field(static_cast<std::uint16_t>(index.column() + 1));
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    if (field.kind == tbl::FieldKind::Character && field.width > 0) line->setMaxLength(field.width);
  }
  editor_ = editor;
  return editor;
}

// Enter and Esc end an edit and stop there: left to travel on, Esc would
// close the dialog as well.
bool BrowseDelegate::eventFilter(QObject* object, QEvent* event) {
  // The base filter is asked first so it still commits or closes the editor on these keys; forcing
  // true afterwards only keeps the key from going further.
  const bool handled = QStyledItemDelegate::eventFilter(object, event);
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return handled;
}

void BrowseDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // Only the remembered editor clears editor_, which puts openEditor() back to nullptr and lets
  // editing() turn false.
  if (editor_ == editor) editor_ = nullptr;
  QStyledItemDelegate::destroyEditor(editor, index);
}

BrowseDialog::BrowseDialog(tbl::WorkArea* area, QWidget* parent)
    : QDialog(parent), area_(area) {
  setWindowTitle("Browse");
  // The cursor is made before the model that reads its page; both the cursor and the grid start at
  // kDefaultRows.
  cursor_ = std::make_unique<BrowseCursor>(area, kDefaultRows);
  model_ = new BrowseModel(cursor_.get(), this);
  delegate_ = new BrowseDelegate(area, this);

  label_ = new QLabel("Fields", this);
  view_ = new BrowseGrid(kDefaultRows, this);
  view_->setModel(model_);
  view_->setItemDelegate(delegate_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The view only ever holds one page, so its own scrollbar is hidden and scroll_ covers the whole
  // table by order position.
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setEditTriggers(QAbstractItemView::DoubleClicked);
  // Key presses arrive at the view, and wheel and resize events at its viewport, so the filter
  // sits on both.
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
  // A column shows as many characters as the field's values take, and one
  // more to keep the text off the grid line.
  std::vector<BrowseGrid::ColumnText> columns;
  for (int c = 0; c < model_->columnCount(); ++c) {
    const tbl::Field& f = area->field(static_cast<std::uint16_t>(c + 1));
    // The sample text is fieldDisplayChars zeros plus one: 11 zeros for a 10-character field, and
    // 2 when the field gives 0.
    columns.push_back({QString(std::max(fieldDisplayChars(f), 1) + 1, QChar('0')),
                       decodeWindows1252(f.name)});
  }
  view_->sizeColumns(columns);
  scroll_ = new QScrollBar(Qt::Vertical, this);
  connect(scroll_, &QScrollBar::valueChanged, this, &BrowseDialog::onScrollBarMoved);
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // A row change made by the user becomes a cursor move; changes made under updating_,
            // or landing on the cursor's own row, are ignored so they do not loop back.
            if (!updating_ && current.isValid() && current.row() != cursor_->currentRow())
              act([this, row = current.row()] { cursor_->setCurrentRow(row); });
          });
  connect(delegate_, &QAbstractItemDelegate::closeEditor, this, &BrowseDialog::onEditorClosed);

  auto* buttonRow = new QHBoxLayout;
  for (const char* caption : kCaptions) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    buttonRow->addWidget(b);
    buttons_.push_back(b);
  }
  connect(buttons_[0], &QPushButton::clicked, this, &BrowseDialog::onNew);
  connect(buttons_[1], &QPushButton::clicked, this, &BrowseDialog::onModify);
  connect(buttons_[2], &QPushButton::clicked, this, &BrowseDialog::onDelete);
  // buttons_[3], "&Search", does nothing.
  connect(buttons_[4], &QPushButton::clicked, this, &BrowseDialog::onPrint);
  connect(buttons_[5], &QPushButton::clicked, this, &QDialog::accept);

  auto* gridRow = new QHBoxLayout;
  gridRow->setSpacing(0);
  gridRow->addWidget(view_);
  gridRow->addWidget(scroll_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addLayout(gridRow);
  layout->addLayout(buttonRow);

  // refreshView runs first so the record-number column is fitted before sizeHint reads the grid's
  // width.
  refreshView();
  // At least kDefaultWidth wide, no larger than the primary screen's available area, and centred
  // on it when there is one.
  const QSize wanted(std::max(kDefaultWidth, sizeHint().width()), sizeHint().height());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    resize(wanted.boundedTo(screen->availableGeometry().size()));
    move(screen->availableGeometry().center() - rect().center());
  } else {
    resize(wanted);
  }
}

// A dialog destroyed while shown hides first, while the cursor that its
// grid reads as it hides is still there.
BrowseDialog::~BrowseDialog() { hide(); }

// Compares the whole caption, '&' included; nullptr when no button matches.
QPushButton* BrowseDialog::button(const QString& caption) const {
  for (QPushButton* b : buttons_) {
    if (b->text() == caption) return b;
  }
  return nullptr;
}

std::string BrowseDialog::describe() const {
  const auto& page = cursor_->page();
  return "alias=" + area_->alias() + " records=" + std::to_string(cursor_->recordCount()) +
         " first=" + quoted(page.empty() ? "" : joinedRow(area_, page.front().values));
}

std::string BrowseDialog::describeCurrent() const {
  const auto& page = cursor_->page();
  std::uint32_t recNo = 0;
  // The cursor leaves the area on the current row's record, so its number is read from the area.
  area_->recNo(&recNo);
  return "record=" + std::to_string(recNo) + " current=" +
         quoted(page.empty() ? "" : joinedRow(area_, page[cursor_->currentRow()].values));
}

template <typename Op>
void BrowseDialog::act(Op op) {
  // Every cursor operation is followed by a redraw from the cursor; when the run is to end, the
  // dialog is rejected after that last refresh.
  op();
  refreshView();
  if (rt::quitRequested()) reject();
}

void BrowseDialog::refreshView() {
  updating_ = true;
  // The column to keep: the one being edited during Modify, else the view's current column, where
  // an invalid index gives -1 and so 0.
  const int column = modifying_ ? modifyColumn_ : std::max(view_->currentIndex().column(), 0);
  view_->fitRecordNumbers(cursor_->recordCount());
  model_->pageChanged();
  const int row = cursor_->currentRow();
  // An empty page (current row -1) or a table with no columns sets no current index.
  if (row >= 0 && model_->columnCount() > 0) {
    view_->setCurrentIndex(model_->index(row, std::min(column, model_->columnCount() - 1)));
  }
  // The scrollbar value is the top row's order position minus 1, so the range ends at the count
  // minus the page size: 100 records on 20 rows give 0..80, and a top position of 81 shows 80.
  const std::int64_t lastTop =
      static_cast<std::int64_t>(cursor_->recordCount()) - cursor_->pageSize();
  scroll_->setRange(0, clampToInt(lastTop));
  scroll_->setPageStep(cursor_->pageSize());
  scroll_->setValue(clampToInt(static_cast<std::int64_t>(cursor_->topPosition()) - 1));
  updating_ = false;
}

void BrowseDialog::fitPageToGrid() {
  // Whole rows that fit in the viewport, at least 1: a 410-pixel viewport with 20-pixel rows gives
  // 20.
  const int rows = std::max(view_->viewport()->height() / view_->fontRowHeight(), 1);
  // A new page would drop an open editor; the next resize catches up.
  if (rows != cursor_->pageSize() && !editing()) act([this, rows] { cursor_->setPageSize(rows); });
}

void BrowseDialog::onScrollBarMoved(int value) {
  // Skips the value that refreshView itself sets.
  if (updating_) return;
  act([this, value] {
    // delta counts rows from the current top to the wanted one (value + 1). Up to one page scrolls
    // relatively, so the current record can stay current; more jumps by position. Top 41 with
    // value 45 gives delta 5.
    const long delta = static_cast<long>(value) + 1 - static_cast<long>(cursor_->topPosition());
    if (std::labs(delta) <= cursor_->pageSize()) cursor_->scrollBy(delta);
    else cursor_->scrollToPosition(static_cast<std::uint32_t>(value) + 1);
  });
}

bool BrowseDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->viewport()) {
    if (event->type() == QEvent::Resize) {
      // Deferred by a zero-delay timer so that the re-paging and redraw in fitPageToGrid run
      // outside the resize event.
      QTimer::singleShot(0, this, &BrowseDialog::fitPageToGrid);
    } else if (event->type() == QEvent::Wheel && !editing()) {
      // angleDelta counts eighths of a degree, 120 per standard notch, so a smaller delta gives 0
      // notches and nothing moves. The event is consumed either way, so the view never scrolls
      // itself; turning toward the user (negative) moves three rows down per notch.
      const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
      if (notches != 0) act([this, notches] { cursor_->scrollBy(-notches * kWheelRowsPerNotch); });
      return true;
    }
    return false;
  }
  // Only key presses on the view while nothing is being edited are taken; an open editor keeps its
  // own keys.
  if (watched != view_ || event->type() != QEvent::KeyPress || editing()) {
    return false;
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool ctrl = key->modifiers() & Qt::ControlModifier;
  const int page = cursor_->pageSize();
  switch (key->key()) {
    // Each handled key returns true so the view never moves its own selection; the cursor moves
    // and refreshView shows the result.
    case Qt::Key_Down: act([this] { cursor_->down(1); }); return true;
    case Qt::Key_Up: act([this] { cursor_->up(1); }); return true;
    case Qt::Key_PageDown: act([this, page] { cursor_->down(page); }); return true;
    case Qt::Key_PageUp: act([this, page] { cursor_->up(page); }); return true;
    case Qt::Key_Home:
      // Without Ctrl, Home and End are left to the view.
      if (!ctrl) return false;
      act([this] { cursor_->goTop(); });
      return true;
    case Qt::Key_End:
      if (!ctrl) return false;
      act([this] { cursor_->goBottom(); });
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: onModify(); return true;
    case Qt::Key_Delete: onDelete(); return true;
    default: return false;
  }
}

bool BrowseDialog::editing() const { return modifying_ || delegate_->openEditor(); }

void BrowseDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Automation starts once, on the first show, in any mode but interactive; the timer runs the
  // first action from the event loop rather than inside showEvent.
  if (!automationStarted_ && uiMode() != UiMode::Interactive) {
    automationStarted_ = true;
    QTimer::singleShot(0, this, &BrowseDialog::takeNextAction);
  }
}

void BrowseDialog::onNew() {
  act([this] { cursor_->appendBlank(); });
}

void BrowseDialog::onModify() {
  // Ignored with no record on the page or while a sequence already runs.
  if (cursor_->page().empty() || modifying_) return;
  modifying_ = true;
  editColumnFrom(0);
}

void BrowseDialog::editColumnFrom(int column) {
  const int columns = model_->columnCount();
  // Skips fields that cannot be edited, starting at column; with column 1 not editable,
  // editColumnFrom(1) opens column 2, and when none remain or no row is current the sequence ends.
  while (column < columns && !fieldIsEditable(area_->field(static_cast<std::uint16_t>(column + 1))))
    ++column;
  if (column >= columns || cursor_->currentRow() < 0) {
    endModify();
    return;
  }
  modifyColumn_ = column;
  const QModelIndex index = model_->index(cursor_->currentRow(), column);
  // Set under updating_ so the row-change handler does not treat it as a move.
  updating_ = true;
  view_->setCurrentIndex(index);
  updating_ = false;
  view_->edit(index);
  // When the view opened no editor, the sequence ends instead of waiting for a close that never
  // comes.
  if (!delegate_->openEditor()) endModify();
}

// The view has closed the editor (and stored an accepted value through
// the model); Enter goes on with the next field, anything else ends the
// sequence.
void BrowseDialog::onEditorClosed(QWidget*, QAbstractItemDelegate::EndEditHint hint) {
  // A quit request during an edit closes the dialog; modifying_ is cleared first so nothing chains
  // on.
  if (rt::quitRequested()) {
    modifying_ = false;
    reject();
    return;
  }
  // Enter closes with SubmitModelCache and moves on; Esc, Tab or focus loss give other hints and
  // end the sequence.
  if (modifying_ && hint == QAbstractItemDelegate::SubmitModelCache) {
    editColumnFrom(modifyColumn_ + 1);
  } else {
    endModify();
  }
}

void BrowseDialog::endModify() {
  modifying_ = false;
  refreshView();
  // Page-size changes are held back during an edit, so the page is refitted here.
  fitPageToGrid();
}

void BrowseDialog::onDelete() {
  if (cursor_->page().empty()) return;
  QMessageBox box(QMessageBox::Question, "Please, confirm", "Delete this record ?",
                  QMessageBox::Yes | QMessageBox::No, this);
  const auto answer = execMessageBox(box, "confirm");
  // Only a Yes answer deletes and packs.
  if (answer == QMessageBox::Yes) act([this] { cursor_->deleteCurrentAndPack(); });
}

void BrowseDialog::onPrint() {
  std::uint32_t from = 0;
  area_->recNo(&from);
  showReportPreview(area_, from, "Report: " + decodeWindows1252(area_->alias()), this);
  // After the preview the cursor goes to the first record and the grid is redrawn.
  act([this] { cursor_->goTop(); });
}

// --- automation ---

void BrowseDialog::takeNextAction() {
  // A hidden dialog takes no action, which ends the chain.
  if (!isVisible()) return;
  const BrowseAction a = nextBrowseAction(describe());
  // Keys go to the view, where the dialog's own filter handles them as typed keys.
  const auto sendKey = [this](int key, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(view_, &press);
  };
  using Kind = BrowseAction::Kind;
  switch (a.kind) {
    // Exit and Modify return without actionDone: Exit closes the dialog, and feedModifyValues
    // calls actionDone once its values run out.
    case Kind::Exit:
      button("E&xit")->click();
      return;
    case Kind::Modify:
      button("&Modify")->click();
      feedModifyValues(a.values, 0);
      return;
    case Kind::New: button("&New")->click(); break;
    case Kind::Delete:
      // The confirm box takes the answer only when there is a record to delete.
      if (a.confirm && !cursor_->page().empty()) pushBackAction(*a.confirm);
      button("&Delete")->click();
      break;
    case Kind::Print: button("&Print")->click(); break;
    case Kind::Search: button("&Search")->click(); break;
    case Kind::Down:
    case Kind::Up:
      // a.rows single arrow presses, each its own act and refresh.
      for (long i = 0; i < a.rows; ++i)
        sendKey(a.kind == Kind::Down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
      break;
    case Kind::Top: sendKey(Qt::Key_Home, Qt::ControlModifier); break;
    case Kind::Bottom: sendKey(Qt::Key_End, Qt::ControlModifier); break;
  }
  actionDone();
}

// Types each value into the open editor and presses Enter; when the
// values run out while fields remain, Esc ends the sequence.
void BrowseDialog::feedModifyValues(std::vector<QString> values, std::size_t next) {
  // Runs once per value and twice more: value next is typed and Enter pressed; at next == size Esc
  // ends the sequence; past that, or once the sequence has ended, the action finishes. Two values
  // over three editable fields give Enter, Enter, Esc, then done; the sequence ending with values
  // left is a script error.
  if (!modifying_ || next > values.size()) {
    if (next < values.size()) scriptError("modify: more values than the record has fields");
    if (modifying_) endModify();
    actionDone();
    return;
  }
  QWidget* editor = delegate_->openEditor();
  const int key = next < values.size() ? Qt::Key_Return : Qt::Key_Escape;
  // Only a line edit takes the text; other editors get the key alone and keep the value they
  // opened with.
  if (auto* line = qobject_cast<QLineEdit*>(editor); line && next < values.size()) {
    line->setText(values[next]);
  }
  if (editor) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &press);
  } else {
    endModify();
  }
  // The next step runs on a later turn, after this key has closed the editor and the next one has
  // opened.
  QTimer::singleShot(0, this, [this, values = std::move(values), next]() mutable {
    feedModifyValues(std::move(values), next + 1);
  });
}

void BrowseDialog::actionDone() {
  // Stops when the dialog has closed or the run is to end; otherwise it logs the current record
  // and schedules the next action.
  if (!isVisible() || rt::quitRequested()) return;
  transcript("[browse] " + describeCurrent());
  QTimer::singleShot(0, this, &BrowseDialog::takeNextAction);
}

}  // namespace cas
