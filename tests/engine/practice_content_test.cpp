// The practice content accessor: getters, defaults, documented failures, the run's cache, and
// robustness against any document.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "engine/practice.h"
#include "engine/practice_records.h"
#include "engine/practice_reports.h"
#include "engine/practice_scoring.h"
#include "practice_test_util.h"

namespace vaastu {
namespace {

using practice_test::smallDocument;

PracticeData small() {
  return PracticeData(smallDocument());
}

TEST(PracticeDataTest, GettersReadTheDocumentedShapes) {
  auto d = small();
  ASSERT_EQ(d.checklist("flat").size(), 3u);
  EXPECT_EQ(d.checklist("flat")[1]["key"], "kitchen");
  EXPECT_EQ(d.checklist("plot").size(), 1u);
  EXPECT_EQ(d.ratings().size(), 3u);
  EXPECT_EQ(d.bands().front()["label"], "Great");
  EXPECT_EQ(d.essentials(), (std::vector<std::string>{"Clear title", "7"}));
  EXPECT_EQ(d.dueDiligence(), std::vector<std::string>{"Visit twice"});
  EXPECT_EQ(d.perspective(), "Vaastu is one lens.");
  EXPECT_EQ(d.rentalNote(), "Renting.");
  EXPECT_EQ(d.plan("home")["title"], "Home plan");
  EXPECT_EQ(d.audit()["concerns"], Json::array({"Health"}));
  EXPECT_EQ(d.stages().front()["title"], "Stage");
  EXPECT_EQ(d.propertyTypes(), (std::vector<std::string>{"Home", "Shop"}));
  EXPECT_EQ(d.concerns(), std::vector<std::string>{"Health"});
  EXPECT_EQ(d.intake().front()["q"], "Goal?");
  EXPECT_EQ(d.document(), std::vector<std::string>{"Plan"});
  EXPECT_EQ(d.zones(), (std::vector<std::string>{"N", "NE", "C"}));
  EXPECT_EQ(d.zoneNames()["NE"], "North-east");
  EXPECT_EQ(d.tips(), std::vector<std::string>{"Tip"});
  EXPECT_EQ(d.impact().front()["key"], "high");
  EXPECT_EQ(d.actionWhen()["Low"], "Later");
  EXPECT_EQ(d.zoneName("N"), "North");
  EXPECT_EQ(d.zoneName("SW"), std::nullopt);
  EXPECT_EQ(d.actionWhenText("Medium"), "Soon");
  EXPECT_EQ(d.actionWhenText("Urgent"), std::nullopt);
}

TEST(PracticeDataTest, AbsentKeysReadAsTheirDefaults) {
  auto d = small();
  EXPECT_EQ(d.planDays(), 30);
  EXPECT_EQ(d.followupDays(), 21);
  EXPECT_TRUE(d.checklist("villa").empty());

  Json doc = smallDocument();
  doc.erase("ratings");
  doc.erase("essentials");
  doc.erase("perspective");
  doc["checklist"].erase("flat");
  doc["audit"].erase("tips");
  doc["plan_days"] = 28;
  doc["audit"]["followup_days"] = 14;
  PracticeData e(doc);
  EXPECT_TRUE(e.ratings().empty());
  EXPECT_TRUE(e.essentials().empty());
  EXPECT_EQ(e.perspective(), "");
  EXPECT_TRUE(e.checklist("flat").empty());
  EXPECT_TRUE(e.tips().empty());
  EXPECT_EQ(e.planDays(), 28);
  EXPECT_EQ(e.followupDays(), 14);
}

TEST(PracticeDataTest, ListsOfTextsTakeTheTextFormOfOtherValues) {
  EXPECT_EQ(PracticeData::_s(Json::parse(R"(["a", 7, 1.5, true, null, {"k": 1}])")),
            (std::vector<std::string>{"a", "7", "1.5", "true", "", R"({"k":1})"}));
  EXPECT_TRUE(PracticeData::_s(Json()).empty());
  EXPECT_TRUE(PracticeData::_m(Json()).empty());
}

TEST(PracticeDataTest, ReturnedListsAreCopies) {
  auto d = small();
  auto zones = d.zones();
  zones.push_back("SW");
  zones[0] = "changed";
  EXPECT_EQ(d.zones(), (std::vector<std::string>{"N", "NE", "C"}));
  auto stages = d.stages();
  stages[0]["title"] = "changed";
  EXPECT_EQ(d.stages()[0]["title"], "Stage");
  auto audit = d.audit();
  audit["zones"].clear();
  EXPECT_EQ(d.zones().size(), 3u);
}

TEST(PracticeDataTest, BandAdviceFindsTheBandByLabel) {
  auto d = small();
  EXPECT_EQ(d.bandAdvice("Fine"), "Small fixes.");
  EXPECT_EQ(d.bandAdvice("Missing"), "");
}

// Each case breaks one required shape; the getter named must throw PracticeError, and only it.
struct BrokenShape {
  std::string name;
  std::function<void(Json&)> breakIt;
  std::function<void(const PracticeData&)> read;
};

void PrintTo(const BrokenShape& c, std::ostream* os) {
  *os << c.name;
}

class PracticeDataFailureTest : public ::testing::TestWithParam<BrokenShape> {};

TEST_P(PracticeDataFailureTest, ThrowsPracticeError) {
  Json doc = smallDocument();
  GetParam().breakIt(doc);
  PracticeData d(doc);
  EXPECT_THROW(GetParam().read(d), PracticeError);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PracticeDataFailureTest,
    ::testing::Values(
        BrokenShape{"NoChecklist", [](Json& d) { d.erase("checklist"); },
                    [](const PracticeData& p) { p.checklist("flat"); }},
        BrokenShape{"ChecklistIsAList", [](Json& d) { d["checklist"] = Json::array(); },
                    [](const PracticeData& p) { p.checklist("flat"); }},
        BrokenShape{"KindIsAText", [](Json& d) { d["checklist"]["flat"] = "x"; },
                    [](const PracticeData& p) { p.checklist("flat"); }},
        BrokenShape{"ItemIsNotAnObject", [](Json& d) { d["checklist"]["flat"].push_back(3); },
                    [](const PracticeData& p) { p.checklist("flat"); }},
        BrokenShape{"RatingsIsAnObject", [](Json& d) { d["ratings"] = Json::object(); },
                    [](const PracticeData& p) { p.ratings(); }},
        BrokenShape{"EssentialsIsAText", [](Json& d) { d["essentials"] = "x"; },
                    [](const PracticeData& p) { p.essentials(); }},
        BrokenShape{"NoPlans", [](Json& d) { d.erase("plans"); },
                    [](const PracticeData& p) { p.plan("home"); }},
        BrokenShape{"NoSuchPlan", [](Json&) {}, [](const PracticeData& p) { p.plan("work"); }},
        BrokenShape{"PlanIsAText", [](Json& d) { d["plans"]["home"] = "x"; },
                    [](const PracticeData& p) { p.plan("home"); }},
        BrokenShape{"PlanDaysIsAText", [](Json& d) { d["plan_days"] = "30"; },
                    [](const PracticeData& p) { p.planDays(); }},
        BrokenShape{"PlanDaysIsAFraction", [](Json& d) { d["plan_days"] = 30.5; },
                    [](const PracticeData& p) { p.planDays(); }},
        BrokenShape{"PlanDaysTooLarge", [](Json& d) { d["plan_days"] = 1ull << 40; },
                    [](const PracticeData& p) { p.planDays(); }},
        BrokenShape{"NoAudit", [](Json& d) { d.erase("audit"); },
                    [](const PracticeData& p) { p.zones(); }},
        BrokenShape{"AuditIsAList", [](Json& d) { d["audit"] = Json::array(); },
                    [](const PracticeData& p) { p.audit(); }},
        BrokenShape{"NoZoneNames", [](Json& d) { d["audit"].erase("zone_names"); },
                    [](const PracticeData& p) { p.zoneNames(); }},
        BrokenShape{"ZoneNameLookupWithoutZoneNames",
                    [](Json& d) { d["audit"]["zone_names"] = Json::array(); },
                    [](const PracticeData& p) { p.zoneName("N"); }},
        BrokenShape{"NoActionWhen", [](Json& d) { d["audit"].erase("action_when"); },
                    [](const PracticeData& p) { p.actionWhen(); }},
        BrokenShape{"StageIsAText", [](Json& d) { d["audit"]["stages"] = Json::array({"x"}); },
                    [](const PracticeData& p) { p.stages(); }},
        BrokenShape{"FollowupDaysIsAText", [](Json& d) { d["audit"]["followup_days"] = "21"; },
                    [](const PracticeData& p) { p.followupDays(); }},
        BrokenShape{"BandsIsAText", [](Json& d) { d["bands"] = "x"; },
                    [](const PracticeData& p) { p.bandAdvice("Fine"); }}),
    [](const auto& info) { return info.param.name; });

TEST(PracticeDataTest, OnlyAJsonObjectIsADocument) {
  for (const char* text : {"", "[]", "7", "\"x\"", "null", "{", "{\"a\":}", "\xff\xfe"})
    EXPECT_THROW(PracticeData::fromText(text), PracticeError) << text;
  EXPECT_THROW(PracticeData(Json::array()), PracticeError);
  EXPECT_NO_THROW(PracticeData::fromText("{}"));
  std::string deep(100000, '[');
  EXPECT_THROW(PracticeData::fromText(deep), PracticeError);
}

TEST(PracticeDataTest, LoadCachesTheFirstSuccessfulInstance) {
  PracticeData::resetCache();
  int reads = 0;
  auto reader = [&] {
    ++reads;
    return smallDocument().dump();
  };
  auto first = PracticeData::load(reader);
  auto second = PracticeData::load(reader);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(PracticeData::cached().get(), first.get());
  PracticeData::resetCache();
}

TEST(PracticeDataTest, FailedLoadCachesNothingAndTheNextLoadTriesAgain) {
  PracticeData::resetCache();
  int reads = 0;
  EXPECT_THROW(PracticeData::load([&] {
                 ++reads;
                 return std::string("[1, 2]");
               }),
               PracticeError);
  EXPECT_EQ(PracticeData::cached(), nullptr);
  EXPECT_THROW(PracticeData::load([&]() -> std::string { throw std::runtime_error("no file"); }),
               std::runtime_error);
  auto loaded = PracticeData::load([&] {
    ++reads;
    return std::string("{}");
  });
  EXPECT_NE(loaded, nullptr);
  EXPECT_EQ(reads, 2);
  PracticeData::resetCache();
}

// ------------------------------------------------------------------ robustness

// Calls every reader of the content on `d`, as the screens and reports would. Only
// PracticeError may escape.
void exerciseAll(const PracticeData& d, const Json& original) {
  auto guarded = [](auto&& f) {
    try {
      f();
    } catch (const PracticeError&) {
    }
  };
  guarded([&] { d.ratings(); });
  guarded([&] { d.bands(); });
  guarded([&] { d.essentials(); });
  guarded([&] { d.dueDiligence(); });
  guarded([&] { d.perspective(); });
  guarded([&] { d.rentalNote(); });
  guarded([&] { d.planDays(); });
  guarded([&] { d.audit(); });
  guarded([&] { d.stages(); });
  guarded([&] { d.propertyTypes(); });
  guarded([&] { d.concerns(); });
  guarded([&] { d.intake(); });
  guarded([&] { d.document(); });
  guarded([&] { d.zones(); });
  guarded([&] { d.zoneNames(); });
  guarded([&] { d.tips(); });
  guarded([&] { d.impact(); });
  guarded([&] { d.actionWhen(); });
  guarded([&] { d.followupDays(); });
  guarded([&] { d.zoneName("NE"); });
  guarded([&] { d.actionWhenText("High"); });
  guarded([&] { d.bandAdvice("Great"); });

  std::vector<PropertyEval> properties;
  for (const char* kind : {"flat", "plot"}) {
    guarded([&] { d.checklist(kind); });
    PropertyEval p("p", kind);
    int i = 0;
    if (original.contains("checklist") && original["checklist"].is_object() &&
        original["checklist"].contains(kind) && original["checklist"][kind].is_array())
      for (const auto& item : original["checklist"][kind])
        if (item.is_object() && item.contains("key"))
          p.ratings[jsonText(item["key"])] =
              (i++ % 3 == 0) ? "poor" : (i % 3 == 1 ? "good" : "fair");
    for (bool renting : {false, true}) {
      p.rental = renting;
      guarded([&] { checklistScore(d, kind, p.ratings, renting); });
      properties.push_back(p);
    }
  }
  guarded([&] { comparisonText(d, properties); });

  Audit audit("a", "2025-03-07", "Me", "2025-03-28");
  audit.findings.push_back(Finding("f1", "NE", "Toilet", "", "high", "Move", false, true));
  audit.findings.push_back(Finding("f2", "ZZ", "Clutter", "", "low", "", true, false));
  guarded([&] { auditText(d, audit); });
  PlanRun run("2025-03-01");
  run.done.insert("0.0");
  for (const char* key : {"home", "work"}) {
    guarded([&] { d.plan(key); });
    guarded([&] {
      planText(d, key, run,
               std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::March,
                                           std::chrono::day{9}});
    });
  }
}

// Every node of the document is replaced, in turn, by values of every other type, and every
// object member is removed in turn.
TEST(PracticeDataRobustnessTest, MutatedDocumentsNeverBreakAReader) {
  const Json base = Json::parse(practice_test::shippedContentText());
  const std::vector<Json> replacements = {Json(),
                                          Json(7),
                                          Json(-3),
                                          Json(2.5),
                                          Json("text"),
                                          Json(true),
                                          Json::array(),
                                          Json::object(),
                                          Json::array({1, "x"}),
                                          Json(1ull << 63),
                                          Json::array({Json::object()})};
  std::vector<Json::json_pointer> pointers;
  std::function<void(const Json&, const Json::json_pointer&)> collect =
      [&](const Json& node, const Json::json_pointer& at) {
        pointers.push_back(at);
        if (node.is_object())
          for (const auto& [k, v] : node.items()) collect(v, at / k);
        else if (node.is_array())
          for (std::size_t i = 0; i < node.size(); ++i) collect(node[i], at / i);
      };
  collect(base, Json::json_pointer());
  // Deep leaves repeat the same kinds of mutation; every container and every tenth leaf is
  // enough to reach every reader's every branch.
  std::size_t runs = 0;
  for (std::size_t n = 0; n < pointers.size(); ++n) {
    const auto& at = pointers[n];
    const Json& node = base.at(at);
    if (!node.is_structured() && n % 10 != 0 &&
        at.to_string().find("/audit/") == std::string::npos &&
        at.to_string().find("/weight") == std::string::npos &&
        at.to_string().find("/points") == std::string::npos &&
        at.to_string().find("/min") == std::string::npos)
      continue;
    for (const auto& value : replacements) {
      Json doc = base;
      doc.at(at) = value;
      if (!doc.is_object()) {
        EXPECT_THROW(PracticeData{doc}, PracticeError);
        continue;
      }
      try {
        exerciseAll(PracticeData(doc), base);
      } catch (const std::exception& e) {
        ADD_FAILURE() << at.to_string() << " = " << value.dump() << ": " << e.what();
      }
      ++runs;
    }
    if (!at.empty() && base.at(at.parent_pointer()).is_object()) {
      Json doc = base;
      doc.at(at.parent_pointer()).erase(at.back());
      try {
        exerciseAll(PracticeData(doc), base);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "without " << at.to_string() << ": " << e.what();
      }
      ++runs;
    }
  }
  EXPECT_GT(runs, 500u);
}

TEST(PracticeDataRobustnessTest, CorruptedTextIsEitherADocumentOrAPracticeError) {
  const std::string base = practice_test::shippedContentText();
  std::mt19937 random(20260101);
  std::uniform_int_distribution<std::size_t> position(0, base.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  int parsed = 0;
  for (int round = 0; round < 300; ++round) {
    std::string text = base;
    for (int k = 0; k < 1 + round % 4; ++k) {
      switch (round % 3) {
        case 0:
          text[position(random)] = static_cast<char>(byte(random));
          break;
        case 1:
          text.erase(position(random) % text.size(), 1 + round % 7);
          break;
        default:
          text.insert(position(random) % text.size(), 1, "{}[]\",:0"[round % 8]);
      }
    }
    try {
      PracticeData d = PracticeData::fromText(text);
      ++parsed;
      exerciseAll(d, base);
    } catch (const PracticeError&) {
    }
  }
  EXPECT_GT(parsed, 0);
}

// ------------------------------------------------------------------ the shipped content

class ShippedContentTest : public ::testing::Test {
 protected:
  PracticeData d = PracticeData::fromText(practice_test::shippedContentText());
};

TEST_F(ShippedContentTest, HasEveryPartInItsRole) {
  EXPECT_EQ(d.json().at("version"), tavoBuild);
  for (const char* kind : {"flat", "plot"}) {
    auto items = d.checklist(kind);
    EXPECT_GE(items.size(), 10u) << kind;
    EXPECT_LE(items.size(), 16u) << kind;
    std::set<std::string> keys;
    for (const auto& item : items) {
      EXPECT_TRUE(keys.insert(item.at("key").get<std::string>()).second) << "repeated key";
      EXPECT_FALSE(item.at("text").get<std::string>().empty());
      EXPECT_FALSE(item.at("hint").get<std::string>().empty());
      int w = item.at("weight").get<int>();
      EXPECT_TRUE(w >= 1 && w <= 3) << item.at("key");
      EXPECT_TRUE(item.at("tenant").is_boolean());
      EXPECT_TRUE(item.at("fixable").is_boolean());
    }
  }
  std::set<std::string> ratingKeys;
  for (const auto& r : d.ratings()) {
    ratingKeys.insert(r.at("key").get<std::string>());
    EXPECT_TRUE(r.at("points").is_number_integer());
    EXPECT_FALSE(r.at("label").get<std::string>().empty());
  }
  EXPECT_TRUE(ratingKeys.count("poor"));
  auto bands = d.bands();
  ASSERT_FALSE(bands.empty());
  for (std::size_t i = 1; i < bands.size(); ++i)
    EXPECT_LT(bands[i].at("min").get<int>(), bands[i - 1].at("min").get<int>());
  EXPECT_EQ(bands.back().at("min"), 0);
  for (const auto& b : bands) EXPECT_FALSE(d.bandAdvice(b.at("label").get<std::string>()).empty());
  EXPECT_FALSE(d.essentials().empty());
  EXPECT_FALSE(d.dueDiligence().empty());
  EXPECT_FALSE(d.perspective().empty());
  EXPECT_FALSE(d.rentalNote().empty());
  EXPECT_EQ(d.planDays(), 30);
  for (const char* key : {"home", "work"}) {
    Json plan = d.plan(key);
    EXPECT_FALSE(plan.at("title").get<std::string>().empty());
    EXPECT_FALSE(plan.at("intro").get<std::string>().empty());
    auto weeks = PracticeData::_m(plan.at("weeks"));
    ASSERT_EQ(weeks.size(), 4u) << key;
    for (const auto& w : weeks) EXPECT_GE(PracticeData::_s(w.at("tasks")).size(), 3u);
    bool scale = false, number = false;
    for (const auto& entry : PracticeData::_m(plan.at("diary"))) {
      (entry.at("kind") == "scale" ? scale : number) = true;
      EXPECT_FALSE(entry.at("label").get<std::string>().empty());
    }
    EXPECT_TRUE(scale && number) << key;
  }
  EXPECT_EQ(d.stages().size(), 7u);
  EXPECT_EQ(d.propertyTypes().front(), "Home");
  EXPECT_FALSE(d.concerns().empty());
  EXPECT_FALSE(d.intake().empty());
  EXPECT_FALSE(d.document().empty());
  auto zones = d.zones();
  EXPECT_EQ(zones.size(), 17u);
  EXPECT_NE(std::find(zones.begin(), zones.end(), "C"), zones.end());
  for (const auto& z : zones) EXPECT_TRUE(d.zoneName(z).has_value()) << z;
  EXPECT_GE(d.tips().size(), 3u);
  std::vector<std::string> impactKeys;
  for (const auto& i : d.impact()) impactKeys.push_back(i.at("key").get<std::string>());
  EXPECT_EQ(impactKeys, (std::vector<std::string>{"high", "medium", "low"}));
  for (const char* s : {"High", "Medium", "Low"}) EXPECT_TRUE(d.actionWhenText(s).has_value());
  EXPECT_EQ(d.followupDays(), 21);
}

TEST_F(ShippedContentTest, EveryChecklistScoresAcrossItsWholeRange) {
  for (const char* kind : {"flat", "plot"}) {
    for (bool renting : {false, true}) {
      for (const auto& rating : d.ratings()) {
        TextMap all;
        for (const auto& item : d.checklist(kind))
          all[item.at("key").get<std::string>()] = rating.at("key").get<std::string>();
        auto s = checklistScore(d, kind, all, renting);
        ASSERT_TRUE(s.score.has_value());
        EXPECT_EQ(*s.score, rating.at("points").get<int>() * 50);
        EXPECT_FALSE(s.band.empty());
        if (rating.at("key") == "poor") {
          EXPECT_EQ(s.hardLimits.size() + s.fixables.size(), all.size());
          if (renting) {
            EXPECT_TRUE(s.hardLimits.empty());
          }
        }
      }
      EXPECT_FALSE(checklistScore(d, kind, {}, renting).score.has_value());
    }
  }
  PropertyEval flat("1", "flat");
  flat.ratings = {{"entrance", "poor"}, {"kitchen", "good"}};
  EXPECT_NE(comparisonText(d, std::vector<PropertyEval>{flat}).find("Main door in the north"),
            std::string::npos);
}

}  // namespace
}  // namespace vaastu
