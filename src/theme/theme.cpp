/*
 * Builds the light and dark HudTheme values from the accent seed and fixed colours, and keeps one
 * current theme that applyHudTheme replaces and then pushes to the application palette, tooltips
 * and the HUD style's themed widgets. Until that call, current() holds the dark theme. The colour
 * helpers (compositing, interpolation, contrast ratio) feed readableTextColour, which steps a
 * colour until it contrasts 4.5:1 on every page and card backdrop. The font helpers add letter
 * spacing only for Latin text, and add word spacing to Odia text when Lohit Odia is installed.
 */
#include "theme/theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/i18n.h"
#include "theme/hud_style.h"
#include "widgets/hud_panel.h"

namespace vaastu {

namespace {

// Shared by appBar and navigation in the dark theme.
constexpr QRgb kDarkChrome = 0xFF090D18;  // app bar, rail, bottom bar (dark)
constexpr QRgb kDarkDrawer = 0xFF0A0F1C;
constexpr QRgb kDarkField = 0xFF111A2E;  // text fields, chips, snack bars (dark)

// A tone of the seed's hue, for the roles the HUD look does not fix itself. This is a light
// approximation of tonal palettes: same hue, chroma eased off toward the extremes.
QColor seedTone(qreal hueShiftDegrees, qreal chroma, int tone) {
  const QColor seed(hud::accent);
  qreal h = seed.hslHueF() + hueShiftDegrees / 360.0;
  // Wraps the shifted hue back into [0, 1); for example 0.95 + 60/360 = 1.117 becomes 0.117.
  h -= std::floor(h);
  const qreal l = tone / 100.0;
  // Saturation eases off away from mid lightness; tone 90 with chroma 0.9 gives 0.9 × (1 − 0.4 ×
  // 0.6) = 0.684.
  const qreal s = std::clamp(chroma * (1.0 - std::abs(l - 0.5) * 0.6), 0.0, 1.0);
  return QColor::fromHslF(static_cast<float>(h), static_cast<float>(s), static_cast<float>(l));
}

HudTheme makeTheme(Brightness b) {
  HudTheme th;
  th.brightness = b;
  const bool dark = b == Brightness::Dark;
  const QColor accent(hud::accent);
  // On the light theme the accent is moved 45% toward black, so controls keep contrast on white
  // surfaces.
  th.primary = dark ? accent : lerpColor(accent, QColor(0, 0, 0), 0.45);
  th.onPrimary = dark ? QColor(0xFF04070D) : QColor(Qt::white);
  th.primaryContainer = seedTone(0, 0.9, dark ? 30 : 90);
  th.onPrimaryContainer = seedTone(0, 0.9, dark ? 90 : 10);
  th.secondary = QColor(hud::secondary);
  th.tertiary = seedTone(60, 0.5, dark ? 80 : 40);
  th.error = dark ? QColor(0xFFF2B8B5) : QColor(0xFFB3261E);
  th.surface = dark ? QColor(0xFF0E1424) : QColor(Qt::white);
  th.onSurface = dark ? QColor(0xFFE7ECFA) : QColor(0xFF0B1020);
  th.onSurfaceVariant = dark ? QColor(0xFF93A0BE) : QColor(0xFF55607A);
  th.surfaceContainerHighest = dark ? QColor(0xFF172036) : QColor(0xFFE9EDF7);
  th.outline = dark ? QColor(0xFF26324D) : QColor(0xFFD5DBEA);
  th.outlineVariant = th.outline;
  th.background = dark ? QColor(0xFF070A12) : QColor(0xFFF3F5FB);
  th.appBar = dark ? QColor(kDarkChrome) : QColor(Qt::white);
  th.navigation = dark ? QColor(kDarkChrome) : QColor(Qt::white);
  th.drawer = dark ? QColor(kDarkDrawer) : QColor(Qt::white);
  th.fieldFill = dark ? QColor(kDarkField) : QColor(0xFFF6F8FD);
  th.chipFill = dark ? QColor(kDarkField) : QColor(0xFFF1F4FB);
  th.snackBackground = dark ? QColor(kDarkField) : QColor(0xFF1A2236);
  // Kept light in both themes because the light theme's snack background is dark too.
  th.snackText = QColor(0xFFE7ECFA);
  return th;
}

// A function-local static, created dark on first use; applyHudTheme assigns into it, so references
// already returned by currentHudTheme stay valid and see the new colours.
HudTheme& current() {
  static HudTheme theme = makeTheme(Brightness::Dark);
  return theme;
}

// Characters below U+0250 are Basic Latin through Latin Extended-B; an empty string counts as
// Latin only.
bool isLatinOnly(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x0250; });
}

// The Odia block is U+0B00–U+0B7F; an empty string has no Odia.
bool hasOdia(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 0x0B00 && c.unicode() <= 0x0B7F; });
}

}  // namespace

QColor withOpacity(const QColor& colour, qreal opacity) {
  QColor c = colour;
  // The clamp keeps alpha in [0, 1] when opacity is above 1.
  c.setAlphaF(static_cast<float>(std::clamp(colour.alphaF() * opacity, 0.0, 1.0)));
  return c;
}

QColor over(const QColor& top, qreal opacity, const QColor& base) {
  const qreal a = std::clamp(top.alphaF() * opacity, 0.0, 1.0);
  // Example: red 255 at alpha 0.14 over red 0 gives lround(35.7) = 36; the result takes the base's
  // alpha.
  auto mix = [a](int t, int b) { return static_cast<int>(std::lround(t * a + b * (1.0 - a))); };
  return QColor(mix(top.red(), base.red()), mix(top.green(), base.green()),
                mix(top.blue(), base.blue()), base.alpha());
}

QColor lerpColor(const QColor& a, const QColor& b, qreal t) {
  // t is not clamped, and alpha is interpolated like the colour channels; 100 toward 0 at t = 0.45
  // gives 55.
  auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                mix(a.alpha(), b.alpha()));
}

qreal contrastRatio(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](qreal v) {
      // sRGB channel linearisation before the luminance weights.
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const qreal la = luminance(a);
  const qreal lb = luminance(b);
  // The argument order does not matter; black against white gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

HudTheme buildHudTheme(Brightness brightness) {
  return makeTheme(brightness);
}

const HudTheme& currentHudTheme() {
  return current();
}

void applyHudTheme(Brightness brightness) {
  current() = makeTheme(brightness);
  // Without a QApplication (no instance, or a core-only one) only the theme data changes.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // The style is installed before the palette is set, because changing the application style can
    // put back a default palette.
    installHudStyle();
    const QPalette palette = current().palette();
    app->setPalette(palette);
    QToolTip::setPalette(palette);
    // Runs last: widgets whose palette the style set explicitly do not follow the application
    // palette and need the new colours pushed.
    HudStyle::refreshThemedWidgets();
  }
}

// Labels match exactly and case-sensitively, so "Good" is good while "good" is caution; a label in
// none of the lists falls back to caution.
QColor qualityColor(std::string_view label) {
  static constexpr std::array<std::string_view, 5> kGood = {"Excellent", "Auspicious", "Very good",
                                                            "ideal", "Good"};
  static constexpr std::array<std::string_view, 4> kCaution = {"Mixed", "Average", "Neutral",
                                                               "good"};
  static constexpr std::array<std::string_view, 6> kBad = {
      "Adverse", "Very adverse", "Inauspicious", "Avoid", "bad", "Needs attention"};
  auto in = [label](const auto& list) {
    return std::find(list.begin(), list.end(), label) != list.end();
  };
  if (in(kGood)) return QColor(hud::good);
  if (in(kCaution)) return QColor(hud::caution);
  if (in(kBad)) return QColor(hud::bad);
  return QColor(hud::caution);
}

QColor qualityColor(const QString& label) {
  // The UTF-8 bytes stay alive in utf8 for as long as the view is used.
  const QByteArray utf8 = label.toUtf8();
  return qualityColor(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QColor elementColor(std::string_view text) {
  struct Rule {
    std::string_view a, b;
    QRgb colour;
  };
  static constexpr std::array<Rule, 5> kRules = {{
      {"water", "jal", hud::water},
      {"fire", "agni", hud::fire},
      {"earth", "prithvi", hud::earth},
      {"air", "vayu", hud::air},
      {"space", "akash", hud::space},
  }};
  // Lower-cases ASCII only and searches substrings, so the first rule in table order wins: "Fire
  // and water" gives water, "Agni kona" gives fire, and no match gives the accent.
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const Rule& r : kRules) {
    if (lower.find(r.a) != std::string::npos || lower.find(r.b) != std::string::npos)
      return QColor(r.colour);
  }
  return QColor(hud::accent);
}

QColor elementColor(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return elementColor(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QFont hudFont(int pixelSize, int weight, qreal letterSpacing, const QString& forText) {
  QFont f = QApplication::font();
  f.setPixelSize(pixelSize);
  f.setWeight(static_cast<QFont::Weight>(weight));
  // An empty forText counts as Latin, so the spacing applies to it; any character from U+0250 up
  // drops the spacing.
  if (letterSpacing != 0 && isLatinOnly(forText))
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  f.setWordSpacing(wordSpacingFor(pixelSize, forText));
  return f;
}

qreal wordSpacingFor(int pixelSize, const QString& forText) {
  // Lohit Odia's space is 0.125 em; the Latin and Noto fonts' is about 0.26 em.
  constexpr qreal kOdiaSpaceMissing = 0.135;
  // Where it is missing (Windows), the system's Odia font has a usual space.
  static const bool lohit = QFontDatabase::hasFamily(QStringLiteral("Lohit Odia"));
  // With no text given, the current language code "or" decides whether the text is Odia.
  const bool odia = forText.isEmpty() ? currentLanguage() == "or" : hasOdia(forText);
  // Rounded to quarter pixels: 16 px × 0.135 = 2.16, × 4 = 8.64 → 9, / 4 = 2.25 px; 0 without
  // Lohit Odia or without Odia text.
  return lohit && odia ? std::round(pixelSize * kOdiaSpaceMissing * 4) / 4 : 0;
}

QFont textFont(TextStyle style, const QString& forText) {
  switch (style) {
    case TextStyle::TitleLarge:
      return hudFont(22, 800, 0.6, forText);
    case TextStyle::TitleMedium:
      return hudFont(16, 700, 0.4, forText);
    case TextStyle::TitleSmall:
      return hudFont(14, 700, 0, forText);
    case TextStyle::LabelMedium:
      return hudFont(12, 700, 1.1, forText);
    case TextStyle::LabelSmall:
      return hudFont(11, 600, 0, forText);
    case TextStyle::BodyLarge:
      return hudFont(16, 400, 0, forText);
    case TextStyle::BodyMedium:
      return hudFont(14, 400, 0, forText);
    case TextStyle::BodySmall:
      return hudFont(12, 400, 0, forText);
  }
  // Reached only for a value outside the enumerators.
  return QApplication::font();
}

QPalette HudTheme::palette() const {
  QPalette p;
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    // Disabled text is the main text colour at 38% of its alpha.
    const QColor text = disabled ? withOpacity(onSurface, 0.38) : onSurface;
    p.setColor(group, QPalette::Window, background);
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Base, fieldFill);
    p.setColor(group, QPalette::AlternateBase, surfaceContainerHighest);
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::PlaceholderText, withOpacity(onSurfaceVariant, 0.9));
    p.setColor(group, QPalette::Button, surface);
    p.setColor(group, QPalette::ButtonText, disabled ? text : onSurfaceVariant);
    p.setColor(group, QPalette::BrightText, onPrimary);
    // Disabled selections use the outline colour instead of the accent.
    p.setColor(group, QPalette::Highlight, disabled ? outline : primary);
    p.setColor(group, QPalette::HighlightedText, onPrimary);
    p.setColor(group, QPalette::ToolTipBase, surfaceContainerHighest);
    p.setColor(group, QPalette::ToolTipText, onSurface);
    p.setColor(group, QPalette::Link, primary);
    p.setColor(group, QPalette::LinkVisited, secondary);
    p.setColor(group, QPalette::Light, surfaceContainerHighest);
    p.setColor(group, QPalette::Midlight, surfaceContainerHighest);
    p.setColor(group, QPalette::Mid, outline);
    p.setColor(group, QPalette::Dark, outline);
    p.setColor(group, QPalette::Shadow, QColor(0, 0, 0, 160));
  }
  return p;
}

QColor readableTextColour(const QColor& colour) {
  // Tint 0 is the text drawn straight on a backdrop; the others are the chip and badge tints.
  static constexpr qreal kTints[] = {0, chipTint, badgeTint};
  const HudTheme& th = currentHudTheme();
  // Such texts sit on their own tint (chips, badges) or directly (score numbers, row titles)
  // over the page or a card (both ends of its fill); they must read at 4.5:1 on each.
  // Darkened on light, lightened on dark, hue kept.
  const HudPanelDecoration panel = hudPanel(th);
  // fillTo is composited over the page background at its own alpha, so contrast is measured
  // against what is actually seen.
  const QColor backdrops[] = {th.background, th.surface, panel.fillFrom,
                              over(panel.fillTo, 1.0, th.background)};
  auto reads = [&](const QColor& text) {
    return std::all_of(std::begin(backdrops), std::end(backdrops), [&](const QColor& b) {
      return std::all_of(std::begin(kTints), std::end(kTints), [&](qreal tint) {
        return contrastRatio(text, over(colour, tint, b)) >= 4.5;
      });
    });
  };
  // Light themes start from a darker(165) copy; dark themes start from the colour itself.
  QColor text = th.isDark() ? colour : colour.darker(165);
  // At most 24 steps; if none reads, the last stepped colour is returned.
  for (int step = 0; step < 24 && !reads(text); ++step)
    text = th.isDark() ? text.lighter(106) : text.darker(110);
  return text;
}

bool showsFocusRing(const QWidget* widget) {
  if (!widget || !widget->hasFocus()) return false;
  const QWidget* window = widget->window();
  // The window carries WA_KeyboardFocusChange when the latest focus change came from the keyboard.
  return window && window->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusRing(QPainter* painter, const QRectF& box, qreal radius) {
  // The pen is centred on the path, so insetting by half its width keeps the stroke inside box.
  // With width 2 and radius 12, the rect is inset by 1 and drawn with corners of 11.
  const qreal half = focusRingWidth / 2;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(currentHudTheme().primary, focusRingWidth));
  painter->drawRoundedRect(box.adjusted(half, half, -half, -half),
                           std::max<qreal>(0, radius - half), std::max<qreal>(0, radius - half));
  painter->restore();
}

}  // namespace vaastu
