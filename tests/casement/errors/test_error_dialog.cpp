/*
 * Exercises the error dialog built from an error log: which answer buttons it offers for the retry
 * and default permissions, how it places them and which is the default, its fixed size and title,
 * and its description and stack list. Wrapped description lines are checked from the pixels of a
 * grabbed widget, by finding the leftmost ink of each band of rows. The answers come from the
 * buttons, Escape and the close box. Opening the log goes through a replaceable launcher, set
 * before a test and put back after, with $VISUAL saved and restored around the tests that change
 * it. A launcher that fails leads to a message box, which answers itself with a transcript line in
 * an automated run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <set>

#include "casement/errors/error_dialog.h"
#include "casement/errors/error_logo.h"
#include "casement/test_gui_screenshots.h"
#include "casement/test_gui_transcript.h"
#include "casement/test_kit_support.h"
#include "support/case_name.h"

namespace {

// One description line and two stack lines, with the leading blanks the dialog must keep.
cas::ErrorLog sampleLog() {
  cas::ErrorLog log;
  log.descriptionLine = "   Error description: Error BASE/1002  Alias does not exist: TESTE1";
  log.stackLines = {"   Called from:  => DBGOTOP( 0 )", "   Called from: ZERN => MAIN( 44 )"};
  return log;
}

// The text a label shows, whether it holds plain or rich text.
QString shownText(const QLabel* label) {
  // A label in AutoText counts as rich when Qt's guess says its text might be rich.
  const bool rich = label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
  // Rich text is converted to plain text, so markup the dialog adds does not affect the
  // comparison.
  return rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text();
}

// Where each line of text the widget shows starts: the leftmost dark pixel
// of each band of rows with dark pixels, top to bottom. A band thinner than
// half the font's x-height is a stroke below a line (an underscore), not a
// line of its own.
std::vector<int> lineStarts(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  constexpr int kInk = 128;  // darker than this is text
  // For example, with an x-height of 10 pixels, bands under 5 rows are dropped.
  const int thinnest = widget->fontMetrics().xHeight() / 2;
  struct Band {
    int top, bottom, left;
  };
  std::vector<Band> bands;
  bool inBand = false;
  for (int y = 0; y < image.height(); ++y) {
    int left = -1;
    // Scanning stops at the first dark pixel, so only a row's leftmost ink is found.
    for (int x = 0; x < image.width() && left < 0; ++x)
      if (qGray(image.pixel(x, y)) < kInk) left = x;
    // A row without ink ends the current band.
    if (left < 0) {
      inBand = false;
      continue;
    }
    if (!inBand) bands.push_back({y, y, left});
    bands.back().bottom = y;
    // A band's start is the leftmost ink over all of its rows.
    bands.back().left = std::min(bands.back().left, left);
    inBand = true;
  }
  std::vector<int> starts;
  for (const Band& b : bands)
    if (b.bottom - b.top + 1 >= thinnest) starts.push_back(b.left);
  return starts;
}

QStringList texts(const std::vector<QPushButton*>& buttons) {
  QStringList out;
  for (auto* b : buttons) out << b->text();
  return out;
}

// The answer buttons of the bottom row, left to right.
std::vector<QPushButton*> answerRow(const cas::ErrorDialog& d) {
  std::vector<QPushButton*> row;
  // Buttons not offered are null and hidden ones are skipped, so the row holds only what the user
  // sees.
  for (QPushButton* b : {d.retryButton(), d.quitButton(), d.defaultButton()})
    if (b != nullptr && b->isVisible()) row.push_back(b);
  // Sorted by x position, since the dialog's child order need not be the visual order.
  std::sort(row.begin(), row.end(),
            [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  return row;
}

struct ButtonCase {
  bool canRetry;
  bool canDefault;
  QStringList rowLeftToRight;
  bool quitIsDefault;
};

class ErrorDialogButtons : public testing::TestWithParam<ButtonCase> {
 protected:
  void SetUp() override { ensureTestApplication(); }
};

TEST_P(ErrorDialogButtons, OfferedSetPlacementAndDefault) {
  const ButtonCase& c = GetParam();
  cas::ErrorDialog dialog(sampleLog(), c.canRetry, c.canDefault, "/tmp/error.log");
  dialog.show();
  EXPECT_EQ(dialog.retryButton() != nullptr, c.canRetry);
  EXPECT_EQ(dialog.defaultButton() != nullptr, c.canDefault);

  const auto row = answerRow(dialog);
  EXPECT_EQ(texts(row), c.rowLeftToRight);
  // Quit is the default when it stands alone or among all three, and not when it is paired with
  // one other button.
  EXPECT_EQ(dialog.quitButton()->isDefault(), c.quitIsDefault);
  for (auto* b : row) {
    if (b != dialog.quitButton()) {
      EXPECT_FALSE(b->isDefault()) << b->text().toStdString();
    }
    // No button is autoDefault, so in Qt moving focus onto a button does not make it the dialog's
    // default.
    EXPECT_FALSE(b->autoDefault()) << b->text().toStdString();
  }
  EXPECT_FALSE(dialog.seeLogButton()->isDefault());

  // Evenly spaced along the row: the free space left of the first button,
  // between buttons and right of the last is the same.
  const int width = dialog.width();
  const int left = row.front()->geometry().left();
  // geometry().right() is the last pixel column, so width − 1 − right() is the free space to the
  // right.
  const int right = width - 1 - row.back()->geometry().right();
  EXPECT_NEAR(left, right, 2);
  for (std::size_t i = 1; i < row.size(); ++i) {
    // For two buttons, the free columns between one's last pixel and the next one's first.
    const int gap = row[i]->geometry().left() - row[i - 1]->geometry().right() - 1;
    EXPECT_GT(gap, 0);
    // Each gap must match the outer margins within 2 pixels.
    EXPECT_NEAR(gap, left, 2);
  }
  // Quit alone stands in the middle.
  if (row.size() == 1) {
    // A lone button's centre must be within 2 pixels of the dialog's middle.
    EXPECT_NEAR(row[0]->geometry().center().x(), width / 2, 2);
  }
  dialog.close();
}

INSTANTIATE_TEST_SUITE_P(
    Permissions, ErrorDialogButtons,
    testing::Values(ButtonCase{false, false, {"&Quit"}, true},
                    ButtonCase{true, false, {"&Quit", "&Retry"}, false},
                    ButtonCase{false, true, {"&Quit", "&Default"}, false},
                    ButtonCase{true, true, {"&Retry", "&Quit", "&Default"}, true}),
    [](const auto& info) {  // the row's buttons, left to right: Retry_Quit_Default
      // The row's texts joined by blanks, turned into a test name.
      return testsupport::caseName(info.param.rowLeftToRight.join(' ').toStdString());
    });

class ErrorDialogTest : public testing::Test {
 protected:
  void SetUp() override { ensureTestApplication(); }
};

TEST_F(ErrorDialogTest, WindowTitleSizeModalityAndCloseBox) {
  cas::ErrorDialog dialog(sampleLog(), true, true, "/tmp/error.log");
  EXPECT_EQ(dialog.windowTitle(), "Casement for Velmont");
  // A fixed 450 × 350, with equal minimum and maximum, so the dialog cannot be resized.
  EXPECT_EQ(dialog.size(), QSize(450, 350));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_TRUE(dialog.isModal());
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowTitleHint);
}

TEST_F(ErrorDialogTest, DescriptionAndStackListWithFirstLineSelected) {
  cas::ErrorDialog dialog(sampleLog(), false, false, "/tmp/error.log");
  EXPECT_EQ(shownText(dialog.descriptionLabel()).toStdString(), sampleLog().descriptionLine);
  QListWidget* list = dialog.stackList();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text().toStdString(), sampleLog().stackLines[0]);
  EXPECT_EQ(list->item(1)->text().toStdString(), sampleLog().stackLines[1]);
  // The first stack line is current and selected when the dialog opens.
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(list->item(0)->isSelected());

  const auto labels = dialog.findChildren<QLabel*>();
  const auto stackLabel = std::find_if(labels.begin(), labels.end(),
                                       [](QLabel* l) { return l->text() == "&Stack List"; });
  ASSERT_NE(stackLabel, labels.end());
  // The label's buddy is the list, so its mnemonic takes focus there.
  EXPECT_EQ((*stackLabel)->buddy(), list);
  EXPECT_EQ(dialog.seeLogButton()->text(), "See error.log file");
}

struct DescriptionCase {
  const char* name;
  std::string line;
};
// Prints only the description line for a case.
void PrintTo(const DescriptionCase& c, std::ostream* os) { *os << c.line; }

class ErrorDialogDescription : public testing::TestWithParam<DescriptionCase> {
 protected:
  void SetUp() override { ensureTestApplication(); }
};

// The line keeps its leading blanks, and the lines it wraps into start
// where its first line's text starts (a glyph's own side bearing aside).
TEST_P(ErrorDialogDescription, WrappedLinesLineUp) {
  // A glyph's own side bearing can shift its first ink by up to two pixels.
  constexpr int kSideBearing = 2;
  cas::ErrorLog log = sampleLog();
  log.descriptionLine = GetParam().line;
  cas::ErrorDialog dialog(log, true, true, "/tmp/error.log");
  dialog.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(shownText(dialog.descriptionLabel()).toStdString(), log.descriptionLine);
  const std::vector<int> starts = lineStarts(dialog.descriptionLabel());
  // Each case's line is long enough that it must wrap at the dialog's width.
  ASSERT_GE(starts.size(), 2u) << "the description should wrap";
  for (std::size_t i = 1; i < starts.size(); ++i)
    EXPECT_NEAR(starts[i], starts[0], kSideBearing) << "line " << i + 1;
  // The first line's text stands in by its leading blanks.
  const int blanks = dialog.descriptionLabel()->fontMetrics().horizontalAdvance("   ");
  // The first line's ink starts no earlier than three blanks' advance, so the leading blanks are
  // kept.
  EXPECT_GE(starts[0], blanks - kSideBearing);
  dialog.close();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ErrorDialogDescription,
    testing::Values(
        DescriptionCase{"AliasError", sampleLog().descriptionLine},
        DescriptionCase{"LongPath",
                        "   Error description: (DOS Error 2) DBFCDX/1001  Open error: "
                        "/home/someone/projects/tables/of/the/year/2024/with/long/names/TESTE1.DBF"},
        DescriptionCase{"ManyWords",
                        "   Error description: Error BASE/1003  Variable does not exist: "
                        "A_VERY_LONG_FIELD_NAME and some more words that go on and on and on"}),
    [](const auto& info) { return std::string(info.param.name); });

// For a reviewer: the dialog with all three answers, as a person sees it.
TEST_F(ErrorDialogTest, ScreenshotIsSaved) {
  cas::ErrorDialog dialog(sampleLog(), true, true, "/tmp/error.log");
  dialog.show();
  // The saved picture must have the dialog's fixed size.
  const QImage shot(saveScreenshot(&dialog, "error_dialog.png"));
  EXPECT_EQ(shot.size(), QSize(450, 350));
}

TEST_F(ErrorDialogTest, AnswersOfTheButtonsEscapeAndCloseBox) {
  {
    cas::ErrorDialog d(sampleLog(), true, true, "/tmp/error.log");
    d.show();
    // Retry hides the dialog and answers Retry.
    d.retryButton()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.answer(), cas::ErrorAnswer::Retry);
  }
  {
    cas::ErrorDialog d(sampleLog(), true, true, "/tmp/error.log");
    d.show();
    d.defaultButton()->click();
    EXPECT_EQ(d.answer(), cas::ErrorAnswer::Default);
  }
  {
    cas::ErrorDialog d(sampleLog(), true, true, "/tmp/error.log");
    d.show();
    d.quitButton()->click();
    EXPECT_FALSE(d.isVisible());
    // Quit, Escape and the close box all answer None and hide the dialog.
    EXPECT_EQ(d.answer(), cas::ErrorAnswer::None);
  }
  {
    cas::ErrorDialog d(sampleLog(), true, true, "/tmp/error.log");
    d.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.answer(), cas::ErrorAnswer::None);
  }
  {
    cas::ErrorDialog d(sampleLog(), true, true, "/tmp/error.log");
    d.show();
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.answer(), cas::ErrorAnswer::None);
  }
}

// Keeps $VISUAL as it was.
class VisualEditor {
 public:
  VisualEditor() {
    // An empty optional means $VISUAL was unset, which differs from set to an empty value.
    if (const char* v = std::getenv("VISUAL")) saved_ = v;
  }
  ~VisualEditor() {
    // Puts back the saved value, or unsets the variable if it was unset before.
    if (saved_) ::setenv("VISUAL", saved_->c_str(), 1);
    else ::unsetenv("VISUAL");
  }
  void set(const char* value) { ::setenv("VISUAL", value, 1); }
  void unset() { ::unsetenv("VISUAL"); }

 private:
  std::optional<std::string> saved_;
};

TEST_F(ErrorDialogTest, EditorCommandKeepsThePathOneArgument) {
  VisualEditor visual;
  // Blanks, a semicolon and shell syntax in the path must all reach the program as one argument.
  const QString path = "/tmp/a b; rm -rf ~ $(x)/error.log";
  visual.unset();
  cas::EditorCommand c = cas::editorCommand(path);
  EXPECT_EQ(c.program, "xdg-open");
  // With $VISUAL unset, the command is xdg-open with the path as its only argument.
  EXPECT_EQ(c.arguments, QStringList{path});

  visual.set("my-editor --wait");
  c = cas::editorCommand(path);
  EXPECT_EQ(c.program, "my-editor");
  // $VISUAL is split at blanks into the program and its arguments, and the path is appended last.
  EXPECT_EQ(c.arguments, (QStringList{"--wait", path}));
}

TEST_F(ErrorDialogTest, SeeLogButtonStartsTheEditorAndLeavesTheDialogOpen) {
  VisualEditor visual;
  visual.unset();
  std::vector<std::pair<QString, QStringList>> calls;
  // Replaces the launcher with one that records its calls and reports success; the previous
  // launcher is returned so it can be put back.
  auto old = cas::setEditorLauncher([&](const QString& program, const QStringList& args) {
    calls.emplace_back(program, args);
    return true;
  });
  const QString path = "/tmp/dir with blanks;echo x/error.log";
  cas::ErrorDialog dialog(sampleLog(), true, false, path);
  dialog.show();
  dialog.seeLogButton()->click();
  // The old launcher is restored before any ASSERT, so an early return cannot leave the fake in
  // place.
  cas::setEditorLauncher(old);

  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, "xdg-open");
  EXPECT_EQ(calls[0].second, QStringList{path});
  // Opening the log does not answer the dialog; it stays open.
  EXPECT_TRUE(dialog.isVisible());
  dialog.close();
}

// Without an editor the user is told where the log is, with its full path,
// and the dialog stays open for an answer.
TEST_F(ErrorDialogTest, MissingEditorIsToldInAMessageBoxNamingTheFullPath) {
  auto old = cas::setEditorLauncher([](const QString&, const QStringList&) { return false; });
  // The dialog is given the relative name "error.log"; the message must name it resolved against
  // the current folder.
  const QString fullPath = QDir::current().absoluteFilePath("error.log");
  cas::ErrorDialog dialog(sampleLog(), false, false, "error.log");
  dialog.show();
  bool told = false;
  // The message box is modal and runs its own event loop. A zero-delay timer runs these checks
  // inside that loop once the box is up, and clicking Ok ends it.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(fullPath)) << box->text().toStdString();
    EXPECT_EQ(box->parentWidget(), &dialog);
    saveScreenshot(box, "error_log_without_editor.png");
    told = true;
    box->button(QMessageBox::Ok)->click();
  });
  dialog.seeLogButton()->click();
  EXPECT_TRUE(told);
  EXPECT_TRUE(dialog.isVisible());
  // With the failing launcher, opening in an editor reports false.
  EXPECT_FALSE(cas::openInEditor("error.log"));
  cas::setEditorLauncher(old);
  dialog.close();
}

// In an automated run the box answers itself: one transcript line, and no
// action of the script is taken (the script here has none to give).
TEST_F(ErrorDialogTest, MissingEditorBoxAnswersItselfInAnAutomatedRun) {
  auto old = cas::setEditorLauncher([](const QString&, const QStringList&) { return false; });
  // An empty script makes this an automated run, in which the box answers itself.
  ScriptedAnswers answers({});
  cas::ErrorDialog dialog(sampleLog(), false, false, "/tmp/logs/error.log");
  dialog.show();
  testing::internal::CaptureStderr();
  dialog.seeLogButton()->click();
  const std::string log = transcriptOf(testing::internal::GetCapturedStderr());
  cas::setEditorLauncher(old);
  // The exact line: the dialog's caption, the text with an escaped newline before the path, and
  // the answer ok.
  EXPECT_EQ(log,
            "[notice] caption=\"Casement for Velmont\" text=\"No text editor could be started to "
            "show the file\\n/tmp/logs/error.log\" -> ok\n");
  EXPECT_TRUE(dialog.isVisible());
  dialog.close();
}

TEST_F(ErrorDialogTest, LogoIsAPictureOfItsOwn) {
  const QImage logo = cas::casementLogo(64).toImage();
  ASSERT_EQ(logo.size(), QSize(64, 64));
  std::set<QRgb> colours;
  for (int y = 0; y < logo.height(); ++y)
    for (int x = 0; x < logo.width(); ++x) colours.insert(logo.pixel(x, y));
  // At least three distinct pixel values: frame, glass and background.
  EXPECT_GE(colours.size(), 3u);                  // frame, glass, background at least
  // The top-left corner stays transparent.
  EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);         // transparent corner
  // The pixel at (32, 58), near the bottom centre, is opaque.
  EXPECT_NE(qAlpha(logo.pixel(32, 58)), 0);       // the sill
}

}  // namespace
