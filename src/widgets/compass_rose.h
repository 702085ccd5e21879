#pragma once
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "engine/json.h"
#include "widgets/paint_ahead.h"
#include "widgets/pool_render.h"

namespace vaastu {

struct HudTheme;

// The eight-direction compass rose. Stateless apart from what it is given: the direction maps
// of allDirections() ("code", "element", "angle" are used), the selected code and the action
// called with the code of a tapped direction. The rose is a square of the available width
// clamped to 240..340 px; each direction is a 54 px round button whose centre lies
// size/2 − 34 px from the middle, at its angle clockwise from north.
//
// Keyboard: Tab / Shift+Tab and the arrow keys move between the buttons (Tab leaves the rose
// after the last one), Enter or Space taps the focused button.
class CompassRose : public QWidget, public PaintsAhead {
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

  // Starts drawing the disc with every button at rest, for the current size and theme.
  void paintAhead() override;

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
  // The centre's name over the disc.
  void _paintCentreLabel(QPainter& p, int side);
  // A direction button's circle (with its glow when selected) and its code. Every button is
  // drawn at rest into the cached disc; a paint draws the selected and hovered ones over it.
  enum class ButtonLook { Rest, Hover, Selected };
  void _paintButtonOutline(QPainter& p, int index, ButtonLook look) const;
  static void _paintOutline(QPainter& p, const QRectF& r, const QColor& element, ButtonLook look,
                            const HudTheme& th);
  // What the cached disc is drawn for.
  struct RestKey {
    int side = 0;
    bool dark = true;
    qreal dpr = 0;
    bool operator==(const RestKey&) const = default;
  };
  RestKey _restKey() const;
  // The disc, its marks and the centre circle, and every button's circle at rest (no text),
  // drawn on a pool thread from copies.
  PoolPicture _restPicture() const;
  void _paintButtonCode(QPainter& p, int index, ButtonLook look) const;

  std::vector<Button> _buttons;
  QString _selected;
  TapAction _onTap;
  int _pressed = -1;
  int _hover = -1;
  int _focus = -1;
  QPixmap _backdrop;
  RestKey _backdropKey;
  PendingRender _restAhead;
  RestKey _restAheadKey;
};

}  // namespace vaastu
