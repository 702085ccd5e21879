/*
 * Builds the frame shared by the app's dialogs and the confirmation dialog on top of it.
 * dialogColumn titles the dialog, makes it modal and returns a column already headed by the title.
 * ConfirmDialog appends an optional text and a row of Back and confirm buttons to that column.
 * askToConfirm creates the dialog, has it deleted on close and turns its closing into one boolean
 * answer.
 */
#include "widgets/confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/hud_label.h"

namespace vaastu {

QVBoxLayout* dialogColumn(QDialog* dialog, const QString& title, const QString& prefix) {
  dialog->setWindowTitle(title);
  dialog->setAccessibleName(title);
  dialog->setModal(true);
  auto* column = new QVBoxLayout(dialog);
  column->setContentsMargins(24, 22, 24, 18);
  column->setSpacing(12);
  auto* heading = hudLabel(title, TextStyle::TitleMedium);
  heading->setObjectName(prefix + QStringLiteral(".title"));
  heading->setWordWrap(true);
  column->addWidget(heading);
  return column;
}

ConfirmDialog::ConfirmDialog(const QString& title, const QString& text, const QString& confirmLabel,
                             QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("confirmDialog"));
  // The column already holds the heading, so the text and the buttons are added below it in this
  // order.
  QVBoxLayout* column = dialogColumn(this, title, QStringLiteral("confirmDialog"));
  if (!text.isEmpty()) {
    auto* body = hudLabel(text, TextStyle::BodyMedium, "secondary");
    body->setObjectName(QStringLiteral("confirmDialog.text"));
    body->setWordWrap(true);
    column->addWidget(body);
  }
  column->addSpacing(6);

  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  // The leading stretch pushes both buttons to the right edge of the row.
  row->addStretch(1);
  _back = new QPushButton(tq("Back"), this);
  _back->setObjectName(QStringLiteral("confirmDialog.back"));
  _back->setProperty("variant", QStringLiteral("text"));
  _back->setAutoDefault(false);
  _back->setCursor(Qt::PointingHandCursor);
  connect(_back, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(_back);
  _confirm = new QPushButton(confirmLabel, this);
  _confirm->setObjectName(QStringLiteral("confirmDialog.confirm"));
  _confirm->setProperty("variant", QStringLiteral("filled"));
  _confirm->setCursor(Qt::PointingHandCursor);
  connect(_confirm, &QPushButton::clicked, this, &QDialog::accept);
  row->addWidget(_confirm);
  column->addLayout(row);

  // The safe answer is the one Enter gives.
  _back->setDefault(true);
  // Focus also starts on Back, so Space confirms only after the user has moved to the confirming
  // button.
  _back->setFocus();
  setMinimumWidth(340);
}

ConfirmDialog* askToConfirm(QWidget* parent, const QString& title, const QString& text,
                            const QString& confirmLabel, std::function<void(bool)> onAnswer) {
  // The dialog is parented to the top-level window of `parent`, not to `parent` itself; a null
  // parent leaves it without one.
  auto* dialog = new ConfirmDialog(title, text, confirmLabel, parent ? parent->window() : nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // finished is emitted however the dialog closes, so the answer is sent once; only Accepted maps
  // to true, and an empty callback is skipped.
  QObject::connect(dialog, &QDialog::finished, dialog,
                   [onAnswer = std::move(onAnswer)](int result) {
                     if (onAnswer) onAnswer(result == QDialog::Accepted);
                   });
  // open() shows the dialog window-modal and returns at once, unlike exec().
  dialog->open();
  return dialog;
}

}  // namespace vaastu
