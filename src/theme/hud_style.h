#pragma once
// The HUD look of the stock controls, drawn by a style on top of Fusion: push buttons by their
// "variant" / "chip" / "segment" properties, fields, drop-downs, spin boxes, menus, scroll
// bars, check marks, tool buttons, card frames and the shell's chrome by object name. Colours
// come from the theme in force at paint time, so a theme switch only changes the palette.
#include <QColor>
#include <QHash>
#include <QMargins>
#include <QPixmap>
#include <QProxyStyle>
#include <string_view>

namespace vaastu {

struct HudTheme;

// Push buttons by their dynamic properties: "variant" = "filled" / "tonal" / "text" / "fab"
// (outlined when unset), "chip" = true, "segment" = true (checkable).
enum class ButtonKind { Outlined, Filled, Tonal, Text, Fab, Chip, Segment };
ButtonKind buttonKind(const QWidget* button);

struct ButtonLook {
  QColor fill;    // transparent: none
  QColor border;  // used when borderWidth > 0
  QColor text;
  int borderWidth = 0;
  int radius = 12;
  QMargins padding;  // between the border and the label
  int minLabelHeight = 0;
  int weight = 700;
};
// How a push button of `kind` is drawn in `state` (enabled, hovered, pressed, checked).
ButtonLook buttonLook(const HudTheme& theme, ButtonKind kind, QStyle::State state);

// The selected entry of menus and drop-down lists.
struct ListSelectionLook {
  QColor fill;
  QColor text;
};
ListSelectionLook listSelectionLook(const HudTheme& theme, bool dropDownList);

// Check boxes and radio buttons: the mark's fill, outline and tick.
struct IndicatorLook {
  QColor fill;  // transparent when off
  QColor outline;
  QColor mark;
};
IndicatorLook indicatorLook(const HudTheme& theme, bool on, bool enabled);

class HudStyle : public QProxyStyle {
  Q_OBJECT
 public:
  HudStyle();

  void polish(QWidget* widget) override;
  void unpolish(QWidget* widget) override;
  using QProxyStyle::polish;
  using QProxyStyle::unpolish;

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;

  // Gives the widgets whose palette this style set from the theme (role labels, fields) the
  // colours of the theme now in force.
  static void refreshThemedWidgets();

 private:
  // A glyph of the icon font, drawn once per name, size, colour and pixel ratio.
  const QPixmap& glyph(std::string_view name, int size, const QColor& colour, qreal dpr) const;
  void drawPushButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
  void drawField(QPainter* painter, const QRect& rect, bool focused) const;

  mutable QHash<QString, QPixmap> _glyphs;
};

// Installs the HUD style on the application unless it already has it.
void installHudStyle();

}  // namespace vaastu
