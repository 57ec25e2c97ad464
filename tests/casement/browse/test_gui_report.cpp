// The browse's report and its print preview over the counting fake table:
// the page layout (title, heading, rule, records, page number, records per
// page), pages found in any order over hidden records, the preview reading
// only the page it shows, its controls, the PDF it saves, and its
// transcript line in automated runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScrollArea>
#include <climits>
#include <cstdio>
#include <set>

#include "casement/automation.h"
#include "casement/browse/report.h"
#include "casement/browse/report_page.h"
#include "casement/browse/report_pager.h"
#include "casement/browse/report_preview.h"
#include "casement/browse/test_gui_fake_table.h"
#include "casement/casement.h"
#include "casement/test_gui_transcript.h"
#include "casement/test_kit_support.h"
#include "runtime/error.h"
#include "runtime/settings.h"
#include "support/case_name.h"
#include "support/in_temp_folder.h"
#include "support/local_drivers.h"

namespace {

// One text drawn on a page: where its baseline starts, and whether bold.
struct DrawnText {
  int x = 0;
  int y = 0;
  QString text;
  bool bold = false;
  // Defaulted equality lets EXPECT_EQ compare whole pages. With the PrintTo below, a failing
  // comparison lists each text with its place.
  bool operator==(const DrawnText&) const = default;
};
using DrawnPage = std::vector<DrawnText>;

// Google Test finds this overload through DrawnText's namespace, so a mismatched page prints each
// entry as (x,y[,bold]) "text" rather than as raw bytes.
void PrintTo(const DrawnText& t, std::ostream* os) {
  *os << "(" << t.x << "," << t.y << (t.bold ? ",bold" : "") << ") \"" << t.text.toStdString()
      << "\"";
}

// A paint engine that keeps the texts drawn with it and nothing else.
class TextRecorder : public QPaintEngine {
 public:
  // Claiming every feature makes QPainter hand its calls to this engine as they are, instead of
  // emulating any of them, so each text reaches drawTextItem.
  TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  // State changes and pixmaps are dropped; only texts are kept.
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    // The position is rounded to whole pixels so pages compare exactly. The item's font tells
    // whether the text was bold, which the expected pages set only for the title.
    drawn.push_back({qRound(p.x()), qRound(p.y()), item.text(), item.font().bold()});
  }
  // A user type, since the engine is none of Qt's own kinds.
  Type type() const override { return QPaintEngine::User; }
  // Kept in drawing order, which the expected pages follow: title, heading, rule, records, then
  // the page number.
  DrawnPage drawn;
};

// A page of the given size in pixels at 96 dots per inch whose painting
// is kept as texts.
class RecordedPage : public QPaintDevice {
 public:
  static constexpr int kDpi = 96;
  static constexpr int kWidth = 800;
  explicit RecordedPage(int height) : height_(height) {}
  // Qt asks for the engine through a const method, hence the mutable recorder. Each page owns its
  // own recorder, so texts of different pages never mix.
  QPaintEngine* paintEngine() const override { return &engine_; }
  const DrawnPage& drawn() const { return engine_.drawn; }

 protected:
  // The layout under test reads these metrics to fit its lines. Sizes in millimetres follow from
  // the pixels at 96 dpi, truncated: 800 × 25.4 / 96 = 211.67, so 211 mm wide.
  int metric(PaintDeviceMetric m) const override {
    constexpr double kMmPerInch = 25.4;
    switch (m) {
      case PdmWidth: return kWidth;
      case PdmHeight: return height_;
      case PdmWidthMM: return static_cast<int>(kWidth * kMmPerInch / kDpi);
      case PdmHeightMM: return static_cast<int>(height_ * kMmPerInch / kDpi);
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return kDpi;
      case PdmDepth: return 32;
      case PdmNumColors: return INT_MAX;
      case PdmDevicePixelRatio: return 1;
      // Ratio 1 scaled by Qt's fixed factor, in agreement with PdmDevicePixelRatio.
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      // Any other metric answers 0.
      default: return 0;
    }
  }

 private:
  int height_;
  mutable TextRecorder engine_;
};

// The report's face (fixed width, 9 points) measured on a 96 dpi page.
QFontMetrics reportMetrics() {
  // The system's fixed-width face: every character has the same advance, so the report's columns
  // line up character for character.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(9);
  // Only the probe's dpi matters to the metrics; 9 points become the same pixel sizes the recorded
  // pages use. The height 1000 is arbitrary.
  const RecordedPage probe(1000);
  return QFontMetrics(font, &probe);
}

// Each expected line's baseline sits at a multiple of this spacing.
int lineHeight() { return reportMetrics().lineSpacing(); }

// The fake table's fields: CODIGO (8) and DESCRICAO (20).
const QString kHeading = "CODIGO   DESCRICAO           ";
// Eight dashes under CODIGO and twenty under DESCRICAO, one blank between, matching the fake
// table's field widths.
const QString kRule = "-------- --------------------";

QString recordLine(std::uint32_t r) {
  char buf[64];
  // Both fields joined by one blank: eight digits, then "record " and the number left-justified in
  // 13, making 20. For example, record 7 gives "00000007 record 7" followed by 12 blanks.
  std::snprintf(buf, sizeof buf, "%08u record %-13u", r, r);
  return QString::fromLatin1(buf);
}

// What page `number` of the report must show: the title in bold on the
// first line, the heading on the third, the rule on the fourth, the
// records from the fifth on, and "Page N" on the page's last line.
DrawnPage expectedPage(int number, const std::vector<std::uint32_t>& records, int height) {
  const int lh = lineHeight();
  // Every text starts two characters' advance in from the left edge.
  const int left = reportMetrics().horizontalAdvance("  ");  // two characters' margin
  DrawnPage page{{left, lh, "Report: BIG", true}, {left, 3 * lh, kHeading, false},
                 {left, 4 * lh, kRule, false}};
  int y = 5 * lh;
  for (std::uint32_t r : records) {
    page.push_back({left, y, recordLine(r), false});
    y += lh;
  }
  page.push_back({left, height - lh, QString("Page %1").arg(number), false});
  return page;
}

// The visible records from `from` to `last`, cut into pages.
std::vector<std::vector<std::uint32_t>> pagesOf(std::uint32_t from, std::uint32_t last,
                                                const std::set<std::uint32_t>& hidden, int perPage) {
  // Starts with one empty page, so a range with no visible records still yields a single, empty
  // page.
  std::vector<std::vector<std::uint32_t>> pages(1);
  for (std::uint32_t r = from; r <= last; ++r) {
    if (hidden.count(r)) continue;
    // A new page begins only when the current one is full, so no trailing empty page is made.
    if (static_cast<int>(pages.back().size()) == perPage) pages.emplace_back();
    pages.back().push_back(r);
  }
  return pages;
}

std::vector<QString> linesOf(const std::vector<std::uint32_t>& records) {
  std::vector<QString> lines;
  for (std::uint32_t r : records) lines.push_back(recordLine(r));
  return lines;
}

// The fake table's driver beside the local ones, deleted records hidden;
// any error raised fails the test.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureTestApplication();
    testsupport::setUpLocalPass();
    rt::installErrorHandler([](rt::ErrorRecord& e) {
      ADD_FAILURE() << "error raised: " << e.subsystem << "/" << e.subCode << " " << e.description;
      return rt::Value(false);
    });
  }
  void TearDown() override {
    // Closes the tables this test opened, then puts the settings back for the next test.
    testsupport::tearDownTables();
    rt::resetSettings();
  }

  // Each test runs in a temporary folder of its own; the PDF test writes into it.
  testsupport::InTempFolder folder_;
};

// --- the page layout ---

struct LayoutCase {
  const char* label;
  int heightLines;      // the page's height in lines of the report's face
  int extraPixels;      // added to it (may be negative)
  int recordsPerPage;   // what fits above the two free lines at the foot
};

class ReportLayoutTest : public ReportTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ReportLayoutTest, HundredRecordsFillTheirPagesLineByLine) {
  const LayoutCase& c = GetParam();
  guifake::BigArea* big = guifake::openBigTable("BIG", 100);
  // A page height in pixels: whole lines of the report's face plus a small offset, to test both
  // sides of a line's edge.
  const int height = c.heightLines * lineHeight() + c.extraPixels;
  RecordedPage probe(height);
  // The layout is measured from the probe's metrics alone. Every page after it is painted with
  // this same layout.
  const cas::ReportLayout layout = cas::reportLayout(&probe);
  EXPECT_EQ(layout.recordsPerPage, c.recordsPerPage);

  // The pager starts at record 1 and reads pages on demand.
  cas::ReportPager pager(big, 1, layout.recordsPerPage);
  const auto expected = pagesOf(1, 100, {}, c.recordsPerPage);
  for (int n = 1; n <= static_cast<int>(expected.size()); ++n) {
    RecordedPage page(height);
    QPainter painter(&page);
    // Each page is painted from what the pager reads for it, then compared text by text, place by
    // place.
    cas::paintReportPage(painter, layout, "Report: BIG", pager.columns(), pager.read(n));
    painter.end();
    EXPECT_EQ(page.drawn(), expectedPage(n, expected[n - 1], height)) << "page " << n;
  }
  // Reading every page must leave the pager knowing the last one and the exact count.
  EXPECT_TRUE(pager.lastFound());
  EXPECT_EQ(pager.pagesFound(), static_cast<int>(expected.size()));
}

// The expected counts are the whole lines on the page less six (four at the head, two at the
// foot), and never fewer than one. 16 lines hold 10; one pixel less leaves 15 whole lines, so 9;
// 17 lines less a pixel still hold 16 whole lines, so 10; 120 lines give 114; 3 lines, with no
// room, still take 1.
INSTANTIATE_TEST_SUITE_P(
    PageHeights, ReportLayoutTest,
    ::testing::Values(LayoutCase{"ten a page, the last page full", 16, 0, 10},
                      LayoutCase{"one pixel short of the next line", 17, -1, 10},
                      LayoutCase{"one pixel short of ten", 16, -1, 9},
                      LayoutCase{"room for one", 7, 0, 1},
                      LayoutCase{"too short for one still takes one", 3, 0, 1},
                      LayoutCase{"a page of a hundred and more", 120, 5, 114}),
    [](const auto& info) { return testsupport::caseName(info.param.label); });

// --- pages found out of order over hidden records ---

struct PagingCase {
  const char* label;
  std::uint32_t from;
  std::set<std::uint32_t> hidden;
  std::vector<int> visits;  // page numbers asked for in turn; INT_MAX: the last
};

class ReportPagingTest : public ReportTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(ReportPagingTest, EveryPageHoldsTheVisibleRecordsItWouldInOnePass) {
  const PagingCase& c = GetParam();
  constexpr std::uint32_t kRecords = 100;
  constexpr int kPerPage = 7;
  guifake::BigArea* big = guifake::openBigTable("BIG", kRecords);
  // Marks set after opening. The pager's moves skip them because deleted records are hidden in
  // this fixture.
  big->deletedMarks = c.hidden;
  // The reference is one straight pass; the pager must match it whatever order the pages are
  // visited in.
  const auto expected = pagesOf(c.from, kRecords, c.hidden, kPerPage);
  const int count = static_cast<int>(expected.size());

  cas::ReportPager pager(big, c.from, kPerPage);
  for (int visit : c.visits) {
    const cas::ReportPage page = pager.read(visit);
    // A page number past the end gives the last page. With 100 records at 7 a page, a request for
    // page 40 shows page 15.
    ASSERT_EQ(page.number, std::min(visit, count)) << "visit " << visit;
    EXPECT_EQ(page.records, linesOf(expected[page.number - 1])) << "page " << page.number;
  }
  // Asking for INT_MAX makes the pager run to the end, so its final count can be checked even for
  // cases that never visited the last page.
  pager.find(INT_MAX);
  EXPECT_TRUE(pager.lastFound());
  EXPECT_EQ(pager.pagesFound(), count);
}

// With records 99 and 100 hidden, 98 visible records fill exactly 14 pages, so no empty 15th page
// may appear. With every odd record from 3 hidden, records 2 to 100 leave 50 visible, which make 8
// pages, the last holding one.
INSTANTIATE_TEST_SUITE_P(
    HiddenRecords, ReportPagingTest,
    ::testing::Values(
        PagingCase{"nothing hidden", 1, {}, {5, 2, INT_MAX, 3, 1}},
        PagingCase{"from the middle", 37, {}, {INT_MAX, 1, 4}},
        PagingCase{"hidden across a page break", 1, {6, 7, 8, 9}, {3, 1, 2, INT_MAX}},
        PagingCase{"a page's worth hidden", 1, {15, 16, 17, 18, 19, 20, 21, 22}, {4, 2, 3}},
        PagingCase{"the records after a full last page hidden", 1,
                   {99, 100}, {INT_MAX, 14, 13}},
        PagingCase{"every other record hidden", 2,
                   {3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41,
                    43, 45, 47, 49, 51, 53, 55, 57, 59, 61, 63, 65, 67, 69, 71, 73, 75, 77, 79,
                    81, 83, 85, 87, 89, 91, 93, 95, 97, 99},
                   {6, INT_MAX, 2, 5, 1}},
        PagingCase{"a page past the end", 1, {}, {40, 2}}),
    [](const auto& info) { return testsupport::caseName(info.param.label); });

TEST_F(ReportTest, AReportFromTheEndIsOneEmptyPage) {
  guifake::BigArea* big = guifake::openBigTable("BIG", 10);
  // Starting at record 11 of 10 starts past the end.
  cas::ReportPager pager(big, 11, 5);
  // Any page asked for from the end is page 1, empty, and known to be the last.
  const cas::ReportPage page = pager.read(3);
  EXPECT_EQ(page.number, 1);
  EXPECT_TRUE(page.records.empty());
  EXPECT_TRUE(pager.lastFound());
  EXPECT_EQ(pager.pagesFound(), 1);
}

// --- the preview ---

TEST_F(ReportTest, PreviewOfTenMillionRecordsReadsOnlyThePageItShows) {
  guifake::BigArea* big = guifake::openBigTable("BIG", 10'000'000);
  // Counts are cleared after the open, so only the preview's own work is measured.
  big->counters.reset();
  cas::ReportPreview preview(big, 1, "Report: BIG");
  const int perPage = preview.recordsPerPage();
  EXPECT_EQ(preview.windowTitle(), QString("Report: BIG"));
  EXPECT_EQ(preview.page().number, 1);
  EXPECT_EQ(preview.page().records, linesOf(pagesOf(1, perPage, {}, perPage)[0]));
  // Two fields read for each record on the first page; none are read for the pages found ahead.
  EXPECT_EQ(big->counters.reads, perPage * 2);
  // The page's own steps, and a move for each page found ahead (no record read).
  EXPECT_LE(big->counters.moves, perPage + cas::ReportPreview::kPagesFoundAtOpen + 4);
  // A count of 0 means the last page is not yet known, shown as "of ?".
  EXPECT_EQ(preview.pageCount(), 0);
  EXPECT_EQ(preview.pageCountLabel()->text(), QString("of ?"));
  EXPECT_EQ(preview.pageField()->text(), QString("1"));
  EXPECT_FALSE(preview.action("Previous page")->isEnabled());
  EXPECT_TRUE(preview.action("Last page")->isEnabled());

  big->counters.reset();
  preview.showLast();
  // Division rounded up. For example, 10,000,000 records at 50 a page make 200,000 pages.
  const int last = (10'000'000 + perPage - 1) / perPage;
  EXPECT_EQ(preview.pageCount(), last);
  EXPECT_EQ(preview.page().number, last);
  EXPECT_EQ(preview.pageCountLabel()->text(), QString("of %1").arg(last));
  EXPECT_EQ(preview.page().records.back(), recordLine(10'000'000));
  EXPECT_FALSE(preview.action("Next page")->isEnabled());
  const long lastPageRecords = 10'000'000 - static_cast<long>(last - 1) * perPage;
  // Going to the last page reads only that page's records, never the 9,999,… before it.
  EXPECT_EQ(big->counters.reads, lastPageRecords * 2);

  big->counters.reset();
  preview.showPrevious();
  EXPECT_EQ(preview.page().number, last - 1);
  // Page n starts at record (n − 1) × perPage + 1. At 50 a page, page 199,999 starts at 199,998 ×
  // 50 + 1 = 9,999,901.
  EXPECT_EQ(preview.page().records.front(), recordLine(static_cast<std::uint32_t>((last - 2) * perPage + 1)));
  EXPECT_EQ(big->counters.reads, perPage * 2);
  EXPECT_LE(big->counters.moves, perPage + 1);  // one go-to and the page's steps

  preview.showFirst();
  EXPECT_EQ(preview.page().records.front(), recordLine(1));
}

TEST_F(ReportTest, PreviewPageFieldGoesToPagesInAnyOrderOverHiddenRecords) {
  guifake::BigArea* big = guifake::openBigTable("BIG", 1000);
  std::set<std::uint32_t> hidden;
  // Every third record from 50 to 257 is hidden.
  for (std::uint32_t r = 50; r < 260; r += 3) hidden.insert(r);
  big->deletedMarks = hidden;
  cas::ReportPreview preview(big, 10, "Report: BIG");
  const auto expected = pagesOf(10, 1000, hidden, preview.recordsPerPage());
  const int count = static_cast<int>(expected.size());
  EXPECT_EQ(preview.pageCount(), count);  // a short report knows its count at once
  // Visits out of order, and one past the end, which must fall back to the last page.
  for (int n : {3, 1, count, 2, count + 5}) {
    preview.pageField()->setText(QString::number(n));
    // Emitting returnPressed stands in for the user typing a number and pressing Enter.
    emit preview.pageField()->returnPressed();
    const int shown = std::min(n, count);
    ASSERT_EQ(preview.page().number, shown);
    // The field is rewritten with the page actually shown, so an out-of-range entry becomes the
    // last page's number.
    EXPECT_EQ(preview.pageField()->text(), QString::number(shown));
    EXPECT_EQ(preview.page().records, linesOf(expected[shown - 1])) << "page " << shown;
  }
}

TEST_F(ReportTest, PreviewZoomFitsWidthAndPageAndStepsInAndOut) {
  guifake::BigArea* big = guifake::openBigTable("BIG", 100);
  cas::ReportPreview preview(big, 1, "Report: BIG");
  preview.show();
  QApplication::processEvents();
  auto* scroll = preview.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  const QSize room = scroll->viewport()->size();
  const QWidget* paper = scroll->widget();
  // Fit page is the default: the whole paper in view.
  EXPECT_LE(paper->width(), room.width());
  EXPECT_LE(paper->height(), room.height());
  // Fit page scales to the viewport's height here: the paper takes at least 90 % of it.
  EXPECT_GE(paper->height(), room.height() * 9 / 10);

  preview.action("Fit width")->trigger();
  QApplication::processEvents();
  EXPECT_LE(paper->width(), scroll->viewport()->width());
  EXPECT_GE(paper->width(), scroll->viewport()->width() * 9 / 10);
  // Fitting the width of a portrait page makes the paper taller than the view, so it scrolls.
  EXPECT_GT(paper->height(), scroll->viewport()->height());

  const double fitted = preview.zoom();
  preview.action("Zoom in")->trigger();
  // Each step multiplies or divides the zoom by 1.25. One step in and two steps out leave fitted /
  // 1.25.
  EXPECT_DOUBLE_EQ(preview.zoom(), fitted * 1.25);
  preview.action("Zoom out")->trigger();
  preview.action("Zoom out")->trigger();
  EXPECT_DOUBLE_EQ(preview.zoom(), fitted / 1.25);
  preview.resize(preview.width() + 200, preview.height());  // a set zoom stays
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(preview.zoom(), fitted / 1.25);
}

TEST_F(ReportTest, PreviewSavesTheWholeReportAsPdfPageByPage) {
  guifake::BigArea* big = guifake::openBigTable("BIG", 500);
  cas::ReportPreview preview(big, 101, "Report: BIG");
  big->counters.reset();
  const QString path = QString::fromStdString(folder_.folder() / "BIG.pdf");
  ASSERT_TRUE(preview.writePdf(path));
  // Starting at record 101 of 500 leaves 400 records. Each is read once, two fields apiece, for
  // the whole PDF.
  EXPECT_EQ(big->counters.reads, 400 * 2);
  QFile pdf(path);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // A PDF file begins with the bytes "%PDF-".
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  EXPECT_EQ(preview.page().number, 1);  // the preview still shows its page

  // Writing into a folder that does not exist must fail with false.
  EXPECT_FALSE(preview.writePdf(QString::fromStdString(folder_.folder() / "no such folder/x.pdf")));
}

TEST_F(ReportTest, PreviewPaintsThePageInBlackOnTheWhitePaper) {
  guifake::BigArea* big = guifake::openBigTable("BIG", 100);
  cas::ReportPreview preview(big, 1, "Report: BIG");
  preview.show();
  QApplication::processEvents();
  const QImage paper = preview.findChild<QScrollArea*>()->widget()->grab().toImage();
  long white = 0, dark = 0;
  for (int y = 0; y < paper.height(); ++y) {
    for (int x = 0; x < paper.width(); ++x) {
      const int gray = qGray(paper.pixel(x, y));
      // Only pure white counts as paper, and anything darker than mid-gray counts as ink.
      white += gray == 255;
      dark += gray < 128;
    }
  }
  const long all = static_cast<long>(paper.width()) * paper.height();
  // More than half the paper must stay white, and more than one pixel in a hundred must be dark
  // text.
  EXPECT_GT(white, all / 2);
  EXPECT_GT(dark, all / 100);  // a page of text shows, in a dark ink
}

struct TranscriptCase {
  const char* label;
  std::uint32_t records;
  bool counted;  // whether the transcript line gives the count, else "?"
};

class ReportTranscriptTest : public ReportTest,
                             public ::testing::WithParamInterface<TranscriptCase> {};

TEST_P(ReportTranscriptTest, AutomatedRunClosesThePreviewAndNamesItsPages) {
  const TranscriptCase& c = GetParam();
  guifake::BigArea* big = guifake::openBigTable("BIG", c.records);
  big->counters.reset();
  std::string log;
  {
    ScriptedAnswers answers({"down 2", "print", "close", "exit"});
    testing::internal::CaptureStderr();
    cas::BROWSE({});
    log = transcriptOf(testing::internal::GetCapturedStderr());
  }
  // A printer at screen resolution gives the same records per page the automated print uses, so
  // the expected page count can be worked out here.
  QPrinter printer(QPrinter::ScreenResolution);
  const int perPage = cas::reportLayout(&printer).recordsPerPage;
  const std::uint32_t reported = c.records - 2;  // from the third record
  const std::string pages =
      c.counted ? std::to_string((reported + perPage - 1) / perPage) : std::string("?");
  EXPECT_NE(log.find("[preview] title=\"Report: BIG\" pages=" + pages + " -> close\n"),
            std::string::npos)
      << log;
  // The browse's transcript shows it opened on record 1, whose first field is "00000001".
  EXPECT_NE(log.find("[browse] record=1 current=\"00000001|"), std::string::npos) << log;
  EXPECT_LT(big->counters.reads, 1000) << log;  // pages, never the table
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ReportTranscriptTest,
    ::testing::Values(TranscriptCase{"a short report counts its pages", 150, true},
                      TranscriptCase{"a long one does not", 10'000'000, false}),
    [](const auto& info) { return testsupport::caseName(info.param.label); });

}  // namespace
