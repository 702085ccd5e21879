#include "store/practice_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "qt_test_support.h"
#include "store/pref_keys.h"

namespace vaastu {
namespace {

using testing::readPrefsFile;
using testing::waitFor;

const std::string kProperties(prefkey::kPracticeProperties);
const std::string kPlans(prefkey::kPracticePlans);
const std::string kAudits(prefkey::kPracticeAudits);
const std::string kConsultant(prefkey::kPracticeConsultant);
const std::string kSuffix(prefkey::kUnreadableSuffix);

std::shared_ptr<Audit> audit(std::string id, std::string consultant = "") {
  auto a =
      std::make_shared<Audit>(std::move(id), "2025-03-07", std::move(consultant), "2025-03-28");
  a->client = "Client " + a->id;
  return a;
}

std::shared_ptr<PropertyEval> property(std::string id) {
  auto p = std::make_shared<PropertyEval>(std::move(id), "flat");
  p->name = "Flat " + p->id;
  return p;
}

Json storedValues() {
  return Json{
      {kProperties,
       R"([{"id":"p1","name":"Lake View","kind":"flat","ratings":{"entrance":"good"}}])"},
      {kPlans, R"({"home":{"start":"2025-03-01","done":["0.1"],"diary":{"2":{"sleep":4}}}})"},
      {kAudits, R"([{"id":"a2","client":"Rao"},{"id":"a1","client":"Mehta"}])"},
      {kConsultant, "R. Sharma"}};
}

class PracticeStoreTest : public testing::TempPrefsFixture {
 protected:
  void initStore() {
    QSignalSpy spy(&store, &PracticeStore::changed);
    ASSERT_FALSE(store.loaded());
    ASSERT_TRUE(waitFor(store.init()));
    EXPECT_TRUE(store.loaded());
    EXPECT_EQ(spy.count(), 1);
  }

  // What the preferences file on disk holds under `key` (null when absent).
  Json onDisk(const std::string& key) {
    settle();
    Json file = readPrefsFile(_path);
    return file.is_object() && file.contains(key) ? file[key] : Json();
  }
  // The JSON text stored under `key`, decoded.
  Json decodedOnDisk(const std::string& key) { return Json::parse(onDisk(key).get<std::string>()); }

  std::vector<std::string> auditIds() const {
    std::vector<std::string> ids;
    for (const auto& a : store.audits()) ids.push_back(a->id);
    return ids;
  }
  std::vector<std::string> propertyIds() const {
    std::vector<std::string> ids;
    for (const auto& p : store.properties()) ids.push_back(p->id);
    return ids;
  }

  PracticeStore store;
};

TEST_F(PracticeStoreTest, FreshStartIsEmptyAndNotifiesOnce) {
  initStore();
  EXPECT_TRUE(store.properties().empty());
  EXPECT_TRUE(store.plans().empty());
  EXPECT_TRUE(store.audits().empty());
  EXPECT_EQ(store.consultant(), "");
  EXPECT_EQ(store.plan("home"), nullptr);
}

TEST_F(PracticeStoreTest, LoadsEveryKey) {
  seed(storedValues());
  initStore();
  ASSERT_EQ(propertyIds(), std::vector<std::string>{"p1"});
  EXPECT_EQ(store.properties()[0]->ratings.at("entrance"), "good");
  ASSERT_NE(store.plan("home"), nullptr);
  EXPECT_TRUE(store.plan("home")->done.contains("0.1"));
  EXPECT_EQ(store.plan("home")->diary.at(2).at("sleep"), 4);
  EXPECT_EQ(auditIds(), (std::vector<std::string>{"a2", "a1"}));
  EXPECT_EQ(store.consultant(), "R. Sharma");
}

TEST_F(PracticeStoreTest, NewAuditsGoToTheFrontAndUpdatesKeepTheirPlace) {
  initStore();
  auto first = audit("1");
  waitFor(store.upsertAudit(first));
  waitFor(store.upsertAudit(audit("2")));
  waitFor(store.upsertAudit(audit("3")));
  EXPECT_EQ(auditIds(), (std::vector<std::string>{"3", "2", "1"}));
  auto replacement = audit("2");
  replacement->client = "Changed";
  waitFor(store.upsertAudit(replacement));
  EXPECT_EQ(auditIds(), (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(store.audits()[1].get(), replacement.get());  // the very object, not a copy
  EXPECT_EQ(store.audits()[2].get(), first.get());
  EXPECT_EQ(decodedOnDisk(kAudits)[1]["client"], "Changed");
}

TEST_F(PracticeStoreTest, ConsultantFollowsTheLastAuditThatNamesOne) {
  initStore();
  waitFor(store.upsertAudit(audit("1", "A. Iyer")));
  EXPECT_EQ(store.consultant(), "A. Iyer");
  waitFor(store.upsertAudit(audit("2", "")));
  EXPECT_EQ(store.consultant(), "A. Iyer");
  waitFor(store.upsertAudit(audit("3", "B. Das")));
  EXPECT_EQ(store.consultant(), "B. Das");
  EXPECT_EQ(onDisk(kConsultant), "B. Das");  // plain text, not JSON
}

TEST_F(PracticeStoreTest, EditingAStoredRecordInPlaceIsSavedByNotifyChanged) {
  initStore();
  auto a = audit("1");
  waitFor(store.upsertAudit(a));
  QSignalSpy spy(&store, &PracticeStore::changed);
  a->summary = "Edited in place";
  a->findings.push_back(Finding("f", "NE", "Toilet", "", "high", "", false, true));
  auto saved = store.notifyChanged();
  EXPECT_EQ(spy.count(), 1);  // listeners run before the save is written
  ASSERT_TRUE(waitFor(saved));
  Json stored = decodedOnDisk(kAudits);
  EXPECT_EQ(stored[0]["summary"], "Edited in place");
  EXPECT_EQ(stored[0]["findings"][0]["zone"], "NE");
}

TEST_F(PracticeStoreTest, PropertiesAreAppendedAndRemovedById) {
  initStore();
  waitFor(store.upsertProperty(property("1")));
  waitFor(store.upsertProperty(property("2")));
  waitFor(store.upsertProperty(property("3")));
  EXPECT_EQ(propertyIds(), (std::vector<std::string>{"1", "2", "3"}));
  auto again = property("2");
  waitFor(store.upsertProperty(again));
  EXPECT_EQ(propertyIds(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(store.properties()[1].get(), again.get());
  waitFor(store.removeProperty("2"));
  EXPECT_EQ(propertyIds(), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(decodedOnDisk(kProperties).size(), 2u);
}

TEST_F(PracticeStoreTest, RemovingRemovesEveryRecordWithTheIdAndAnUnknownIdStillSaves) {
  seed(Json{{kAudits, R"([{"id":"x"},{"id":"y"},{"id":"x"}])"}});
  initStore();
  QSignalSpy spy(&store, &PracticeStore::changed);
  waitFor(store.removeAudit("x"));
  EXPECT_EQ(auditIds(), std::vector<std::string>{"y"});
  waitFor(store.removeAudit("nobody"));
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(decodedOnDisk(kAudits).size(), 1u);
}

TEST_F(PracticeStoreTest, StartPlanReplacesTheRunWithAFreshOne) {
  seed(storedValues());
  initStore();
  ASSERT_FALSE(store.plan("home")->done.empty());
  waitFor(store.startPlan("home", "2025-04-01"));
  waitFor(store.startPlan("work", "2025-04-02"));
  EXPECT_EQ(store.plan("home")->start, "2025-04-01");
  EXPECT_TRUE(store.plan("home")->done.empty());
  EXPECT_TRUE(store.plan("home")->diary.empty());
  EXPECT_EQ(decodedOnDisk(kPlans),
            Json::parse(R"({"home":{"start":"2025-04-01","done":[],"diary":{}},
                            "work":{"start":"2025-04-02","done":[],"diary":{}}})"));
}

TEST_F(PracticeStoreTest, SavedStateSurvivesARestart) {
  initStore();
  auto a = audit("1", "A. Iyer");
  a->concerns = {"Health"};
  waitFor(store.upsertAudit(a));
  auto p = property("1");
  p->ratings["entrance"] = "poor";
  waitFor(store.upsertProperty(p));
  waitFor(store.startPlan("home", "2025-03-01"));
  store.plan("home")->diary[3]["sleep"] = 4.5;
  waitFor(store.notifyChanged());
  settle();

  Preferences::resetInstanceForTesting();
  PracticeStore reloaded;
  ASSERT_TRUE(waitFor(reloaded.init()));
  ASSERT_EQ(reloaded.audits().size(), 1u);
  EXPECT_EQ(*reloaded.audits()[0], *a);
  EXPECT_EQ(*reloaded.properties()[0], *p);
  EXPECT_EQ(*reloaded.plan("home"), *store.plan("home"));
  EXPECT_EQ(reloaded.consultant(), "A. Iyer");
}

// A stored value that cannot be read leaves its key empty, is kept under the backup key before
// anything is saved, and does not stop the other keys from loading.
struct Unreadable {
  std::string name;
  std::string key;
  Json stored;
};

void PrintTo(const Unreadable& c, std::ostream* os) {
  *os << c.name;
}

class PracticeStoreUnreadableTest : public PracticeStoreTest,
                                    public ::testing::WithParamInterface<Unreadable> {};

TEST_P(PracticeStoreUnreadableTest, IsKeptAsideAndTheRestLoads) {
  const auto& c = GetParam();
  Json values = storedValues();
  values[c.key] = c.stored;
  seed(values);
  initStore();

  EXPECT_EQ(store.properties().empty(), c.key == kProperties);
  EXPECT_EQ(store.plans().empty(), c.key == kPlans);
  EXPECT_EQ(store.audits().empty(), c.key == kAudits);
  EXPECT_EQ(store.consultant(), c.key == kConsultant ? "" : "R. Sharma");

  // The next save writes the in-memory state; the unreadable value is still there.
  waitFor(store.upsertProperty(property("new")));
  EXPECT_EQ(onDisk(c.key + kSuffix), c.stored);
  EXPECT_EQ(onDisk(kProperties + kSuffix).is_null(), c.key != kProperties);
  if (c.key != kConsultant) {
    EXPECT_TRUE(decodedOnDisk(c.key).is_structured());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, PracticeStoreUnreadableTest,
    ::testing::Values(
        Unreadable{"AuditsNotJson", kAudits, "[{\"id\":"},
        Unreadable{"AuditsNestedHundredThousandDeep", kAudits,
                   std::string(100000, '[') + std::string(100000, ']')},
        Unreadable{"AuditsAnObject", kAudits, "{}"},
        Unreadable{"AuditElementAText", kAudits, R"([{"id":"1"},"2"])"},
        Unreadable{"AuditFindingsAText", kAudits, R"([{"id":"1","findings":"none"}])"},
        Unreadable{"AuditsAnInteger", kAudits, 42},
        Unreadable{"PropertiesNotJson", kProperties, "not json"},
        Unreadable{"PropertyRatingsAList", kProperties, R"([{"id":"1","ratings":[]}])"},
        Unreadable{"PropertiesNull", kProperties, "null"},
        Unreadable{"PropertiesTooDeep", kProperties, std::string(5000, '[')},
        Unreadable{"PlansAList", kPlans, "[]"},
        Unreadable{"PlanRunANumber", kPlans, R"({"home":3})"},
        Unreadable{"PlanDiaryValueAText", kPlans,
                   R"({"home":{"start":"x","diary":{"1":{"a":"b"}}}})"},
        Unreadable{"ConsultantAnInteger", kConsultant, 7},
        Unreadable{"ConsultantAnObject", kConsultant, Json{{"name", "x"}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PracticeStoreTest, AuditsThatAreNotJsonLeaveTheOtherKeysLoaded) {
  Json values = storedValues();
  values[kAudits] = "garbage";
  seed(values);
  initStore();
  EXPECT_EQ(propertyIds(), std::vector<std::string>{"p1"});
  EXPECT_NE(store.plan("home"), nullptr);
  EXPECT_TRUE(store.audits().empty());
  EXPECT_EQ(store.consultant(), "R. Sharma");
  EXPECT_EQ(onDisk(kAudits + kSuffix), "garbage");
}

TEST_F(PracticeStoreTest, AnOlderDifferentBackupIsNotReplaced) {
  Json values = storedValues();
  values[kAudits] = "second garbage";
  values[kAudits + kSuffix] = "first garbage";
  seed(values);
  initStore();
  waitFor(store.upsertAudit(audit("1")));
  EXPECT_EQ(onDisk(kAudits + kSuffix), "first garbage");
  EXPECT_EQ(onDisk(kAudits + kSuffix + ".2"), "second garbage");
  EXPECT_EQ(decodedOnDisk(kAudits).size(), 1u);
}

TEST_F(PracticeStoreTest, AChangeBeforeInitEndsNeverOverwritesTheStoredState) {
  seed(storedValues());
  QSignalSpy spy(&store, &PracticeStore::changed);
  auto loading = store.init();
  ASSERT_FALSE(store.loaded());        // the preference store is still reading its file
  auto saved = store.notifyChanged();  // the store is still empty: nothing may be written yet
  ASSERT_TRUE(waitFor(saved));
  ASSERT_TRUE(waitFor(loading));
  EXPECT_EQ(spy.count(), 2);
  // The save asked for early is made after loading, with the loaded state.
  EXPECT_EQ(decodedOnDisk(kAudits).size(), 2u);
  EXPECT_EQ(decodedOnDisk(kProperties).size(), 1u);
  EXPECT_EQ(onDisk(kConsultant), "R. Sharma");
}

TEST_F(PracticeStoreTest, AStoreThatWasNeverInitialisedWritesNothing) {
  seed(storedValues());
  ASSERT_TRUE(waitFor(store.upsertAudit(audit("9"))));
  EXPECT_EQ(decodedOnDisk(kAudits).size(), 2u);
}

// Continuations that outlive their store: the store may be destroyed while its load or a save
// still waits for the preference store or the disk.

TEST_F(PracticeStoreTest, StoreDestroyedWhileLoadingWritesNothing) {
  seed(storedValues());
  const QByteArray before = testing::readAll(_path);
  auto doomed = std::make_unique<PracticeStore>();
  QFuture<void> loading = doomed->init();
  QFuture<void> saving = doomed->upsertAudit(audit("9"));  // waits for the load
  ASSERT_FALSE(loading.isFinished());
  doomed.reset();
  ASSERT_TRUE(waitFor(loading));
  ASSERT_TRUE(waitFor(saving));
  settle();
  EXPECT_EQ(testing::readAll(_path), before);
  EXPECT_EQ(prefs()->writeCount(), 0);
  initStore();
  EXPECT_EQ(auditIds(), (std::vector<std::string>{"a2", "a1"}));
}

TEST_F(PracticeStoreTest, StoreDestroyedWhileItsSaveIsBeingWrittenLeavesTheCompleteState) {
  auto doomed = std::make_unique<PracticeStore>();
  ASSERT_TRUE(waitFor(doomed->init()));
  QFuture<void> saving = doomed->upsertAudit(audit("7", "R. Sharma"));
  ASSERT_FALSE(saving.isFinished());  // the write is on its way to the disk
  doomed.reset();
  ASSERT_TRUE(waitFor(saving));
  settle();
  const Json audits = decodedOnDisk(kAudits);
  ASSERT_EQ(audits.size(), 1u);
  EXPECT_EQ(audits[0]["id"], "7");
  EXPECT_EQ(onDisk(kConsultant), "R. Sharma");
  initStore();
  EXPECT_EQ(auditIds(), (std::vector<std::string>{"7"}));
  EXPECT_EQ(store.consultant(), "R. Sharma");
}

TEST_F(PracticeStoreTest, StoredFormsUseTheRecordsJsonInListOrder) {
  initStore();
  waitFor(store.upsertAudit(audit("1")));
  waitFor(store.upsertAudit(audit("2")));
  Json audits = decodedOnDisk(kAudits);
  ASSERT_EQ(audits.size(), 2u);
  EXPECT_EQ(audits[0], store.audits()[0]->toJson());
  EXPECT_EQ(audits[1]["id"], "1");
  EXPECT_EQ(onDisk(kProperties), "[]");
  EXPECT_EQ(onDisk(kPlans), "{}");
}

TEST_F(PracticeStoreTest, NullRecordsAreIgnored) {
  initStore();
  QSignalSpy spy(&store, &PracticeStore::changed);
  waitFor(store.upsertAudit(nullptr));
  waitFor(store.upsertProperty(nullptr));
  EXPECT_EQ(spy.count(), 0);
  EXPECT_TRUE(store.audits().empty());
}

}  // namespace
}  // namespace vaastu
