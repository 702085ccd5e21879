/*
 * Tests VaastuStore, which holds the analysis inputs in memory and saves them as one JSON text
 * under a single preference key. Each test works on the temporary preferences file of
 * TempPrefsFixture: it seeds stored values, loads a store with init(), drives its setters and then
 * reads the stored text, calling settle() before reading. The cases cover the exact stored form
 * and its member order, the signal coming before the write, partial loading of damaged text with
 * the original kept under a backup key, setters called before loading ends, and stores destroyed
 * while a load or save is still pending.
 */
#include "store/vaastu_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "qt_test_support.h"
#include "store/pref_keys.h"

namespace vaastu {
namespace {

using testing::readPrefsFile;
using testing::waitFor;

// The key holding the stored inputs, and the key that keeps an unreadable original; a second,
// different original goes under this key plus ".2".
const QString kKey = prefkey::kVaastuState.qkey();
const QString kBackup = kKey + QString::fromLatin1(prefkey::kUnreadableSuffix);

// The exact text saved for a fresh store, compared as a whole string, so member order and the real
// form of the lengths ("40.0", not "40") both matter.
constexpr const char* kDefaultForm =
    R"({"compassZones":8,"analyzer":{},"biz":"retail","commercial":{},"plotShape":"",)"
    R"("plotCut":"","plotExt":"","plotRoad":"","plotSlope":"","aayadiLength":40.0,)"
    R"("aayadiBreadth":30.0,"entranceFacing":""})";

class VaastuStoreTest : public testing::TempPrefsFixture {
 protected:
  // Seeds the stored form (any JSON value, stored as given) and loads a store from it.
  void seedState(const Json& stored) { seed(Json{{std::string(prefkey::kVaastuState), stored}}); }

  // The spy is attached before init() so the check counts exactly one changed signal from loading;
  // loaded() must be false before and true after.
  void initStore() {
    QSignalSpy spy(&store, &VaastuStore::changed);
    ASSERT_FALSE(store.loaded());
    ASSERT_TRUE(waitFor(store.init()));
    EXPECT_TRUE(store.loaded());
    EXPECT_EQ(spy.count(), 1);
  }

  // Yields an empty string when the key is absent, because of value_or.
  std::string storedText() {
    settle();
    return prefs()->getString(kKey).value_or(QString()).toStdString();
  }

  // The same values as kDefaultForm, checked through the accessors instead of the stored text.
  void expectDefaults() {
    EXPECT_EQ(store.compassZones(), 8);
    EXPECT_TRUE(store.analyzer().empty());
    EXPECT_EQ(store.biz(), "retail");
    EXPECT_TRUE(store.commercial().empty());
    EXPECT_EQ(store.plotShape(), "");
    EXPECT_EQ(store.plotCut(), "");
    EXPECT_EQ(store.plotExt(), "");
    EXPECT_EQ(store.plotRoad(), "");
    EXPECT_EQ(store.plotSlope(), "");
    EXPECT_EQ(store.aayadiLength(), 40.0);
    EXPECT_EQ(store.aayadiBreadth(), 30.0);
    EXPECT_EQ(store.entranceFacing(), "");
  }

  // A new store per test, over the fixture's temporary preferences.
  VaastuStore store;
};

TEST_F(VaastuStoreTest, FreshInstallationStartsWithDefaults) {
  initStore();
  expectDefaults();
  // Loading writes nothing.
  EXPECT_FALSE(prefs()->contains(kKey));
  // Loading alone must not create the preferences file.
  EXPECT_FALSE(QFile::exists(_path));
}

TEST_F(VaastuStoreTest, StoredFormHasTheTwelveMembersInOrderWithRealNumbers) {
  initStore();
  store.setCompassZones(16);
  // Twelve members in a fixed order; only compassZones differs from kDefaultForm.
  EXPECT_EQ(storedText(),
            R"({"compassZones":16,"analyzer":{},"biz":"retail","commercial":{},"plotShape":"",)"
            R"("plotCut":"","plotExt":"","plotRoad":"","plotSlope":"","aayadiLength":40.0,)"
            R"("aayadiBreadth":30.0,"entranceFacing":""})");
}

TEST_F(VaastuStoreTest, EveryFieldSurvivesARestart) {
  initStore();
  store.setCompassZones(16);
  store.setAnalyzer("Kitchen", "SE");
  store.setAnalyzer("Master Bedroom", "SW");
  // Setting a room that already exists replaces its code but keeps its first position, so Kitchen
  // stays ahead of Master Bedroom with NW.
  store.setAnalyzer("Kitchen", "NW");  // keeps its place
  store.setBiz("restaurant");
  store.setCommercial("Cash counter", "N");
  store.setCommercial("Storage", "SW");
  // Positional values in the order shape, cut, ext, road, slope, matching the five plot accessors
  // checked after reload.
  store.setPlot({"square", "NE", "SW", "E", "N"});
  store.setAayadi(42.5, 31);
  store.setEntrance("E");
  const std::string saved = storedText();
  // Drops the shared preferences instance so the reloaded store reads the file instead of memory.
  Preferences::resetInstanceForTesting();

  VaastuStore reloaded;
  ASSERT_TRUE(waitFor(reloaded.init()));
  EXPECT_EQ(reloaded.compassZones(), 16);
  EXPECT_EQ(reloaded.analyzer(), (OrderedTextMap{{"Kitchen", "NW"}, {"Master Bedroom", "SW"}}));
  EXPECT_EQ(reloaded.biz(), "restaurant");
  EXPECT_EQ(reloaded.commercial(), (OrderedTextMap{{"Cash counter", "N"}, {"Storage", "SW"}}));
  EXPECT_EQ(reloaded.plotShape(), "square");
  EXPECT_EQ(reloaded.plotCut(), "NE");
  EXPECT_EQ(reloaded.plotExt(), "SW");
  EXPECT_EQ(reloaded.plotRoad(), "E");
  EXPECT_EQ(reloaded.plotSlope(), "N");
  EXPECT_EQ(reloaded.aayadiLength(), 42.5);
  EXPECT_EQ(reloaded.aayadiBreadth(), 31.0);
  EXPECT_EQ(reloaded.entranceFacing(), "E");
  // The round trip gives back the saved text byte for byte.
  EXPECT_EQ(reloaded.toStoredText(), saved);
}

TEST_F(VaastuStoreTest, SetterNotifiesSynchronouslyBeforeTheWrite) {
  initStore();
  const int writesBefore = prefs()->writeCount();
  int notified = 0;
  // The handler checks that the new value is already visible and that the write count has not
  // moved, so changed fires synchronously before any save.
  QObject::connect(&store, &VaastuStore::changed, &store, [&] {
    ++notified;
    EXPECT_EQ(store.entranceFacing(), "N");
    EXPECT_EQ(prefs()->writeCount(), writesBefore);
  });
  store.setEntrance("N");
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(Json::parse(storedText())["entranceFacing"], "N");
}

TEST_F(VaastuStoreTest, QuickSeriesOfSettersStoresTheLastState) {
  initStore();
  // Forty quick setter calls with events processed only every fifth; the last call, i = 39, gives
  // 10 + 39 = 49 and 20 + 39 = 59, which must be what reaches the disk.
  for (int i = 0; i < 40; ++i) {
    store.setAayadi(10 + i, 20 + i);
    if (i % 5 == 0) QCoreApplication::processEvents();
  }
  settle();
  const Json onDisk =
      Json::parse(readPrefsFile(_path)[std::string(prefkey::kVaastuState.key)].get<std::string>());
  EXPECT_EQ(onDisk["aayadiLength"], 49.0);
  EXPECT_EQ(onDisk["aayadiBreadth"], 59.0);
}

TEST_F(VaastuStoreTest, AnalyzerNumberLoadsAsText) {
  // A number as a room code is loaded as its text "3", not rejected.
  seedState(R"({"analyzer":{"Kitchen":3,"Pooja Room":"NE"}})");
  initStore();
  EXPECT_EQ(store.analyzer(), (OrderedTextMap{{"Kitchen", "3"}, {"Pooja Room", "NE"}}));
}

TEST_F(VaastuStoreTest, EmptyCodeRemovesTheRoomFromFieldAndStoredForm) {
  initStore();
  store.setAnalyzer("Kitchen", "SE");
  store.setAnalyzer("Toilet", "W");
  // An empty code removes the room, both from the map and from the saved analyzer object.
  store.setAnalyzer("Kitchen", "");
  EXPECT_EQ(store.analyzer(), (OrderedTextMap{{"Toilet", "W"}}));
  EXPECT_EQ(Json::parse(storedText())["analyzer"], Json::parse(R"({"Toilet":"W"})"));
  store.setCommercial("Storage", "SW");
  store.setCommercial("Storage", "");
  EXPECT_TRUE(store.commercial().empty());
}

TEST_F(VaastuStoreTest, ClearEmptiesOnlyItsMap) {
  initStore();
  store.setAnalyzer("Kitchen", "SE");
  store.setCommercial("Storage", "SW");
  store.clearAnalyzer();
  EXPECT_TRUE(store.analyzer().empty());
  EXPECT_EQ(store.commercial().size(), 1u);
  store.clearCommercial();
  EXPECT_TRUE(store.commercial().empty());
  EXPECT_EQ(Json::parse(storedText())["commercial"], Json::object());
}

TEST_F(VaastuStoreTest, SetBizToTheSameTypeStillEmptiesCommercial) {
  initStore();
  store.setCommercial("Storage", "SW");
  // Setting the same business type again still empties the commercial map.
  store.setBiz("retail");
  EXPECT_EQ(store.biz(), "retail");
  EXPECT_TRUE(store.commercial().empty());
}

TEST_F(VaastuStoreTest, SetPlotChangesOnlyTheGivenValues) {
  initStore();
  store.setPlot({"rectangle", "NE", "SW", "E", "N"});
  // Designated fields: only slope is given, so the other four keep their values.
  store.setPlot({.slope = "S"});
  EXPECT_EQ(store.plotShape(), "rectangle");
  EXPECT_EQ(store.plotCut(), "NE");
  EXPECT_EQ(store.plotExt(), "SW");
  EXPECT_EQ(store.plotRoad(), "E");
  EXPECT_EQ(store.plotSlope(), "S");
  // An empty text is a value: it clears.
  store.setPlot({.cut = "", .ext = ""});
  EXPECT_EQ(store.plotCut(), "");
  EXPECT_EQ(store.plotExt(), "");
  EXPECT_EQ(store.plotShape(), "rectangle");
  // No value at all still notifies and saves.
  QSignalSpy spy(&store, &VaastuStore::changed);
  // An update with no values at all still emits changed once.
  store.setPlot({});
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(VaastuStoreTest, ResetAllSavesDefaultsBeforeNotifying) {
  initStore();
  store.setAnalyzer("Kitchen", "SE");
  store.setPlot({.shape = "L-shape"});
  store.setAayadi(12, 13);
  store.setCompassZones(16);
  std::string storedAtNotification;
  QObject::connect(&store, &VaastuStore::changed, &store,
                   [&] { storedAtNotification = testing::readAll(_path).toStdString(); });
  // Right after resetAll() the handler has not run (the captured text is still empty); once the
  // future ends, the text it captured holds the defaults, so the file was written before the
  // notification.
  auto reset = store.resetAll();
  EXPECT_TRUE(storedAtNotification.empty());
  ASSERT_TRUE(waitFor(reset));
  expectDefaults();
  EXPECT_TRUE(store.loaded());
  const Json onDisk = Json::parse(storedAtNotification);
  EXPECT_EQ(onDisk[std::string(prefkey::kVaastuState.key)], kDefaultForm);
}

// Stored values that can be read only partly: members before the first one of the wrong
// type load, that one and all after keep their defaults, and the stored text is kept
// under the backup key before anything overwrites it.
struct BadStoredCase {
  // Printed as the test name and used to name each instantiated case.
  const char* name;
  Json stored;  // the value under "vaastu_state_v1" (a text unless testing a wrong type)
  // The values expected after loading; aayadiBreadth and entranceFacing always expect defaults,
  // because every case fails at or before them.
  int compassZones;
  const char* biz;
  const char* plotShape;
  double aayadiLength;
};

// Prints only the name, so a failure never dumps the very long nested stored text.
void PrintTo(const BadStoredCase& c, std::ostream* os) {
  *os << c.name;
}

class BadStoredDataTest : public VaastuStoreTest,
                          public ::testing::WithParamInterface<BadStoredCase> {};

TEST_P(BadStoredDataTest, LoadsWhatPrecedesTheFaultAndKeepsTheOriginal) {
  const auto& c = GetParam();
  seedState(c.stored);
  initStore();
  EXPECT_EQ(store.compassZones(), c.compassZones);
  EXPECT_EQ(store.biz(), c.biz);
  EXPECT_EQ(store.plotShape(), c.plotShape);
  EXPECT_EQ(store.aayadiLength(), c.aayadiLength);
  EXPECT_EQ(store.aayadiBreadth(), 30.0);
  EXPECT_EQ(store.entranceFacing(), "");

  // The next save replaces the main key but the original stays under the backup key.
  store.setEntrance("N");
  settle();
  const Json file = readPrefsFile(_path);
  // The backup holds the seeded value exactly, even when it is a number rather than a text.
  EXPECT_EQ(file[kBackup.toStdString()], c.stored);
  EXPECT_EQ(Json::parse(
                file[std::string(prefkey::kVaastuState.key)].get<std::string>())["entranceFacing"],
            "N");
}

// Worked example, AnalyzerAsList: compassZones 16 loads, analyzer is a list and so the first wrong
// type, and biz after it keeps "retail". CompassZonesReal shows that 16.0 counts as the wrong type
// for an integer member, so even compassZones stays 8.
INSTANTIATE_TEST_SUITE_P(
    VaastuStore, BadStoredDataTest,
    ::testing::Values(BadStoredCase{"NotJson", "{\"compassZones\":16,", 8, "retail", "", 40},
                      // Nesting far past anything stored: refused before it is built.
                      BadStoredCase{"NestedHundredThousandDeep",
                                    "{\"analyzer\":" + std::string(100000, '[') +
                                        std::string(100000, ']') + "}",
                                    8, "retail", "", 40},
                      BadStoredCase{"JsonList", "[16]", 8, "retail", "", 40},
                      BadStoredCase{"JsonText", "\"hello\"", 8, "retail", "", 40},
                      // compassZones comes first, so nothing loads.
                      BadStoredCase{"CompassZonesAsText",
                                    R"({"compassZones":"16","biz":"office","plotShape":"square"})",
                                    8, "retail", "", 40},
                      BadStoredCase{"CompassZonesReal", R"({"compassZones":16.0,"biz":"office"})",
                                    8, "retail", "", 40},
                      BadStoredCase{"AnalyzerAsList",
                                    R"({"compassZones":16,"analyzer":["Kitchen"],"biz":"office"})",
                                    16, "retail", "", 40},
                      BadStoredCase{"LengthAsText",
                                    R"({"compassZones":16,"biz":"office","plotShape":"square",)"
                                    R"("aayadiLength":"44","aayadiBreadth":20})",
                                    16, "office", "square", 40},
                      BadStoredCase{"FacingAsNumber",
                                    R"({"compassZones":16,"biz":"office","plotShape":"square",)"
                                    R"("aayadiLength":44,"entranceFacing":5})",
                                    16, "office", "square", 44},
                      // The key holding something other than a text.
                      BadStoredCase{"NotAText", Json(12), 8, "retail", "", 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VaastuStoreTest, ReadableStoredFormIsNotSetAside) {
  seedState(R"({"compassZones":16,"aayadiLength":44})");
  initStore();
  EXPECT_EQ(store.compassZones(), 16);
  // The opposite case of the integer member: an integer where a real is expected is accepted.
  EXPECT_EQ(store.aayadiLength(), 44.0);  // an integer taken as a real
  store.setEntrance("N");
  settle();
  // Text that loads fully leaves no backup key behind.
  EXPECT_FALSE(prefs()->contains(kBackup));
}

TEST_F(VaastuStoreTest, AbsentAndNullMembersGiveDefaults) {
  // A null member is treated as absent, not as a fault, so plotCut after the nulls still loads.
  seedState(R"({"compassZones":null,"biz":null,"plotCut":"NE"})");
  initStore();
  EXPECT_EQ(store.compassZones(), 8);
  EXPECT_EQ(store.biz(), "retail");
  EXPECT_EQ(store.plotCut(), "NE");
  EXPECT_EQ(store.aayadiBreadth(), 30.0);
}

TEST_F(VaastuStoreTest, AnEarlierDifferentBackupIsNeverOverwritten) {
  seed(Json{{std::string(prefkey::kVaastuState), "broken two"},
            {kBackup.toStdString(), "broken one"}});
  initStore();
  store.setCompassZones(16);
  settle();
  const Json file = readPrefsFile(_path);
  // An existing backup that differs is kept, and the new original goes under the ".2" key.
  EXPECT_EQ(file[kBackup.toStdString()], "broken one");
  EXPECT_EQ(file[(kBackup + QStringLiteral(".2")).toStdString()], "broken two");
}

TEST_F(VaastuStoreTest, SetterBeforeTheLoadEndsDoesNotDestroyTheStoredText) {
  seedState("not json");
  auto loading = store.init();
  // The setter's value wins over what the load reads, yet the original text still reaches the
  // backup key.
  store.setCompassZones(16);  // the preference store is not even loaded yet
  ASSERT_TRUE(waitFor(loading));
  EXPECT_EQ(store.compassZones(), 16);
  settle();
  const Json file = readPrefsFile(_path);
  EXPECT_EQ(file[kBackup.toStdString()], "not json");
  EXPECT_EQ(
      Json::parse(file[std::string(prefkey::kVaastuState.key)].get<std::string>())["compassZones"],
      16);
}

// Continuations that outlive their store: the store may be destroyed while its load or a save
// still waits for the preference store or the disk.

TEST_F(VaastuStoreTest, StoreDestroyedWhileLoadingWritesNothing) {
  seedState(R"({"compassZones":16,"plotShape":"square"})");
  const QByteArray before = testing::readAll(_path);
  auto doomed = std::make_unique<VaastuStore>();
  QFuture<void> loading = doomed->init();
  doomed->setEntrance("N");  // asks for a save once loaded
  // Confirms the store is destroyed while its load is really still pending.
  ASSERT_FALSE(loading.isFinished());
  doomed.reset();
  ASSERT_TRUE(waitFor(loading));
  settle();
  // The file bytes are unchanged and no write happened, even though a save was requested.
  EXPECT_EQ(testing::readAll(_path), before);
  EXPECT_EQ(prefs()->writeCount(), 0);
  // The next store loads what was there.
  initStore();
  EXPECT_EQ(store.compassZones(), 16);
  EXPECT_EQ(store.plotShape(), "square");
  // The request made before destruction is lost, so the old state loads unchanged.
  EXPECT_EQ(store.entranceFacing(), "");
}

TEST_F(VaastuStoreTest, StoreDestroyedWhileItsSaveWaitsForThePreferencesWritesNothing) {
  seedState(R"({"compassZones":16})");
  const QByteArray before = testing::readAll(_path);
  auto doomed = std::make_unique<VaastuStore>();
  // Never initialised: nothing may be written before the stored state has been read.
  QFuture<void> resetting = doomed->resetAll();
  // Destroyed before the reset could ever read the stored state.
  doomed.reset();
  ASSERT_TRUE(waitFor(resetting));
  settle();
  EXPECT_EQ(testing::readAll(_path), before);
}

TEST_F(VaastuStoreTest, StoreDestroyedWhileItsSaveIsBeingWrittenLeavesTheCompleteState) {
  auto doomed = std::make_unique<VaastuStore>();
  ASSERT_TRUE(waitFor(doomed->init()));
  // Only shape and cut are given; the other three optionals stay empty and leave their values
  // alone.
  doomed->setPlot(PlotUpdate{std::string("square"), std::string("NE"), {}, {}, {}});
  QFuture<void> resetting = doomed->resetAll();
  ASSERT_FALSE(resetting.isFinished());  // the write is on its way to the disk
  doomed.reset();
  ASSERT_TRUE(waitFor(resetting));
  settle();
  // The write already under way completes with the whole default form, not a partial one.
  EXPECT_EQ(readPrefsFile(_path)[std::string(prefkey::kVaastuState.key)], kDefaultForm);
  initStore();
  expectDefaults();
}

TEST_F(VaastuStoreTest, EmptyValuesInAStoredMapAreDropped) {
  seedState(R"({"analyzer":{"Kitchen":"","Toilet":"W"}})");
  initStore();
  // An empty code in stored data is dropped on load, the same as an empty code given to the
  // setter.
  EXPECT_EQ(store.analyzer(), (OrderedTextMap{{"Toilet", "W"}}));
}

}  // namespace
}  // namespace vaastu
