#pragma once
// Small building blocks of the Site audit tab, its editor and the finding sheet: tappable
// rows, the severity chip, collapsible section cards, growing text fields, the date picker,
// confirmation dialogs and snack bars.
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

// A card-like row that acts as one button: click, Enter or Space runs it. Children are laid
// out in `row()`; the row paints its own tinted background, hover and focus ring.
class TapRow : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TapRow(QWidget* parent = nullptr);
  QHBoxLayout* row() const { return _row; }
  // Fill opacity of the theme's highest surface colour (0 for none).
  void setFillOpacity(qreal opacity) { _fill = opacity; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  QHBoxLayout* _row;
  qreal _fill = 0.5;
};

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

// A HUD panel whose header (icon, bold title, subtitle, chevron) opens and closes its body.
class CollapsibleSection : public QWidget {
  Q_OBJECT
 public:
  CollapsibleSection(const QString& title, std::string_view icon, QWidget* body, bool open,
                     QWidget* parent = nullptr);
  void setSubtitle(const QString& subtitle);
  QString subtitle() const;
  bool isOpen() const { return _open; }
  void setOpen(bool open);
  QAbstractButton* header() const { return _header; }
  QWidget* body() const { return _body; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QAbstractButton* _header;
  QLabel* _title;
  QLabel* _subtitle;
  QLabel* _chevron;
  QWidget* _body;
  bool _open;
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

// Text in the small body style on at most two lines, the second cut with an ellipsis.
class ElidedTwoLineLabel : public QWidget {
  Q_OBJECT
 public:
  explicit ElidedTwoLineLabel(const QString& text, QWidget* parent = nullptr);
  QString text() const { return _text; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The (at most two) lines shown at `width`.
  QStringList _lines(int width) const;
  QString _text;
};

// A small label above a field, the way every text field of the editors is labelled.
QWidget* labelledField(const QString& label, QWidget* field, QWidget* parent = nullptr);

// A date row: a calendar icon, a label and the date text; click, Enter or Space runs it.
TapRow* dateRow(std::string_view icon, const QString& label, QLabel** valueLabel);

// The date picker: a calendar from 1 January 2020 to 1 January 2100 opened on `initial`
// (moved to the nearest end of that span). Gives the picked date, or nothing when dismissed.
std::optional<QDate> pickDate(QWidget* parent, const QDate& initial);
QDate pickerFirstDate();
QDate pickerLastDate();

// A snack bar at the bottom of `anchor`'s window for `ms` milliseconds; a newer one replaces
// it. Gives the bar (for tests).
QWidget* showSnack(QWidget* anchor, const QString& text, int ms = 4000);

}  // namespace vaastu
