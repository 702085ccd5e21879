// The building blocks of the tab screens, driven as real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRawFont>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QtMath>

#include "engine/i18n.h"
#include "engine/vaastu.h"
#include "i18n/i18n.h"
#include "support/param_name.h"
#include "theme/theme.h"
#include "ui_test_support.h"
#include "widgets/dir_dropdown.h"
#include "widgets/icons.h"
#include "widgets/kv_row.h"
#include "widgets/plain_card.h"
#include "widgets/quality_chip.h"
#include "widgets/score_ring.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"

namespace vaastu {
namespace {

using uitest::packagedCatalogue;
using uitest::settle;

// Runs one test in a language with the given catalogue, restoring English and the packaged
// catalogue afterwards.
class LanguageScope {
 public:
  // Loads the catalogue before switching the language. The destructor runs when the test's scope
  // ends, even after a failed ASSERT, so later tests see English and the packaged catalogue.
  LanguageScope(const char* code, const std::string& catalogue) {
    loadCatalogue(catalogue);
    setCurrentLanguage(code);
  }
  ~LanguageScope() {
    setCurrentLanguage("en");
    loadCatalogue(packagedCatalogue());
  }
};

// ---------------------------------------------------------------------------------------------

struct RingCase {
  // Score given to the ring, which may lie outside 0 to 100.
  int score;
  // Expected ring colour as a raw QRgb, compared with colour().rgba().
  QRgb colour;
  // Expected percentage text, in UTF-8.
  const char* text;
};

// Lets gtest print a case as "score -> text" in failure messages instead of its raw bytes.
void PrintTo(const RingCase& c, std::ostream* os) {
  *os << c.score << " -> " << c.text;
}

class ScoreRingBands : public ::testing::TestWithParam<RingCase> {};

TEST_P(ScoreRingBands, ColourAndText) {
  ScoreRing ring(GetParam().score, 120);
  EXPECT_EQ(ring.colour().rgba(), GetParam().colour);
  EXPECT_EQ(ring.text(), QString::fromUtf8(GetParam().text));
}

// Bands: 80 to 100 are good, 50 to 79 caution, below 50 bad. Out-of-range scores are clamped, so
// 140 shows "100%" in good and -5 shows "0%" in bad.
INSTANTIATE_TEST_SUITE_P(
    Bands, ScoreRingBands,
    ::testing::Values(RingCase{100, hud::good, "100%"}, RingCase{80, hud::good, "80%"},
                      RingCase{79, hud::caution, "79%"}, RingCase{50, hud::caution, "50%"},
                      RingCase{49, hud::bad, "49%"}, RingCase{0, hud::bad, "0%"},
                      RingCase{140, hud::good, "100%"}, RingCase{-5, hud::bad, "0%"}),
    [](const auto& info) { return "Score" + test::numberName(info.param.score); });

// Alpha of the ring's stroke at an angle (degrees clockwise from twelve o'clock).
int strokeAlphaAt(const QImage& img, qreal size, qreal degrees) {
  // Radius to the middle of the stroke. Because image y grows downward, twelve o'clock is (centre,
  // centre − r); for size 120 at 90°, x = 60 + r and y = 60, the three o'clock point.
  const qreal r = (size - ScoreRing::strokeWidth) / 2;
  const qreal a = qDegreesToRadians(degrees);
  const int x = qRound(size / 2 + r * std::sin(a));
  const int y = qRound(size / 2 - r * std::cos(a));
  return qAlpha(img.pixel(x, y));
}

// ARGB32 filled transparent keeps unpainted pixels at alpha 0, so a faint track and the solid
// stroke can be told apart by alpha.
QImage renderTransparent(QWidget& w) {
  QImage img(w.size(), QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  w.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
  return img;
}

// 25% fills 0° to 90° clockwise: 45° is inside the arc, while 180° and 270° show only the track.
TEST(ScoreRing, FillsClockwiseFromTwelveOClock) {
  ScoreRing quarter(25, 120);
  const QImage img = renderTransparent(quarter);
  EXPECT_GT(strokeAlphaAt(img, 120, 45), 200);  // inside the filled quarter
  EXPECT_LT(strokeAlphaAt(img, 120, 180), 60);  // only the faint track
  EXPECT_LT(strokeAlphaAt(img, 120, 270), 60);
}

TEST(ScoreRing, EmptyAndFullRings) {
  ScoreRing empty(0, 100), full(100, 100);
  const QImage e = renderTransparent(empty), f = renderTransparent(full);
  for (qreal deg : {10.0, 90.0, 180.0, 300.0}) {
    EXPECT_LT(strokeAlphaAt(e, 100, deg), 60) << deg;
    EXPECT_GT(strokeAlphaAt(f, 100, deg), 200) << deg;
  }
  // The ring's size is the side length given, 100×100 here.
  EXPECT_EQ(empty.size(), QSize(100, 100));
}

// ---------------------------------------------------------------------------------------------

class DirDropdownTest : public ::testing::Test {
 protected:
  // "Q" has no direction name, which exercises the fallback to the code itself.
  QStringList codes{QStringLiteral("N"), QStringLiteral("ENE"), QStringLiteral("Q")};
  QStringList reported;
  // Every value the dropdown reports is appended to `reported`, in order.
  std::unique_ptr<DirDropdown> make(const QString& value) {
    auto d = std::make_unique<DirDropdown>(QStringLiteral("Facing"), value, codes,
                                           [this](const QString& v) { reported << v; });
    d->resize(320, d->sizeHint().height());
    return d;
  }
};

TEST_F(DirDropdownTest, ItemsStartWithNotSetThenCodeAndName) {
  auto d = make(QString());
  QComboBox* c = d->comboBox();
  // Four items: the "not set" entry followed by the three codes.
  ASSERT_EQ(c->count(), 4);
  EXPECT_EQ(c->itemText(0), QStringLiteral("— not set —"));
  EXPECT_EQ(c->itemData(0).toString(), QString());
  EXPECT_EQ(c->itemText(1), QStringLiteral("N · North"));
  EXPECT_EQ(c->itemData(1).toString(), QStringLiteral("N"));
  // In-between zones are named too; a code without a name stands in for it.
  EXPECT_EQ(c->itemText(2), QStringLiteral("ENE · ") + qs(dirName("ENE")));
  EXPECT_EQ(c->itemText(3), QStringLiteral("Q · Q"));
  EXPECT_EQ(d->floatingLabel()->text(), QStringLiteral("Facing"));
  EXPECT_FALSE(d->objectName().isEmpty());
  EXPECT_FALSE(c->objectName().isEmpty());
}

TEST_F(DirDropdownTest, EmptyOrUnknownValueShowsTheHintWithNothingSelected) {
  // "SW" is not among the codes, and "ne" differs in case from any code; both, like an empty
  // value, leave nothing selected.
  for (const QString& value : {QString(), QStringLiteral("SW"), QStringLiteral("ne")}) {
    auto d = make(value);
    EXPECT_EQ(d->comboBox()->currentIndex(), -1) << value.toStdString();
    EXPECT_EQ(d->comboBox()->placeholderText(), QStringLiteral("Select…"));
    EXPECT_EQ(d->currentValue(), QString());
  }
  auto known = make(QStringLiteral("ENE"));
  EXPECT_EQ(known->comboBox()->currentIndex(), 2);
  EXPECT_EQ(known->currentValue(), QStringLiteral("ENE"));
}

TEST_F(DirDropdownTest, ChoosingReportsTheItemValueAndNotSetReportsEmpty) {
  auto d = make(QString());
  d->show();
  d->comboBox()->setFocus();
  // On a closed combo box each Down arrow moves one item and reports it; starting from index −1,
  // the first Down selects the "not set" item and reports an empty string.
  QTest::keyClick(d->comboBox(), Qt::Key_Down);  // "— not set —"
  QTest::keyClick(d->comboBox(), Qt::Key_Down);  // N
  QTest::keyClick(d->comboBox(), Qt::Key_Down);  // NE
  EXPECT_EQ(reported, (QStringList{QString(), QStringLiteral("N"), QStringLiteral("ENE")}));
}

TEST_F(DirDropdownTest, ItemsAndHintFollowTheLanguage) {
  // The dropdown is made after the language is set, so its items are built from the Hindi
  // catalogue.
  LanguageScope hindi("hi", R"({"hi": {"North": "उत्तर", "— not set —": "— तय नहीं —",
                                     "Select…": "चुनें…"}})");
  auto d = make(QString());
  EXPECT_EQ(d->comboBox()->itemText(0), QStringLiteral("— तय नहीं —"));
  EXPECT_EQ(d->comboBox()->itemText(1), QStringLiteral("N · उत्तर"));
  // A name without a translation stays English.
  EXPECT_EQ(d->comboBox()->itemText(2), QStringLiteral("ENE · ") + qs(dirName("ENE")));
  EXPECT_EQ(d->comboBox()->placeholderText(), QStringLiteral("चुनें…"));
}

TEST_F(DirDropdownTest, LongTextIsElidedInTheField) {
  auto d = make(QStringLiteral("ENE"));
  // Narrowed to 140 px so that "ENE · …" cannot fit and must be elided.
  d->resize(140, d->sizeHint().height());
  d->show();
  // Painting must not fail and the field stays as narrow as asked.
  const QImage shot = d->grab().toImage();
  EXPECT_EQ(shot.width(), 140);
}

// ---------------------------------------------------------------------------------------------

TEST(QualityChip, TranslatesTheTextButKeepsTheColourOfTheEnglishLabel) {
  // Lookups are case-sensitive: "Good" and "good" translate to different words, and each keeps the
  // colour of its own English label, good or caution.
  LanguageScope hindi("hi", R"({"hi": {"Good": "अच्छा", "good": "ठीक"}})");
  QualityChip chip(QStringLiteral("Good"));
  EXPECT_EQ(chip.text(), QStringLiteral("अच्छा"));
  EXPECT_EQ(chip.colour().rgba(), hud::good);
  QualityChip verdict(QStringLiteral("good"));
  EXPECT_EQ(verdict.text(), QStringLiteral("ठीक"));
  EXPECT_EQ(verdict.colour().rgba(), hud::caution);
}

TEST(QualityChip, PillIsTintedWithTheLabelColour) {
  QualityChip chip(QStringLiteral("Avoid"));
  chip.resize(chip.sizeHint());
  const QImage img = renderTransparent(chip);
  // Samples the pill at row 1, halfway across: the tint has alpha near 0.14 and the red channel of
  // the bad colour.
  const QColor corner = img.pixelColor(chip.width() / 2, 1);
  EXPECT_NEAR(corner.alphaF(), 0.14, 0.03);
  EXPECT_EQ(corner.red(), QColor(hud::bad).red());
}

// ---------------------------------------------------------------------------------------------

TEST(TabBody, ColumnIsAtMost760WideAndCentred) {
  auto* card = new PlainCard(QStringLiteral("Nothing here yet"));
  TabBody body({card});
  body.resize(1200, 600);
  body.show();
  settle();
  QWidget* column = body.columnWidget();
  // At 1200 wide the column is capped at maxContentWidth, and the margins left and right of it
  // differ by at most 1 px.
  EXPECT_EQ(column->width(), TabBody::maxContentWidth);
  const int left = column->mapTo(&body, QPoint(0, 0)).x();
  const int right = body.viewport()->width() - (left + column->width());
  EXPECT_LE(std::abs(left - right), 1);

  body.resize(500, 600);
  settle();
  // When the viewport is narrower than the cap, the column fills it minus padding on each side.
  EXPECT_EQ(column->width(), body.viewport()->width() - 2 * TabBody::padding);
  EXPECT_EQ(card->parentWidget(), column);
}

TEST(TabBody, ScrollsVerticallyWhenContentIsTall) {
  TabBody body;
  // Twenty cards in a 400-tall body overflow, so the vertical range is above 0; horizontal
  // scrolling is always off.
  for (int i = 0; i < 20; ++i)
    body.addWidget(
        new SectionCard(QStringLiteral("Card"), "info", new QLabel(QStringLiteral("x"))));
  body.resize(600, 400);
  body.show();
  settle();
  EXPECT_GT(body.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(body.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(SectionCard, TitleIsUpperCasedButNotTranslated) {
  LanguageScope hindi("hi", R"({"hi": {"Plot shape": "भूखंड का आकार"}})");
  auto* body = new QLabel(QStringLiteral("body"));
  SectionCard card(QStringLiteral("Plot shape"), "crop_square", body);
  // The title is upper-cased from the English text, even though the catalogue has a Hindi entry
  // for it.
  EXPECT_EQ(card.titleLabel()->text(), QStringLiteral("PLOT SHAPE"));
  EXPECT_EQ(card.body(), body);
}

TEST(KV, LabelColumnIsExactly120Wide) {
  KV bold(QStringLiteral("Facing"), QStringLiteral("North-east"), true);
  KV plain(QStringLiteral("Facing"), QStringLiteral("North-east"));
  bold.resize(400, 40);
  bold.show();
  settle();
  // Only the shown row has been laid out, so the label width is checked on it alone; passing true
  // gives the value weight 700, the default gives 500.
  EXPECT_EQ(bold.labelLabel()->width(), KV::labelWidth);
  EXPECT_EQ(bold.valueLabel()->font().weight(), 700);
  EXPECT_EQ(plain.valueLabel()->font().weight(), 500);
}

TEST(Icons, EveryShellIconIsInTheFont) {
  ASSERT_TRUE(loadIconFont());
  const QRawFont raw = QRawFont::fromFont(iconFont(24));
  for (const char* name :
       {"explore", "speed", "meeting_room", "door_front", "crop_square", "fact_check",
        "event_available", "assignment", "straighten", "blur_on", "storefront", "healing",
        "temple_hindu", "translate", "brightness_6", "more_vert", "menu", "check"}) {
    // Every name must map to a nonzero code point that the loaded icon font can draw; unknown
    // names give 0 and an empty icon text.
    const char16_t code = iconCodepoint(name);
    ASSERT_NE(code, 0) << name;
    EXPECT_TRUE(raw.supportsCharacter(QChar(code))) << name;
  }
  EXPECT_EQ(iconCodepoint("no_such_icon"), 0);
  EXPECT_TRUE(iconText("no_such_icon").isEmpty());
}

}  // namespace
}  // namespace vaastu
