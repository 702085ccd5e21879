#pragma once
// The HUD look: fixed meaning colours, the light and dark themes (a palette each, drawn by
// HudStyle) and the text styles. Colours are named here once; screens ask by name.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <string_view>

class QPainter;
class QRectF;
class QWidget;

namespace vaastu {

enum class Brightness { Light, Dark };

// Fixed colours shared by both themes.
namespace hud {
inline constexpr QRgb accent = 0xFFFF9A3C;  // also the seed of the theme
inline constexpr QRgb secondary = 0xFFFF5A36;
inline constexpr QRgb good = 0xFF2BF0A0;
inline constexpr QRgb caution = 0xFFFFB23F;
inline constexpr QRgb bad = 0xFFFF4D6D;
// Element colours.
inline constexpr QRgb water = 0xFF3DA5FF;
inline constexpr QRgb fire = 0xFFFF5A4E;
inline constexpr QRgb earth = 0xFFD9954E;
inline constexpr QRgb air = 0xFF9FB3C8;
inline constexpr QRgb space = 0xFFB388FF;
}  // namespace hud

// Named text styles (pixel sizes; weights and letter spacing as the HUD look uses them).
enum class TextStyle {
  TitleLarge,   // 22 px, weight 800, spacing 0.6
  TitleMedium,  // 16 px, weight 700, spacing 0.4
  TitleSmall,   // 14 px, weight 700
  LabelMedium,  // 12 px, weight 700, spacing 1.1 (on-surface-variant)
  LabelSmall,   // 11 px, weight 600
  BodyLarge,    // 16 px
  BodyMedium,   // 14 px
  BodySmall,    // 12 px
};

struct HudTheme {
  Brightness brightness = Brightness::Dark;
  bool isDark() const { return brightness == Brightness::Dark; }

  // Colour scheme roles.
  QColor primary;  // the accent as controls use it
  QColor onPrimary;
  QColor primaryContainer;  // generated tonally from the seed
  QColor onPrimaryContainer;
  QColor secondary;
  QColor tertiary;
  QColor error;
  QColor surface;
  QColor onSurface;         // main text
  QColor onSurfaceVariant;  // secondary text, unselected icons
  QColor surfaceContainerHighest;
  QColor outline;
  QColor outlineVariant;
  QColor background;  // page background

  // Component colours.
  QColor appBar;
  QColor navigation;  // side rail, bottom bar
  QColor drawer;
  QColor fieldFill;
  QColor chipFill;
  QColor snackBackground;
  QColor snackText;

  // Meaning colours (same in both themes).
  QColor good{hud::good};
  QColor caution{hud::caution};
  QColor bad{hud::bad};

  QPalette palette() const;
};

// The complete theme for a brightness.
HudTheme buildHudTheme(Brightness brightness);

// The theme in force (dark until applyHudTheme is called with light). Widgets that paint
// themselves read it at paint time.
const HudTheme& currentHudTheme();
// Makes `brightness` the current theme and installs its palette, and the HUD style if the
// application does not have it yet.
void applyHudTheme(Brightness brightness);

// Colour of a quality label or room verdict, compared on the untranslated label.
QColor qualityColor(std::string_view label);
QColor qualityColor(const QString& label);
// Colour of the element named anywhere in the text (case-insensitive).
QColor elementColor(std::string_view text);
QColor elementColor(const QString& text);

// `colour` with its alpha multiplied by `opacity`.
QColor withOpacity(const QColor& colour, qreal opacity);
// `top` at `opacity` composited over the opaque `base`.
QColor over(const QColor& top, qreal opacity, const QColor& base);
// Channel-by-channel interpolation, t in [0, 1].
QColor lerpColor(const QColor& a, const QColor& b, qreal t);
// Contrast ratio of two opaque colours as accessibility guidelines define it, from 1 (same
// luminance) to 21 (black on white); body text needs 4.5.
qreal contrastRatio(const QColor& a, const QColor& b);

// Font of a text style. Letter spacing is only applied to Latin text: spacing glyphs of
// Indic scripts apart breaks their conjuncts, so pass the text the font is for.
QFont textFont(TextStyle style, const QString& forText = {});
QFont hudFont(int pixelSize, int weight, qreal letterSpacing = 0, const QString& forText = {});

// Extra room between words for a font of `pixelSize` (0 for most text). Odia is drawn with
// Lohit Odia, the one installed Odia font that puts vowel signs after conjuncts in the right
// place, but its word space is an eighth of an em and runs words together: Odia text gets the
// difference to a usual space back. `forText` empty: text in the current language.
qreal wordSpacingFor(int pixelSize, const QString& forText = {});

// A meaning colour as text, keeping its hue: darkened on the light theme and, where needed,
// lightened on the dark one, until it reads at 4.5:1 on its own tint over a page or a card.
QColor readableTextColour(const QColor& colour);

// Text on a tint of a meaning or element colour (chips, pills, badges): the tint's alpha and
// the text colour, which reads at 4.5:1 on the tint over the page or a card.
inline constexpr qreal chipTint = 0.14;
inline constexpr qreal badgeTint = 0.16;

// The keyboard focus ring: a 2 px line in the accent, distinct from the selected look (a tint).
inline constexpr qreal focusRingWidth = 2;
// True when `widget` has the focus and it came from the keyboard (as the toolkit's own focus
// frames do: a click gives focus without a ring).
bool showsFocusRing(const QWidget* widget);
// Strokes the ring just inside `box`, with corners of `radius`.
void paintFocusRing(QPainter* painter, const QRectF& box, qreal radius);

}  // namespace vaastu
