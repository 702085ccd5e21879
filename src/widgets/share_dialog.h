#pragma once
// The desktop's share sheet for a report text: the text read-only, and Copy (to the
// clipboard), Save as… (a text file chosen in the file dialog) and E-mail (the mail program,
// through a "mailto:" address). Every failure is reported in the dialog itself; Close always
// works.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <string_view>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vaastu {

class ShareDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr std::array<std::string_view, 11> fixedTexts = {
      "Share",
      "Copy",
      "Save as…",
      "E-mail",
      "Close",
      "Copied to the clipboard.",
      "Could not copy the text.",
      "Saved: %1",
      "Could not save the file: %1",
      "Could not open the mail program.",
      "Text files (*.txt)"};

  ShareDialog(const QString& text, const QString& subject, QWidget* parent = nullptr);

  QString text() const { return _text; }
  QString subject() const { return _subject; }
  QPlainTextEdit* textView() const { return _view; }
  QPushButton* copyButton() const { return _copy; }
  QPushButton* saveButton() const { return _save; }
  QPushButton* mailButton() const { return _mail; }
  QPushButton* closeButton() const { return _close; }
  // The last confirmation or failure shown (empty before any).
  QString status() const;
  bool statusIsError() const { return _statusError; }

  // What "Save as…" asks for the path with: the standard file dialog unless replaced (tests).
  // Gives the chosen path, or empty when the user cancelled.
  using PathChooser = std::function<QString(QWidget* parent, const QString& suggestedPath)>;
  static void setPathChooser(PathChooser chooser);

  void copy();
  void saveAs();
  void email();

 private:
  void _showStatus(const QString& message, bool error);

  QString _text;
  QString _subject;
  QPlainTextEdit* _view;
  QPushButton* _copy;
  QPushButton* _save;
  QPushButton* _mail;
  QPushButton* _close;
  QLabel* _status;
  bool _statusError = false;
};

// Makes shareText open a ShareDialog over the active window.
void installShareDialog();

}  // namespace vaastu
