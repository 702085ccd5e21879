// Pictures of the floor-plan page for looking at by eye: an L-shaped house drawn like an
// architect's plan, turned, with rooms placed, zone sectors and the mandala, in both themes,
// wide and narrow, English and Hindi. Saved only when VAASTU_SHOTS_DIR names a folder;
// otherwise the test only checks that each state can be shown.
#include <QDir>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "floor_plan_support.h"
#include "screens/floor_plan_canvas.h"
#include "screens/floor_plan_page.h"
#include "screens_support.h"
#include "store/floor_plan_store.h"
#include "support/env_guard.h"
#include "theme/theme.h"
#include "widgets/check_button.h"
#include "widgets/hud_switch.h"

namespace vaastu {
namespace {

using namespace screentest;

// Each test gets its own temporary data home, so the floor-plan store reads and writes only there,
// and the environment is put back once the base teardown is done.
class FloorPlanShots : public ScreenTest {
 protected:
  void SetUp() override {
    // The data home is set before the base setup runs, so whatever that setup creates already sees
    // the temporary folder.
    ASSERT_TRUE(_data.isValid());
    _env.setDataHome(_data.path());
    ScreenTest::SetUp();
  }
  void TearDown() override {
    if (page) page->dismiss();
    settle();
    // The theme goes back to dark so that the next test starts from the same look whatever this
    // one picked.
    applyHudTheme(Brightness::Dark);
    ScreenTest::TearDown();
    _env.restore();
  }

  // Any earlier page is dismissed first, so only one page lives on the window. The QPointer clears
  // itself if that page is deleted.
  FloorPlanPage* openPage(QSize size) {
    if (page) page->dismiss();
    settle();
    showEmptyWindow(size);
    page = new FloorPlanPage(store.get(), window.get());
    page->open();
    // Loading finishes after open() returns, so the page is polled until it reports loaded. A
    // timeout fails the check but still returns the page.
    EXPECT_TRUE(waitUntil([&] { return page->loaded(); }));
    settle();
    return page;
  }

  void drag(QPointF from, QPointF to) {
    FloorPlanCanvas* c = page->canvas();
    QTest::mousePress(c, Qt::LeftButton, {}, from.toPoint());
    // The move is built by hand with the left button held, so the canvas gets press, move and
    // release in that order.
    QMouseEvent move(QEvent::MouseMove, to, c->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(c, &move);
    QTest::mouseRelease(c, Qt::LeftButton, {}, to.toPoint());
    settle(1);
  }

  void dragCorner(int index, PlanPoint target) {
    FloorPlanCanvas* c = page->canvas();
    // The corner is found from the canvas's current outline, so the index must be below the
    // outline's size.
    drag(c->toWidget(c->planState().outline[std::size_t(index)]), c->toWidget(target));
  }

  void place(const char* room, PlanPoint at) {
    // Clicking a room button arms that room, and the next canvas click places it at the given plan
    // point.
    QTest::mouseClick(page->roomButton(room), Qt::LeftButton);
    QTest::mouseClick(page->canvas(), Qt::LeftButton, {}, page->canvas()->toWidget(at).toPoint());
    settle(1);
  }

  void save(const QString& name) {
    settle(3);
    const QPixmap shot = window->grab();
    EXPECT_FALSE(shot.isNull());
    // The grab is always checked; the file is written only when a shots folder is named.
    if (!dir.isEmpty()) shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
  }

  QTemporaryDir _data;
  testing::EnvGuard _env;
  QPointer<FloorPlanPage> page;
  // The folder is read once, when the fixture is built, so it must be set before the test starts.
  QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR");
};

// The drawing's metre grid in image pixels (see floor_plan_support.h).
PlanPoint metres(double x, double y) {
  // Matches pt() of drawSamplePlan at 1200 px wide: u = 100, margin 50, scale 0.92, so metres(8,
  // 3) gives (786, 326).
  return PlanPoint{50 + x * 92, 50 + y * 92};
}

TEST_F(FloorPlanShots, TheHouseInBothThemesSizesAndLanguages) {
  if (!dir.isEmpty()) QDir().mkpath(dir);
  const QString planFile = _data.filePath(QStringLiteral("house.png"));
  // The drawing must be 1200 wide, or metres() would no longer land on its walls.
  ASSERT_TRUE(plantest::drawSamplePlan(QSize(1200, 900)).save(planFile));

  plantest::AppFontScope font;
  using Variant = screentest::ShotVariant;
  const Variant variants[] = {
      {"en", Brightness::Dark, QSize(1280, 800), "en-dark-wide"},
      {"en", Brightness::Light, QSize(600, 900), "en-light-narrow"},
      {"hi", Brightness::Light, QSize(1280, 800), "hi-light-wide"},
      {"hi", Brightness::Dark, QSize(600, 900), "hi-dark-narrow"},
  };
  // Before any plan: the invitation to open one.
  for (const Variant& v : variants) {
    LanguageScope lang(v.lang);
    applyHudTheme(v.brightness);
    openPage(v.size);
    ASSERT_TRUE(page->emptyOpenButton()->isVisible());
    save(QStringLiteral("floorplan-empty-") + QString::fromLatin1(v.tag));
    auto* side = qobject_cast<QScrollArea*>(page->sidePanel());
    ASSERT_NE(side, nullptr);
    side->verticalScrollBar()->setValue(side->verticalScrollBar()->maximum());
    save(QStringLiteral("floorplan-empty-") + QString::fromLatin1(v.tag) +
         QStringLiteral("-panel-end"));
  }

  // Set up as a user would: open the plan, trace the L, turn north, place the rooms.
  applyHudTheme(Brightness::Dark);
  openPage(QSize(1280, 800));
  ASSERT_TRUE(page->openImageFile(planFile));
  FloorPlanCanvas* c = page->canvas();
  // With handle 0 selected, the two Add corner clicks grow the outline to the six points the L
  // needs.
  c->select(FloorPlanCanvas::Item::Handle, 0);
  QTest::mouseClick(page->addCornerButton(), Qt::LeftButton);
  QTest::mouseClick(page->addCornerButton(), Qt::LeftButton);
  settle();
  ASSERT_EQ(c->planState().outline.size(), 6u);
  const PlanPoint corners[] = {metres(0, 0),  metres(8, 0),  metres(8, 3),
                               metres(12, 3), metres(12, 9), metres(0, 9)};
  // The corners are dragged in outline order to the drawn L, whose north-east 4 × 3 is left open.
  for (int i = 0; i < 6; ++i) dragCorner(i, corners[i]);
  QDoubleSpinBox* bearing = page->bearingField();
  bearing->setFocus();
  bearing->selectAll();
  QTest::keyClicks(bearing, QStringLiteral("315"));
  // Return commits the typed bearing of 315.
  QTest::keyClick(bearing, Qt::Key_Return);
  settle();
  place("Main Entrance / Door", metres(2, 8.8));
  place("Kitchen", metres(10, 7));
  place("Master Bedroom", metres(2, 7));
  place("Children's Bedroom", metres(1.5, 2.5));
  place("Living / Drawing Room", metres(6, 2.5));
  place("Pooja / Prayer Room", metres(7.4, 0.6));
  place("Bathroom / Toilet", metres(6, 8));
  place("Staircase", metres(5.6, 5.2));
  EXPECT_EQ(page->centreWarnings().size(), 1);
  page->mandalaSwitch()->setChecked(true);
  settle();

  // The page is reopened for each variant, so the traced outline and the eight markers must come
  // back from the store.
  for (const Variant& v : variants) {
    const QString tag = QString::fromLatin1(v.tag);
    LanguageScope lang(v.lang);
    applyHudTheme(v.brightness);
    openPage(v.size);
    ASSERT_TRUE(page->canvas()->hasImage());
    EXPECT_EQ(page->canvas()->planState().markers.size(), 8u);
    page->mandalaSwitch()->setChecked(false);
    save(QStringLiteral("floorplan-") + tag + QStringLiteral("-zones"));
    page->mandalaSwitch()->setChecked(true);
    page->zonesSwitch()->setChecked(false);
    save(QStringLiteral("floorplan-") + tag + QStringLiteral("-mandala"));
    page->zonesSwitch()->setChecked(true);
    QTest::mouseClick(page->zoneCountButton(16), Qt::LeftButton);
    save(QStringLiteral("floorplan-") + tag + QStringLiteral("-both16"));
    // The zone count goes back to 8, so the next variant starts from the same state.
    QTest::mouseClick(page->zoneCountButton(8), Qt::LeftButton);
    settle();
    // The side panel scrolled to its end: the plan card with the bearing field.
    auto* side = qobject_cast<QScrollArea*>(page->sidePanel());
    ASSERT_NE(side, nullptr);
    side->verticalScrollBar()->setValue(side->verticalScrollBar()->maximum());
    save(QStringLiteral("floorplan-") + tag + QStringLiteral("-panel-end"));
  }
  if (!dir.isEmpty()) {
    // The export is made from the last variant's canvas and is only saved, not checked.
    const QImage exported = page->canvas()->renderExport();
    exported.save(QDir(dir).filePath(QStringLiteral("floorplan-export.png")));
  }
}

}  // namespace
}  // namespace vaastu
