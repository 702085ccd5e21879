// The zone-area card: the shares and marks of an outline, its corners, and putting them on the
// Plot tab (asking first when the Plot tab has its own).
#include "screens/zone_areas_card.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "practice_support.h"
#include "store/vaastu_store.h"
#include "theme/theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/hud_background.h"

namespace vaastu {
namespace {

using namespace screentest;

// 40 × 40 without its north-east quarter; the inner corner as the centre.
const std::vector<PlanPoint> kL = {{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {0, 40}};

class ZoneAreasCardTest : public ScreenTest {};

TEST_F(ZoneAreasCardTest, ShowsEachZonesShareAndTheCornersOfTheOutline) {
  auto* card = host(new ZoneAreasCard(store.get()), QSize(700, 900));
  EXPECT_TRUE(card->findChild<QLabel*>(QStringLiteral("zoneAreas.empty"))->isVisible());
  EXPECT_FALSE(card->bars()->isVisible());
  EXPECT_FALSE(card->useOnPlotButton()->isEnabled());

  card->setPlan(kL, {20, 20}, 0, 8);
  settle();
  EXPECT_TRUE(card->bars()->isVisible());
  ASSERT_EQ(card->bars()->shares().size(), 8u);
  EXPECT_EQ(card->bars()->shares()[1].code, "NE");
  EXPECT_EQ(ZoneAreasCard::markOf(card->bars()->shares()[1].share, 8), -1);
  EXPECT_EQ(ZoneAreasCard::markOf(card->bars()->shares()[3].share, 8), 1);  // SE, 19.5 %
  EXPECT_TRUE(
      card->bars()->accessibleDescription().contains(QStringLiteral("North-East 0.0 % cut")))
      << card->bars()->accessibleDescription().toStdString();
  EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("zoneAreas.corners"))->text(),
            QStringLiteral("Cut corner: North-East · Extended corner: None"));
  EXPECT_TRUE(card->useOnPlotButton()->isEnabled());

  // Sixteen zones, and a turn of the plan, follow at once.
  card->setPlan(kL, {20, 20}, 90, 16);
  EXPECT_EQ(card->bars()->shares().size(), 16u);
  EXPECT_EQ(card->corners().cuts.at(0).code, "SE");

  if (const QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR"); !dir.isEmpty()) {
    card->setPlan(kL, {20, 20}, 0, 16);
    for (Brightness b : {Brightness::Dark, Brightness::Light}) {
      applyHudTheme(b);
      auto* shown = host(new HudBackground(new ZoneAreasCard(store.get())), QSize(640, 900));
      shown->findChild<ZoneAreasCard*>()->setPlan(kL, {20, 20}, 0, 16);
      settle(3);
      QDir().mkpath(dir);
      window->grab().save(QDir(dir).filePath(b == Brightness::Dark
                                                 ? QStringLiteral("zone-areas-dark.png")
                                                 : QStringLiteral("zone-areas-light.png")));
    }
    applyHudTheme(Brightness::Dark);
  }
}

TEST_F(ZoneAreasCardTest, UseOnThePlotTabAsksBeforeReplacingCornersOfItsOwn) {
  auto* card = host(new ZoneAreasCard(store.get()));
  card->setPlan(kL, {20, 20}, 0, 8);
  card->useOnPlotButton()->click();
  settle();
  EXPECT_EQ(store->plotCut(), "NE");
  EXPECT_EQ(store->plotExt(), "");

  // The Plot tab's own corners are replaced only when the user says so.
  store->setPlot(PlotUpdate{{}, std::string("SW"), std::string("NW"), {}, {}});
  card->useOnPlotButton()->click();
  ConfirmDialog* ask = shownConfirmDialog();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->confirmButton()->text(), QStringLiteral("Replace"));
  ask->backButton()->click();
  settle();
  EXPECT_EQ(store->plotCut(), "SW");
  card->useOnPlotButton()->click();
  ask = shownConfirmDialog();
  ASSERT_NE(ask, nullptr);
  ask->confirmButton()->click();
  ASSERT_TRUE(waitUntil([&] { return store->plotCut() == "NE"; }));
  EXPECT_EQ(store->plotExt(), "");
}

}  // namespace
}  // namespace vaastu
