#include "casement/errors/error_handler.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <cctype>
#include <vector>

#include "casement/automation.h"
#include "casement/casement.h"
#include "casement/errors/error_dialog.h"
#include "casement/errors/error_log.h"
#include "casement/errors/error_message.h"
#include "runtime/callstack.h"
#include "table/tables.h"

namespace cas {

namespace {

constexpr const char* kHandlerRoutine = "ERRORDIALOG";

// The record the kit's handler is settling (the innermost one), which
// ERRORDIALOG works on: the platform's values cannot carry an error object.
rt::ErrorRecord* recordInHandling = nullptr;

class RecordInHandling {
 public:
  explicit RecordInHandling(rt::ErrorRecord& e) : outer_(recordInHandling) {
    recordInHandling = &e;
  }
  ~RecordInHandling() { recordInHandling = outer_; }
  RecordInHandling(const RecordInHandling&) = delete;
  RecordInHandling& operator=(const RecordInHandling&) = delete;

 private:
  rt::ErrorRecord* outer_;
};

bool isHandlerFrame(const rt::Frame& f) {
  static const std::string prefix = std::string(kHandlerRoutine).substr(0, 10);
  if (f.routine.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(f.routine[i])) != prefix[i]) return false;
  return true;
}

bool isQuietFailure(const rt::ErrorRecord& e) {
  if (!e.canDefault()) return false;
  if (e.genCode == rt::EG_OPEN) return e.osCode == 32 || e.osCode == 5;
  return e.genCode == rt::EG_APPENDLOCK;
}

void closeOpenDialogs() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
}

// The button a scripted answer clicks; nullptr for "close" (the close box).
QPushButton* buttonForAction(const ErrorDialog& dialog, const std::string& verb) {
  QPushButton* button = nullptr;
  if (verb == "retry") {
    button = dialog.retryButton();
  } else if (verb == "default") {
    button = dialog.defaultButton();
  } else if (verb == "quit") {
    button = dialog.quitButton();
  } else if (verb == "close") {
    return nullptr;
  } else {
    scriptError("the error dialog cannot take the action \"" + verb + "\"");
  }
  if (button == nullptr)
    scriptError("the error dialog offers no button for the action \"" + verb + "\"");
  return button;
}

ErrorAnswer runErrorDialog(const rt::ErrorRecord& e, const ErrorLog& log) {
  ensureApplication();
  ErrorDialog dialog(log, e.canRetry(), e.canDefault(),
                     QString::fromLocal8Bit(errorLogPath().c_str()));
  std::string verb;
  if (uiMode() != UiMode::Interactive) {
    verb = nextAction("error").verb;
    QPushButton* button = buttonForAction(dialog, verb);
    QTimer::singleShot(0, &dialog, [&dialog, button] {
      if (button != nullptr)
        button->click();
      else
        dialog.close();
    });
  }
  dialog.exec();
  if (!verb.empty()) transcript("[error] " + errorMessage(e) + " -> " + verb);
  return dialog.answer();
}

rt::Value settle(rt::ErrorRecord& e) {
  if (e.genCode == rt::EG_ZERODIV) return rt::Value(0);
  if (isQuietFailure(e)) {
    tbl::setNetErr(true);
    return false;
  }
  // The stack as the error saw it: without this call's own frame.
  std::vector<rt::Frame> stack = rt::callStack();
  if (!stack.empty() && isHandlerFrame(stack.front())) stack.erase(stack.begin());
  for (const rt::Frame& f : stack) {
    if (isHandlerFrame(f)) {
      quitRun();
      return false;
    }
  }

  // Tested before the dialog opens: the dialog's own loop does not count.
  const bool canRepeat = messageLoopActive();
  const ErrorLog log = buildErrorLog(e, stack);
  writeErrorLog(log.text());  // a failure to write is not reported
  const ErrorAnswer answer = runErrorDialog(e, log);
  if (answer == ErrorAnswer::None || (answer == ErrorAnswer::Retry && !canRepeat)) {
    quitRun();
    return false;
  }
  return answer == ErrorAnswer::Retry;
}

}  // namespace

void quitRun() {
  // The kit holds no resource libraries or global atoms on this system;
  // its dialogs are closed so that their message loops end.
  rt::setErrorLevel(1);
  closeOpenDialogs();
  rt::requestQuit();
}

rt::Value kitErrorHandler(rt::ErrorRecord& e) {
  RecordInHandling handling(e);
  rt::FrameGuard frame(kHandlerRoutine);
  return ERRORDIALOG({});
}

rt::Value ERRORSYS(const rt::Args&) {
  rt::installErrorHandler(kitErrorHandler);
  return {};
}

rt::Value ERRORDIALOG(const rt::Args&) {
  if (recordInHandling == nullptr) return {};
  return settle(*recordInHandling);
}

}  // namespace cas
