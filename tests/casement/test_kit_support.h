// Shared set-up of the kit's tests: a Qt application on the
// offscreen platform, scripted dialog answers, folders for death tests,
// keys sent to a widget, and the room a caption needs in a title bar.
#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "casement/automation.h"
#include "runtime/platform.h"
#include "support/temp_folder.h"

inline void ensureTestApplication() {
  if (QApplication::instance() != nullptr) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "test_casement";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

inline void sendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QCoreApplication::sendEvent(w, &press);
}

// The width a window needs so that a window manager shows its caption in
// full: the caption in the title-bar font or the window font, whichever is
// wider, bold as title bars show it, beside the window's icon and three
// frame buttons of about 24 pixels each.
inline int titleBarRoom(const QString& caption) {
  constexpr int kFrameButtonsAllowance = 4 * 24;
  int widest = 0;
  for (QFont font : {QApplication::font("QMdiSubWindowTitleBar"), QApplication::font()}) {
    font.setBold(true);
    widest = std::max(widest, QFontMetrics(font).horizontalAdvance(caption));
  }
  return widest + kFrameButtonsAllowance;
}

// For death tests: while it lives, temporary folders are made inside one
// of its own (TMPDIR), which it removes at the end. A death test's child
// inherits that, so the folders its fixture makes, and cannot remove as the
// child ends at once, go with it.
class DeathTestFolders {
 public:
  DeathTestFolders() {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", folder_.path().c_str(), 1);
  }
  ~DeathTestFolders() {
    if (old_) ::setenv("TMPDIR", old_->c_str(), 1);
    else ::unsetenv("TMPDIR");
  }
  DeathTestFolders(const DeathTestFolders&) = delete;
  DeathTestFolders& operator=(const DeathTestFolders&) = delete;

 private:
  testsupport::TempFolder folder_;
  std::optional<std::string> old_;
};

// Dialogs answered from a script of actions (one per line) for its
// lifetime; interactive mode again afterwards. The script file is gone as
// soon as it has been read, so that a run the script ends (a death test's
// child) leaves no folder behind.
class ScriptedAnswers {
 public:
  explicit ScriptedAnswers(const std::vector<std::string>& actions) {
    {
      const testsupport::TempFolder folder;
      std::string script;
      for (const auto& a : actions) script += a + "\n";
      folder.put("answers.txt", script);
      rt::setCommandLine({"test_casement", "//ui:script=" + (folder / "answers.txt")});
      cas::configureAutomation();
    }
    ensureTestApplication();
  }
  ~ScriptedAnswers() {
    rt::setCommandLine({"test_casement"});
    cas::configureAutomation();
  }
  ScriptedAnswers(const ScriptedAnswers&) = delete;
  ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;
};
