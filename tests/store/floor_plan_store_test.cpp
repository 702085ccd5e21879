#include "store/floor_plan_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "qt_test_support.h"
#include "store/pref_keys.h"
#include "support/env_guard.h"

namespace vaastu {
namespace {

using testing::waitFor;

const QString kKey = prefkey::kFloorPlan.qkey();
const QString kBackup = prefkey::unreadableKey(prefkey::kFloorPlan);

class FloorPlanStoreTest : public testing::TempPrefsFixture {
 protected:
  void load(FloorPlanStore& store) {
    QSignalSpy spy(&store, &FloorPlanStore::changed);
    ASSERT_TRUE(waitFor(store.init()));
    EXPECT_TRUE(store.loaded());
    EXPECT_EQ(spy.count(), 1);
  }
};

TEST_F(FloorPlanStoreTest, StateSurvivesARestart) {
  {
    FloorPlanStore store;
    load(store);
    FloorPlanState s;
    s.image = "plan-abc.png";
    s.bearing = 45;
    s.outline = {{0, 0}, {100, 0}, {100, 80}, {0, 80}};
    s.setMarker("Kitchen", {90, 70});
    store.setState(s);
    settle();
  }
  Preferences::resetInstanceForTesting();
  FloorPlanStore again;
  load(again);
  EXPECT_EQ(again.state().image, "plan-abc.png");
  EXPECT_DOUBLE_EQ(again.state().bearing, 45);
  EXPECT_EQ(again.state().outline.size(), 4u);
  ASSERT_NE(again.state().marker("Kitchen"), nullptr);
  EXPECT_EQ(*again.state().marker("Kitchen"), (PlanPoint{90, 70}));
}

TEST_F(FloorPlanStoreTest, ResetForgetsThePlanAndItsImages) {
  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  testing::EnvGuard env;
  env.setDataHome(data.path());
  ASSERT_TRUE(QDir().mkpath(FloorPlanStore::imageDir()));
  ASSERT_TRUE(testing::writeAll(FloorPlanStore::imageDir() + QStringLiteral("/plan-abc.png"), "x"));
  ASSERT_TRUE(FloorPlanStore::imageDir().startsWith(data.path()));
  {
    FloorPlanStore store;
    load(store);
    FloorPlanState s;
    s.image = "plan-abc.png";
    store.setState(s);
    settle();
  }
  ASSERT_TRUE(prefs()->contains(kKey));
  FloorPlanStore::clearStored();
  settle();
  EXPECT_FALSE(prefs()->contains(kKey));
  EXPECT_FALSE(QFileInfo::exists(FloorPlanStore::imageDir() + QStringLiteral("/plan-abc.png")));
}

struct UnreadableCase {
  std::string name;
  Json stored;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << c.name;
}

class FloorPlanStoreUnreadable : public FloorPlanStoreTest,
                                 public ::testing::WithParamInterface<UnreadableCase> {};

// What cannot be read is kept aside before the next save overwrites the key.
TEST_P(FloorPlanStoreUnreadable, IsSetAsideAndDefaultsUsed) {
  seed(Json{{std::string(prefkey::kFloorPlan), GetParam().stored}});
  FloorPlanStore store;
  load(store);
  EXPECT_EQ(store.state().image, "");
  EXPECT_TRUE(store.state().markers.empty());
  store.setState(FloorPlanState{});
  settle();
  const Json file = testing::readPrefsFile(_path);
  ASSERT_TRUE(file.contains(kBackup.toStdString()));
  EXPECT_EQ(file[kBackup.toStdString()], GetParam().stored);
  EXPECT_EQ(file[kKey.toStdString()], FloorPlanState{}.toJson().dump());
}

INSTANTIATE_TEST_SUITE_P(
    Values, FloorPlanStoreUnreadable,
    ::testing::Values(UnreadableCase{"NotJson", "{\"image\":"}, UnreadableCase{"Number", 7},
                      UnreadableCase{"NestedHundredThousandDeep",
                                     "{\"markers\":" + std::string(100000, '[') +
                                         std::string(100000, ']') + "}"},
                      UnreadableCase{"ListText", "[1,2]"},
                      UnreadableCase{"ImageOutsideTheFolder", R"({"image":"../../x.png"})"}),
    [](const auto& info) { return info.param.name; });

TEST(FloorPlanStorePaths, OnlyPlainNamesBecomePaths) {
  EXPECT_TRUE(FloorPlanStore::imagePath("../x.png").isEmpty());
  EXPECT_TRUE(FloorPlanStore::imagePath("").isEmpty());
  EXPECT_TRUE(
      FloorPlanStore::imagePath("plan.png").endsWith(QStringLiteral("/floor_plans/plan.png")));
}

}  // namespace
}  // namespace vaastu
