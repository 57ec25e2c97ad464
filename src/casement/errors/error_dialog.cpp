#include "casement/errors/error_dialog.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <vector>

#include "casement/errors/error_logo.h"
#include "casement/message_box.h"

namespace cas {

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 350;
constexpr int kLogoSide = 64;
constexpr int kMargin = 11;

// Result codes of the dialog; QDialog::Rejected (0) is "no answer".
constexpr int kRetryResult = 2;
constexpr int kDefaultResult = 3;

// The description line as rich text that wraps with a hanging indent: the
// line keeps its leading blanks, and every wrapped line starts as far in as
// the text after them, so that all lines of the description line up.
QString hangingIndentText(const QString& line, const QFontMetrics& metrics) {
  qsizetype blanks = 0;
  while (blanks < line.size() && line[blanks] == ' ') ++blanks;
  const int indent = metrics.horizontalAdvance(line.left(blanks));
  return QString("<p style=\"white-space: pre-wrap; margin-left: %1px; text-indent: -%1px\">%2</p>")
      .arg(QString::number(indent), line.toHtmlEscaped());
}

bool startDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

EditorLauncher& launcher() {
  static EditorLauncher current = startDetached;
  return current;
}

}  // namespace

ErrorDialog::ErrorDialog(const ErrorLog& log, bool canRetry, bool canDefault,
                         QString logPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      logPath_(std::move(logPath)) {
  setWindowTitle("Casement for Velmont");
  setModal(true);
  setFixedSize(kWidth, kHeight);

  auto* logo = new QLabel(this);
  logo->setPixmap(casementLogo(kLogoSide));
  logo->setFixedSize(kLogoSide, kLogoSide);
  description_ = new QLabel(this);
  description_->setTextFormat(Qt::RichText);
  description_->setText(hangingIndentText(QString::fromLocal8Bit(log.descriptionLine.c_str()),
                                          description_->fontMetrics()));
  description_->setWordWrap(true);
  auto* top = new QHBoxLayout;
  top->addWidget(logo, 0, Qt::AlignTop);
  top->addWidget(description_, 1);

  auto* stackLabel = new QLabel("&Stack List", this);
  stack_ = new QListWidget(this);
  for (const auto& line : log.stackLines) stack_->addItem(QString::fromLocal8Bit(line.c_str()));
  if (stack_->count() > 0) stack_->setCurrentRow(0);
  stackLabel->setBuddy(stack_);

  seeLog_ = new QPushButton(QString("See %1 file").arg(kErrorLogName), this);
  seeLog_->setAutoDefault(false);
  connect(seeLog_, &QPushButton::clicked, this, &ErrorDialog::onSeeLog);
  auto* seeRow = new QHBoxLayout;
  seeRow->addWidget(seeLog_);
  seeRow->addStretch(1);

  // Created in row order, so the tab order follows the row.
  std::vector<QPushButton*> row;
  if (canRetry && canDefault) {
    retry_ = answerButton("&Retry", kRetryResult);
    quit_ = answerButton("&Quit", QDialog::Rejected);
    default_ = answerButton("&Default", kDefaultResult);
    row = {retry_, quit_, default_};
  } else {
    row = {quit_ = answerButton("&Quit", QDialog::Rejected)};
    if (canRetry) row.push_back(retry_ = answerButton("&Retry", kRetryResult));
    if (canDefault) row.push_back(default_ = answerButton("&Default", kDefaultResult));
  }
  quit_->setDefault(row.size() != 2);
  // The row spans the dialog's full width with no spacing of its own, so
  // the equal stretches give equal free space at both ends and between.
  auto* answers = new QHBoxLayout;
  answers->setSpacing(0);
  answers->addStretch(1);
  for (QPushButton* b : row) {
    answers->addWidget(b);
    answers->addStretch(1);
  }

  auto* content = new QVBoxLayout;
  content->setContentsMargins(kMargin, 0, kMargin, 0);
  content->addLayout(top);
  content->addWidget(stackLabel);
  content->addWidget(stack_, 1);
  content->addLayout(seeRow);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, kMargin, 0, kMargin);
  layout->addLayout(content, 1);
  layout->addLayout(answers);

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
}

// The log in the editor; when no editor can be started, the user is told
// where the file is.
void ErrorDialog::onSeeLog() {
  if (openInEditor(logPath_)) return;
  QMessageBox box(QMessageBox::Warning, windowTitle(),
                  QString("No text editor could be started to show the file\n%1")
                      .arg(QFileInfo(logPath_).absoluteFilePath()),
                  QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  showNotice(box, "notice");
}

QPushButton* ErrorDialog::answerButton(const char* text, int resultCode) {
  auto* b = new QPushButton(text, this);
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, [this, resultCode] { done(resultCode); });
  return b;
}

ErrorAnswer ErrorDialog::answer() const {
  switch (result()) {
    case kRetryResult: return ErrorAnswer::Retry;
    case kDefaultResult: return ErrorAnswer::Default;
    default: return ErrorAnswer::None;
  }
}

EditorCommand editorCommand(const QString& path) {
  EditorCommand command;
  QStringList visual = QProcess::splitCommand(qEnvironmentVariable("VISUAL"));
  if (visual.isEmpty()) {
    command.program = "xdg-open";
  } else {
    command.program = visual.takeFirst();
    command.arguments = visual;
  }
  command.arguments.append(path);
  return command;
}

EditorLauncher setEditorLauncher(EditorLauncher replacement) {
  EditorLauncher old = launcher();
  launcher() = replacement ? std::move(replacement) : EditorLauncher(startDetached);
  return old;
}

bool openInEditor(const QString& path) {
  const EditorCommand command = editorCommand(path);
  return launcher()(command.program, command.arguments);
}

}  // namespace cas
