#pragma once
// Widgets of the Vaastu tool screens: the compass rose, tinted pills and badges, labelled
// choice fields and the small text rows the screens share.
#include <QFrame>
#include <QLayout>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "theme.h"

class QComboBox;
class QLabel;

namespace vaastu {

class ElidingComboBox;

// A meaning colour as text, keeping its hue: darkened on the light theme and, where needed,
// lightened on the dark one, until it reads at 4.5:1 on its own tint over a page or a card.
QColor readableTextColour(const QColor& colour);

// The eight-direction compass rose. Stateless apart from what it is given: the direction maps
// of allDirections() ("code", "element", "angle" are used), the selected code and the action
// called with the code of a tapped direction. The rose is a square of the available width
// clamped to 240..340 px; each direction is a 54 px round button whose centre lies
// size/2 − 34 px from the middle, at its angle clockwise from north.
//
// Keyboard: Tab / Shift+Tab and the arrow keys move between the buttons (Tab leaves the rose
// after the last one), Enter or Space taps the focused button.
class CompassRose : public QWidget {
  Q_OBJECT
 public:
  using TapAction = std::function<void(const QString& code)>;

  static constexpr int minSize = 240;
  static constexpr int maxSize = 340;
  static constexpr int centreDiameter = 66;
  static constexpr int buttonDiameter = 54;
  static constexpr int buttonInset = 34;  // from the rim to a button's centre

  CompassRose(const Json& directions, const QString& selected, TapAction onTap,
              QWidget* parent = nullptr);

  // The side of the rose for an available width.
  static int sizeFor(int availableWidth);
  // The side in force (from the widget's current width).
  int roseSize() const;
  // The middle of the rose, in widget coordinates.
  QPointF middle() const;
  // The centre of a direction's button in widget coordinates (the middle for an unknown code).
  QPointF buttonCentre(const QString& code) const;
  QRectF buttonRect(int index) const;
  // The code of the button under `pos`, or empty.
  QString codeAt(const QPointF& pos) const;

  QString selected() const { return _selected; }
  // Taps the button at `index` (what a click, Enter or Space does).
  void tap(int index);
  // Marks another code as selected; does not call the tap action.
  void setSelected(const QString& code);
  // The button keyboard focus is on (-1 when none).
  int focusIndex() const { return _focus; }
  int count() const { return static_cast<int>(_buttons.size()); }
  QString codeOf(int index) const;
  QColor elementColourOf(int index) const;
  // What assistive tools announce for a button: "North (N)" in the current language.
  QString accessibleNameOf(int index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool event(QEvent* event) override;

 private:
  struct Button {
    QString code;
    QString name;  // English name, for the accessible name
    QString element;
    double angle = 0;
  };
  void _tap(int index);
  void _setFocusIndex(int index);
  int _indexAt(const QPointF& pos) const;
  int _indexOf(const QString& code) const;
  void _paintBackdrop(QPainter& p, int side);

  std::vector<Button> _buttons;
  QString _selected;
  TapAction _onTap;
  int _pressed = -1;
  int _hover = -1;
  int _focus = -1;
  QPixmap _backdrop;
  int _backdropSide = 0;
  bool _backdropDark = true;
  qreal _backdropDpr = 0;
};

// A rounded label on a light tint of its colour (element pills, the verdict chips).
class TintPill : public QWidget {
  Q_OBJECT
 public:
  TintPill(const QString& text, const QColor& colour, int fontPixelSize = 12,
           QWidget* parent = nullptr);
  QString text() const { return _text; }
  QColor colour() const { return _colour; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _text;
  QColor _colour;
};

// A round badge with a short code (zone cards).
class CodeBadge : public QWidget {
  Q_OBJECT
 public:
  CodeBadge(const QString& code, const QColor& colour, int diameter = 44,
            QWidget* parent = nullptr);
  QString code() const { return _code; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _code;
  QColor _colour;
};

// A small filled circle (the centre card's purple dot).
class Dot : public QWidget {
  Q_OBJECT
 public:
  Dot(const QColor& colour, int diameter, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor _colour;
};

// A drop-down under a small label, for fixed choices: items are (value, text) pairs; with a
// current value that matches no item, nothing is selected and the hint shows. Choosing an
// item calls `onChosen` with its value.
class ChoiceField : public QWidget {
  Q_OBJECT
 public:
  using Items = std::vector<std::pair<QString, QString>>;
  using Callback = std::function<void(const QString&)>;

  ChoiceField(const QString& label, const Items& items, const QString& hint, const QString& value,
              Callback onChosen, QWidget* parent = nullptr);

  QComboBox* comboBox() const;
  QLabel* floatingLabel() const { return _label; }
  // Selects the item of `value` (none when no item has it) without calling back.
  void setValue(const QString& value);
  // The value of the selected item; empty when nothing is selected.
  QString currentValue() const;

 private:
  QLabel* _label;
  ElidingComboBox* _combo;
  Callback _onChosen;
};

// Lays its items out left to right and wraps to a new line when the width runs out (pills).
class FlowLayout : public QLayout {
 public:
  FlowLayout(int hSpacing = 6, int vSpacing = 6, QWidget* parent = nullptr);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(_items.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  int _layout(const QRect& rect, bool apply) const;
  QList<QLayoutItem*> _items;
  int _hSpacing;
  int _vSpacing;
};

// A line "✓ Label: text" with a coloured icon and a bold label in front of wrapping text
// (the Ideal and Avoid lines of the compass cards).
QWidget* markLine(std::string_view iconName, const QColor& colour, const QString& label,
                  const QString& text, QWidget* parent = nullptr);

// A frame with the theme's card look (not a section card).
QFrame* plainCardFrame(QWidget* parent = nullptr);

// `card` inside side margins that line it up with the panels of section cards (which keep
// room around themselves for their glow).
QWidget* alignedCard(QWidget* card, QWidget* parent = nullptr);

// The colour-emoji font at a pixel size. Named explicitly: with plain font fallback, emoji
// that carry a presentation selector (🛏️, 🛋️) come out as monochrome text symbols.
QFont emojiFont(int pixelSize);
// A centred label showing an emoji icon.
QLabel* emojiLabel(std::string_view icon, int pixelSize, QWidget* parent = nullptr);

// A label that wraps, selectable by mouse, in a text style and an optional colour.
QLabel* wrapLabel(const QString& text, TextStyle style, const QColor& colour = QColor(),
                  QWidget* parent = nullptr);

// The score card of the analysis screens: a ScoreRing of 92 and, beside it, the band's
// QualityChip, the translated verdict and an optional widget under them. Object names:
// "<prefix>.scoreCard" and "<prefix>.verdict".
QWidget* scoreCard(const QString& title, const QString& prefix, int score, std::string_view band,
                   std::string_view verdict, QWidget* below = nullptr);

// Deletes every item of a layout; widgets are deleted later, so a widget whose signal led
// here is not destroyed under its own feet.
void clearLayout(class QLayout* layout);

}  // namespace vaastu
