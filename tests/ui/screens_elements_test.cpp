// The Elements screen: five element rows with their coloured circles and seven activities.
#include <gtest/gtest.h>

#include "engine/vaastu_reference.h"
#include "screens/elements_screen.h"
#include "screens_support.h"
#include "theme/theme.h"
#include "widgets/element_badge.h"

namespace vaastu {
namespace {

using namespace screentest;

// Checks the Elements screen. Each of the five element rows, found by object-name prefix, shows an
// ElementBadge with the direction code, or the translated word "Centre", in the theme's element
// colour. Each of the seven activity rows follows activityTable order, with its face and never
// labels in readable versions of the good and bad colours. The element cases run under Hindi so
// translated words can be told apart from codes that stay unchanged.
class ElementsTest : public ScreenTest {};

struct ElementCase {
  const char* name;
  // Index into both elementTable and the screen's rows, so the test assumes both share the same
  // order.
  int row;
  const char* dir;
  QRgb colour;
};

class ElementRowTest : public ElementsTest, public ::testing::WithParamInterface<ElementCase> {};

TEST_P(ElementRowTest, CircleShowsTheDirectionCodeOrTheTranslatedCentreInTheElementColour) {
  const ElementCase& c = GetParam();
  LanguageScope hindi("hi");  // codes stay codes; "Centre" is a word and is translated
  ElementsScreen* s = host(new ElementsScreen);
  const QList<QWidget*> rows = namedChildren<QWidget>(s, QStringLiteral("elements.element."));
  ASSERT_EQ(rows.size(), 5);
  const ElementRow& e = elementTable()[static_cast<size_t>(c.row)];
  QWidget* row = rows[c.row];
  EXPECT_EQ(row->objectName(), QStringLiteral("elements.element.") + str(e.element));
  const ElementBadge* badge = row->findChild<ElementBadge*>();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->text(), tq(c.dir));
  // The badge keeps the raw text exactly when it is a code; only "Centre" changes under Hindi.
  EXPECT_EQ(badge->text() == QString::fromUtf8(c.dir), std::string_view(c.dir) != "Centre");
  EXPECT_EQ(badge->colour(), QColor(c.colour));
  EXPECT_EQ(badge->size(), QSize(46, 46));
  EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("elementTitle"))->text(),
            tq(e.element) + QStringLiteral(" · ") + tq(e.color));
  // Confirms Hindi is really in effect, otherwise the title check would prove nothing.
  EXPECT_NE(tq(e.element), str(e.element));  // really translated
  EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("elementBalance"))->text(), tq(e.balance));
}

INSTANTIATE_TEST_SUITE_P(Elements, ElementRowTest,
                         ::testing::Values(ElementCase{"Water", 0, "NE", hud::water},
                                           ElementCase{"Fire", 1, "SE", hud::fire},
                                           ElementCase{"Earth", 2, "SW", hud::earth},
                                           ElementCase{"Air", 3, "NW", hud::air},
                                           ElementCase{"Space", 4, "Centre", hud::space}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementsTest, SevenActivitiesInTableOrderWithTheirColours) {
  ElementsScreen* s = host(new ElementsScreen);
  const QList<QWidget*> rows = namedChildren<QWidget>(s, QStringLiteral("elements.activity."));
  ASSERT_EQ(rows.size(), 7);
  const auto table = activityTable();
  for (int i = 0; i < 7; ++i) {
    const ActivityRow& a = table[static_cast<size_t>(i)];
    EXPECT_EQ(rows[i]->objectName(), QStringLiteral("elements.activity.") + str(a.act));
    EXPECT_EQ(rows[i]->findChild<QLabel*>(QStringLiteral("activityFace"))->text(), str(a.face));
    EXPECT_EQ(rows[i]->findChild<QLabel*>(QStringLiteral("activityWhy"))->text(), str(a.why));
    const QLabel* never = rows[i]->findChild<QLabel*>(QStringLiteral("activityNever"));
    EXPECT_EQ(never->text(), str(a.never));
    // The never label is compared by rgb() alone, ignoring alpha, while the face label below is
    // compared as a whole QColor.
    EXPECT_EQ(never->palette().color(QPalette::WindowText).rgb(),
              readableTextColour(QColor(hud::bad)).rgb());
    EXPECT_EQ(rows[i]
                  ->findChild<QLabel*>(QStringLiteral("activityFace"))
                  ->palette()
                  .color(QPalette::WindowText),
              readableTextColour(QColor(hud::good)));
  }
  // The element card comes first.
  const QList<QWidget*> cards = namedChildren<QWidget>(s, QStringLiteral("elements."));
  // The "elements." prefix matches both the cards and the rows, so the first match must be the
  // element card.
  EXPECT_EQ(cards.first()->objectName(), QStringLiteral("elements.elementCard"));
}

}  // namespace
}  // namespace vaastu
