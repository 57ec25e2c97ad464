#include "casement/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <algorithm>
#include <map>

#include "casement/automation.h"

namespace cas {

namespace {

// Beside the caption a title bar holds the window's icon and up to three
// frame buttons (minimize, maximize, close), each about as wide as the bar
// is tall, with some space between them.
constexpr int kFrameControlsWidth = 128;

// The action that clicks each button a box may have.
const std::map<std::string, QMessageBox::StandardButton>& buttonVerbs() {
  static const std::map<std::string, QMessageBox::StandardButton> verbs = {
      {"ok", QMessageBox::Ok}, {"yes", QMessageBox::Yes}, {"no", QMessageBox::No}};
  return verbs;
}

// The width a window needs to show the caption in full in its title bar.
// Window managers draw it in their title font, commonly bold; Qt's title-bar
// font and the window font stand in for it, whichever is wider.
int captionBarWidth(const QString& caption) {
  int widest = 0;
  for (QFont font : {QApplication::font("QMdiSubWindowTitleBar"), QApplication::font()}) {
    font.setBold(true);
    widest = std::max(widest, QFontMetrics(font).horizontalAdvance(caption));
  }
  return widest + kFrameControlsWidth;
}

// The box sizes itself to its layout's minimum width when it shows; a strut
// across its first row makes that minimum wide enough for the caption
// (never wider than the screen).
void fitCaption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  int width = captionBarWidth(box.windowTitle());
  if (const QScreen* screen = box.screen()) width = std::min(width, screen->availableGeometry().width());
  const QMargins margins = grid->contentsMargins();
  grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Fixed,
                                QSizePolicy::Minimum),
                0, 0, 1, grid->columnCount());
}

void writeTranscript(const QMessageBox& box, const std::string& kind, const std::string& verb) {
  transcript("[" + kind + "] caption=" + quoted(box.windowTitle().toStdString()) +
             " text=" + quoted(box.text().toStdString()) + " -> " + verb);
}

}  // namespace

QMessageBox::StandardButton execMessageBox(QMessageBox& box, const std::string& kind) {
  fitCaption(box);
  if (uiMode() != UiMode::Interactive) {
    QTimer::singleShot(0, &box, [&box, kind] {
      const Action action = nextAction(kind);
      const auto it = buttonVerbs().find(action.verb);
      QAbstractButton* button = it == buttonVerbs().end() ? nullptr : box.button(it->second);
      if (button == nullptr) {
        scriptError("action \"" + action.verb + "\" does not answer the " + kind + " box");
      }
      writeTranscript(box, kind, action.verb);
      button->click();
    });
  }
  box.exec();
  return box.standardButton(box.clickedButton());
}

void showNotice(QMessageBox& box, const std::string& kind) {
  fitCaption(box);
  if (uiMode() != UiMode::Interactive) {
    QTimer::singleShot(0, &box, [&box, kind] {
      writeTranscript(box, kind, "ok");
      box.button(QMessageBox::Ok)->click();
    });
  }
  box.exec();
}

}  // namespace cas
