// MSGINFO: the information box, its caption rule, its texts and the
// automated answer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include "casement/casement.h"
#include "casement/msginfo/msginfo.h"
#include "casement/test_gui_screenshots.h"
#include "casement/test_gui_transcript.h"
#include "casement/test_kit_support.h"

namespace {

// hadOwner starts as true, so the EXPECT_FALSE on it fails if the box was never found and nothing
// was copied in.
struct ShownBox {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QAbstractButton*>::size_type buttons = 0;
  bool hadOwner = true;
};

// Calls MSGINFO interactively and reads the box from inside its loop, then
// presses its OK button as a person would.
ShownBox showAndRead(const rt::Args& args, const QString& screenshot = {}) {
  ensureTestApplication();
  ShownBox shown;
  // The zero-delay timer is queued before the call and fires only once MSGINFO's modal loop is
  // running. If no modal message box is active at that point, the lambda returns without reading
  // or clicking anything.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown = {box->windowTitle(), box->text(), box->icon(),
             box->buttons().size(), box->parentWidget() != nullptr};
    if (!screenshot.isEmpty()) saveScreenshot(box, screenshot);
    // Clicking OK ends the modal loop, which lets MSGINFO return.
    box->button(QMessageBox::Ok)->click();
  });
  const rt::Value result = cas::MSGINFO(args);
  EXPECT_TRUE(result.isNil());
  return shown;
}

TEST(MsgInfo, CaptionOnlyFromExactlyTwoArguments) {
  // A caption is taken only when there are exactly two arguments and the second is not NIL. Three
  // arguments, no arguments or a NIL second argument all fall back to "Information".
  struct Case {
    rt::Args args;
    std::string caption;
  } cases[] = {
      {{"text"}, "Information"},
      {{"text", "My caption"}, "My caption"},
      {{"text", "My caption", "extra"}, "Information"},
      {{"text", rt::Value()}, "Information"},
      {{}, "Information"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cas::msgInfoCaption(c.args), c.caption) << c.args.size() << " arguments";
  }
}

TEST(MsgInfo, ShowsAnInformationBoxWithOneOkAndNoOwner) {
  const ShownBox two = showAndRead({"A seguir ser\xC3\xA1 mostrado o browse com o RDD DBFCDX",
                                    "Aten\xC3\xA7\xC3\xA3o"},
                                   "msginfo.png");
  EXPECT_EQ(two.title, QString::fromUtf8("Atenção"));
  EXPECT_EQ(two.text, QString::fromUtf8("A seguir será mostrado o browse com o RDD DBFCDX"));
  EXPECT_EQ(two.icon, QMessageBox::Information);
  EXPECT_EQ(two.buttons, 1);
  // The box is shown with no parent widget.
  EXPECT_FALSE(two.hadOwner);

  // With three arguments the second one is ignored, as msgInfoCaption gives.
  const ShownBox three = showAndRead({"body", "caption", "more"});
  EXPECT_EQ(three.title, QString("Information"));
  EXPECT_EQ(three.text, QString("body"));

  // An ANSI caption with a UTF-8 text: the caption is read as Windows-1252.
  const ShownBox mixed = showAndRead({"\xE2\x82\xAC", "Pre\xE7o"});
  EXPECT_EQ(mixed.title, QString::fromUtf8("Preço"));
  EXPECT_EQ(mixed.text, QString::fromUtf8("€"));
}

// A caption longer than the text still fits the title bar.
TEST(MsgInfo, BoxIsWideEnoughForALongCaption) {
  ensureTestApplication();
  const QString caption = "A caption much longer than the text of the box";
  // width stays 0 if the box is never found, and 0 can never pass the check below, because
  // titleBarRoom adds at least 96 pixels to the caption's width.
  int width = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    width = box->width();
    saveScreenshot(box, "msginfo_long_caption.png");
    box->button(QMessageBox::Ok)->click();
  });
  cas::MSGINFO({"Ok.", caption.toStdString()});
  EXPECT_GE(width, titleBarRoom(caption));
}

TEST(MsgInfo, NonTextArgumentsShowAsThePlatformWritesThem) {
  EXPECT_EQ(showAndRead({rt::Value(42.5)}).text, QString("42.5"));
  EXPECT_EQ(showAndRead({rt::Value(7)}).text, QString("7"));
  EXPECT_EQ(showAndRead({rt::Value(true)}).text, QString(".T."));
  EXPECT_EQ(showAndRead({rt::Value()}).text, QString("NIL"));
}

TEST(MsgInfo, AutomatedRunAnswersOkAndWritesTheTranscript) {
  ScriptedAnswers answers({"ok"});
  // Only the bracketed transcript line is compared. transcriptOf drops any other standard-error
  // output, such as platform plugin warnings.
  testing::internal::CaptureStderr();
  cas::MSGINFO({"A seguir ser\xC3\xA1 mostrado", "Aten\xC3\xA7\xC3\xA3o"});
  const std::string err = transcriptOf(testing::internal::GetCapturedStderr());
  EXPECT_EQ(err, "[msginfo] caption=\"Atenção\" text=\"A seguir será mostrado\" -> ok\n");
}

TEST(MsgInfoDeathTest, ScriptWithAnotherAnswerEndsTheRunWithCode3) {
  // The threadsafe style re-runs the test binary for each death test, so the child starts without
  // the parent's application or script state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Any scripted answer other than ok ends the run with exit code 3. An unknown verb gets its own
  // message that names it.
  EXPECT_EXIT(
      {
        ScriptedAnswers answers({"exit"});
        cas::MSGINFO({"text", "caption"});
      },
      ::testing::ExitedWithCode(3), "does not answer the msginfo box");
  EXPECT_EXIT(
      {
        ScriptedAnswers answers({"frobnicate"});
        cas::MSGINFO({"text", "caption"});
      },
      ::testing::ExitedWithCode(3), "unknown action \"frobnicate\"");
}

}  // namespace
