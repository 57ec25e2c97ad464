// The kit's error dialog: the error's description, the call stack, a button
// that opens "error.log" in the desktop's text editor (or, when no editor
// can be started, tells the user the file's full path in a message box),
// and the answer buttons the error allows. The description's wrapped lines
// start where its first line's text does.
//
// Answer buttons along the bottom, evenly spaced:
//   Retry + Quit + Default  ->  Retry | Quit | Default, Quit is the default
//   Retry + Quit            ->  Quit | Retry, no default button
//   Quit + Default          ->  Quit | Default, no default button
//   Quit alone              ->  Quit in the middle, the default button
// Retry closes with Answer::Retry, Default with Answer::Default; Quit, the
// close box and Escape close it without an answer.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "casement/errors/error_log.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace cas {

enum class ErrorAnswer { None, Retry, Default };

class ErrorDialog : public QDialog {
 public:
  ErrorDialog(const ErrorLog& log, bool canRetry, bool canDefault, QString logPath,
              QWidget* parent = nullptr);

  // The answer the dialog was closed with.
  ErrorAnswer answer() const;

  QPushButton* retryButton() const { return retry_; }      // nullptr when not offered
  QPushButton* quitButton() const { return quit_; }
  QPushButton* defaultButton() const { return default_; }  // nullptr when not offered
  QPushButton* seeLogButton() const { return seeLog_; }
  QListWidget* stackList() const { return stack_; }
  QLabel* descriptionLabel() const { return description_; }

 private:
  QPushButton* answerButton(const char* text, int resultCode);
  void onSeeLog();

  QString logPath_;
  QLabel* description_ = nullptr;
  QListWidget* stack_ = nullptr;
  QPushButton* seeLog_ = nullptr;
  QPushButton* retry_ = nullptr;
  QPushButton* quit_ = nullptr;
  QPushButton* default_ = nullptr;
};

// --- opening the log in the desktop's text editor ---
// The program is $VISUAL (split into program and options, never through a
// shell) or else xdg-open; the file's path is always the last argument, as
// one argument, so no file name can run a command.
struct EditorCommand {
  QString program;
  QStringList arguments;
};
EditorCommand editorCommand(const QString& path);

// Starts a program detached; false when it could not be started.
using EditorLauncher =
    std::function<bool(const QString& program, const QStringList& arguments)>;
// Test seam: replaces the launcher (an empty one restores the real one);
// returns the one it replaces.
EditorLauncher setEditorLauncher(EditorLauncher launcher);

// Opens the file in the editor; false when the editor could not be started.
bool openInEditor(const QString& path);

}  // namespace cas
