// Several sites: the one in use keeps its inputs under the old keys, the others wait in a list;
// switching moves both ways in one write.
#include "store/site_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <random>

#include "store/floor_plan_store.h"
#include "store/pref_keys.h"
#include "store/qt_test_support.h"
#include "store/vaastu_store.h"
#include "support/env_guard.h"
#include "support/test_paths.h"

namespace vaastu {
namespace {

using testing::readPrefsFile;
using testing::waitFor;

class SiteStoreTest : public testing::TempPrefsFixture {
 protected:
  // Stores over the preferences file as a start of the program makes them.
  struct Started {
    std::unique_ptr<VaastuStore> vaastu = std::make_unique<VaastuStore>();
    std::unique_ptr<SiteStore> sites;
  };
  Started start() {
    Started s;
    EXPECT_TRUE(waitFor(s.vaastu->init()));
    s.sites = std::make_unique<SiteStore>(s.vaastu.get());
    EXPECT_TRUE(waitFor(s.sites->init()));
    return s;
  }
  Started restart(Started& s) {
    settle();
    s.sites.reset();
    s.vaastu.reset();
    Preferences::resetInstanceForTesting();
    return start();
  }
  Json file() { return readPrefsFile(_path); }
};

// Whether a change was made (its future finished with true).
bool made(QFuture<bool> change) {
  return waitFor(change) && change.result();
}

const char* const kOldState =
    R"({"compassZones":16,"analyzer":{"Staircase":"SW","Kitchen":"SE"},"biz":"office",)"
    R"("commercial":{"Toilets":"NW"},"plotShape":"lshape","plotCut":"NE","plotExt":"",)"
    R"("plotRoad":"E","plotSlope":"","aayadiLength":42.5,"aayadiBreadth":31.0,"entranceFacing":"NE"})";

TEST_F(SiteStoreTest, AnOlderFileBecomesTheFirstSiteWithItsInputsUntouched) {
  seed(Json{{"vaastu_state_v1", kOldState}, {"vaastu_plan_v1", R"({"bearing":10})"}});
  Started s = start();
  ASSERT_EQ(s.sites->count(), 1);
  const std::vector<SiteEntry> list = s.sites->sites();
  EXPECT_EQ(list[0].site.name, "My home");
  EXPECT_EQ(list[0].site.kind, "home");
  EXPECT_EQ(list[0].site.inputs.analyzer[0].first, "Staircase");
  EXPECT_EQ(list[0].site.plan, Json::parse(R"({"bearing":10})"));
  settle();
  // The stored inputs are the very same text; the list names the site in use without inputs.
  EXPECT_EQ(file()["vaastu_state_v1"], kOldState);
  const Json sites = Json::parse(file()["vaastu_sites_v1"].get<std::string>());
  EXPECT_EQ(sites["current"], list[0].id);
  EXPECT_TRUE(sites["sites"][0]["inputs"].is_null());
}

TEST_F(SiteStoreTest, EveryInputSurvivesTwoSwitchesAndARestart) {
  seed(Json{{"vaastu_state_v1", kOldState}, {"vaastu_plan_v1", R"({"bearing":10})"}});
  Started s = start();
  const std::string home = s.sites->currentId();
  std::string shop;
  ASSERT_TRUE(made(s.sites->create("Shop 3", "commercial", &shop)));
  // The new site starts from the defaults, without a plan.
  EXPECT_EQ(s.sites->currentId(), shop);
  EXPECT_EQ(s.vaastu->analyzer().size(), 0u);
  EXPECT_EQ(s.vaastu->aayadiLength(), 40);
  EXPECT_FALSE(prefs()->contains(prefkey::kFloorPlan.qkey()));
  s.vaastu->setBiz("restaurant");
  s.vaastu->setCommercial("Kitchen / Pantry (fire)", "SE");
  prefs()->setString(prefkey::kFloorPlan.qkey(), QStringLiteral(R"({"bearing":200})"));

  ASSERT_TRUE(made(s.sites->switchTo(home)));
  EXPECT_EQ(s.vaastu->toStoredText(), kOldState);
  EXPECT_EQ(prefs()->getString(prefkey::kFloorPlan.qkey()), QStringLiteral(R"({"bearing":10})"));

  Started again = restart(s);
  EXPECT_EQ(again.sites->currentId(), home);
  EXPECT_EQ(again.vaastu->toStoredText(), kOldState);
  ASSERT_TRUE(made(again.sites->switchTo(shop)));
  EXPECT_EQ(again.vaastu->biz(), "restaurant");
  EXPECT_EQ(again.vaastu->commercial().at(0).first, "Kitchen / Pantry (fire)");
  EXPECT_EQ(prefs()->getString(prefkey::kFloorPlan.qkey()), QStringLiteral(R"({"bearing":200})"));
  const std::vector<SiteEntry> list = again.sites->sites();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].site.name, "My home");
  EXPECT_EQ(list[0].site.inputs.toJson(), Json::parse(kOldState));
}

TEST_F(SiteStoreTest, ASwitchIsOneWriteOfTheFile) {
  Started s = start();
  std::string other;
  ASSERT_TRUE(made(s.sites->create("Plot 7", "plot", &other)));
  s.vaastu->setEntrance("S");
  settle();
  const std::string first = s.sites->sites()[0].id;
  const int writes = prefs()->writeCount();
  ASSERT_TRUE(made(s.sites->switchTo(first)));
  settle();
  // Both halves in one atomic replacement of the file: a crash leaves either state whole.
  EXPECT_EQ(prefs()->writeCount() - writes, 1);
  const Json sites = Json::parse(file()["vaastu_sites_v1"].get<std::string>());
  EXPECT_EQ(sites["current"], first);
  EXPECT_EQ(sites["sites"][1]["inputs"]["entranceFacing"], "S");
  EXPECT_EQ(Json::parse(file()["vaastu_state_v1"].get<std::string>())["entranceFacing"], "");
}

// A process switching between two sites is killed at random moments: the file it leaves always
// has one site in use with its own inputs, and the other whole in the list, never a mix.
TEST_F(SiteStoreTest, AKillDuringASwitchLeavesOneSiteInUseWhole) {
  const QString helper = QString::fromStdString(test::binDir() + "/site_switcher");
  ASSERT_TRUE(QFile::exists(helper)) << "build the site_switcher target";
  Json north = Json::parse(kOldState);
  north["entranceFacing"] = "N";
  Json south = north;
  south["entranceFacing"] = "S";
  const Json details = {{"kind", "home"}, {"client", ""},  {"address", ""},
                        {"created", ""},  {"changed", ""}, {"plan", nullptr}};
  Json a = {{"id", "a"}, {"name", "North"}};
  Json b = {{"id", "b"}, {"name", "South"}};
  for (auto& [k, v] : details.items()) a[k] = b[k] = v;
  a["inputs"] = nullptr;
  b["inputs"] = south;
  seed(Json{{"vaastu_state_v1", north.dump()},
            {"vaastu_sites_v1", Json{{"current", "a"}, {"sites", {a, b}}}.dump()}});

  std::mt19937 rng(std::random_device{}());
  std::uniform_int_distribution<int> pause(5, 120);
  int killedMidRun = 0;
  for (int run = 0; run < 12; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    QProcess proc;
    proc.start(helper, {});
    ASSERT_TRUE(proc.waitForStarted());
    while (!proc.canReadLine()) ASSERT_TRUE(proc.waitForReadyRead(20000)) << "no switch saved";
    QThread::msleep(static_cast<unsigned long>(pause(rng)));
    if (proc.state() == QProcess::Running) ++killedMidRun;
    proc.kill();
    ASSERT_TRUE(proc.waitForFinished());

    const Json state = file();
    ASSERT_TRUE(state.is_object()) << "torn file";
    const Json inUse = Json::parse(state.at("vaastu_state_v1").get<std::string>());
    const Json list = Json::parse(state.at("vaastu_sites_v1").get<std::string>());
    const std::string current = list.at("current").get<std::string>();
    const Json& listed = list.at("sites");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(inUse.at("entranceFacing"), current == "a" ? "N" : "S");
    for (const Json& site : listed) {
      if (site.at("id") == current) {
        EXPECT_TRUE(site.at("inputs").is_null());
      } else {
        EXPECT_EQ(site.at("inputs").at("entranceFacing"), site.at("id") == "a" ? "N" : "S");
      }
    }
  }
  EXPECT_GT(killedMidRun, 8);
}

TEST_F(SiteStoreTest, RemovingTheSiteInUsePutsItsNeighbourInUseAndTheLastStays) {
  Started s = start();
  const std::string first = s.sites->currentId();
  std::string second;
  ASSERT_TRUE(made(s.sites->create("Flat", "home", &second)));
  s.vaastu->setEntrance("N");
  QSignalSpy switched(s.sites.get(), &SiteStore::switched);
  ASSERT_TRUE(made(s.sites->remove(second)));
  EXPECT_EQ(switched.count(), 1);
  EXPECT_EQ(s.sites->currentId(), first);
  EXPECT_EQ(s.sites->count(), 1);
  EXPECT_EQ(s.vaastu->entranceFacing(), "");
  // The last site cannot go.
  EXPECT_FALSE(made(s.sites->remove(first)));
  EXPECT_EQ(s.sites->count(), 1);
  Started again = restart(s);
  EXPECT_EQ(again.sites->count(), 1);
  EXPECT_EQ(again.sites->currentId(), first);
}

TEST_F(SiteStoreTest, DuplicateRenameAndAddKeepOrderAndNeverReplace) {
  Started s = start();
  const std::string first = s.sites->currentId();
  s.vaastu->setAnalyzer("Kitchen", "SE");
  std::string copy;
  ASSERT_TRUE(made(s.sites->duplicate(first, "My home (copy)", &copy)));
  ASSERT_TRUE(made(s.sites->rename(first, "Old flat")));
  Site imported;
  imported.name = "Old flat";  // the same name as another: added, not merged
  std::string added;
  ASSERT_TRUE(made(s.sites->add(imported, &added)));
  const std::vector<SiteEntry> list = s.sites->sites();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].site.name, "Old flat");
  EXPECT_EQ(list[1].id, copy);
  EXPECT_EQ(list[1].site.inputs.analyzer.at(0).second, "SE");
  EXPECT_EQ(list[2].id, added);
  EXPECT_EQ(s.sites->currentId(), first);
  EXPECT_FALSE(made(s.sites->rename("no such id", "x")));
}

TEST_F(SiteStoreTest, AnUnreadableListIsKeptAsideAndTheInputsBecomeTheFirstSite) {
  seed(Json{{"vaastu_state_v1", kOldState},
            {"vaastu_sites_v1", R"({"current":"gone","sites":[]})"}});
  Started s = start();
  EXPECT_EQ(s.sites->count(), 1);
  EXPECT_EQ(s.vaastu->toStoredText(), kOldState);
  settle();
  bool keptAside = false;
  const Json stored = file();
  for (auto& [key, value] : stored.items())
    keptAside = keptAside || (key != "vaastu_sites_v1" && key.find("vaastu_sites_v1") == 0);
  EXPECT_TRUE(keptAside) << stored.dump();
}

TEST_F(SiteStoreTest, ASitesTimeMovesWhenItsInputsChangeNotWhenItIsVisited) {
  const char* old = "2020-01-01T00:00:00Z";
  const Json entry = {{"name", "A"},    {"kind", "home"}, {"client", ""},      {"address", ""},
                      {"created", old}, {"changed", old}, {"inputs", nullptr}, {"plan", nullptr}};
  Json a = Json{{"id", "a"}};
  Json b = Json{{"id", "b"}};
  for (auto& [k, v] : entry.items()) a[k] = b[k] = v;
  b["name"] = "B";
  b["inputs"] = Json::parse(kOldState);
  seed(Json{{"vaastu_state_v1", kOldState},
            {"vaastu_sites_v1", Json{{"current", "a"}, {"sites", {a, b}}}.dump()}});
  Started s = start();
  auto changedOf = [&s](const char* id) { return s.sites->site(id)->changed; };

  // Saving what is already there, and visiting another site and coming back, are no changes.
  s.vaastu->setEntrance("NE");
  ASSERT_TRUE(made(s.sites->switchTo("b")));
  ASSERT_TRUE(made(s.sites->switchTo("a")));
  settle();
  EXPECT_EQ(changedOf("a"), old);
  EXPECT_EQ(changedOf("b"), old);

  // A change of the inputs in use is, and it reaches the file a moment later.
  s.vaastu->setEntrance("N");
  ASSERT_TRUE(testing::waitUntil([&] { return changedOf("a") != old; }));
  EXPECT_EQ(changedOf("b"), old);
  ASSERT_TRUE(testing::waitUntil(
      [&] {
        waitFor(prefs()->flush());
        const Json list = Json::parse(file().at("vaastu_sites_v1").get<std::string>());
        return list.at("sites").at(0).at("changed") != old;
      },
      5000));
}

// Plan images live in a data folder of their own for each test.
class SiteImagesTest : public SiteStoreTest {
 protected:
  void SetUp() override {
    SiteStoreTest::SetUp();
    _env.setDataHome(_dir.filePath(QStringLiteral("data")));
    ASSERT_TRUE(QDir().mkpath(FloorPlanStore::imageDir()));
  }
  bool imageThere(const char* name) { return QFile::exists(FloorPlanStore::imagePath(name)); }
  testing::EnvGuard _env;
};

TEST_F(SiteImagesTest, APlanImageStaysWhileAnySiteNamesIt) {
  ASSERT_TRUE(testing::writeAll(FloorPlanStore::imagePath("plan-a.png"), "a"));
  seed(Json{{"vaastu_state_v1", kOldState}, {"vaastu_plan_v1", R"({"image":"plan-a.png"})"}});
  Started s = start();
  const std::string first = s.sites->currentId();
  std::string copy;
  ASSERT_TRUE(made(s.sites->duplicate(first, "Copy", &copy)));

  // The floor-plan page opening another plan on the first site lets go of the old copy: the
  // duplicate still names it.
  FloorPlanStore::releaseImage("plan-a.png");
  EXPECT_TRUE(imageThere("plan-a.png"));
  // Reset of the site in use: the picture is the duplicate's too, so it is not set aside.
  FloorPlanStore::SetAside kept;
  FloorPlanStore::setAsideStored([&kept](FloorPlanStore::SetAside k) { kept = std::move(k); });
  EXPECT_TRUE(kept.image.isEmpty());
  EXPECT_TRUE(imageThere("plan-a.png"));
  FloorPlanStore::restoreSetAside(kept);
  settle();

  // Removing the duplicate keeps the picture the site in use names.
  ASSERT_TRUE(made(s.sites->remove(copy)));
  EXPECT_TRUE(imageThere("plan-a.png"));
  // Removing the last site that names it deletes it.
  std::string other;
  ASSERT_TRUE(made(s.sites->create("Shop", "commercial", &other)));
  ASSERT_TRUE(made(s.sites->remove(first)));
  EXPECT_FALSE(imageThere("plan-a.png"));
}

TEST_F(SiteImagesTest, ResetSetsAsideOnlyThePlanOfTheSiteInUse) {
  ASSERT_TRUE(testing::writeAll(FloorPlanStore::imagePath("plan-a.png"), "a"));
  ASSERT_TRUE(testing::writeAll(FloorPlanStore::imagePath("plan-b.png"), "b"));
  seed(Json{{"vaastu_state_v1", kOldState}, {"vaastu_plan_v1", R"({"image":"plan-a.png"})"}});
  Started s = start();
  std::string other;
  ASSERT_TRUE(made(s.sites->create("Plot", "plot", &other)));
  prefs()->setString(prefkey::kFloorPlan.qkey(), QStringLiteral(R"({"image":"plan-b.png"})"));

  FloorPlanStore::SetAside kept;
  FloorPlanStore::setAsideStored([&kept](FloorPlanStore::SetAside k) { kept = std::move(k); });
  EXPECT_EQ(kept.image, QStringLiteral("plan-b.png"));
  EXPECT_FALSE(imageThere("plan-b.png"));
  EXPECT_TRUE(imageThere("plan-a.png"));  // the first site's plan is untouched
  FloorPlanStore::restoreSetAside(kept);
  EXPECT_TRUE(imageThere("plan-b.png"));
}

}  // namespace
}  // namespace vaastu
