// Colour mappings, theme roles and the backdrop painter.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "theme.h"
#include "widgets/hud.h"

namespace vaastu {
namespace {

struct ColourCase {
  const char* text;
  QRgb expected;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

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
                      ColourCase{"अच्छा", hud::caution}));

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
                      ColourCase{"Earth with fire", hud::fire},
                      ColourCase{"Stone", hud::accent}, ColourCase{"", hud::accent}));

TEST(HudTheme, LightPrimaryIsTheAccentDarkenedByFortyFivePercent) {
  EXPECT_EQ(buildHudTheme(Brightness::Light).primary.rgba(), 0xFF8C5521u);
  EXPECT_EQ(buildHudTheme(Brightness::Dark).primary.rgba(), 0xFFFF9A3Cu);
}

TEST(HudTheme, RolesDifferPerBrightnessAndTheBrightnessIsKept) {
  const HudTheme dark = buildHudTheme(Brightness::Dark);
  const HudTheme light = buildHudTheme(Brightness::Light);
  EXPECT_TRUE(dark.isDark());
  EXPECT_FALSE(light.isDark());
  EXPECT_EQ(dark.background.rgba(), 0xFF070A12u);
  EXPECT_EQ(light.background.rgba(), 0xFFF3F5FBu);
  EXPECT_EQ(dark.onSurface.rgba(), 0xFFE7ECFAu);
  EXPECT_EQ(light.onSurface.rgba(), 0xFF0B1020u);
  EXPECT_EQ(dark.secondary, light.secondary);
  // The palette carries the roles to stock widgets.
  EXPECT_EQ(dark.palette().color(QPalette::Window), dark.background);
  EXPECT_EQ(light.palette().color(QPalette::Text), light.onSurface);
  EXPECT_TRUE(dark.styleSheet().contains(cssColor(dark.primary)));
  EXPECT_TRUE(light.styleSheet().contains(cssColor(light.primary)));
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
  EXPECT_EQ(cssColor(QColor(1, 2, 3, 4)), QStringLiteral("rgba(1, 2, 3, 4)"));
}

// ---------------------------------------------------------------------------------------------

QImage renderBackdrop(const HudPainter& painter, QSize size) {
  return painter.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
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
  dark.pixmap(QSize(200, 100), 1.0);
  const int before = HudPainter::renderCount();
  dark.pixmap(QSize(200, 100), 1.0);
  HudPainter(buildHudTheme(Brightness::Dark)).pixmap(QSize(200, 100), 1.0);
  EXPECT_EQ(HudPainter::renderCount(), before);
  dark.pixmap(QSize(201, 100), 1.0);
  EXPECT_EQ(HudPainter::renderCount(), before + 1);
  light.pixmap(QSize(201, 100), 1.0);
  EXPECT_EQ(HudPainter::renderCount(), before + 2);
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

TEST(HudPainter, LightBackdropIsLightAndDarkIsDark) {
  const QImage dark = renderBackdrop(HudPainter(buildHudTheme(Brightness::Dark)), QSize(100, 100));
  const QImage light = renderBackdrop(HudPainter(buildHudTheme(Brightness::Light)), QSize(100, 100));
  EXPECT_LT(qGray(dark.pixel(50, 50)), 40);
  EXPECT_GT(qGray(light.pixel(50, 50)), 220);
}

}  // namespace
}  // namespace vaastu
