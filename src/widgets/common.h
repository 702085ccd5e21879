#pragma once
// Building blocks of every tab screen. They hold no state of their own: their inputs are
// fixed when they are created, and a screen rebuilds them when its store changes. None of
// them translates a caller's text except where noted (QualityChip, DirDropdown's own items).
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "theme/theme.h"

class QHBoxLayout;
class QVBoxLayout;

namespace vaastu {

// A label that remembers the heights it gave for a width. Layouts ask a wrapped label for its
// height at many widths, several times over while a screen is built and shown, and each
// answer lays the text out again (for selectable or rich text, a whole document). The answers
// hold as long as what the text is laid out from stays the same, which is checked on every
// call because QLabel::setText cannot be intercepted.
class MeasuredLabel : public QLabel {
 public:
  using QLabel::QLabel;
  int heightForWidth(int width) const override;

 private:
  struct Inputs {
    QString text;
    QFont font;
    QMargins contents;
    int margin = 0;
    int indent = 0;
    Qt::Alignment alignment;
    Qt::TextFormat format = Qt::AutoText;
    bool operator==(const Inputs& o) const {
      return text == o.text && font == o.font && contents == o.contents && margin == o.margin &&
             indent == o.indent && alignment == o.alignment && format == o.format;
    }
  };
  Inputs _currentInputs() const;
  bool _sameLayoutInputs() const;

  mutable std::optional<Inputs> _inputs;
  mutable QList<QPair<int, int>> _heights;
};

// The outermost view of every tab screen: one vertical scrolling column at most 760 px wide,
// centred horizontally, over a transparent background (the HUD backdrop shows through).
class TabBody : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int maxContentWidth = 760;
  static constexpr int padding = 16;

  explicit TabBody(const QList<QWidget*>& children = {}, QWidget* parent = nullptr);

  void addWidget(QWidget* child);
  void insertWidget(int index, QWidget* child);
  // The column's layout, for screens that rebuild part of their content.
  QVBoxLayout* column() const { return _column; }
  QWidget* columnWidget() const { return _columnWidget; }

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _centreColumn();
  QWidget* _columnWidget;
  QVBoxLayout* _column;
  QHBoxLayout* _row;
  bool _measurePending = false;  // a content measure was skipped while hidden
};

// A HUD panel with an accent bar, an icon, the upper-cased title and the body below.
// `title` is shown as given: pass a text already translated.
class SectionCard : public QWidget {
  Q_OBJECT
 public:
  SectionCard(const QString& title, std::string_view icon, QWidget* body,
              QWidget* trailing = nullptr, QWidget* parent = nullptr);

  QWidget* body() const { return _body; }
  QLabel* titleLabel() const { return _title; }

  // Room left around the panel for its glow.
  static int glowMargin();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* _body;
  QLabel* _title;
  QPixmap _cache;
  QSize _cacheSize;
  bool _cacheDark = true;
};

// One "label: value" row; the label column is exactly 120 px. Texts are shown as given.
class KV : public QWidget {
  Q_OBJECT
 public:
  KV(const QString& label, const QString& value, bool bold = false, QWidget* parent = nullptr);
  QLabel* labelLabel() const { return _label; }
  QLabel* valueLabel() const { return _value; }
  static constexpr int labelWidth = 120;

 private:
  QLabel* _label;
  QLabel* _value;
};

// A pill showing t(label) in the colour of the untranslated label.
class QualityChip : public QWidget {
  Q_OBJECT
 public:
  explicit QualityChip(const QString& label, QWidget* parent = nullptr);
  const QString& label() const { return _label; }
  QString text() const { return _text; }
  QColor colour() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _label;
  QString _text;
};

// A ring filled to score/100 with the score and "%" in its centre, in the band colour:
// good from 80, caution from 50 to 79, bad below 50.
class ScoreRing : public QWidget {
  Q_OBJECT
 public:
  explicit ScoreRing(int score, qreal size = 120, QWidget* parent = nullptr);
  int score() const { return _score; }
  QColor colour() const { return bandColor(_score); }
  QString text() const;
  static QColor bandColor(int score);
  static constexpr qreal strokeWidth = 9;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int _score;
  qreal _size;
};

// The combo box inside DirDropdown: shows its text cut with an ellipsis when too long, and
// leaves the mouse wheel to the page while its list is closed (a user scrolling a screen must
// never move a placed room or corner by accident).
class ElidingComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ElidingComboBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

// A drop-down under a small label. Two kinds share it:
// - direction or zone codes: "— not set —" (value ""), then "<code> · t(name)" per offered
//   code, with the hint t("Select…");
// - fixed choices: (value, text) items as given, with the caller's hint.
// The empty value and a value no item carries select nothing, and the hint shows. Choosing
// an item calls `onChanged` with its value. A turn of the mouse wheel over the closed field
// scrolls the page instead of changing the value.
class DirDropdown : public QWidget {
  Q_OBJECT
 public:
  using Items = std::vector<std::pair<QString, QString>>;
  using Callback = std::function<void(const QString&)>;

  DirDropdown(const QString& label, const QString& value, const QStringList& codes,
              Callback onChanged, QWidget* parent = nullptr);
  DirDropdown(const QString& label, const Items& items, const QString& hint, const QString& value,
              Callback onChanged, QWidget* parent = nullptr);

  // The items of a direction drop-down: "— not set —", then "<code> · t(name)" per code.
  static Items directionItems(const QStringList& codes);

  QComboBox* comboBox() const { return _combo; }
  QLabel* floatingLabel() const { return _label; }
  // Selects the item of `value` (none for the empty value or an unknown one) without calling
  // back.
  void setValue(const QString& value);
  // The value of the selected item, or nothing selected (empty).
  QString currentValue() const;

 private:
  QLabel* _label;
  ElidingComboBox* _combo;
  Callback _onChanged;
};

// A HUD panel with one centred paragraph (empty states, short notices). The text is shown
// as given.
class PlainCard : public QWidget {
  Q_OBJECT
 public:
  explicit PlainCard(const QString& text, QWidget* parent = nullptr);
  QLabel* label() const { return _text; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* _text;
  QPixmap _cache;
  QSize _cacheSize;
  bool _cacheDark = true;
};

// A 1 px line in the outline colour.
QFrame* hudDivider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

// A push button with an 18-pixel icon before its text, in a button variant ("filled",
// "outlined", "tonal", "text"); the text is also its accessible name.
QPushButton* iconTextButton(std::string_view iconName, const QString& text, const char* objectName,
                            const char* variant, QWidget* parent = nullptr);

// A label in a text style and colour role ("secondary", "accent" or empty for main text).
QLabel* hudLabel(const QString& text, TextStyle style, const char* role = nullptr,
                 QWidget* parent = nullptr);

// The translated name of a direction or zone code ("North-East", "East-of-South-East"); an
// unknown code is returned as it is.
QString codeName(const QString& code);

// A checkable push button (segments, chips). Use it rather than a plain checkable QPushButton:
// to assistive technology its actions do what a click does, where the toolkit's own default
// action would only flip the check mark.
class CheckButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CheckButton(const QString& text = {}, QWidget* parent = nullptr);
};

}  // namespace vaastu
