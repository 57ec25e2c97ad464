#include "casement/message_box.h"

#include <QAbstractButton>
#include <QTimer>
#include <map>

#include "casement/automation.h"

namespace cas {

namespace {

// The action that clicks each button a box may have.
const std::map<std::string, QMessageBox::StandardButton>& buttonVerbs() {
  static const std::map<std::string, QMessageBox::StandardButton> verbs = {
      {"ok", QMessageBox::Ok}, {"yes", QMessageBox::Yes}, {"no", QMessageBox::No}};
  return verbs;
}

}  // namespace

QMessageBox::StandardButton execMessageBox(QMessageBox& box, const std::string& kind) {
  if (uiMode() != UiMode::Interactive) {
    QTimer::singleShot(0, &box, [&box, kind] {
      const Action action = nextAction(kind);
      const auto it = buttonVerbs().find(action.verb);
      QAbstractButton* button = it == buttonVerbs().end() ? nullptr : box.button(it->second);
      if (button == nullptr) {
        scriptError("action \"" + action.verb + "\" does not answer the " + kind + " box");
      }
      transcript("[" + kind + "] caption=" + quoted(box.windowTitle().toStdString()) +
                 " text=" + quoted(box.text().toStdString()) + " -> " + action.verb);
      button->click();
    });
  }
  box.exec();
  return box.standardButton(box.clickedButton());
}

}  // namespace cas
