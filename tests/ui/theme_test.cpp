// Colour mappings, theme roles and the backdrop painter.
#include "theme/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <string>
#include <vector>

#include "engine/i18n.h"
#include "support/param_name.h"
#include "theme/hud_style.h"
#include "widgets/hud_background.h"
#include "widgets/hud_panel.h"

namespace vaastu {

// The brightness by name in test output (found by argument-dependent lookup, so it lives in the
// enum's namespace).
static void PrintTo(Brightness b, std::ostream* os) {
  *os << (b == Brightness::Light ? "Light" : "Dark");
}

namespace {

struct ColourCase {
  const char* text;
  QRgb expected;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class QualityColorTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(QualityColorTest, MapsTheUntranslatedLabel) {
  EXPECT_EQ(qualityColor(std::string_view(GetParam().text)).rgba(), GetParam().expected);
  EXPECT_EQ(qualityColor(QString::fromUtf8(GetParam().text)).rgba(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, QualityColorTest,
    ::testing::Values(ColourCase{"Excellent", hud::good}, ColourCase{"Auspicious", hud::good},
                      ColourCase{"Very good", hud::good}, ColourCase{"ideal", hud::good},
                      ColourCase{"Good", hud::good},
                      // The room verdict "good" is amber, unlike the quality label "Good".
                      ColourCase{"good", hud::caution}, ColourCase{"Mixed", hud::caution},
                      ColourCase{"Average", hud::caution}, ColourCase{"Neutral", hud::caution},
                      ColourCase{"Adverse", hud::bad}, ColourCase{"Very adverse", hud::bad},
                      ColourCase{"Inauspicious", hud::bad}, ColourCase{"Avoid", hud::bad},
                      ColourCase{"bad", hud::bad}, ColourCase{"Needs attention", hud::bad},
                      // Exact comparison: other spellings and unknown labels are amber.
                      ColourCase{"", hud::caution}, ColourCase{"GOOD", hud::caution},
                      ColourCase{"Bad", hud::caution}, ColourCase{"Excellent ", hud::caution},
                      ColourCase{"अच्छा", hud::caution}),
    [](const auto& info) { return test::exactName(info.param.text); });

class ElementColorTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ElementColorTest, FindsTheElementAnywhereIgnoringCase) {
  EXPECT_EQ(elementColor(std::string_view(GetParam().text)).rgba(), GetParam().expected);
  EXPECT_EQ(elementColor(QString::fromUtf8(GetParam().text)).rgba(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ElementColorTest,
    ::testing::Values(ColourCase{"Water", hud::water}, ColourCase{"Jal tattva", hud::water},
                      ColourCase{"FIRE", hud::fire}, ColourCase{"Agni", hud::fire},
                      ColourCase{"Earth", hud::earth}, ColourCase{"prithvi", hud::earth},
                      ColourCase{"Air", hud::air}, ColourCase{"VAYU", hud::air},
                      ColourCase{"Space (Akash)", hud::space}, ColourCase{"space", hud::space},
                      // Water is tested first.
                      ColourCase{"Fire and water", hud::water},
                      ColourCase{"Earth with fire", hud::fire}, ColourCase{"Stone", hud::accent},
                      ColourCase{"", hud::accent}),
    [](const auto& info) { return test::exactName(info.param.text); });

TEST(HudTheme, PrimaryIsTheAccentOnDarkAndTheAccentDarkenedOnLight) {
  EXPECT_EQ(buildHudTheme(Brightness::Dark).primary, QColor(hud::accent));
  EXPECT_EQ(buildHudTheme(Brightness::Light).primary,
            lerpColor(QColor(hud::accent), QColor(Qt::black), 0.45));
}

TEST(HudTheme, BrightnessIsKeptAndThePaletteCarriesTheRoles) {
  const HudTheme dark = buildHudTheme(Brightness::Dark);
  const HudTheme light = buildHudTheme(Brightness::Light);
  EXPECT_TRUE(dark.isDark());
  EXPECT_FALSE(light.isDark());
  EXPECT_LT(dark.background.lightness(), 40);
  EXPECT_GT(light.background.lightness(), 215);
  EXPECT_EQ(dark.secondary, light.secondary);
  // The palette carries the roles to stock widgets.
  for (const HudTheme& th : {dark, light}) {
    EXPECT_EQ(th.palette().color(QPalette::Window), th.background);
    EXPECT_EQ(th.palette().color(QPalette::Text), th.onSurface);
    EXPECT_EQ(th.palette().color(QPalette::Base), th.fieldFill);
    EXPECT_EQ(th.palette().color(QPalette::Highlight), th.primary);
    EXPECT_EQ(th.palette().color(QPalette::ToolTipBase), th.surfaceContainerHighest);
  }
}

// ---------------------------------------------------------------------------------------------
// Every text of both themes reads at 4.5:1 or better against what it is drawn on.

constexpr qreal kMinContrast = 4.5;

// The ratio of a text colour, possibly translucent, as it shows on an opaque backdrop.
qreal shownContrast(const QColor& text, const QColor& backdrop) {
  return contrastRatio(over(text, 1.0, backdrop), backdrop);
}

struct Backdrop {
  const char* name;
  QColor colour;
};

// Everything body text is drawn on: the page, cards (both ends of their gradient), chrome,
// fields, chips and tool tips.
std::vector<Backdrop> textBackdrops(const HudTheme& th) {
  const HudPanelDecoration panel = hudPanel(th);
  return {{"background", th.background}, {"surface", th.surface},
          {"cardTop", panel.fillFrom},   {"cardBottom", over(panel.fillTo, 1.0, th.background)},
          {"appBar", th.appBar},         {"navigation", th.navigation},
          {"drawer", th.drawer},         {"fieldFill", th.fieldFill},
          {"chipFill", th.chipFill},     {"surfaceContainerHighest", th.surfaceContainerHighest}};
}

// Where content sits: the page and the cards (chips, pills, badges, segments, lists).
std::vector<Backdrop> contentBackdrops(const HudTheme& th) {
  std::vector<Backdrop> all = textBackdrops(th);
  all.resize(4);
  return all;
}

class ThemeContrast : public ::testing::TestWithParam<Brightness> {
 protected:
  void SetUp() override {
    _before = currentHudTheme().brightness;
    applyHudTheme(GetParam());
  }
  void TearDown() override { applyHudTheme(_before); }
  const HudTheme& th() const { return currentHudTheme(); }

 private:
  Brightness _before = Brightness::Dark;
};

TEST_P(ThemeContrast, TextRolesReadOnEveryBackdrop) {
  const std::vector<std::pair<const char*, QColor>> roles = {
      {"onSurface", th().onSurface},
      {"onSurfaceVariant", th().onSurfaceVariant},
      {"primary", th().primary},
      {"error", th().error}};
  for (const auto& [role, colour] : roles) {
    for (const Backdrop& b : textBackdrops(th())) {
      EXPECT_GE(shownContrast(colour, b.colour), kMinContrast)
          << role << " on " << b.name << ": " << colour.name(QColor::HexArgb).toStdString()
          << " on " << b.colour.name(QColor::HexArgb).toStdString();
    }
  }
}

TEST_P(ThemeContrast, TextOnFilledAreasReads) {
  EXPECT_GE(shownContrast(th().onPrimary, th().primary), kMinContrast);
  EXPECT_GE(shownContrast(th().onPrimaryContainer, th().primaryContainer), kMinContrast);
  EXPECT_GE(shownContrast(th().snackText, th().snackBackground), kMinContrast);
  // Hints inside empty text fields.
  EXPECT_GE(shownContrast(th().palette().color(QPalette::PlaceholderText), th().fieldFill),
            kMinContrast);
  // Selected text of menus and drop-down lists, on the accent's tint over the surface.
  EXPECT_GE(shownContrast(th().onSurface, over(th().primary, 0.45, th().fieldFill)), kMinContrast);
}

// Checked chips and segments and the selected drop-down entry: the text the style draws on the
// tint it draws, over every surface they sit on.
TEST_P(ThemeContrast, SelectedEntriesRead) {
  struct Entry {
    const char* name;
    QColor text, tint;
  };
  const QStyle::State checked = QStyle::State_Enabled | QStyle::State_On;
  const ButtonLook chip = buttonLook(th(), ButtonKind::Chip, checked);
  const ButtonLook segment = buttonLook(th(), ButtonKind::Segment, checked);
  const ListSelectionLook list = listSelectionLook(th(), true);
  const ListSelectionLook menu = listSelectionLook(th(), false);
  for (const Entry& e :
       {Entry{"chip", chip.text, chip.fill}, Entry{"segment", segment.text, segment.fill},
        Entry{"drop-down list", list.text, list.fill}, Entry{"menu", menu.text, menu.fill}}) {
    for (const Backdrop& b : contentBackdrops(th())) {
      const QColor backdrop = over(e.tint, 1.0, b.colour);  // the tint on the card or page
      EXPECT_GE(shownContrast(e.text, backdrop), kMinContrast) << e.name << " on " << b.name;
    }
  }
}

// Check boxes and radio buttons stand out from what they sit on, on and off.
TEST_P(ThemeContrast, CheckMarksStandOut) {
  for (const bool on : {false, true}) {
    const IndicatorLook l = indicatorLook(th(), on, true);
    for (const Backdrop& b : textBackdrops(th())) {
      EXPECT_GE(shownContrast(l.outline, b.colour), 3.0) << (on ? "on" : "off") << " on " << b.name;
      if (on) {
        EXPECT_GE(shownContrast(l.mark, l.fill), 3.0);
      }
    }
  }
}

// Meaning and element colours as text (chips, pills, badges, score numbers, row titles) on
// their own tints (chips and badges) and on the plain backdrops; every quality label's colour.
TEST_P(ThemeContrast, MeaningColoursAsTextRead) {
  std::vector<std::pair<std::string, QRgb>> colours = {
      {"good", hud::good},   {"caution", hud::caution}, {"bad", hud::bad},
      {"water", hud::water}, {"fire", hud::fire},       {"earth", hud::earth},
      {"air", hud::air},     {"space", hud::space},     {"accent", hud::accent}};
  for (const char* label : {"Excellent", "Auspicious", "Very good", "ideal", "Good", "Mixed",
                            "Average", "Neutral", "good", "Adverse", "Very adverse", "Inauspicious",
                            "Avoid", "bad", "Needs attention", "unknown"})
    colours.emplace_back(std::string("quality ") + label,
                         qualityColor(std::string_view(label)).rgba());
  for (const auto& [name, rgb] : colours) {
    const QColor text = readableTextColour(QColor(rgb));
    // The hue stays recognisable.
    EXPECT_NEAR(text.hsvHue(), QColor(rgb).hsvHue(), 3) << name;
    for (const Backdrop& b : contentBackdrops(th())) {
      for (const qreal tint : {0.0, chipTint, badgeTint}) {
        EXPECT_GE(shownContrast(text, over(QColor(rgb), tint, b.colour)), kMinContrast)
            << name << " on its " << tint << " tint over " << b.name;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemeContrast,
                         ::testing::Values(Brightness::Light, Brightness::Dark),
                         [](const auto& info) {
                           return info.param == Brightness::Light ? "Light" : "Dark";
                         });

// Odia words stand a usual word space apart (a quarter of the font's size, as a Latin space),
// in every size the styles use, drawn with the application's own font list.
TEST(HudTheme, OdiaWordsAreSpacedLikeOtherText) {
  if (!QFontDatabase::hasFamily(QStringLiteral("Lohit Odia")))
    GTEST_SKIP() << "Lohit Odia is not installed (scripts/deps.sh installs it)";
  const QFont saved = QApplication::font();
  QFont app = saved;
  app.setFamilies({QFontInfo(app).family(), QStringLiteral("Lohit Odia")});
  QApplication::setFont(app);
  setCurrentLanguage("or");
  const QString spaced = QString::fromUtf8("ମାଷ୍ଟର ବେଡରୁମ୍");
  const QString joined = QString::fromUtf8("ମାଷ୍ଟରବେଡରୁମ୍");
  for (TextStyle style : {TextStyle::TitleLarge, TextStyle::TitleSmall, TextStyle::BodyMedium,
                          TextStyle::BodySmall, TextStyle::LabelSmall}) {
    const QFont f = textFont(style, spaced);
    const QFontMetricsF fm(f);
    const qreal space = fm.horizontalAdvance(spaced) - fm.horizontalAdvance(joined);
    EXPECT_GE(space, 0.22 * f.pixelSize()) << f.pixelSize() << " px";
    EXPECT_LE(space, 0.34 * f.pixelSize()) << f.pixelSize() << " px";
  }
  // Other text keeps its spacing.
  EXPECT_EQ(textFont(TextStyle::BodyMedium, QStringLiteral("North East")).wordSpacing(), 0);
  setCurrentLanguage("en");
  EXPECT_EQ(textFont(TextStyle::BodyMedium).wordSpacing(), 0);
  QApplication::setFont(saved);
}

TEST(HudTheme, NeonGlowScalesBothShadows) {
  const QList<HudShadow> glow = neonGlow(QColor(hud::accent), 0.5);
  ASSERT_EQ(glow.size(), 2);
  EXPECT_NEAR(glow[0].colour.alphaF(), 0.14, 0.01);
  EXPECT_DOUBLE_EQ(glow[0].blurRadius, 9);
  EXPECT_DOUBLE_EQ(glow[0].spread, -2);
  EXPECT_NEAR(glow[1].colour.alphaF(), 0.06, 0.01);
  EXPECT_DOUBLE_EQ(glow[1].blurRadius, 18);
  EXPECT_DOUBLE_EQ(glow[1].spread, -4);
  EXPECT_EQ(glow[0].colour.rgb(), QColor(hud::accent).rgb());
}

TEST(HudTheme, PanelDecorationFollowsTheBrightness) {
  const HudPanelDecoration dark = hudPanel(buildHudTheme(Brightness::Dark));
  const HudPanelDecoration light = hudPanel(buildHudTheme(Brightness::Light));
  EXPECT_EQ(dark.radius, 16);
  EXPECT_EQ(dark.shadows.size(), 2);  // the neon glow
  EXPECT_EQ(light.shadows.size(), 1);
  EXPECT_DOUBLE_EQ(light.shadows[0].blurRadius, 14);
  EXPECT_NEAR(dark.border.alphaF(), 0.38, 0.01);
  EXPECT_NEAR(light.border.alphaF(), 0.30, 0.01);
  // Light: the primary at 6 % over white, ending on plain white.
  EXPECT_EQ(light.fillTo.rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(light.fillFrom, over(buildHudTheme(Brightness::Light).primary, 0.06, Qt::white));
  EXPECT_NEAR(dark.fillTo.alphaF(), 0.92, 0.01);
}

TEST(HudTheme, CompositingHelpers) {
  EXPECT_EQ(over(QColor(255, 0, 0), 0.5, QColor(0, 0, 255)), QColor(128, 0, 128));
  EXPECT_EQ(lerpColor(QColor(200, 100, 0), QColor(0, 0, 0), 0.5), QColor(100, 50, 0));
}

// ---------------------------------------------------------------------------------------------

QImage renderBackdrop(const HudPainter& painter, QSize size, qreal dpr = 1.0) {
  QImage image(size * dpr, QImage::Format_RGB32);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::magenta);
  QPainter p(&image);
  painter.paint(p, size, QRect(QPoint(0, 0), size));
  p.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(HudPainter, RepaintsOnlyWhenAnInputChanges) {
  const HudPainter dark(buildHudTheme(Brightness::Dark));
  const HudPainter sameDark(buildHudTheme(Brightness::Dark));
  const HudPainter light(buildHudTheme(Brightness::Light));
  EXPECT_FALSE(sameDark.shouldRepaint(dark));
  EXPECT_TRUE(light.shouldRepaint(dark));
  EXPECT_TRUE(HudPainter(dark.accent(), dark.glow(), dark.base(), false).shouldRepaint(dark));
  EXPECT_TRUE(HudPainter(dark.accent(), Qt::blue, dark.base(), true).shouldRepaint(dark));
}

TEST(HudPainter, CachedRenderingIsReusedUntilSizeOrInputsChange) {
  const HudPainter dark(buildHudTheme(Brightness::Dark));
  const HudPainter light(buildHudTheme(Brightness::Light));
  renderBackdrop(dark, QSize(200, 100));
  const int before = HudPainter::renderCount();
  renderBackdrop(dark, QSize(200, 100));
  renderBackdrop(HudPainter(buildHudTheme(Brightness::Dark)), QSize(200, 100), 2.0);
  EXPECT_EQ(HudPainter::renderCount(), before);
  renderBackdrop(dark, QSize(201, 100));
  EXPECT_EQ(HudPainter::renderCount(), before + 1);
  renderBackdrop(light, QSize(201, 100));
  EXPECT_EQ(HudPainter::renderCount(), before + 2);
}

// A wash started ahead is used once: going back to its size later (after another size was
// painted) draws it anew rather than taking the used one again.
TEST(HudPainter, AWashStartedAheadServesOnePaint) {
  const HudPainter dark(buildHudTheme(Brightness::Dark));
  const QSize first(230, 120), second(240, 130);
  const QImage expected = renderBackdrop(dark, first);
  renderBackdrop(dark, second);
  dark.washAhead(first);
  EXPECT_EQ(renderBackdrop(dark, first), expected);
  renderBackdrop(dark, second);
  EXPECT_EQ(renderBackdrop(dark, first), expected);
}

// Grid lines are lighter (dark theme) than the column next to them, at multiples of 36 from
// the top-left corner whatever the size.
TEST(HudPainter, GridStaysAnchoredAtTheTopLeft) {
  const HudPainter dark(buildHudTheme(Brightness::Dark));
  for (QSize size : {QSize(150, 120), QSize(400, 300)}) {
    const QImage img = renderBackdrop(dark, size);
    const int y = 50;
    for (int x : {36, 72, 108}) {
      EXPECT_GE(qGray(img.pixel(x, y)) - qGray(img.pixel(x + 2, y)), 4) << "x=" << x;
      EXPECT_LE(std::abs(qGray(img.pixel(x + 1, y)) - qGray(img.pixel(x + 2, y))), 1) << "x=" << x;
      EXPECT_LE(std::abs(qGray(img.pixel(x - 1, y)) - qGray(img.pixel(x - 2, y))), 1) << "x=" << x;
    }
    EXPECT_GE(qGray(img.pixel(10, 36)) - qGray(img.pixel(10, 38)), 4);
  }
}

// A repaint of part of the window draws exactly what a whole paint draws there, and a paint of
// several pieces leaves no pixel undrawn.
TEST(HudPainter, PiecesMatchTheWholeBackdrop) {
  for (Brightness b : {Brightness::Dark, Brightness::Light}) {
    const HudPainter painter(buildHudTheme(b));
    const QSize size(500, 330);
    const QImage whole = renderBackdrop(painter, size);
    QImage pieces(size, QImage::Format_RGB32);
    pieces.fill(Qt::magenta);
    {
      QPainter p(&pieces);
      for (const QRect& r : {QRect(0, 0, 37, 330), QRect(37, 0, 463, 71), QRect(37, 71, 200, 259),
                             QRect(237, 71, 263, 259)})
        painter.paint(p, size, r);
    }
    EXPECT_EQ(pieces.convertToFormat(QImage::Format_ARGB32), whole);
  }
}

// The gradient and glows are drawn small and enlarged: away from the grid, neighbouring pixels
// differ by at most two colour steps (the grid lines stand out by four or more), so no blocks
// show.
TEST(HudPainter, EnlargedWashShowsNoSteps) {
  for (Brightness b : {Brightness::Dark, Brightness::Light}) {
    const QImage img = renderBackdrop(HudPainter(buildHudTheme(b)), QSize(1280, 800));
    const auto onGrid = [](int v) { return v % HudPainter::gridStep == 0; };
    int worst = 0;
    for (int y = 1; y < img.height(); ++y) {
      if (onGrid(y) || onGrid(y - 1)) continue;
      for (int x = 1; x < img.width(); ++x) {
        if (onGrid(x) || onGrid(x - 1)) continue;
        const QRgb a = img.pixel(x, y), left = img.pixel(x - 1, y), up = img.pixel(x, y - 1);
        for (QRgb n : {left, up})
          worst = std::max({worst, std::abs(qRed(a) - qRed(n)), std::abs(qGreen(a) - qGreen(n)),
                            std::abs(qBlue(a) - qBlue(n))});
      }
    }
    EXPECT_LE(worst, 2);
  }
}

// A shown backdrop is drawn directly at first; once it has kept its size a moment, its whole
// picture is made on a worker and later repaints copy from it, with the very same pixels.
TEST(HudBackdrop, KeepsItsWholePictureOnceSettled) {
  HudBackground backdrop;
  backdrop.resize(420, 260);
  const HudPainter& painter = backdrop.painter();
  backdrop.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
  const qreal dpr = backdrop.devicePixelRatioF();
  const QImage direct = backdrop.grab().toImage();
  QTRY_VERIFY_WITH_TIMEOUT(!painter.cachedPixmap(backdrop.size(), dpr).isNull(),
                           HudBackground::cacheDelayMs * 10);
  EXPECT_EQ(backdrop.grab().toImage(), direct);
  EXPECT_TRUE(painter.cachedPixmap(backdrop.size() + QSize(1, 0), dpr).isNull());
}

TEST(HudPainter, LightBackdropIsLightAndDarkIsDark) {
  const QImage dark = renderBackdrop(HudPainter(buildHudTheme(Brightness::Dark)), QSize(100, 100));
  const QImage light =
      renderBackdrop(HudPainter(buildHudTheme(Brightness::Light)), QSize(100, 100));
  EXPECT_LT(qGray(dark.pixel(50, 50)), 40);
  EXPECT_GT(qGray(light.pixel(50, 50)), 220);
}

}  // namespace
}  // namespace vaastu
