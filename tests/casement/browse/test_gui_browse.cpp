// BROWSE on a real table (the local driver, TESTE1 filled as the program
// fills it) and on a ten-million-record table: each button's effect, the
// keys, the automated transcript, the message loop and screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QScrollBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <memory>

#include "casement/automation.h"
#include "casement/browse/browse_dialog.h"
#include "casement/browse/report.h"
#include "casement/browse/report_page.h"
#include "casement/browse/report_preview.h"
#include "casement/browse/test_gui_fake_table.h"
#include "casement/casement.h"
#include "casement/test_gui_screenshots.h"
#include "casement/test_gui_transcript.h"
#include "casement/test_kit_support.h"
#include "runtime/error.h"
#include "runtime/settings.h"
#include "runtime/text.h"
#include "support/in_temp_folder.h"
#include "support/local_drivers.h"
#include "table/driver.h"
#include "table/tables.h"

namespace {

// STRZERO with width 3 and no decimals, so 7 gives "007"; tenTimes then makes 30 characters, the
// width of DESCRICAO.
std::string digits(int n) { return rt::STRZERO({n, 3, 0}).asText(); }
std::string tenTimes(const std::string& s) { return rt::REPLICATE({s, 10}).asText(); }

// Runs the steps one after another from inside the running dialog's loop,
// each once the previous one has returned and the events it posted have
// been handled.
void runSteps(std::vector<std::function<void()>> steps, std::size_t next = 0) {
  // Each call posts only the step at next; the vector moves into that lambda and on into the call
  // that posts the following step.
  if (next >= steps.size()) return;
  QTimer::singleShot(0, [steps = std::move(steps), next]() mutable {
    steps[next]();
    runSteps(std::move(steps), next + 1);
  });
}

cas::BrowseDialog* openBrowse() {
  // The browse runs modally, so the active modal widget is the dialog; the cast gives nullptr when
  // another widget is modal.
  return qobject_cast<cas::BrowseDialog*>(QApplication::activeModalWidget());
}

class BrowseOnTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureTestApplication();
    testsupport::setUpLocalPass();
    // Every error is kept as "subsystem/subCode description" and answered with false, so tests can
    // compare the whole list, as in "DBCMD/2001 Workarea not in use".
    rt::installErrorHandler([this](rt::ErrorRecord& e) {
      errors.push_back(e.subsystem + "/" + std::to_string(e.subCode) + " " + e.description);
      return rt::Value(false);
    });
  }

  void TearDown() override {
    testsupport::tearDownTables();
    rt::resetSettings();
  }

  // TESTE1 as the program makes it: 999 records, "001".."999" and ten
  // copies of the code; open, exclusive, on its first record.
  void makeTeste1() {
    const rt::Value structure(rt::List{rt::Value(rt::List{"CODIGO", "C", 3, 0}),
                                       rt::Value(rt::List{"DESCRICAO", "C", 30, 0})});
    ASSERT_TRUE(tbl::DBCREATE({"TESTE1.DBF", structure, "DBFCDX"}).asLogical());
    // Arguments in DBUSEAREA's order: a new area, no driver, the file, no alias, not shared, not
    // read-only.
    ASSERT_TRUE(tbl::DBUSEAREA({true, rt::Value(), "TESTE1", rt::Value(), false, false}).asLogical());
    for (int n = 1; n <= 999; ++n) {
      tbl::inAlias("TESTE1", [] { return tbl::DBAPPEND({}); });
      tbl::fieldStore("TESTE1", "CODIGO", digits(n));
      tbl::fieldStore("TESTE1", "DESCRICAO", tenTimes(digits(n)));
    }
    tbl::inAlias("TESTE1", [] { return tbl::DBGOTOP({}); });
  }

  tbl::WorkArea* teste1() const { return tbl::areaAt(tbl::areaOfAlias("TESTE1")); }
  std::uint32_t recNo() const {
    std::uint32_t r = 0;
    teste1()->recNo(&r);
    return r;
  }
  std::uint32_t count() const {
    std::uint32_t r = 0;
    teste1()->recCount(&r);
    return r;
  }
  std::string field(const char* name) const { return tbl::fieldRead("TESTE1", name).asText(); }

  // BROWSE answered by the actions; returns its transcript.
  static std::string browseWith(const std::vector<std::string>& actions) {
    ScriptedAnswers answers(actions);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(cas::BROWSE({}).isNil());
    // The captured stderr passes through transcriptOf before it is returned.
    return transcriptOf(testing::internal::GetCapturedStderr());
  }

  testsupport::InTempFolder folder_;
  std::vector<std::string> errors;
};

TEST_F(BrowseOnTable, ExitLeavesTheTableOpenAndCurrentOnTheRecordWhereTheUserLeftIt) {
  makeTeste1();
  const std::uint16_t area = tbl::currentAreaNumber();
  // Each action line shows the state the action was chosen on: record 1 is still first, and after
  // "down 5" from record 1 the current record is 6.
  const std::string log = browseWith({"down 5", "exit"});
  EXPECT_EQ(log,
            "[browse] alias=TESTE1 records=999 first=\"001|" + tenTimes("001") + "\" -> down 5\n"
            "[browse] record=6 current=\"006|" + tenTimes("006") + "\"\n"
            "[browse] alias=TESTE1 records=999 first=\"001|" + tenTimes("001") + "\" -> exit\n");
  ASSERT_NE(teste1(), nullptr);
  EXPECT_EQ(tbl::currentAreaNumber(), area);
  EXPECT_EQ(recNo(), 6u);
  EXPECT_EQ(field("CODIGO"), "006");
  EXPECT_TRUE(errors.empty());
}

TEST_F(BrowseOnTable, NewAppendsABlankRecordAndMovesToIt) {
  makeTeste1();
  const std::string log = browseWith({"new", "exit"});
  // The appended record is number 1000, with three spaces in CODIGO and thirty in DESCRICAO.
  EXPECT_NE(log.find("[browse] record=1000 current=\"   |" + std::string(30, ' ') + "\"\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(count(), 1000u);
  EXPECT_EQ(recNo(), 1000u);
  EXPECT_EQ(field("CODIGO"), "   ");
}

TEST_F(BrowseOnTable, ModifyStoresEachValueAtOnce) {
  makeTeste1();
  browseWith({"down 1", "modify ABC|changed text", "exit"});
  EXPECT_EQ(recNo(), 2u);
  EXPECT_EQ(field("CODIGO"), "ABC");
  // "changed text" has 12 characters, padded with 18 spaces to the field's 30.
  EXPECT_EQ(field("DESCRICAO"), "changed text" + std::string(18, ' '));
  EXPECT_EQ(count(), 999u);
}

TEST_F(BrowseOnTable, ModifyEndedWithEscKeepsTheAcceptedValues) {
  makeTeste1();
  // Only one value is given, so the modify ends after CODIGO and DESCRICAO keeps record 3's text.
  browseWith({"down 2", "modify ZZZ", "exit"});
  EXPECT_EQ(field("CODIGO"), "ZZZ");
  EXPECT_EQ(field("DESCRICAO"), tenTimes("003"));
}

TEST_F(BrowseOnTable, DeleteYesMarksPacksAndGoesToTheFirstRecord) {
  makeTeste1();
  const std::string log = browseWith({"down 2", "delete yes", "exit"});
  EXPECT_NE(log.find("[confirm] caption=\"Please, confirm\" text=\"Delete this record ?\" -> yes\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("[browse] record=1 current=\"001|"), std::string::npos) << log;
  // After "down 2", record 3 is deleted and the table packed, leaving 999 - 1 = 998 records.
  EXPECT_EQ(count(), 998u);
  EXPECT_EQ(recNo(), 1u);
  teste1()->goTo(3);
  EXPECT_EQ(field("CODIGO"), "004");  // "003" is gone for good
}

TEST_F(BrowseOnTable, DeleteNoChangesNothing) {
  makeTeste1();
  const std::string log = browseWith({"down 2", "delete no", "exit"});
  EXPECT_NE(log.find("-> no\n"), std::string::npos) << log;
  EXPECT_EQ(count(), 999u);
  EXPECT_EQ(recNo(), 3u);
  EXPECT_EQ(field("CODIGO"), "003");
}

TEST_F(BrowseOnTable, PrintPreviewsTheReportThenGoesToTheFirstRecord) {
  makeTeste1();
  const std::string log = browseWith({"down 10", "print", "exit"});
  const auto at = log.find("[preview] title=\"Report: TESTE1\" pages=");
  ASSERT_NE(at, std::string::npos) << log;
  // 39 is the length of the prefix just found, so stoi reads the page count; records 11 to 999
  // make 989.
  EXPECT_GT(std::stoi(log.substr(at + 39)), 1);  // 989 records need several pages
  EXPECT_NE(log.find("[browse] record=1 current=\"001|"), std::string::npos) << log;
  EXPECT_EQ(recNo(), 1u);
}

TEST_F(BrowseOnTable, MovesAndSearch) {
  makeTeste1();
  const std::string log = browseWith({"bottom", "up 3", "search", "top", "down 25", "exit"});
  std::vector<std::string> current;
  // Collects the number after each "] record=" up to the next space: bottom gives 999, up 3 gives
  // 996, search leaves it there, top gives 1 and down 25 gives 26.
  for (std::size_t at = 0; (at = log.find("] record=", at)) != std::string::npos; ++at)
    current.push_back(log.substr(at + 9, log.find(' ', at + 9) - at - 9));
  EXPECT_EQ(current, (std::vector<std::string>{"999", "996", "996", "1", "26"}));
  EXPECT_EQ(recNo(), 26u);
  EXPECT_EQ(count(), 999u);
}

TEST_F(BrowseOnTable, ScriptThatRunsOutEndsTheRunWithCode3) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const DeathTestFolders folders;
  makeTeste1();
  const auto browseUnchecked = [](const std::vector<std::string>& actions) {
    ScriptedAnswers answers(actions);
    cas::BROWSE({});
  };
  // The single action is used up while the dialog is still open, so its next request finds the
  // script empty.
  EXPECT_EXIT(browseUnchecked({"down 1"}), ::testing::ExitedWithCode(3),
              "ui:script: the script has run out: no action left for the browse dialog");
  EXPECT_EXIT(browseUnchecked({"ok"}), ::testing::ExitedWithCode(3),
              "action \"ok\" does not apply to the browse dialog");
}

TEST_F(BrowseOnTable, InteractiveDialogShowsTheTableAndPrintPreview) {
  makeTeste1();
  bool checked = false;
  bool previewSeen = false;
  runSteps({[&] {
    cas::BrowseDialog* dialog = openBrowse();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QString("Browse"));
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_TRUE(cas::messageLoopActive());
    bool hasLabel = false;
    for (QLabel* label : dialog->findChildren<QLabel*>()) hasLabel |= label->text() == "Fields";
    EXPECT_TRUE(hasLabel);
    QStringList captions;
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) captions << b->text();
    EXPECT_EQ(captions, (QStringList{"&New", "&Modify", "&Delete", "&Search", "&Print", "E&xit"}));
    QAbstractItemModel* model = dialog->grid()->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QString("CODIGO"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QString("DESCRICAO"));
    EXPECT_EQ(model->index(0, 0).data().toString(), QString("001"));
    EXPECT_GT(model->rowCount(), 5);
    saveScreenshot(dialog, "browse.png");
    checked = true;
    // Posted before the Print click, so it runs inside the preview's own modal loop; it closes the
    // preview, and Exit is clicked after that.
    QTimer::singleShot(0, [&] {
      auto* preview = qobject_cast<cas::ReportPreview*>(QApplication::activeModalWidget());
      ASSERT_NE(preview, nullptr);
      EXPECT_EQ(preview->windowTitle(), QString("Report: TESTE1"));
      saveScreenshot(preview, "print_preview.png");
      previewSeen = true;
      preview->close();
    });
    dialog->button("&Print")->click();
    dialog->button("E&xit")->click();
  }});
  cas::BROWSE({});
  // The flags show the steps ran at all, since a failed ASSERT inside a step only returns from
  // that lambda.
  EXPECT_TRUE(checked);
  EXPECT_TRUE(previewSeen);
  EXPECT_FALSE(cas::messageLoopActive());
  // Print leaves the table on its first record.
  EXPECT_EQ(recNo(), 1u);
}

TEST_F(BrowseOnTable, EnterStartsModifyAndEscEndsItKeepingAcceptedValues) {
  makeTeste1();
  cas::BrowseDialog* dialog = nullptr;
  const auto editor = [&] {
    QTableView* grid = dialog->grid();
    return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
  };
  runSteps({
      [&] {
        dialog = openBrowse();
        sendKey(dialog->grid(), Qt::Key_Down);
        // Down moves to record 2, and Return starts the modify, which opens an editor on each
        // field in turn.
        sendKey(dialog->grid(), Qt::Key_Return);
        ASSERT_TRUE(dialog->modifying());
      },
      [&] {
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->text(), QString("002"));
        // The editor's length limit is the field's width, 3 for CODIGO.
        EXPECT_EQ(editor()->maxLength(), 3);
        editor()->setText("X2");
        sendKey(editor(), Qt::Key_Return);
      },
      [&] {  // the value is in the table already; now on DESCRICAO
        // "X2", padded to CODIGO's three characters, is stored as soon as Return is pressed.
        EXPECT_EQ(field("CODIGO"), "X2 ");
        ASSERT_TRUE(dialog->modifying());
        ASSERT_NE(editor(), nullptr);
        editor()->setText("not kept");
        // Esc drops the editor's text and ends the modify but leaves the dialog open.
        sendKey(editor(), Qt::Key_Escape);
        ASSERT_TRUE(dialog->isVisible());
      },
      [&] {
        EXPECT_FALSE(dialog->modifying());
        sendKey(dialog->grid(), Qt::Key_Escape);  // Esc closes the dialog
      },
  });
  cas::BROWSE({});
  EXPECT_EQ(recNo(), 2u);
  EXPECT_EQ(field("CODIGO"), "X2 ");
  EXPECT_EQ(field("DESCRICAO"), tenTimes("002"));
}

TEST_F(BrowseOnTable, DeleteKeyAsksFirst) {
  makeTeste1();
  runSteps({
      [&] {
        // Posted before the key press, so it answers the confirmation box from inside the box's
        // modal loop.
        QTimer::singleShot(0, [] {
          auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          ASSERT_NE(box, nullptr);
          EXPECT_EQ(box->windowTitle(), QString("Please, confirm"));
          EXPECT_EQ(box->text(), QString("Delete this record ?"));
          box->button(QMessageBox::Yes)->click();
        });
        sendKey(openBrowse()->grid(), Qt::Key_Delete);
      },
      [&] { openBrowse()->reject(); },
  });
  cas::BROWSE({});
  EXPECT_EQ(count(), 998u);
  // Record 1 was deleted and the browse went to the first record, which now holds "002".
  EXPECT_EQ(field("CODIGO"), "002");
}

TEST_F(BrowseOnTable, AQuitRequestedInsideTheDialogClosesIt) {
  makeTeste1();
  runSteps({[&] {
    rt::requestQuit();
    // The key press follows the request, so the dialog handles an event while the quit is pending.
    sendKey(openBrowse()->grid(), Qt::Key_Down);
  }});
  cas::BROWSE({});  // returns: the dialog closed at once
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Cleared so the quit does not reach later tests.
  rt::clearRequests();
}

TEST_F(BrowseOnTable, WithoutATableItReportsWorkareaNotInUse) {
  // An unused area becomes current, so BROWSE finds no table there.
  tbl::selectArea(tbl::lowestFreeArea());
  EXPECT_TRUE(cas::BROWSE({}).isNil());
  EXPECT_EQ(errors, (std::vector<std::string>{"DBCMD/2001 Workarea not in use"}));
}

TEST_F(BrowseOnTable, TenMillionRecordsOpenAndPageToTheEndWithBoundedReads) {
  guifake::BigArea* big = guifake::openBigTable("BIG", 10'000'000);
  ASSERT_NE(big, nullptr);
  big->counters.reset();
  // bottom reaches 10,000,000, up 30 reaches 9,999,970, top goes back to 1 and down 45 reaches 46.
  const std::string log = browseWith({"bottom", "up 30", "top", "down 45", "exit"});
  EXPECT_EQ(log.find("[browse] alias=BIG records=10000000 first=\"00000001|record 1"), 0u) << log;
  EXPECT_NE(log.find("[browse] record=10000000 current=\"10000000|"), std::string::npos) << log;
  EXPECT_NE(log.find("[browse] record=9999970 current="), std::string::npos) << log;
  EXPECT_NE(log.find("[browse] record=46 current="), std::string::npos) << log;
  // Five actions, each reading about a page of two fields: a few hundred
  // values, never anything near the table.
  EXPECT_LT(big->counters.reads, 1000) << log;
}

TEST_F(BrowseOnTable, ScrollBarFollowsTheOrderPositionBothWays) {
  guifake::BigArea* big = guifake::openBigTable("BIG", 10'000'000);
  cas::BrowseDialog dialog(big);
  QScrollBar* bar = dialog.scrollBar();
  EXPECT_EQ(bar->value(), 0);
  sendKey(dialog.grid(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(bar->value(), bar->maximum());
  // The bar counts the top visible record from 0: its maximum plus one page equals the record
  // count, so the last page ends on the last record.
  EXPECT_EQ(static_cast<std::uint32_t>(bar->maximum()) + dialog.cursor().pageSize(), 10'000'000u);
  big->counters.reset();
  bar->setValue(5'000'000);  // a drag to the middle
  // Bar value 5,000,000 is position 5,000,001, since positions start at 1; the fake table shows
  // the code with eight digits.
  EXPECT_EQ(dialog.cursor().topPosition(), 5'000'001u);
  EXPECT_EQ(dialog.grid()->model()->index(0, 0).data().toString(), QString("05000001"));
  // The jump may read only a few pages of two fields each, never the records in between.
  EXPECT_LT(big->counters.reads, 4L * dialog.cursor().pageSize() * 2);
  bar->setValue(5'000'003);  // a small step scrolls the window
  EXPECT_EQ(dialog.cursor().topPosition(), 5'000'004u);
}

// Its owner may destroy the dialog while it is still shown, right after a
// move; the grid hides with it and reads nothing that is gone.
TEST_F(BrowseOnTable, DestroyedWhileShownGoesCleanly) {
  guifake::BigArea* big = guifake::openBigTable("BIG", 1000);
  auto dialog = std::make_unique<cas::BrowseDialog>(big);
  dialog->show();
  QCoreApplication::processEvents();
  // Ctrl+End moves the table to its last record just before the dialog is destroyed, and the area
  // must stay there.
  sendKey(dialog->grid(), Qt::Key_End, Qt::ControlModifier);
  dialog.reset();
  std::uint32_t recNo = 0;
  big->recNo(&recNo);
  EXPECT_EQ(recNo, 1000u);
}

TEST_F(BrowseOnTable, DoubleClickEditsOneCell) {
  makeTeste1();
  cas::BrowseDialog dialog(teste1());
  dialog.show();
  QTableView* grid = dialog.grid();
  const QModelIndex cell = grid->model()->index(0, 1);
  const QPoint at = grid->visualRect(cell).center();
  // A press and then a double click on the first row's DESCRICAO cell open an editor on that cell
  // alone, without starting the field-by-field modify.
  QMouseEvent click(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(grid->viewport(), &click);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, grid->viewport()->mapToGlobal(at),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(grid->viewport(), &twice);
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(dialog.modifying());
  editor->setText("one cell only");
  sendKey(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(grid->indexWidget(grid->model()->index(0, 0)), nullptr);  // no sequence follows
  // "one cell only" has 13 characters, padded with 17 spaces to 30.
  EXPECT_EQ(field("DESCRICAO"), "one cell only" + std::string(17, ' '));
  EXPECT_EQ(field("CODIGO"), "001");
}

TEST_F(BrowseOnTable, ReportRunsFromTheCurrentRecordToTheLast) {
  guifake::BigArea* big = guifake::openBigTable("BIG", 10'000'000);
  QPdfWriter pdf(QString::fromStdString(folder_.folder() / "report.pdf"));
  big->counters.reset();
  // From record 9,999,901 to the last there are 100 records, so the page count is 100 over the
  // records per page, rounded up.
  const int pages = cas::paintReport(&pdf, big, 9'999'901, "Report: BIG");
  const int perPage = cas::reportLayout(&pdf).recordsPerPage;
  EXPECT_EQ(pages, (100 + perPage - 1) / perPage);
  EXPECT_EQ(big->counters.reads, 100 * 2);  // records 9,999,901 to 10,000,000, two fields each
  // The report leaves the table at end of file.
  EXPECT_TRUE(big->eof());
}

}  // namespace
