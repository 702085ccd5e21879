#include "theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringBuilder>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "widgets/hud_panel.h"
#include "widgets/icons.h"

namespace vaastu {

namespace {

constexpr QRgb kDarkChrome = 0xFF090D18;  // app bar, rail, bottom bar (dark)
constexpr QRgb kDarkDrawer = 0xFF0A0F1C;
constexpr QRgb kDarkField = 0xFF111A2E;  // text fields, chips, snack bars (dark)

// A tone of the seed's hue, for the roles the HUD look does not fix itself. This is a light
// approximation of tonal palettes: same hue, chroma eased off toward the extremes.
QColor seedTone(qreal hueShiftDegrees, qreal chroma, int tone) {
  const QColor seed(hud::accent);
  qreal h = seed.hslHueF() + hueShiftDegrees / 360.0;
  h -= std::floor(h);
  const qreal l = tone / 100.0;
  const qreal s = std::clamp(chroma * (1.0 - std::abs(l - 0.5) * 0.6), 0.0, 1.0);
  return QColor::fromHslF(static_cast<float>(h), static_cast<float>(s), static_cast<float>(l));
}

HudTheme makeTheme(Brightness b) {
  HudTheme th;
  th.brightness = b;
  const bool dark = b == Brightness::Dark;
  const QColor accent(hud::accent);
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
  th.snackText = QColor(0xFFE7ECFA);
  return th;
}

HudTheme& current() {
  static HudTheme theme = makeTheme(Brightness::Dark);
  return theme;
}

bool isLatinOnly(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x0250; });
}

// The image as a PNG file (8-bit RGBA). Written here rather than through the image writer,
// which loads every image-format plugin to learn whether one of them wants to write PNG:
// a few milliseconds of the start-up for one small glyph.
bool writePng(const QImage& source, const QString& path) {
  const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
  if (image.isNull()) return false;
  auto crc32 = [](const QByteArray& bytes) {
    static const std::array<quint32, 256> table = [] {
      std::array<quint32, 256> t{};
      for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
      }
      return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char b : bytes) c = table[(c ^ static_cast<quint8>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
  };
  auto be32 = [](QByteArray& out, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.append(static_cast<char>((v >> shift) & 0xFF));
  };
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  auto chunk = [&](const char* type, const QByteArray& data) {
    be32(png, static_cast<quint32>(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    png += typed;
    be32(png, crc32(typed));
  };
  QByteArray header;
  be32(header, static_cast<quint32>(image.width()));
  be32(header, static_cast<quint32>(image.height()));
  header.append("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  chunk("IHDR", header);
  QByteArray rows;
  const qsizetype rowBytes = qsizetype(image.width()) * 4;
  rows.reserve((rowBytes + 1) * image.height());
  for (int y = 0; y < image.height(); ++y) {
    rows.append('\0');  // no row filter
    rows.append(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
  }
  chunk("IDAT", qCompress(rows).mid(4));  // a zlib stream behind a 4-byte length
  chunk("IEND", {});
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
}

// Style sheets take images by path only: the few glyphs they need are drawn from the icon
// font into a private temporary folder once per colour and run.
QString styleImage(std::string_view icon, const QColor& colour) {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vaastu-ui-XXXXXX"));
  if (!dir.isValid()) return {};
  const QString path =
      dir.filePath(QString::fromLatin1(icon.data(), qsizetype(icon.size())) + QLatin1Char('_') +
                   colour.name(QColor::HexArgb).mid(1) + QStringLiteral(".png"));
  if (!QFile::exists(path) && !writePng(iconPixmap(icon, 18, colour).toImage(), path)) return {};
  return QDir::fromNativeSeparators(path);
}

}  // namespace

QColor withOpacity(const QColor& colour, qreal opacity) {
  QColor c = colour;
  c.setAlphaF(static_cast<float>(std::clamp(colour.alphaF() * opacity, 0.0, 1.0)));
  return c;
}

QColor over(const QColor& top, qreal opacity, const QColor& base) {
  const qreal a = std::clamp(top.alphaF() * opacity, 0.0, 1.0);
  auto mix = [a](int t, int b) { return static_cast<int>(std::lround(t * a + b * (1.0 - a))); };
  return QColor(mix(top.red(), base.red()), mix(top.green(), base.green()),
                mix(top.blue(), base.blue()), base.alpha());
}

QColor lerpColor(const QColor& a, const QColor& b, qreal t) {
  auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                mix(a.alpha(), b.alpha()));
}

qreal contrastRatio(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](qreal v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const qreal la = luminance(a);
  const qreal lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString cssColor(const QColor& c) {
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(c.alpha());
}

HudTheme buildHudTheme(Brightness brightness) {
  return makeTheme(brightness);
}

const HudTheme& currentHudTheme() {
  return current();
}

void applyHudTheme(Brightness brightness) {
  current() = makeTheme(brightness);
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    app->setPalette(current().palette());
    app->setStyleSheet(current().styleSheet());
  }
}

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
  if (letterSpacing != 0 && isLatinOnly(forText))
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return f;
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
  return QApplication::font();
}

QPalette HudTheme::palette() const {
  QPalette p;
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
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

QString HudTheme::styleSheet() const {
  const QString acc = cssColor(primary);
  auto a = [this](qreal o) { return cssColor(withOpacity(primary, o)); };
  const QString onSurf = cssColor(onSurface);
  const QString onVar = cssColor(onSurfaceVariant);
  const QString surf = cssColor(surface);
  const QString out = cssColor(outline);
  const QString field = cssColor(fieldFill);
  const QString chip = cssColor(chipFill);
  const QString disabledText = cssColor(withOpacity(onSurface, 0.38));
  const QString cardBorder = a(isDark() ? 0.30 : 0.22);
  const QString cardFill = cssColor(isDark() ? withOpacity(surface, 0.92) : surface);
  const QString filledHover = cssColor(isDark() ? primary.lighter(112) : primary.darker(112));
  // On the light theme the accent on its own 18 % tint falls just short of 4.5:1; a shade
  // darker keeps the hue and reads.
  const QString selectedText = isDark() ? acc : cssColor(primary.darker(115));

  QString s;
  s += u"QToolTip { background: " % cssColor(surfaceContainerHighest) % u"; color: " % onSurf %
       u"; border: 1px solid " % out % u"; padding: 4px 6px; }\n";

  // Chrome: app bar, navigation, drawer.
  s += u"#titleBar { background: " % cssColor(appBar) % u"; border-bottom: 1px solid " % a(0.35) %
       u"; }\n";
  s += u"#sideRail, #sideRailScroll, #sideRailScroll > QWidget > QWidget { background: " %
       cssColor(navigation) % u"; border: none; }\n";
  s += u"#drawerPanel { background: " % cssColor(drawer) % u"; border-right: 1px solid " % a(0.35) %
       u"; }\n";
  s += u"#railDivider, QFrame[divider=\"true\"] { background: " % out % u"; border: none; }\n";

  // Title bar and other icon buttons.
  s += u"QToolButton { background: transparent; border: none; border-radius: 10px; color: " %
       onSurf % u"; padding: 6px; }\n";
  s += u"QToolButton:hover { background: " % a(0.12) % u"; }\n";
  s += u"QToolButton:pressed, QToolButton:checked { background: " % a(0.20) % u"; }\n";
  s += u"QToolButton::menu-indicator { image: none; width: 0px; }\n";

  // Buttons: outlined by default, filled / text / tonal by the "variant" property.
  s += u"QPushButton { background: transparent; color: " % acc % u"; border: 1px solid " % a(0.60) %
       u"; border-radius: 12px; padding: 8px 16px; font-weight: 700; }\n";
  s += u"QPushButton:hover { background: " % a(0.08) % u"; }\n";
  s += u"QPushButton:pressed { background: " % a(0.16) % u"; }\n";
  s += u"QPushButton:disabled { color: " % disabledText % u"; border-color: " % out % u"; }\n";
  s += u"QPushButton[variant=\"filled\"] { background: " % acc % u"; color: " %
       cssColor(onPrimary) % u"; border: none; }\n";
  s += u"QPushButton[variant=\"filled\"]:hover { background: " % filledHover % u"; }\n";
  s += u"QPushButton[variant=\"filled\"]:disabled { background: " % out % u"; color: " %
       disabledText % u"; }\n";
  s += u"QPushButton[variant=\"tonal\"] { background: " % a(0.18) % u"; border: none; }\n";
  s += u"QPushButton[variant=\"text\"] { border: none; padding: 8px 10px; }\n";
  s += u"QPushButton[variant=\"fab\"] { background: " % acc % u"; color: " % cssColor(onPrimary) %
       u"; border: none; border-radius: 16px; padding: 14px 18px; }\n";
  s += u"QPushButton[chip=\"true\"] { background: " % chip % u"; color: " % onSurf %
       u"; border: 1px solid " % out %
       u"; border-radius: 16px; padding: 6px 12px; "
       u"min-height: 20px; font-weight: 600; }\n";
  s += u"QPushButton[chip=\"true\"]:checked { background: " % a(0.18) % u"; color: " %
       selectedText % u"; border-color: " % a(0.50) % u"; }\n";
  s += u"QPushButton[segment=\"true\"] { background: transparent; color: " % onSurf %
       u"; border: 1px solid " % a(0.50) %
       u"; border-radius: 12px; padding: 7px 12px; "
       u"font-weight: 600; }\n";
  s += u"QPushButton[segment=\"true\"]:checked { background: " % a(0.18) % u"; color: " %
       selectedText % u"; }\n";

  // Text fields.
  const QString fieldRule = u"background: " % field % u"; color: " % onSurf %
                            u"; border: 1px solid " % out %
                            u"; border-radius: 12px; padding: 6px 10px; "
                            u"selection-background-color: " %
                            a(0.45) % u"; selection-color: " % onSurf % u";";
  s += u"QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QComboBox "
       u"{ " %
       fieldRule % u" }\n";
  s += u"QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, "
       u"QDoubleSpinBox:focus, QDateEdit:focus, QComboBox:focus, QComboBox:on { border: 2px "
       u"solid " %
       acc % u"; padding: 5px 9px; }\n";
  s += u"QLineEdit:disabled, QComboBox:disabled { color: " % disabledText % u"; }\n";
  s += u"QComboBox { padding-right: 28px; }\n";
  s += u"QComboBox:focus, QComboBox:on { padding-right: 27px; }\n";
  s += u"QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; "
       u"width: 28px; border: none; background: transparent; }\n";
  const QString arrow = styleImage("expand_more", onSurfaceVariant);
  if (!arrow.isEmpty())
    s += u"QComboBox::down-arrow { image: url(" % arrow % u"); width: 18px; height: 18px; }\n";
  s += u"QComboBox QAbstractItemView { background: " % surf % u"; color: " % onSurf %
       u"; border: 1px solid " % a(0.35) % u"; selection-background-color: " % a(0.14) %
       u"; selection-color: " % acc % u"; outline: none; padding: 4px; }\n";

  // Overlays.
  s += u"QMenu { background: " % surf % u"; color: " % onSurf % u"; border: 1px solid " % a(0.35) %
       u"; border-radius: 12px; padding: 6px; }\n";
  s += u"QMenu::item { padding: 8px 18px 8px 8px; border-radius: 8px; background: "
       u"transparent; }\n";
  s += u"QMenu::item:selected { background: " % a(0.14) % u"; }\n";
  s += u"QMenu::icon { padding-left: 8px; }\n";
  s += u"QMenu::separator { height: 1px; background: " % out % u"; margin: 4px 8px; }\n";
  s += u"QDialog, QMessageBox { background: " % surf % u"; border: 1px solid " % a(0.35) % u"; }\n";
  s += u"#snackBar { background: " % cssColor(snackBackground) % u"; color: " %
       cssColor(snackText) % u"; border: 1px solid " % a(0.50) %
       u"; border-radius: 10px; padding: 10px 14px; }\n";
  s += u"#snackBar QLabel { background: transparent; border: none; padding: 0; color: " %
       cssColor(snackText) % u"; }\n";
  // The message is dark in both themes: its action takes the bright accent.
  s += u"#snackBar QPushButton { color: " % cssColor(QColor(hud::accent)) % u"; }\n";

  // Cards built as plain frames (SectionCard paints its own panel).
  s += u"QFrame[card=\"true\"] { background: " % cardFill % u"; border: 1px solid " % cardBorder %
       u"; border-radius: 16px; }\n";
  // The Brahmasthan card of the compass, in the space colour whatever the theme. Part of the
  // application's sheet so that the card needs no sheet of its own, which would make every
  // widget inside it be styled again from a combined sheet.
  const QColor space(hud::space);
  s += u"QFrame[centreCard=\"true\"] { background: " % cssColor(withOpacity(space, 0.10)) %
       u"; border: 1px solid " % cssColor(withOpacity(space, 0.45)) % u"; border-radius: 16px; }\n";

  // Labels by role.
  s += u"QLabel[role=\"secondary\"] { color: " % onVar % u"; }\n";
  s += u"QLabel[role=\"accent\"] { color: " % acc % u"; }\n";

  // Progress, sliders, scroll bars, tabs.
  s += u"QProgressBar { background: " % out %
       u"; border: none; border-radius: 3px; "
       u"max-height: 6px; text-align: center; color: transparent; }\n";
  s += u"QProgressBar::chunk { background: " % acc % u"; border-radius: 3px; }\n";
  s += u"QSlider::groove:horizontal { height: 4px; background: " % out %
       u"; border-radius: 2px; }\n";
  s += u"QSlider::sub-page:horizontal { background: " % acc % u"; border-radius: 2px; }\n";
  s += u"QSlider::handle:horizontal { background: " % acc %
       u"; width: 16px; margin: -6px 0; border-radius: 8px; }\n";
  s += u"QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget { background: "
       u"transparent; border: none; "
       u"}\n";
  s += u"QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }\n";
  s += u"QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }\n";
  s += u"QScrollBar::handle { background: " % cssColor(withOpacity(onSurfaceVariant, 0.35)) %
       u"; border-radius: 3px; min-height: 32px; min-width: 32px; }\n";
  s += u"QScrollBar::handle:hover { background: " % cssColor(withOpacity(onSurfaceVariant, 0.6)) %
       u"; }\n";
  s += u"QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }\n";
  s += u"QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n";
  s += u"QTabBar::tab { background: transparent; color: " % onVar %
       u"; padding: 8px 14px; border: none; border-bottom: 2px solid transparent; "
       u"font-weight: 600; }\n";
  s += u"QTabBar::tab:selected { color: " % acc % u"; border-bottom: 2px solid " % acc % u"; }\n";
  s += u"QCheckBox, QRadioButton { color: " % onSurf % u"; spacing: 8px; }\n";
  return s;
}

QColor readableTextColour(const QColor& colour) {
  const HudTheme& th = currentHudTheme();
  // Such texts sit on their own 16 % tint over the page or a card (both ends of its fill);
  // they must read at 4.5:1 on each. Darkened on light, lightened on dark, hue kept.
  const HudPanelDecoration panel = hudPanel(th);
  const QColor backdrops[] = {th.background, th.surface, panel.fillFrom,
                              over(panel.fillTo, 1.0, th.background)};
  auto reads = [&](const QColor& text) {
    return std::all_of(std::begin(backdrops), std::end(backdrops), [&](const QColor& b) {
      return contrastRatio(text, over(colour, 0.16, b)) >= 4.5;
    });
  };
  QColor text = th.isDark() ? colour : colour.darker(165);
  for (int step = 0; step < 24 && !reads(text); ++step)
    text = th.isDark() ? text.lighter(106) : text.darker(110);
  return text;
}

}  // namespace vaastu
