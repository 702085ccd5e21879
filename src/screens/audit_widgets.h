#pragma once
// Small building blocks of the Site audit tab, its editor and the finding sheet: the severity
// chip, growing text fields, field labels, the date row and the date picker.
#include <QAbstractButton>
#include <QDate>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <string_view>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QHBoxLayout;
class QToolButton;

namespace vaastu {

class CardButton;

// A finding's severity as a pill: t(severity) on its colour at 15 %.
class SevChip : public QWidget {
  Q_OBJECT
 public:
  explicit SevChip(const QString& severity, QWidget* parent = nullptr);
  void setSeverity(const QString& severity);
  QString severity() const { return _severity; }
  QString text() const { return _text; }
  static QColor colourOf(const QString& severity);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _severity;
  QString _text;
};

// A plain-text field of `lines` to `lines` + 3 lines that grows with its text and then
// scrolls. Tab moves the focus on instead of typing a tab.
class GrowingTextEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  GrowingTextEdit(int lines, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _fit();
  int _heightFor(int lines) const;
  int _lines;
};

// A small label above a field, the way every text field of the editors is labelled.
QWidget* labelledField(const QString& label, QWidget* field, QWidget* parent = nullptr);

// A date row: a calendar icon, a label and the date text; click, Enter or Space runs it.
CardButton* dateRow(std::string_view icon, const QString& label, QLabel** valueLabel);

// The date picker: a calendar from 1 January 2020 to 1 January 2100 opened on `initial`
// (moved to the nearest end of that span). Gives the picked date, or nothing when dismissed.
std::optional<QDate> pickDate(QWidget* parent, const QDate& initial);
QDate pickerFirstDate();
QDate pickerLastDate();

}  // namespace vaastu
