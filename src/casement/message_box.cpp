#include "casement/message_box.h"

#include <QAbstractButton>
#include <QTimer>

#include "casement/automation.h"

namespace cas {

QMessageBox::StandardButton execMessageBox(
    QMessageBox& box, const std::string& kind,
    const std::map<std::string, QMessageBox::StandardButton>& verbs) {
  if (uiMode() != UiMode::Interactive) {
    QTimer::singleShot(0, &box, [&box, kind, verbs] {
      const Action action = nextAction(kind);
      const auto it = verbs.find(action.verb);
      if (it == verbs.end()) {
        scriptError("action \"" + action.verb + "\" does not answer the " + kind + " box");
      }
      transcript("[" + kind + "] caption=" + quoted(box.windowTitle().toStdString()) +
                 " text=" + quoted(box.text().toStdString()) + " -> " + action.verb);
      box.button(it->second)->click();
    });
  }
  box.exec();
  return box.standardButton(box.clickedButton());
}

}  // namespace cas
