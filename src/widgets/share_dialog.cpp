/*
 * Builds the share dialog for a report text and wires its buttons to the copy, save and e-mail
 * actions. Each action reports its outcome through one status label. The save path comes from a
 * replaceable chooser kept in a function-local static, so setPathChooser affects every dialog that
 * saves afterwards. installShareDialog registers a presenter that opens a self-deleting,
 * window-modal dialog over the active window.
 */
#include "widgets/share_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "platform/platform.h"
#include "theme/theme.h"
#include "utils/practice_share.h"
#include "widgets/hud_label.h"
#include "widgets/icon_text_button.h"
#include "widgets/icons.h"

namespace vaastu {

namespace {

// One chooser shared by all dialogs, empty until setPathChooser sets one.
ShareDialog::PathChooser& chooser() {
  static ShareDialog::PathChooser c;
  return c;
}

QString askPath(QWidget* parent, const QString& suggested) {
  // A chooser that has been set replaces the file dialog entirely; an empty result means
  // cancelled, as with the dialog.
  if (chooser()) return chooser()(parent, suggested);
  return QFileDialog::getSaveFileName(parent, tq("Save as…"), suggested, tq("Text files (*.txt)"));
}

QString suggestedFolder() {
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Falls back to the home folder when no documents location is known.
  return docs.isEmpty() ? QDir::homePath() : docs;
}

}  // namespace

ShareDialog::ShareDialog(const QString& text, const QString& subject, QWidget* parent)
    : QDialog(parent), _text(text), _subject(subject) {
  setObjectName(QStringLiteral("shareDialog"));
  // An empty subject falls back to the translated "Share" for the window title, the heading and
  // the accessible name.
  setWindowTitle(subject.isEmpty() ? tq("Share") : subject);
  setAccessibleName(tq("Share"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(22, 20, 22, 16);
  column->setSpacing(12);

  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(iconLabel("share", 20, currentHudTheme().primary, this), 0, Qt::AlignTop);
  auto* title = hudLabel(subject.isEmpty() ? tq("Share") : subject, TextStyle::TitleMedium);
  title->setObjectName(QStringLiteral("shareDialog.subject"));
  title->setWordWrap(true);
  head->addWidget(title, 1);
  column->addLayout(head);

  _view = new QPlainTextEdit(this);
  _view->setObjectName(QStringLiteral("shareDialog.text"));
  _view->setAccessibleName(subject.isEmpty() ? tq("Share") : subject);
  _view->setReadOnly(true);
  _view->setPlainText(text);
  // Read-only but still selectable by mouse and keyboard, so parts of the text can be copied by
  // hand.
  _view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Tab moves the focus on to the buttons instead of staying in the text.
  _view->setTabChangesFocus(true);
  _view->setMinimumHeight(200);
  _view->setFont(textFont(TextStyle::BodyMedium, text));
  column->addWidget(_view, 1);

  // Hidden until the first action reports, which is how status() knows to give empty before any.
  _status = hudLabel(QString(), TextStyle::BodySmall);
  _status->setObjectName(QStringLiteral("shareDialog.status"));
  _status->setWordWrap(true);
  _status->setAccessibleName(QString());
  _status->hide();
  column->addWidget(_status);

  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  _copy = iconTextButton("content_copy", tq("Copy"), "shareDialog.copy", "filled", this);
  _save = iconTextButton("save_alt", tq("Save as…"), "shareDialog.save", "outlined", this);
  _mail = iconTextButton("mail", tq("E-mail"), "shareDialog.email", "outlined", this);
  _close = new QPushButton(tq("Close"), this);
  _close->setObjectName(QStringLiteral("shareDialog.close"));
  _close->setProperty("variant", QStringLiteral("text"));
  // Not auto-default, so giving Close the focus does not take Enter away from Copy, the default
  // button set below.
  _close->setAutoDefault(false);
  _close->setCursor(Qt::PointingHandCursor);
  for (QPushButton* b : {_copy, _save, _mail}) row->addWidget(b, 0, Qt::AlignVCenter);
  row->addStretch(1);
  row->addWidget(_close, 0, Qt::AlignVCenter);
  column->addLayout(row);

  connect(_copy, &QPushButton::clicked, this, &ShareDialog::copy);
  connect(_save, &QPushButton::clicked, this, &ShareDialog::saveAs);
  connect(_mail, &QPushButton::clicked, this, &ShareDialog::email);
  // Close rejects the dialog; with the WA_DeleteOnClose set in installShareDialog, this also
  // deletes it.
  connect(_close, &QPushButton::clicked, this, &QDialog::reject);

  _copy->setDefault(true);
  _copy->setFocus();
  resize(560, 460);
}

QString ShareDialog::status() const {
  // Visibility, not the text, tells whether any status has been shown, because the label starts
  // with empty text.
  return _status->isHidden() ? QString() : _status->text();
}

void ShareDialog::setPathChooser(PathChooser c) {
  chooser() = std::move(c);
}

void ShareDialog::_showStatus(const QString& message, bool error) {
  _statusError = error;
  const HudTheme& th = currentHudTheme();
  QPalette pal = _status->palette();
  // The message uses a readable form of the theme's bad or good colour, depending on the outcome.
  pal.setColor(QPalette::WindowText,
               error ? readableTextColour(th.bad) : readableTextColour(th.good));
  _status->setPalette(pal);
  _status->setText(message);
  _status->setAccessibleName(message);
  _status->show();
}

void ShareDialog::copy() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // A null clipboard is reported as a failure instead of being used.
  if (!clipboard) {
    _showStatus(tq("Could not copy the text."), true);
    return;
  }
  clipboard->setText(_text);
  _showStatus(tq("Copied to the clipboard."), false);
}

void ShareDialog::saveAs() {
  // Suggests the documents folder joined with a file name that shareFileName derives from the
  // subject.
  const QString suggested = QDir(suggestedFolder()).filePath(shareFileName(_subject));
  const QString path = askPath(this, suggested);
  // An empty path means the user cancelled: nothing is saved and the status stays as it was.
  if (path.isEmpty()) return;
  QString error;
  // On failure, saveTextFile fills error, and its text goes into the message.
  if (!saveTextFile(path, _text, &error)) {
    _showStatus(tq("Could not save the file: %1").arg(error), true);
    return;
  }
  _showStatus(tq("Saved: %1").arg(QDir::toNativeSeparators(path)), false);
}

void ShareDialog::email() {
  const QUrl url = mailtoUrl(_subject, _text);
  bool opened = false;
  // The call is wrapped so that any exception counts as failing to open instead of leaving the
  // slot.
  try {
    opened = platform::openUrl(url);
  } catch (...) {
    opened = false;
  }
  // Success shows no status; only a failure is reported.
  if (!opened) _showStatus(tq("Could not open the mail program."), true);
}

void installShareDialog() {
  setSharePresenter([](const QString& text, const QString& subject) {
    // Null when no window is active, which gives a dialog without a parent.
    QWidget* parent = QApplication::activeWindow();
    auto* dialog = new ShareDialog(text, subject, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open shows the dialog window-modal and returns at once; the dialog deletes itself when it
    // closes.
    dialog->open();
  });
}

}  // namespace vaastu
