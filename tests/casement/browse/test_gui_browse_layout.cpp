// The browse dialog as a person sees it, measured on the real widgets: the
// record numbers fit their column (also after an append), rows are as
// tall as the font needs, columns hold their cells' texts and the last
// one takes the room left, and the Delete confirmation is wide enough for
// its caption. Screenshots for a reviewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <memory>

#include "casement/browse/browse_dialog.h"
#include "casement/browse/test_gui_fake_table.h"
#include "casement/test_gui_screenshots.h"
#include "casement/test_kit_support.h"
#include "support/local_drivers.h"

namespace {

constexpr int kRowsAtDefaultSize = 20;

// The room a header section's text needs: the text in bold (the current
// row's number is drawn bold) and the style's margin on both sides.
int headerTextRoom(const QHeaderView* header, const QString& text) {
  QFont bold = header->font();
  bold.setBold(true);
  return QFontMetrics(bold).horizontalAdvance(text) +
         2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

// The room a cell's text needs: the text and the delegate's margin on
// both sides.
int cellTextRoom(const QTableView* grid, const QString& text) {
  return grid->fontMetrics().horizontalAdvance(text) +
         2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
}

class BrowseLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureTestApplication();
    testsupport::setUpLocalPass();
  }
  void TearDown() override {
    testsupport::tearDownTables();
    rt::resetSettings();
  }

  // The browse over a table of `records` records, shown at its default size.
  static std::unique_ptr<cas::BrowseDialog> shownBrowse(std::uint32_t records) {
    guifake::BigArea* big = guifake::openBigTable("BIG", records);
    EXPECT_NE(big, nullptr);
    auto dialog = std::make_unique<cas::BrowseDialog>(big);
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
  }

  // Ctrl+End, as the user moves to the last record.
  static void moveToTheEnd(cas::BrowseDialog& dialog) {
    sendKey(dialog.grid(), Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
  }

  // Every record number the grid shows fits the column, and no text is
  // cut anywhere on the page.
  static void expectNothingClipped(const cas::BrowseDialog& dialog) {
    const QTableView* grid = dialog.grid();
    const QAbstractItemModel* model = grid->model();
    ASSERT_GT(model->rowCount(), 0);
    for (int row = 0; row < model->rowCount(); ++row) {
      const QString number = model->headerData(row, Qt::Vertical).toString();
      EXPECT_GE(grid->verticalHeader()->width(), headerTextRoom(grid->verticalHeader(), number))
          << "record " << number.toStdString();
      for (int column = 0; column < model->columnCount(); ++column) {
        const QString text = model->index(row, column).data().toString();
        EXPECT_GE(grid->columnWidth(column), cellTextRoom(grid, text)) << text.toStdString();
      }
    }
    for (int column = 0; column < model->columnCount(); ++column) {
      const QString heading = model->headerData(column, Qt::Horizontal).toString();
      EXPECT_GE(grid->columnWidth(column), headerTextRoom(grid->horizontalHeader(), heading))
          << heading.toStdString();
    }
  }
};

struct RecordCountCase {
  const char* name;
  std::uint32_t records;
};
void PrintTo(const RecordCountCase& c, std::ostream* os) { *os << c.records << " records"; }

class RecordNumberColumn : public BrowseLayout,
                           public ::testing::WithParamInterface<RecordCountCase> {};

// Opened on the first records, then moved to the end of the table, where
// the widest numbers are.
TEST_P(RecordNumberColumn, FitsTheLastRecordsNumbers) {
  const auto dialog = shownBrowse(GetParam().records);
  moveToTheEnd(*dialog);
  const QAbstractItemModel* model = dialog->grid()->model();
  EXPECT_EQ(model->headerData(model->rowCount() - 1, Qt::Vertical).toString(),
            QString::number(GetParam().records));
  expectNothingClipped(*dialog);
}

INSTANTIATE_TEST_SUITE_P(Records, RecordNumberColumn,
                         ::testing::Values(RecordCountCase{"Nine", 9},
                                           RecordCountCase{"NineHundredNinetyNine", 999},
                                           RecordCountCase{"NineDigits", 123'456'789},
                                           RecordCountCase{"TenMillion", 10'000'000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowseLayout, TenMillionRecordsScreenshotAtTheEnd) {
  const auto dialog = shownBrowse(10'000'000);
  moveToTheEnd(*dialog);
  const QImage shot(saveScreenshot(dialog.get(), "browse_ten_million_end.png"));
  EXPECT_EQ(shot.size(), dialog->size());
}

TEST_F(BrowseLayout, AppendPastTheWidestNumberWidensTheColumn) {
  const auto dialog = shownBrowse(99'999);
  const int before = dialog->grid()->verticalHeader()->width();
  dialog->button("&New")->click();
  QCoreApplication::processEvents();
  const QAbstractItemModel* model = dialog->grid()->model();
  EXPECT_EQ(model->headerData(model->rowCount() - 1, Qt::Vertical).toString(), "100000");
  EXPECT_GT(dialog->grid()->verticalHeader()->width(), before);
  expectNothingClipped(*dialog);
}

TEST_F(BrowseLayout, DefaultSizeShowsTwentyRowsAsTallAsTheFont) {
  const auto dialog = shownBrowse(999);
  QTableView* grid = dialog->grid();
  const int fontHeight = grid->fontMetrics().height();
  EXPECT_GE(grid->rowHeight(0), fontHeight);
  EXPECT_LE(grid->rowHeight(0), fontHeight + fontHeight / 2);

  ASSERT_GE(grid->model()->rowCount(), kRowsAtDefaultSize);
  for (int row = 0; row < kRowsAtDefaultSize; ++row) {
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << "row " << row << " is not in full view";
  }
  // The dialog opens inside the screen.
  EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->geometry()));
}

TEST_F(BrowseLayout, ColumnsHoldTheirTextsAndTheLastTakesTheRest) {
  const auto dialog = shownBrowse(999);
  QTableView* grid = dialog->grid();
  const auto filled = [grid] {
    EXPECT_EQ(grid->horizontalHeader()->length(), grid->viewport()->width());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
  };
  filled();
  // The first column is as wide as its field: eight digits, not the rest.
  EXPECT_LT(grid->columnWidth(0), cellTextRoom(grid, QString(16, '0')));
  expectNothingClipped(*dialog);

  const int last = grid->columnWidth(1);
  dialog->resize(dialog->width() + 200, dialog->height());
  QCoreApplication::processEvents();
  filled();
  EXPECT_EQ(grid->columnWidth(1), last + 200);

  // Widened by the user, the first column takes room from the last.
  grid->setColumnWidth(0, grid->columnWidth(0) + 50);
  QCoreApplication::processEvents();
  filled();
  EXPECT_EQ(grid->columnWidth(1), last + 150);

  // No room left: the last column keeps its text and the grid scrolls.
  grid->setColumnWidth(0, grid->viewport()->width());
  QCoreApplication::processEvents();
  expectNothingClipped(*dialog);
  EXPECT_GT(grid->horizontalHeader()->length(), grid->viewport()->width());
  EXPECT_TRUE(grid->horizontalScrollBar()->isVisible());
}

TEST_F(BrowseLayout, DeleteConfirmationIsWideEnoughForItsCaption) {
  const auto dialog = shownBrowse(999);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Please, confirm");
    EXPECT_GE(box->width(), titleBarRoom(box->windowTitle()));
    saveScreenshot(box, "delete_confirm.png");
    seen = true;
    box->button(QMessageBox::No)->click();
  });
  dialog->button("&Delete")->click();
  EXPECT_TRUE(seen);
}

}  // namespace
