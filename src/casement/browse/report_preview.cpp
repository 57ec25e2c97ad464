/*
 * Builds the preview dialog around a pager measured on a screen-resolution printer's page, plus a
 * ReportPageView child that paints the current page. Every navigation goes through showPage, which
 * reads through the pager and refreshes the page field, the count label and the actions' states.
 * Zooming goes through setZoom, which resizes the view to the scaled paper. A fit mode is applied
 * again by refit whenever the scroll viewport resizes. Printing and saving a PDF call paintReport
 * from the start record rather than reusing pages read here.
 */
#include "casement/browse/report_preview.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <optional>

#include "casement/automation.h"
#include "casement/browse/report.h"
#include "casement/text_codec.h"
#include "runtime/error.h"

namespace cas {
namespace {

constexpr int kInitialWidth = 800;
constexpr int kInitialHeight = 600;
constexpr int kPaperMargin = 12;   // grey around the paper, in screen pixels
constexpr int kPageFieldChars = 8;
constexpr int kCountLabelMargin = 4;
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;

// The wait cursor while a long walk or a print runs.
class WaitCursor {
 public:
  // The cursor is restored when the object leaves scope, on every exit path, including early
  // returns.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// The paper with the page on it, scaled by the zoom; it paints the page
// read last and reads nothing itself.
class ReportPageView : public QWidget {
 public:
  ReportPageView(const ReportPreview* preview, const ReportLayout& layout, const QString& title,
                 const ReportColumns& columns, QRect paper, QRect printable)
      : preview_(preview),
        layout_(layout),
        title_(title),
        columns_(columns),
        paper_(paper),
        printable_(printable) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The zoom scales everything painted after it, so the page is drawn in layout pixels.
    painter.scale(preview_->zoom(), preview_->zoom());
    // Moves the origin to the printable area's top left within the paper, as paintReportPage
    // expects: a printable area offset by (38, 38) shifts the text by 38 layout pixels each way
    // before the zoom.
    painter.translate(printable_.topLeft() - paper_.topLeft());
    paintReportPage(painter, layout_, title_, columns_, preview_->page());

  }

 private:
  const ReportPreview* preview_;
  // These refer to the preview's own members rather than copies, so the view always paints with
  // the preview's current layout, title and columns.
  const ReportLayout& layout_;
  const QString& title_;
  const ReportColumns& columns_;
  QRect paper_;
  QRect printable_;
};

ReportPreview::ReportPreview(tbl::WorkArea* area, std::uint32_t fromRecNo, const QString& title,
                             QWidget* parent)
    : QDialog(parent),
      area_(area),
      from_(fromRecNo),
      title_(title),
      printer_(QPrinter::ScreenResolution),
      layout_(reportLayout(&printer_)),
      pager_(area, fromRecNo, layout_.recordsPerPage) {
  setWindowTitle(title);
  printer_.setDocName(title);
  // Both rectangles are in the printer's pixels at its resolution, the same unit the layout was
  // measured in.
  paper_ = printer_.pageLayout().fullRectPixels(printer_.resolution());
  printable_ = printer_.pageLayout().paintRectPixels(printer_.resolution());

  auto* toolbar = new QToolBar(this);
  const auto icon = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
  const auto navigation = [&](const QString& text, QStyle::StandardPixmap pixmap,
                              const QKeySequence& key, void (ReportPreview::*slot)()) {
    QAction* a = makeAction(text, key, slot);
    a->setIcon(icon(pixmap));
    toolbar->addAction(a);
  };
  navigation("First page", QStyle::SP_MediaSkipBackward, Qt::CTRL | Qt::Key_Home,
             &ReportPreview::showFirst);
  navigation("Previous page", QStyle::SP_MediaSeekBackward, Qt::Key_PageUp,
             &ReportPreview::showPrevious);
  pageField_ = new QLineEdit(toolbar);
  // Only numbers from 1 up are accepted; a number past the last page is clamped by the pager.
  pageField_->setValidator(new QIntValidator(1, INT_MAX, pageField_));
  pageField_->setAlignment(Qt::AlignRight);
  // Wide enough for eight digits in the field's font.
  pageField_->setFixedWidth(pageField_->fontMetrics().horizontalAdvance(QString(kPageFieldChars, '0')));
  connect(pageField_, &QLineEdit::returnPressed, this,
          [this] { showPage(pageField_->text().toInt()); });
  toolbar->addWidget(pageField_);
  pageCountLabel_ = new QLabel(toolbar);
  pageCountLabel_->setContentsMargins(kCountLabelMargin, 0, kCountLabelMargin, 0);
  toolbar->addWidget(pageCountLabel_);
  navigation("Next page", QStyle::SP_MediaSeekForward, Qt::Key_PageDown,
             &ReportPreview::showNext);
  navigation("Last page", QStyle::SP_MediaSkipForward, Qt::CTRL | Qt::Key_End,
             &ReportPreview::showLast);
  toolbar->addSeparator();
  toolbar->addAction(makeAction("Fit width", {}, &ReportPreview::fitWidth));
  toolbar->addAction(makeAction("Fit page", {}, &ReportPreview::fitPage));
  toolbar->addAction(makeAction("Zoom in", QKeySequence::ZoomIn, &ReportPreview::zoomIn));
  toolbar->addAction(makeAction("Zoom out", QKeySequence::ZoomOut, &ReportPreview::zoomOut));
  toolbar->addSeparator();
  toolbar->addAction(makeAction("Print...", QKeySequence::Print, &ReportPreview::print));
  toolbar->addAction(makeAction("Save as PDF...", {}, &ReportPreview::saveAsPdf));

  // Created after the pager so that it can take the pager's columns.
  view_ = new ReportPageView(this, layout_, title_, pager_.columns(), paper_, printable_);
  scroll_ = new QScrollArea(this);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setWidget(view_);
  // The filter catches resizes of the viewport so that a fit mode is applied again.
  scroll_->viewport()->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolbar);
  layout->addWidget(scroll_);
  resize(kInitialWidth, kInitialHeight);

  // Walks up to 101 pages ahead without reading records, so a report that ends within that range
  // knows its count at once.
  pager_.find(1 + kPagesFoundAtOpen);
  showPage(1);
  // Applies the default fit after the first page is read, sizing the view to the viewport.
  fitPage();
}

ReportPreview::~ReportPreview() = default;

QAction* ReportPreview::makeAction(const QString& text, const QKeySequence& key,
                                   void (ReportPreview::*slot)()) {
  auto* a = new QAction(text, this);
  a->setShortcut(key);
  // The tooltip names the shortcut in the platform's notation, for example "Print... (Ctrl+P)"
  // where Print is Ctrl+P.
  a->setToolTip(key.isEmpty() ? text : text + " (" + key.toString(QKeySequence::NativeText) + ")");
  connect(a, &QAction::triggered, this, slot);
  actions_.push_back(a);
  return a;
}

QAction* ReportPreview::action(const QString& text) const {
  for (QAction* a : actions_) {
    // Actions are found by their text, so the names used in updateControls must match those given
    // in the constructor; unknown text gives null.
    if (a->text() == text) return a;
  }
  return nullptr;
}

// 0 stands for "not yet known" while the pager has not found the last page.
int ReportPreview::pageCount() const { return pager_.lastFound() ? pager_.pagesFound() : 0; }

void ReportPreview::showPage(int n) {
  n = std::max(n, 1);
  std::optional<WaitCursor> wait;
  // The wait cursor shows only when reading must walk past the known pages toward an unknown end.
  if (n > pager_.pagesFound() && !pager_.lastFound()) wait.emplace();
  page_ = pager_.read(n);
  updateControls();
  view_->update();
  // A quit requested during a long walk closes the dialog.
  if (rt::quitRequested()) reject();
}

// INT_MAX walks to the end, and the pager clamps it to the last page.
void ReportPreview::showLast() { showPage(INT_MAX); }

void ReportPreview::updateControls() {
  pageField_->setText(QString::number(page_.number));
  pageCountLabel_->setText(pageCount() ? QString("of %1").arg(pageCount()) : QString("of ?"));
  // This is the last page only when the count is known and the current page has reached it; until
  // then Next and Last stay enabled.
  const bool last = pager_.lastFound() && page_.number >= pager_.pagesFound();
  action("First page")->setEnabled(page_.number > 1);
  action("Previous page")->setEnabled(page_.number > 1);
  action("Next page")->setEnabled(!last);
  action("Last page")->setEnabled(!last);
}

void ReportPreview::setZoom(double zoom, Fit fit) {
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  fit_ = fit;
  // For example, paper 794 by 1123 pixels at zoom 0.5 gives a view of 397 by 561.
  view_->resize(static_cast<int>(paper_.width() * zoom_), static_cast<int>(paper_.height() * zoom_));
  view_->update();
}

void ReportPreview::refit() {
  // For example, a viewport of 800 by 560 leaves 776 by 536. With paper of 794 by 1123 that gives
  // about 0.977 for width, and min(0.977, 0.477) = 0.477 for the whole page.
  const QSize room = scroll_->viewport()->size() - QSize(2 * kPaperMargin, 2 * kPaperMargin);
  const double width = static_cast<double>(room.width()) / paper_.width();
  const double height = static_cast<double>(room.height()) / paper_.height();
  // With Fit::None nothing happens, so a manual zoom survives resizes.
  if (fit_ == Fit::Width) setZoom(width, Fit::Width);
  else if (fit_ == Fit::Page) setZoom(std::min(width, height), Fit::Page);
}

void ReportPreview::fitWidth() {
  fit_ = Fit::Width;
  refit();
}

void ReportPreview::fitPage() {
  fit_ = Fit::Page;
  refit();
}

// Setting Fit::None stops later viewport resizes from undoing the manual zoom.
void ReportPreview::zoomIn() { setZoom(zoom_ * kZoomStep, Fit::None); }

void ReportPreview::zoomOut() { setZoom(zoom_ / kZoomStep, Fit::None); }

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) refit();
  // The base class still sees the event, so the viewport's own resize handling is not skipped.
  return QDialog::eventFilter(watched, event);
}

void ReportPreview::print() {
  QPrintDialog dialog(&printer_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  WaitCursor wait;
  // Prints the whole report afresh from the start record through a new pager, moving the area; 0
  // means the printer could not be painted on.
  if (paintReport(&printer_, area_, from_, title_) == 0)
    QMessageBox::warning(this, title_, "The report could not be printed.");
}

void ReportPreview::saveAsPdf() {
  const QString path = QFileDialog::getSaveFileName(
      this, "Save as PDF", decodeWindows1252(area_->alias()) + ".pdf", "PDF files (*.pdf)");
  if (path.isEmpty()) return;
  WaitCursor wait;
  if (!writePdf(path)) QMessageBox::warning(this, title_, "The report could not be saved as " + path + ".");
}

bool ReportPreview::writePdf(const QString& path) {
  QPdfWriter pdf(path);
  // The PDF takes the preview's page layout and resolution, so its pages are measured in the same
  // page size and pixels.
  pdf.setPageLayout(printer_.pageLayout());
  pdf.setResolution(printer_.resolution());
  pdf.setTitle(title_);
  return paintReport(&pdf, area_, from_, title_) > 0;
}

void ReportPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs only once per dialog and only outside interactive mode; the zero timer defers closing
  // until the event loop runs after the dialog is shown.
  if (!automationStarted_ && uiMode() != UiMode::Interactive) {
    automationStarted_ = true;
    QTimer::singleShot(0, this, &ReportPreview::closeForAutomation);
  }
}

void ReportPreview::closeForAutomation() {
  const Action action = nextAction("preview");
  // Any action other than "close" is put back, so the next dialog that asks can take it.
  if (action.verb != "close") pushBackAction(action);
  const std::string pages = pageCount() ? std::to_string(pageCount()) : "?";
  transcript("[preview] title=" + quoted(title_.toStdString()) + " pages=" + pages + " -> close");
  // Closing the modal dialog ends its exec, returning control to showReportPreview.
  close();
}

}  // namespace cas
