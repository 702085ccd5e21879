// The HUD style draws the stock controls: it is the application's style, no style sheet is
// involved, and the controls come out in the theme's colours and sizes.
#include "theme/hud_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionSpinBox>
#include <QVBoxLayout>

#include "theme/theme.h"
#include "widgets/icons.h"

namespace vaastu {
namespace {

// Runs each style test once per brightness. SetUp asserts that the icon font loads, remembers the
// brightness in force and applies the parameter's; TearDown applies the remembered one again, so a
// test that switches themes does not leak its theme into later tests.
class HudStyleTest : public ::testing::TestWithParam<Brightness> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loadIconFont());
    _before = currentHudTheme().brightness;
    applyHudTheme(GetParam());
  }
  void TearDown() override { applyHudTheme(_before); }
  // The current theme is read on every call, so after a test calls applyHudTheme, th() returns the
  // new theme.
  const HudTheme& th() const { return currentHudTheme(); }

  // The widget drawn on the page background.
  static QImage render(QWidget* w) {
    // Polishing first lets the style set the font and palette before the size hint is taken;
    // otherwise the widget could be sized and drawn unstyled.
    w->ensurePolished();
    w->resize(w->sizeHint());
    // The image is filled with the page background and drawn with DrawChildren alone, leaving out
    // the widget's own background, so transparent parts show the page the way they would in a
    // window.
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(currentHudTheme().background);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  }

  // The strongest contrast of any pixel of `rect` with `backdrop`.
  static qreal strongest(const QImage& image, const QRect& rect, const QColor& backdrop) {
    // Starting at 1 means an empty rect gives 1. The loops include bottom() and right(), because
    // QRect counts those edges inside the rect.
    qreal best = 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        best = std::max(best, contrastRatio(QColor(image.pixel(x, y)), backdrop));
    return best;
  }

  // How many pixels of `rect` are within a few levels of `colour`.
  static int count(const QImage& image, const QRect& rect, const QColor& colour) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) {
        const QColor c(image.pixel(x, y));
        // Each channel may differ by up to 3 levels, so small rounding differences still match:
        // against (100, 50, 20), a pixel of (103, 47, 20) counts and one of (104, 50, 20) does
        // not.
        if (std::abs(c.red() - colour.red()) <= 3 && std::abs(c.green() - colour.green()) <= 3 &&
            std::abs(c.blue() - colour.blue()) <= 3)
          ++n;
      }
    }
    return n;
  }

 private:
  Brightness _before = Brightness::Dark;
};

TEST_P(HudStyleTest, IsTheApplicationStyleWithoutAnyStyleSheet) {
  // qobject_cast returns null when the application style is not a HudStyle.
  EXPECT_NE(qobject_cast<HudStyle*>(QApplication::style()), nullptr);
  EXPECT_TRUE(qApp->styleSheet().isEmpty());
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), th().background);
}

TEST_P(HudStyleTest, ButtonsTakeTheirSizeAndFillFromTheirProperties) {
  struct Case {
    const char* property;
    QVariant value;
    int height;  // the text line plus padding and border
    ButtonKind kind;
  };
  QFont font = QApplication::font();
  // A fixed pixel size makes the expected heights independent of the system font.
  font.setPixelSize(14);
  // The text line as the button measures it, in the buttons' weight (chips and segments are
  // one weight lighter, which does not change the line).
  QFont bold = font;
  bold.setWeight(QFont::Bold);
  // Measured with TextShowMnemonic, the flag the button uses for its text. With a 17-pixel line,
  // outlined expects 35, filled, tonal, text and segment expect 33, fab expects 45, and chip
  // expects max(17, 20) + 14 = 34.
  const int line = QFontMetrics(bold).size(Qt::TextShowMnemonic, QStringLiteral("Save")).height();
  const std::vector<Case> cases = {
      {"variant", QVariant(), line + 18, ButtonKind::Outlined},
      {"variant", QStringLiteral("filled"), line + 16, ButtonKind::Filled},
      {"variant", QStringLiteral("tonal"), line + 16, ButtonKind::Tonal},
      {"variant", QStringLiteral("text"), line + 16, ButtonKind::Text},
      {"variant", QStringLiteral("fab"), line + 28, ButtonKind::Fab},
      {"chip", true, std::max(line, 20) + 14, ButtonKind::Chip},
      {"segment", true, line + 16, ButtonKind::Segment},
  };
  for (const Case& c : cases) {
    QPushButton b(QStringLiteral("Save"));
    b.setFont(font);
    b.setProperty(c.property, c.value);
    // buttonKind decides the kind from the dynamic property alone, and an unset variant gives
    // Outlined.
    EXPECT_EQ(buttonKind(&b), c.kind) << c.property;
    EXPECT_EQ(b.sizeHint().height(), c.height)
        << c.property << " " << c.value.toString().toStdString();
    const QImage image = render(&b);
    const ButtonLook look = buttonLook(th(), c.kind, QStyle::State_Enabled);
    // The expected fill is composed onto the page background, the same backdrop render() paints
    // under the button.
    const QColor fill = over(look.fill, 1.0, th().background);
    // The middle of the button (left of the text) shows its fill.
    const QColor middle(image.pixel(look.padding.left() / 2 + 2, image.height() / 2));
    // The summed difference over the three channels may be at most 6.
    EXPECT_LE(std::abs(middle.red() - fill.red()) + std::abs(middle.green() - fill.green()) +
                  std::abs(middle.blue() - fill.blue()),
              6)
        << c.property << " " << c.value.toString().toStdString();
    // The text is in the look's colour and weight.
    EXPECT_GT(count(image, image.rect(), over(look.text, 1.0, fill)), 3) << c.property;
    // The style must have set the look's weight on the button's own font.
    EXPECT_EQ(b.font().weight(), look.weight);
  }
}

TEST_P(HudStyleTest, FieldsAreOneHeightAndTheSpinBoxHasArrows) {
  QLineEdit edit(QStringLiteral("text"));
  QComboBox combo;
  combo.addItems({QStringLiteral("North-east"), QStringLiteral("South")});
  QDoubleSpinBox spin;
  // A value of 180 within 0 to 359.9 gives the spin box a value it can step both up and down.
  spin.setRange(0, 359.9);
  spin.setValue(180);
  // All three are polished before their size hints are compared, so each hint comes from the
  // style.
  for (QWidget* w : std::initializer_list<QWidget*>{&edit, &combo, &spin}) w->ensurePolished();
  EXPECT_EQ(combo.sizeHint().height(), edit.sizeHint().height());
  EXPECT_EQ(spin.sizeHint().height(), edit.sizeHint().height());

  // Both arrows are drawn, in the secondary text colour, inside the field.
  const QImage image = render(&spin);
  // The option is filled by hand because QAbstractSpinBox::initStyleOption is protected. Both step
  // directions are enabled, so the style places both arrows.
  QStyleOptionSpinBox opt;
  opt.initFrom(&spin);
  opt.rect = spin.rect();
  opt.buttonSymbols = spin.buttonSymbols();
  opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  opt.subControls = QStyle::SC_All;
  for (const QStyle::SubControl sub : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
    const QRect r = spin.style()->subControlRect(QStyle::CC_SpinBox, &opt, sub, &spin);
    // An invalid rect stops the test here instead of scanning no pixels.
    ASSERT_TRUE(r.isValid());
    EXPECT_TRUE(spin.rect().contains(r));
    // Some pixel in each arrow rect must reach a contrast of at least 3 with the field fill.
    EXPECT_GE(strongest(image, r, th().fieldFill), 3.0) << sub;
  }
  // The drop-down arrow too.
  const QImage comboImage = render(&combo);
  QStyleOptionComboBox copt;
  copt.initFrom(&combo);
  copt.rect = combo.rect();
  const QRect arrow =
      combo.style()->subControlRect(QStyle::CC_ComboBox, &copt, QStyle::SC_ComboBoxArrow, &combo);
  EXPECT_GE(strongest(comboImage, arrow, th().fieldFill), 3.0);
}

TEST_P(HudStyleTest, CheckMarksReadOnThePage) {
  // Each control is checked both unchecked and checked.
  for (const bool on : {false, true}) {
    QCheckBox box(QStringLiteral("Done"));
    QRadioButton radio(QStringLiteral("High impact"));
    box.setChecked(on);
    radio.setChecked(on);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{&box, &radio}) {
      const QImage image = render(b);
      const int size = b->style()->pixelMetric(QStyle::PM_IndicatorWidth);
      EXPECT_GE(size, 16);
      // The indicator is taken at the left edge, centred vertically. For an image 24 high and an
      // 18-pixel indicator, it spans rows 3 to 20.
      const QRect indicator(0, (image.height() - size) / 2, size, size);
      EXPECT_GE(strongest(image, indicator, th().background), 3.0)
          << b->metaObject()->className() << (on ? " on" : " off");
    }
  }
}

TEST_P(HudStyleTest, LabelRolesColourThePaletteAndFollowTheTheme) {
  QLabel secondary(QStringLiteral("hint"));
  secondary.setProperty("role", QStringLiteral("secondary"));
  QLabel accent(QStringLiteral("title"));
  accent.setProperty("role", QStringLiteral("accent"));
  // The role palette is applied when the labels are polished, so each must be polished before its
  // colour is read.
  secondary.ensurePolished();
  accent.ensurePolished();
  EXPECT_EQ(secondary.palette().color(QPalette::WindowText), th().onSurfaceVariant);
  EXPECT_EQ(accent.palette().color(QPalette::WindowText), th().primary);
  // After switching to the other theme without polishing again, the palettes must already show
  // that theme's colours. TearDown restores the parameter's brightness.
  const Brightness other = GetParam() == Brightness::Dark ? Brightness::Light : Brightness::Dark;
  applyHudTheme(other);
  EXPECT_EQ(secondary.palette().color(QPalette::WindowText), buildHudTheme(other).onSurfaceVariant);
  EXPECT_EQ(accent.palette().color(QPalette::WindowText), buildHudTheme(other).primary);
}

// The parameter names appear in the test names as Light and Dark instead of raw enum values.
INSTANTIATE_TEST_SUITE_P(Themes, HudStyleTest,
                         ::testing::Values(Brightness::Light, Brightness::Dark),
                         [](const auto& info) {
                           return info.param == Brightness::Light ? "Light" : "Dark";
                         });

}  // namespace
}  // namespace vaastu
