// The floor-plan page: opening it from the Analyzer, placing rooms by clicking on a turned plan,
// moving and removing them, the codes reaching the Analyzer's map and drop-downs, restoring
// the page, and a stored value that cannot be read.
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QImageWriter>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

#include "engine/vaastu_floor_plan.h"
#include "floor_plan_support.h"
#include "screens/analyzer_screen.h"
#include "screens/floor_plan_canvas.h"
#include "screens/floor_plan_page.h"
#include "screens/zone_areas_card.h"
#include "screens_support.h"
#include "store/floor_plan_store.h"
#include "store/pref_keys.h"
#include "support/env_guard.h"
#include "widgets/check_button.h"
#include "widgets/hud_switch.h"
#include "widgets/score_ring.h"

namespace vaastu {
namespace {

using namespace screentest;

class FloorPlanTest : public ScreenTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(_data.isValid());
    // The plan images go to the application's data folder: a private one per test.
    _env.setDataHome(_data.path());
    ScreenTest::SetUp();
    planFile = _data.filePath(QStringLiteral("sample-plan.png"));
    ASSERT_TRUE(plantest::drawSamplePlan(QSize(1200, 900)).save(planFile));
  }
  void TearDown() override {
    // The page is held in a QPointer, so this is null once the page object has been destroyed.
    // Only a live page is dismissed, and settle() then lets queued events run before the base
    // tear-down removes the window.
    if (page) page->dismiss();
    settle();
    ScreenTest::TearDown();
    // The file-chooser hook is static and shared by every test, so it is reset here so that one
    // test's chooser cannot answer another test's dialogs.
    FloorPlanPage::setFileChooser({});
    _env.restore();
  }

  // The Analyzer in a window, and the page opened with its button.
  FloorPlanPage* openPage() {
    // The Analyzer is hosted only on the first call, in a 1280 × 800 window. Later calls reopen
    // the page over the same Analyzer and store, which is what the restore tests rely on.
    if (!analyzer) analyzer = host(new AnalyzerScreen(store.get()), QSize(1280, 800));
    // The page is opened by its button, as a user would. openFloorPlan() then hands the page back
    // so it can be kept in the QPointer.
    QTest::mouseClick(analyzer->floorPlanButton(), Qt::LeftButton);
    settle();
    page = analyzer->openFloorPlan();
    // Loading may finish after the click returns, so this polls. It is an EXPECT rather than an
    // ASSERT, so a page that never loads is still returned and later checks report what is wrong.
    EXPECT_TRUE(waitUntil([&] { return page->loaded(); }));
    settle();
    return page;
  }

  FloorPlanCanvas* canvas() { return page->canvas(); }

  // Maps a point in plan-image pixels through the canvas's current view transform to widget
  // coordinates, rounded to whole pixels. It is only meaningful once an image is open and the
  // canvas has its size.
  QPoint at(PlanPoint p) { return canvas()->toWidget(p).toPoint(); }

  void typeBearing(const QString& text) {
    QDoubleSpinBox* field = page->bearingField();
    field->setFocus();
    // Selecting first makes the typed text replace the old value instead of being inserted into
    // it; Return then commits the value.
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
  }

  void placeRoom(const char* room, PlanPoint p) {
    // Checking a room button arms placement, and the following canvas click puts that room's
    // marker at the given plan point.
    QTest::mouseClick(page->roomButton(room), Qt::LeftButton);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, at(p));
    settle();
  }

  void drag(QPoint from, QPoint to) {
    QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
    // Four evenly spaced moves from press to release. For example, from (0, 0) to (100, 40) they
    // land at (25, 10), (50, 20), (75, 30) and (100, 40).
    for (int i = 1; i <= 4; ++i) {
      const QPointF step = QPointF(from) + (QPointF(to - from) * i / 4.0);
      // Each move is built by hand so that it reports the left button as held in its buttons
      // state, as a real drag would.
      QMouseEvent move(QEvent::MouseMove, step, canvas()->mapToGlobal(step), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(canvas(), &move);
    }
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    settle();
  }

  // The direction code the store keeps for this room among the Analyzer's selections. The delete
  // test expects it to be empty when the room has none.
  std::string code(const char* room) { return VaastuStore::lookup(store->analyzer(), room); }

  // A fresh temporary folder per fixture, used as the data home and for every file the tests
  // write.
  QTemporaryDir _data;
  testing::EnvGuard _env;
  QString planFile;
  AnalyzerScreen* analyzer = nullptr;
  // A QPointer, so it turns null rather than dangling when the page deletes itself; see the Escape
  // check and TearDown.
  QPointer<FloorPlanPage> page;
};

// The sample plan is 1200 × 900 and its outline starts on the image's edges: centre (600, 450).
const PlanPoint kRightOfCentre{1000, 450};
// At bearing 0 these are 400 px right of and 350 px above the centre, which the tests read as east
// and north.
const PlanPoint kAboveCentre{600, 100};

TEST_F(FloorPlanTest, ButtonSitsBesideClearAndOpensTheFullPage) {
  host(new AnalyzerScreen(store.get()), QSize(1280, 800));
  auto* a = window->findChild<AnalyzerScreen*>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->floorPlanButton()->text(), QStringLiteral("On a floor plan"));
  // Sharing a parent widget with the Clear button is how "beside" is checked here.
  EXPECT_EQ(a->floorPlanButton()->parentWidget(), a->clearButton()->parentWidget());
  analyzer = a;
  openPage();
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(page->title(), QStringLiteral("Floor plan"));
  // Export stays disabled until a plan image is open.
  EXPECT_FALSE(page->exportButton()->isEnabled());
  QTest::keyClick(page, Qt::Key_Escape);
  settle();
  // Escape may either destroy the page, leaving the QPointer null, or only dismiss it. Either
  // outcome passes.
  EXPECT_TRUE(page.isNull() || page->isDismissed());
}

TEST_F(FloorPlanTest, ClickPlacesARoomInTheZoneOfTheTurnedPlan) {
  openPage();
  ASSERT_TRUE(page->openImageFile(planFile));
  typeBearing(QStringLiteral("90"));
  EXPECT_DOUBLE_EQ(canvas()->planState().bearing, 90);
  // The plan's up faces east, so what lies to the right of the centre is south.
  placeRoom("Kitchen", kRightOfCentre);
  EXPECT_EQ(code("Kitchen"), "S");
  EXPECT_EQ(analyzer->dropdown("Kitchen")->currentValue(), QStringLiteral("S"));
  EXPECT_TRUE(page->roomButton("Kitchen")->text().endsWith(QStringLiteral("S")));
  // Turning the plan moves the room's zone with it.
  typeBearing(QStringLiteral("180"));
  // 90° from the plan's up plus a bearing of 180 gives 270°, so the room that was south is now
  // west.
  EXPECT_EQ(code("Kitchen"), "W");
  // With sixteen zones the marker's code is a zone code.
  QTest::mouseClick(page->zoneCountButton(16), Qt::LeftButton);
  settle();
  // The zone count is stored in the store, not only shown on the page.
  EXPECT_EQ(store->compassZones(), 16);
  // At 270° the kitchen lies exactly on west, which has the same code with eight or sixteen zones.
  EXPECT_EQ(code("Kitchen"), "W");
  placeRoom("Pooja / Prayer Room", PlanPoint{1000, 300});  // 69.4° from up, +180
  // The point (1000, 300) is 400 px right of and 150 px above the centre: atan2(400, 150) ≈ 69.4°.
  // Adding 180 gives ≈ 249.4°, which lies between 236.25° and 258.75°, the 22.5° sector centred on
  // 247.5°.
  EXPECT_EQ(code("Pooja / Prayer Room"), "WSW");
  // The score follows.
  ASSERT_NE(page->scoreArea()->findChild<ScoreRing*>(), nullptr);
}

TEST_F(FloorPlanTest, DraggingAndArrowKeysMoveTheRoomDeleteRemovesIt) {
  openPage();
  ASSERT_TRUE(page->openImageFile(planFile));
  placeRoom("Master Bedroom", kRightOfCentre);
  // A fresh page has bearing 0, so a point right of the centre is east.
  EXPECT_EQ(code("Master Bedroom"), "E");
  // The press starts on the marker's own screen position, so it grabs the marker instead of
  // panning or selecting something else.
  drag(at(kRightOfCentre), at(kAboveCentre));
  EXPECT_EQ(code("Master Bedroom"), "N");
  const PlanPoint moved = *canvas()->planState().marker("Master Bedroom");
  // Two plan pixels of slack, because the drag's end point was rounded to whole widget pixels.
  EXPECT_NEAR(moved.y, kAboveCentre.y, 2);

  // Shift+Right moves by ten screen pixels.
  canvas()->setFocus();
  const double before = canvas()->planState().marker("Master Bedroom")->x;
  QTest::keyClick(canvas(), Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_NEAR(canvas()->planState().marker("Master Bedroom")->x - before,
              10 / canvas()->viewScale(), 1e-6);

  // The marker that was just dragged and nudged is still selected, so Delete removes it.
  QTest::keyClick(canvas(), Qt::Key_Delete);
  settle();
  EXPECT_EQ(canvas()->planState().marker("Master Bedroom"), nullptr);
  EXPECT_EQ(code("Master Bedroom"), "");
  // Removing the marker clears both the stored code and the Analyzer's drop-down.
  EXPECT_EQ(analyzer->dropdown("Master Bedroom")->currentValue(), QString());
}

TEST_F(FloorPlanTest, ADropDownChoiceTakesTheRoomOffThePlan) {
  openPage();
  ASSERT_TRUE(page->openImageFile(planFile));
  placeRoom("Kitchen", kRightOfCentre);
  ASSERT_EQ(code("Kitchen"), "E");
  // A direction written to the store from outside the plan wins over the placement: the marker is
  // taken off and the new code stays.
  store->setAnalyzer("Kitchen", "SE");
  settle();
  EXPECT_EQ(canvas()->planState().marker("Kitchen"), nullptr);
  EXPECT_EQ(code("Kitchen"), "SE");
}

TEST_F(FloorPlanTest, ARoomInTheCentreIsWarned) {
  openPage();
  ASSERT_TRUE(page->openImageFile(planFile));
  // Ten pixels right of and below the plan's centre (600, 450), so inside the central area.
  placeRoom("Staircase", PlanPoint{610, 460});
  ASSERT_EQ(page->centreWarnings().size(), 1);
  EXPECT_TRUE(
      page->centreWarnings()[0]->text().contains(QStringLiteral("Keep the Brahmasthan open")));
  // Moved out to a far corner, the room no longer raises a warning.
  drag(at(PlanPoint{610, 460}), at(PlanPoint{1100, 800}));
  EXPECT_TRUE(page->centreWarnings().isEmpty());
}

TEST_F(FloorPlanTest, ReopeningRestoresImageBearingOutlineAndMarkers) {
  openPage();
  ASSERT_TRUE(page->openImageFile(planFile));
  typeBearing(QStringLiteral("45.5"));
  // An L-shaped plot: a corner added on the first (top) edge, then dragged in.
  canvas()->select(FloorPlanCanvas::Item::Handle, 0);
  QTest::mouseClick(page->addCornerButton(), Qt::LeftButton);
  settle();
  // The four corners become five. The new one is at index 1, the midpoint (600, 0) of the top edge
  // from (0, 0) to (1200, 0).
  ASSERT_EQ(canvas()->planState().outline.size(), 5u);
  EXPECT_EQ(canvas()->planState().outline[1], (PlanPoint{600, 0}));
  placeRoom("Kitchen", PlanPoint{1100, 800});
  QTest::mouseClick(page->mandalaSwitch(), Qt::LeftButton);
  settle();
  // A copy taken before the page goes away, compared with the restored state after reopening.
  const FloorPlanState saved = canvas()->planState();
  EXPECT_TRUE(saved.showMandala);
  page->dismiss();
  settle();

  openPage();
  EXPECT_TRUE(canvas()->hasImage());
  EXPECT_EQ(canvas()->image().size(), QSize(1200, 900));
  // The whole state is compared through its JSON, so outline, markers, bearing and the mandala
  // flag must all come back.
  EXPECT_EQ(canvas()->planState().toJson(), saved.toJson());
  EXPECT_DOUBLE_EQ(page->bearingField()->value(), 45.5);
  EXPECT_TRUE(page->mandalaSwitch()->isChecked());
  // The copy in the data folder is what is shown: the original may go.
  EXPECT_TRUE(QFile::remove(planFile));
  page->dismiss();
  settle();
  openPage();
  // The page is still shown with the source file deleted, because it reads its own copy.
  EXPECT_TRUE(canvas()->hasImage());
}

TEST_F(FloorPlanTest, AnUnreadableStoredPlanIsSetAside) {
  Preferences* prefs = nullptr;
  // Preferences::instance() returns something to be waited on; result() is read only after waitFor
  // has seen it finish.
  ASSERT_TRUE(waitFor(Preferences::instance()));
  prefs = Preferences::instance().result();
  // Truncated JSON is stored under the plan key before the page is first opened.
  prefs->setString(prefkey::kFloorPlan.qkey(), QStringLiteral("{\"outline\": 3"));
  openPage();
  EXPECT_FALSE(canvas()->hasImage());
  // A value that cannot be read leaves the page empty instead of half-restored.
  EXPECT_TRUE(canvas()->planState().markers.empty());
  ASSERT_TRUE(page->openImageFile(planFile));
  settle();
  // Once a new plan has been opened and saved, the old text is found under the key set aside for
  // it.
  EXPECT_EQ(prefs->getString(prefkey::unreadableKey(prefkey::kFloorPlan)),
            QStringLiteral("{\"outline\": 3"));
}

TEST_F(FloorPlanTest, ANewPlanReplacesTheOldCopyAndKeepsThePlacements) {
  openPage();
  ASSERT_TRUE(page->openImageFile(planFile));
  placeRoom("Kitchen", kRightOfCentre);
  // imagePath turns the stored image name into the path of the copy in the data folder.
  const QString firstCopy = FloorPlanStore::imagePath(canvas()->planState().image);
  ASSERT_TRUE(QFileInfo::exists(firstCopy));
  const QString second = _data.filePath(QStringLiteral("second.jpg"));
  ASSERT_TRUE(plantest::drawSamplePlan(QSize(800, 600)).save(second, "JPG"));
  ASSERT_TRUE(page->openImageFile(second));
  // Opening another plan removes the previous copy, so copies do not pile up in the data folder.
  EXPECT_FALSE(QFileInfo::exists(firstCopy));
  // The stored name keeps the new file's extension.
  EXPECT_TRUE(QString::fromStdString(canvas()->planState().image).endsWith(QStringLiteral(".jpg")));
  EXPECT_EQ(canvas()->image().size(), QSize(800, 600));
  EXPECT_TRUE(canvas()->planState().markers.empty());
  // The markers are cleared from the new plan, but the code the kitchen got stays on the Analyzer.
  EXPECT_EQ(code("Kitchen"), "E");
}

// Run once for each Qt image format name in the instantiation below.
class FloorPlanFormats : public FloorPlanTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FloorPlanFormats, OpensThePlanAndKeepsItsFormat) {
  const QByteArray format(GetParam());
  // Without a writer plugin the sample cannot be saved in this format, so the case is skipped
  // rather than failed.
  if (!QImageWriter::supportedImageFormats().contains(format))
    GTEST_SKIP() << "no image plugin for " << GetParam() << " (scripts/deps.sh installs it)";
  const QString file = _data.filePath(QStringLiteral("plan.") + QString::fromLatin1(format));
  ASSERT_TRUE(plantest::drawSamplePlan(QSize(640, 480)).save(file, format.constData()));
  openPage();
  ASSERT_TRUE(page->openImageFile(file));
  EXPECT_EQ(canvas()->image().size(), QSize(640, 480));
  const QString stored = QString::fromStdString(canvas()->planState().image);
  // The copy gets a name of its own starting with "plan-", not the source's "plan." name.
  EXPECT_TRUE(stored.startsWith(QStringLiteral("plan-")));
  // The stored copy must itself decode as an image.
  EXPECT_FALSE(QImage(FloorPlanStore::imagePath(canvas()->planState().image)).isNull());
}

INSTANTIATE_TEST_SUITE_P(Images, FloorPlanFormats, ::testing::Values("png", "jpeg", "webp", "bmp"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(FloorPlanTest, AFileThatIsNotAnImageChangesNothing) {
  openPage();
  ASSERT_TRUE(page->openImageFile(planFile));
  placeRoom("Kitchen", kRightOfCentre);
  const QString junk = _data.filePath(QStringLiteral("notes.png"));
  {
    // The scope closes the file, so its bytes are written before the page tries to open it.
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not really a picture");
  }
  EXPECT_FALSE(page->openImageFile(junk));
  // A failed open leaves the current plan and its markers in place.
  EXPECT_NE(canvas()->planState().marker("Kitchen"), nullptr);
  // A path that does not exist fails the same way.
  EXPECT_FALSE(page->openImageFile(_data.filePath(QStringLiteral("missing.png"))));
}

TEST_F(FloorPlanTest, ExportWritesThePlanWithItsOverlaysAsPng) {
  openPage();
  ASSERT_TRUE(page->openImageFile(planFile));
  placeRoom("Kitchen", kRightOfCentre);
  const QString out = _data.filePath(QStringLiteral("report/plan.png"));
  // The chooser only returns a path, so the folder is created here.
  QDir().mkpath(QFileInfo(out).path());
  FloorPlanPage::setFileChooser([&](QWidget*, bool saving) {
    // When saving, the chooser answers with a name that has no extension, and the page writes it
    // as report/plan.png.
    return saving ? _data.filePath(QStringLiteral("report/plan")) : QString();
  });
  QTest::mouseClick(page->exportButton(), Qt::LeftButton);
  settle();
  QImage written(out);
  ASSERT_FALSE(written.isNull());
  // The export has the plan image's own size, not the size of the canvas on screen.
  EXPECT_EQ(written.size(), QSize(1200, 900));
  // The overlays are drawn on it: it differs from the plan alone.
  EXPECT_NE(written.convertToFormat(QImage::Format_RGB32),
            QImage(planFile).convertToFormat(QImage::Format_RGB32));
  // A path that cannot be written (here: a folder) reports failure and leaves it alone.
  EXPECT_FALSE(page->exportImage(_data.filePath(QStringLiteral("report"))));
  // The folder is still a folder after the failed export.
  EXPECT_TRUE(QFileInfo(_data.filePath(QStringLiteral("report"))).isDir());
}

TEST_F(FloorPlanTest, TabWalksTheNeedleCornersAndMarkers) {
  openPage();
  ASSERT_TRUE(page->openImageFile(planFile));
  placeRoom("Kitchen", kRightOfCentre);
  // Clearing the selection makes Tab start from the first item.
  canvas()->select(FloorPlanCanvas::Item::None, -1);
  canvas()->setFocus();
  QTest::keyClick(canvas(), Qt::Key_Tab);
  EXPECT_EQ(canvas()->selectedItem(), FloorPlanCanvas::Item::Needle);
  QTest::keyClick(canvas(), Qt::Key_Right, Qt::ShiftModifier);
  settle();
  // With the needle selected, Shift+Right turns the plan by 10°, and the bearing field follows.
  EXPECT_DOUBLE_EQ(canvas()->planState().bearing, 10);
  EXPECT_DOUBLE_EQ(page->bearingField()->value(), 10);
  // The next four Tabs select the outline's four corner handles, indices 0 to 3, in order.
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(canvas(), Qt::Key_Tab);
    EXPECT_EQ(canvas()->selectedItem(), FloorPlanCanvas::Item::Handle);
    EXPECT_EQ(canvas()->selectedIndex(), i);
  }
  QTest::keyClick(canvas(), Qt::Key_Tab);
  // After the last corner comes the only marker, the kitchen, which also gets a description for
  // assistive tools.
  EXPECT_EQ(canvas()->selectedRoom(), "Kitchen");
  EXPECT_FALSE(canvas()->accessibleDescription().isEmpty());
  QTest::keyClick(canvas(), Qt::Key_Backtab);
  EXPECT_EQ(canvas()->selectedItem(), FloorPlanCanvas::Item::Handle);
  // Past the last item the focus moves on.
  QTest::keyClick(canvas(), Qt::Key_Tab);
  // From the last corner, one Tab reaches the marker and the next has nothing left inside the
  // canvas, so focus leaves it.
  QTest::keyClick(canvas(), Qt::Key_Tab);
  settle();
  EXPECT_FALSE(canvas()->hasFocus());
}

TEST_F(FloorPlanTest, EveryControlHasANameAndAnAccessibleName) {
  openPage();
  ASSERT_TRUE(page->openImageFile(planFile));
  for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
    // Only buttons that are shown on the page are checked.
    if (!b->isVisibleTo(page)) continue;
    EXPECT_FALSE(b->objectName().isEmpty()) << b->text().toStdString();
    // Visible text counts as a name, so a button fails only when it has neither text nor an
    // accessible name.
    EXPECT_FALSE(b->accessibleName().isEmpty() && b->text().isEmpty())
        << b->objectName().toStdString();
  }
  EXPECT_FALSE(page->bearingField()->accessibleName().isEmpty());
  EXPECT_FALSE(canvas()->accessibleName().isEmpty());
}

TEST_F(FloorPlanTest, WheelZoomsAboutThePointer) {
  openPage();
  ASSERT_TRUE(page->openImageFile(planFile));
  const QPoint pointer = at(PlanPoint{300, 200});
  const double before = canvas()->viewScale();
  QWheelEvent wheel(QPointF(pointer), canvas()->mapToGlobal(QPointF(pointer)), QPoint(),
                    QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas(), &wheel);
  EXPECT_NEAR(canvas()->viewScale(), before * 1.44, 1e-9);
  // The plan point under the pointer stays within a pixel of (300, 200), so the zoom is anchored
  // there.
  const PlanPoint under = canvas()->toImage(QPointF(pointer));
  EXPECT_NEAR(under.x, 300, 1);
  EXPECT_NEAR(under.y, 200, 1);
}

TEST_F(FloorPlanTest, TheEmptyPageOffersToOpenAPlan) {
  openPage();
  ASSERT_FALSE(canvas()->hasImage());
  QPushButton* open = page->emptyOpenButton();
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->isVisible());
  EXPECT_TRUE(open->isEnabled());
  EXPECT_EQ(open->text(), QStringLiteral("Open plan…"));
  EXPECT_FALSE(open->accessibleName().isEmpty());
  // Over the canvas, in its middle.
  const QRect onCanvas(open->mapTo(canvas(), QPoint()), open->size());
  EXPECT_TRUE(canvas()->rect().contains(onCanvas));
  // Centred horizontally within 2 px.
  EXPECT_NEAR(onCanvas.center().x(), canvas()->width() / 2, 2);
  int asked = 0;
  FloorPlanPage::setFileChooser([&](QWidget*, bool saving) {
    ++asked;
    // Only the open dialog is expected here, so a save request gets an empty answer.
    return saving ? QString() : planFile;
  });
  QTest::mouseClick(open, Qt::LeftButton);
  settle();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(canvas()->hasImage());
  // Once a plan is open, the empty-state overlay is hidden.
  EXPECT_FALSE(page->emptyState()->isVisible());
}

TEST_F(FloorPlanTest, CtrlOOpensAPlanWhileThePageIsShown) {
  openPage();
  int asked = 0;
  FloorPlanPage::setFileChooser([&](QWidget*, bool) {
    ++asked;
    return planFile;
  });
  // The window is made active, so key combinations sent to its widgets can reach window-level
  // shortcuts.
  window->activateWindow();
  page->emptyOpenButton()->setFocus();
  QTest::keyClick(page->emptyOpenButton(), Qt::Key_O, Qt::ControlModifier);
  settle();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(canvas()->hasImage());
  // Again from the side panel, once a plan is open.
  page->bearingField()->setFocus();
  QTest::keyClick(page->bearingField(), Qt::Key_O, Qt::ControlModifier);
  settle();
  EXPECT_EQ(asked, 2);
}

struct DropCase {
  const char* name;
  // The file name also decides, through its extension, whether the drag is taken.
  const char* file;  // created in the test's folder ("" for none)
  bool image;        // the file holds a real image
  int urls;          // how many times the file is named in the drag
  bool remote;       // named by a web address instead
  bool taken;        // the page takes the drag (by the file's name)
  // After the drop a plan is shown and the empty state is hidden.
  bool opens;
};

class FloorPlanDrops : public FloorPlanTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(FloorPlanDrops, AnImageFileDroppedOnThePageOpensIt) {
  const DropCase& c = GetParam();
  openPage();
  const QString file = _data.filePath(QString::fromLatin1(c.file));
  if (c.image) {
    // Copying onto the sample itself would fail, so that case counts as done.
    ASSERT_TRUE(QFile::copy(planFile, file) || file == planFile);
  } else {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("meeting notes, not a picture");
  }
  QMimeData data;
  QList<QUrl> urls;
  for (int i = 0; i < c.urls; ++i)
    urls << (c.remote ? QUrl(QStringLiteral("https://example.org/plan.png"))
                      : QUrl::fromLocalFile(file));
  data.setUrls(urls);
  // The canvas centre, in the page's coordinates, because both events are sent to the page.
  const QPointF at = canvas()->mapTo(page, QPoint(canvas()->width() / 2, canvas()->height() / 2));
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(page, &enter);
  // Whether the drag is taken depends only on the URLs: one local file whose name looks like an
  // image.
  EXPECT_EQ(enter.isAccepted(), c.taken);
  // The drop is sent even when the drag was refused, so the page must also ignore a drop it did
  // not take.
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(page, &drop);
  settle();
  EXPECT_EQ(canvas()->hasImage(), c.opens);
  EXPECT_EQ(page->emptyState()->isVisible(), !c.opens);
}

// An upper-case extension is taken; two URLs are refused even when both name the same image; a web
// address is refused.
INSTANTIATE_TEST_SUITE_P(
    Files, FloorPlanDrops,
    ::testing::Values(DropCase{"Png", "dropped.png", true, 1, false, true, true},
                      DropCase{"UpperCaseName", "PLAN.PNG", true, 1, false, true, true},
                      // Named like an image but not one: taken, then refused with the message.
                      DropCase{"NotReallyAnImage", "notes.png", false, 1, false, true, false},
                      DropCase{"TextFile", "notes.txt", false, 1, false, false, false},
                      DropCase{"TwoFiles", "dropped.png", true, 2, false, false, false},
                      DropCase{"WebAddress", "dropped.png", true, 1, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FloorPlanTest, TheScoreCardSaysWhatItCounts) {
  // Directions chosen on the Analyzer count in the score; none of them is on the plan yet.
  for (const char* room : {"Kitchen", "Master Bedroom", "Staircase"}) store->setAnalyzer(room, "N");
  openPage();
  ASSERT_TRUE(page->openImageFile(planFile));
  settle();
  ASSERT_NE(page->roomCountLabel(), nullptr);
  // Three rooms have directions from the Analyzer, and none of them has a marker yet.
  EXPECT_EQ(page->roomCountLabel()->text(), QStringLiteral("Rooms assessed: 3  ·  On the plan: 0"));
  placeRoom("Kitchen", kRightOfCentre);
  placeRoom("Pooja / Prayer Room", kAboveCentre);
  // The kitchen was already counted; the prayer room adds one assessed room, and both are now on
  // the plan.
  EXPECT_EQ(page->roomCountLabel()->text(), QStringLiteral("Rooms assessed: 4  ·  On the plan: 2"));
}

// Every visible control of the page ends inside the window, and the room rows are alike.
void expectPanelFits(FloorPlanPage* page, const char* lang) {
  QWidget* window = page->window();
  for (QWidget* w : page->findChildren<QWidget*>()) {
    // Hidden widgets and widgets of zero width have no edge to check.
    if (!w->isVisibleTo(window) || w->width() == 0) continue;
    // The right edge in window coordinates.
    const int right = w->mapTo(window, QPoint(w->width(), 0)).x();
    EXPECT_LE(right, window->width())
        << lang << ": " << w->objectName().toStdString() << " " << w->metaObject()->className();
  }
  const QWidget* side = page->sidePanel();
  EXPECT_LE(side->mapTo(window, QPoint(side->width(), 0)).x(), window->width());
  std::set<int> heights;
  for (std::string_view room : AnalyzerScreen::rooms)
    heights.insert(page->roomButton(room)->height());
  EXPECT_EQ(heights.size(), 1u) << lang;
  for (std::string_view room : AnalyzerScreen::rooms) {
    CheckButton* b = page->roomButton(room);
    // A row must be at least one text line high, however much its label is shortened.
    EXPECT_GE(b->height(), b->fontMetrics().height()) << lang;
    // A shortened row keeps its whole text in its tooltip and accessible name.
    EXPECT_TRUE(b->toolTip().contains(tq(room))) << lang << ": " << room;
    // The accessible name matches the tooltip, so both carry the full room name.
    EXPECT_EQ(b->accessibleName(), b->toolTip());
  }
}

TEST_F(FloorPlanTest, TheSidePanelFitsTheWindowInEveryLanguage) {
  // The application font is set for the test's duration, so the layout is measured with it.
  plantest::AppFontScope font;
  openPage();
  ASSERT_TRUE(page->openImageFile(planFile));
  // A long room name is placed, so its row has to fit too.
  placeRoom("Underground water / Borewell", kRightOfCentre);
  for (const char* lang : {"en", "hi", "ta", "ml", "or", "kn", "te"}) {
    LanguageScope scope(lang);
    // The page is reopened under each language, so its texts are built in that language before the
    // sizes are checked.
    page->dismiss();
    settle();
    page = nullptr;
    openPage();
    // Wide, smaller and portrait windows.
    for (QSize size : {QSize(1280, 800), QSize(1000, 700), QSize(600, 900)}) {
      window->resize(size);
      settle();
      expectPanelFits(page, lang);
    }
    // The window goes back to its starting size before the next language.
    window->resize(1280, 800);
  }
}

TEST(FloorPlanCatalogue, EveryTextAndDeityIsTranslatedIntoEveryLanguage) {
  ASSERT_TRUE(loadCatalogue(uitest::packagedCatalogue()));
  std::vector<std::string_view> keys(FloorPlanPage::fixedTexts.begin(),
                                     FloorPlanPage::fixedTexts.end());
  // Deity names are checked alongside the page's fixed texts.
  for (const MandalaDeity& d : mandalaDeities()) keys.push_back(d.name);
  for (const Language& lang : languages()) {
    // English is skipped; the other languages are checked against it.
    if (lang.code == "en") continue;
    for (std::string_view key : keys)
      EXPECT_TRUE(hasTranslation(lang.code, key)) << lang.code << ": " << key;
  }
}

TEST_F(FloorPlanTest, TheZoneAreasFollowACornerDraggedAndGoToThePlotTab) {
  openPage();
  ZoneAreasCard* card = page->zoneAreas();
  ASSERT_NE(card, nullptr);
  // Without a plan there is nothing to share out, so the bars are hidden.
  EXPECT_FALSE(card->bars()->isVisible());  // no plan yet
  ASSERT_TRUE(page->openImageFile(planFile));
  settle();
  ASSERT_EQ(card->bars()->shares().size(), 8u);
  // Index 1 is the north-east share, kept to compare against after the drag.
  const double northEast = card->bars()->shares()[1].share;
  EXPECT_TRUE(card->corners().cuts.empty());
  // With no cut found, there is nothing to hand to the plot tab.
  EXPECT_FALSE(card->useOnPlotButton()->isEnabled());

  // The image's top-right corner pulled halfway down its side: the north-east shrinks, and two
  // thirds of the main rectangle's north-east ninth are gone, a cut.
  drag(at(PlanPoint{1200, 0}), at(PlanPoint{1200, 450}));
  // The north-east share drops below half of what it was.
  EXPECT_LT(card->bars()->shares()[1].share, northEast / 2);
  ASSERT_FALSE(card->corners().cuts.empty());
  EXPECT_EQ(card->corners().cuts[0].code, "NE");
  ASSERT_TRUE(card->useOnPlotButton()->isEnabled());
  card->useOnPlotButton()->click();
  settle();
  // The button stores the cut's code as the store's plot cut.
  EXPECT_EQ(store->plotCut(), "NE");
}

}  // namespace
}  // namespace vaastu
