// The report's print preview: a modal dialog titled with the report's
// title that shows one page at a time, read from the work area when it is
// shown, on the paper of a printer at screen resolution (the page size of
// the system's locale). Opening it reads the first page and finds, without
// reading their records, at most a bounded number of pages ahead: a short
// report knows its page count at once, a long one shows "of ?" until its
// last page has been reached (Last walks there with the area's moves).
//
// Controls: First, Previous, Next, Last and a page number field; Fit width,
// Fit page (the default), Zoom in, Zoom out; Print (the print dialog, then
// the whole report page by page) and Save as PDF (likewise to a file).
//
// Automated runs close the preview once it shows (a script may say so with
// a "close" line; any other action is left for the dialog below) and write
// a transcript line with its title and page count ("?" while unknown).
#pragma once

#include <QDialog>
#include <QPrinter>
#include <QRect>
#include <cstdint>
#include <memory>

#include "casement/browse/report_page.h"
#include "casement/browse/report_pager.h"

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace cas {

class ReportPageView;

class ReportPreview : public QDialog {
  Q_OBJECT

 public:
  // Pages beyond the first that opening the preview looks for.
  static constexpr int kPagesFoundAtOpen = 100;

  ReportPreview(tbl::WorkArea* area, std::uint32_t fromRecNo, const QString& title,
                QWidget* parent = nullptr);
  ~ReportPreview() override;

  const ReportPage& page() const { return page_; }
  int recordsPerPage() const { return layout_.recordsPerPage; }
  // The page count, or 0 while the last page has not been found.
  int pageCount() const;
  double zoom() const { return zoom_; }
  QAction* action(const QString& text) const;
  QLineEdit* pageField() const { return pageField_; }
  QLabel* pageCountLabel() const { return pageCountLabel_; }

  void showPage(int n);
  void showFirst() { showPage(1); }
  void showPrevious() { showPage(page_.number - 1); }
  void showNext() { showPage(page_.number + 1); }
  void showLast();
  void fitWidth();
  void fitPage();
  void zoomIn();
  void zoomOut();
  void print();
  void saveAsPdf();
  // The whole report as a PDF file with the preview's pages; false when
  // the file cannot be written.
  bool writePdf(const QString& path);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Fit { Width, Page, None };
  QAction* makeAction(const QString& text, const QKeySequence& key, void (ReportPreview::*slot)());
  void setZoom(double zoom, Fit fit);
  void refit();
  void updateControls();
  void closeForAutomation();

  tbl::WorkArea* area_;
  std::uint32_t from_;
  QString title_;
  QPrinter printer_;
  ReportLayout layout_;
  ReportPager pager_;
  ReportPage page_;
  QRect paper_;
  QRect printable_;
  ReportPageView* view_;
  QScrollArea* scroll_;
  QLineEdit* pageField_;
  QLabel* pageCountLabel_;
  std::vector<QAction*> actions_;
  Fit fit_ = Fit::Page;
  double zoom_ = 1.0;
  bool automationStarted_ = false;
};

}  // namespace cas
