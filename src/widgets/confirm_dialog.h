#pragma once
// The question asked before anything destructive (deleting a record, starting a plan again):
// a title, an optional explanation, "Back" and a filled confirming button. Dismissing the
// dialog (Esc, the window's close button) counts as "Back". The dialog does not block: the
// answer arrives through `onAnswer`, once, after the dialog has closed.
#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;
class QVBoxLayout;

namespace vaastu {

// The frame every dialog of the app shares: its window title and accessible name, modal, a
// column with the usual margins and the title as the heading (objectName "<prefix>.title").
// Returns the column, for the dialog's own content.
QVBoxLayout* dialogColumn(QDialog* dialog, const QString& title, const QString& prefix);

class ConfirmDialog : public QDialog {
  Q_OBJECT
 public:
  // `title`, `text` and `confirmLabel` are shown as given (already translated).
  ConfirmDialog(const QString& title, const QString& text, const QString& confirmLabel,
                QWidget* parent);

  QPushButton* backButton() const { return _back; }
  QPushButton* confirmButton() const { return _confirm; }

 private:
  QPushButton* _back;
  QPushButton* _confirm;
};

// Opens a ConfirmDialog over `parent`'s window and calls `onAnswer(true)` only for the
// confirming button, `onAnswer(false)` otherwise. Gives the dialog (deleted after it closes).
ConfirmDialog* askToConfirm(QWidget* parent, const QString& title, const QString& text,
                            const QString& confirmLabel, std::function<void(bool)> onAnswer);

}  // namespace vaastu
