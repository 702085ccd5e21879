// The practice content: the typed parts read from the document, defaults, broken shapes (read as
// empty and named as faults), the run's cache, and robustness against any document.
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

// Each test gets its own PracticeData, so no test sees another's changes.
PracticeData small() {
  return PracticeData(smallDocument());
}

// Compares every typed getter with the smallDocument values.
TEST(PracticeDataTest, GettersReadTheDocumentedShapes) {
  auto d = small();
  EXPECT_TRUE(d.faults().empty());
  ASSERT_EQ(d.checklist("flat").size(), 3u);
  // A point holds key, text, hint, an optional weight and two optional flags. An absent hint reads
  // as an empty text.
  EXPECT_EQ(d.checklist("flat")[1],
            (ChecklistPoint{"kitchen", "Kitchen in the south-east", "Fire", 2, false, true}));
  EXPECT_EQ(d.checklist("flat")[0],
            (ChecklistPoint{"door", "Door faces east", "", 3, true, false}));
  EXPECT_EQ(d.checklist("plot").size(), 1u);
  // Kinds come back in the order flat, plot.
  EXPECT_EQ(d.checklistKinds(), (std::vector<std::string>{"flat", "plot"}));
  ASSERT_NE(d.point("flat", "light"), nullptr);
  EXPECT_EQ(d.point("flat", "light")->weight, 1);
  // point looks only within the given kind, so a key from "flat" is not found under "plot".
  EXPECT_EQ(d.point("plot", "light"), nullptr);
  EXPECT_EQ(d.ratings(),
            (std::vector<Rating>{{"good", "Good", 2}, {"fair", "Fair", 1}, {"poor", "Poor", 0}}));
  EXPECT_EQ(d.bands().front(), (PracticeBand{"Great", 75, "Go ahead."}));
  // A number in a text list comes back as its text form, "7".
  EXPECT_EQ(d.essentials(), (std::vector<std::string>{"Clear title", "7"}));
  EXPECT_EQ(d.dueDiligence(), std::vector<std::string>{"Visit twice"});
  EXPECT_EQ(d.perspective(), "Vaastu is one lens.");
  EXPECT_EQ(d.rentalNote(), "Renting.");
  ASSERT_NE(d.plan("home"), nullptr);
  EXPECT_EQ(*d.plan("home"), (Plan{"Home plan",
                                   "Small steps.",
                                   {{"W1", {"a", "b"}}, {"W2", {"c"}}},
                                   {{"sleep", "Sleep", "scale"}}}));
  // taskCount adds the tasks of every week: 2 in W1 plus 1 in W2 gives 3.
  EXPECT_EQ(d.plan("home")->taskCount(), 3u);
  EXPECT_TRUE(d.plan("home")->diary.front().isScale());
  EXPECT_EQ(d.plan("work"), nullptr);
  EXPECT_EQ(d.planKeys(), std::vector<std::string>{"home"});
  EXPECT_EQ(d.audit().concerns, std::vector<std::string>{"Health"});
  EXPECT_EQ(d.stages().front(), (AuditStage{"s1", "Stage", "Do it"}));
  EXPECT_EQ(d.propertyTypes(), (std::vector<std::string>{"Home", "Shop"}));
  EXPECT_EQ(d.concerns(), std::vector<std::string>{"Health"});
  EXPECT_EQ(d.intake().front(), (IntakeQuestion{"goal", "Goal?"}));
  EXPECT_EQ(d.document(), std::vector<std::string>{"Plan"});
  EXPECT_EQ(d.zones(), (std::vector<std::string>{"N", "NE", "C"}));
  EXPECT_EQ(d.zoneName("NE"), "North-east");
  EXPECT_EQ(d.tips(), std::vector<std::string>{"Tip"});
  EXPECT_EQ(d.impact().front(), (ImpactLevel{"high", "High impact"}));
  EXPECT_EQ(d.actionWhenText("Low"), "Later");
  EXPECT_EQ(d.zoneName("N"), "North");
  // zoneName and actionWhenText return nullopt for a key the content lacks, not an empty text.
  EXPECT_EQ(d.zoneName("SW"), std::nullopt);
  EXPECT_EQ(d.actionWhenText("Medium"), "Soon");
  EXPECT_EQ(d.actionWhenText("Urgent"), std::nullopt);
}

// planDays defaults to 30 and followupDays to 21 when the keys are absent, and an unknown kind
// reads as an empty checklist.
TEST(PracticeDataTest, AbsentKeysReadAsTheirDefaults) {
  auto d = small();
  EXPECT_EQ(d.planDays(), 30);
  EXPECT_EQ(d.followupDays(), 21);
  EXPECT_TRUE(d.checklist("villa").empty());

  // Removing keys must give empty parts without faults. Setting plan_days at the top and
  // followup_days under "audit" must override the defaults.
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

// Non-text items take their text form. Null becomes "" and an object becomes compact JSON.
TEST(PracticeDataTest, ListsOfTextsTakeTheTextFormOfOtherValues) {
  EXPECT_EQ(PracticeData::textList(Json::parse(R"(["a", 7, 1.5, true, null, {"k": 1}])")),
            (std::vector<std::string>{"a", "7", "1.5", "true", "", R"({"k":1})"}));
  EXPECT_TRUE(PracticeData::textList(Json()).empty());
  EXPECT_TRUE(PracticeData::objectList(Json()).empty());
  // Unlike the getters, these helpers throw PracticeError on a wrong shape. A null value, as
  // absent keys give, reads as an empty list instead.
  EXPECT_THROW(PracticeData::textList(Json("x")), PracticeError);
  EXPECT_THROW(PracticeData::objectList(Json::array({1})), PracticeError);
}

// Getters return by value, so changing what comes back leaves the content as it was.
TEST(PracticeDataTest, ReturnedListsAreCopies) {
  auto d = small();
  auto zones = d.zones();
  zones.push_back("SW");
  zones[0] = "changed";
  EXPECT_EQ(d.zones(), (std::vector<std::string>{"N", "NE", "C"}));
  auto stages = d.stages();
  stages[0].title = "changed";
  EXPECT_EQ(d.stages()[0].title, "Stage");
  // The audit template is a copy too: clearing its zones leaves zones() at 3.
  auto audit = d.audit();
  audit.zones.clear();
  EXPECT_EQ(d.zones().size(), 3u);
}

// An unknown label gives empty advice, not an error.
TEST(PracticeDataTest, BandAdviceFindsTheBandByLabel) {
  auto d = small();
  EXPECT_EQ(d.bandAdvice("Fine"), "Small fixes.");
  EXPECT_EQ(d.bandAdvice("Missing"), "");
}

// Each case breaks one required shape: the part reads as its fallback (checked by `fallback`),
// nothing throws, and the document names the fault.
struct BrokenShape {
  // Used both as the test suffix and by PrintTo.
  std::string name;
  // Mutates a copy of smallDocument to break one shape.
  std::function<void(Json&)> breakIt;
  // Returns true when the broken part reads as its fallback.
  std::function<bool(const PracticeData&)> fallback;
  // False for changes that must not be reported among faults().
  bool fault = true;
};

// gtest prints parameters through PrintTo when a case fails. Without it the std::function members
// would be shown as bytes.
void PrintTo(const BrokenShape& c, std::ostream* os) {
  *os << c.name;
}

class PracticeDataFailureTest : public ::testing::TestWithParam<BrokenShape> {};

// Building from the broken document must not throw. The check is that the fallback holds and the
// fault list matches the case.
TEST_P(PracticeDataFailureTest, ReadsAsTheFallbackAndNamesTheFault) {
  Json doc = smallDocument();
  GetParam().breakIt(doc);
  PracticeData d(doc);
  EXPECT_TRUE(GetParam().fallback(d));
  EXPECT_EQ(d.faults().empty(), !GetParam().fault);
}

// "ItemIsNotAnObject" shows that one bad item empties the whole "flat" list, not just that item.
// "NoSuchPlan" changes nothing and must report no fault. Plan days given as a text, as 30.5, or as
// 2^40 all fall back to 30.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PracticeDataFailureTest,
    ::testing::Values(
        BrokenShape{"NoChecklist", [](Json& d) { d.erase("checklist"); },
                    [](const PracticeData& p) { return p.checklist("flat").empty(); }},
        BrokenShape{"ChecklistIsAList", [](Json& d) { d["checklist"] = Json::array(); },
                    [](const PracticeData& p) { return p.checklist("flat").empty(); }},
        BrokenShape{"KindIsAText", [](Json& d) { d["checklist"]["flat"] = "x"; },
                    [](const PracticeData& p) {
                      // Only the broken kind empties, while "plot" keeps its one point.
                      return p.checklist("flat").empty() && p.checklist("plot").size() == 1;
                    }},
        BrokenShape{"ItemIsNotAnObject", [](Json& d) { d["checklist"]["flat"].push_back(3); },
                    [](const PracticeData& p) { return p.checklist("flat").empty(); }},
        BrokenShape{"RatingsIsAnObject", [](Json& d) { d["ratings"] = Json::object(); },
                    [](const PracticeData& p) { return p.ratings().empty(); }},
        BrokenShape{"EssentialsIsAText", [](Json& d) { d["essentials"] = "x"; },
                    [](const PracticeData& p) { return p.essentials().empty(); }},
        BrokenShape{"NoPlans", [](Json& d) { d.erase("plans"); },
                    [](const PracticeData& p) { return p.plan("home") == nullptr; }},
        BrokenShape{"NoSuchPlan", [](Json&) {},
                    [](const PracticeData& p) { return p.plan("work") == nullptr; }, false},
        BrokenShape{"PlanIsAText", [](Json& d) { d["plans"]["home"] = "x"; },
                    [](const PracticeData& p) { return p.plan("home") == nullptr; }},
        BrokenShape{"WeeksIsAText", [](Json& d) { d["plans"]["home"]["weeks"] = "x"; },
                    [](const PracticeData& p) {
                      // Broken weeks leave the plan and its diary readable.
                      return p.plan("home")->weeks.empty() && p.plan("home")->diary.size() == 1;
                    }},
        BrokenShape{"TasksIsAnObject",
                    [](Json& d) { d["plans"]["home"]["weeks"][0]["tasks"] = Json::object(); },
                    [](const PracticeData& p) {
                      // Only the week whose tasks are broken loses them, and the second week keeps
                      // its one task.
                      return p.plan("home")->weeks[0].tasks.empty() &&
                             p.plan("home")->weeks[1].tasks.size() == 1;
                    }},
        BrokenShape{"DiaryEntryIsAText",
                    [](Json& d) { d["plans"]["home"]["diary"].push_back("x"); },
                    [](const PracticeData& p) { return p.plan("home")->diary.empty(); }},
        BrokenShape{"PlanDaysIsAText", [](Json& d) { d["plan_days"] = "30"; },
                    [](const PracticeData& p) { return p.planDays() == 30; }},
        BrokenShape{"PlanDaysIsAFraction", [](Json& d) { d["plan_days"] = 30.5; },
                    [](const PracticeData& p) { return p.planDays() == 30; }},
        BrokenShape{"PlanDaysTooLarge", [](Json& d) { d["plan_days"] = 1ull << 40; },
                    [](const PracticeData& p) { return p.planDays() == 30; }},
        BrokenShape{"NoAudit", [](Json& d) { d.erase("audit"); },
                    [](const PracticeData& p) {
                      // Without "audit", the zones and stages are empty and followupDays falls
                      // back to 21.
                      return p.zones().empty() && p.stages().empty() && p.followupDays() == 21;
                    }},
        BrokenShape{"AuditIsAList", [](Json& d) { d["audit"] = Json::array(); },
                    [](const PracticeData& p) { return p.audit() == AuditTemplate{}; }},
        BrokenShape{
            "NoZoneNames", [](Json& d) { d["audit"].erase("zone_names"); },
            [](const PracticeData& p) { return !p.zoneName("N") && p.zones().size() == 3; }},
        BrokenShape{"ZoneNamesIsAList", [](Json& d) { d["audit"]["zone_names"] = Json::array(); },
                    [](const PracticeData& p) { return !p.zoneName("N"); }},
        BrokenShape{"NoActionWhen", [](Json& d) { d["audit"].erase("action_when"); },
                    [](const PracticeData& p) { return !p.actionWhenText("High"); }},
        BrokenShape{"StageIsAText", [](Json& d) { d["audit"]["stages"] = Json::array({"x"}); },
                    [](const PracticeData& p) { return p.stages().empty(); }},
        BrokenShape{"FollowupDaysIsAText", [](Json& d) { d["audit"]["followup_days"] = "21"; },
                    [](const PracticeData& p) { return p.followupDays() == 21; }},
        BrokenShape{"BandsIsAText", [](Json& d) { d["bands"] = "x"; },
                    [](const PracticeData& p) { return p.bandAdvice("Fine").empty(); }},
        // Values the scores need are read as absent, not as faults of the shape.
        BrokenShape{"WeightIsAFraction", [](Json& d) { d["checklist"]["flat"][0]["weight"] = 2.5; },
                    [](const PracticeData& p) { return !p.checklist("flat")[0].weight; }, false},
        BrokenShape{"TenantIsAText", [](Json& d) { d["checklist"]["flat"][0]["tenant"] = "true"; },
                    [](const PracticeData& p) { return !p.checklist("flat")[0].tenant; }, false}),
    [](const auto& info) { return info.param.name; });

// Any text that is not a JSON object, including bad syntax and invalid UTF-8, ends in
// PracticeError. So does a value built directly that is not an object. "{}" is accepted and leaves
// every part at its default.
TEST(PracticeDataTest, OnlyAJsonObjectIsADocument) {
  for (const char* text : {"", "[]", "7", "\"x\"", "null", "{", "{\"a\":}", "\xff\xfe"})
    EXPECT_THROW(PracticeData::fromText(text), PracticeError) << text;
  EXPECT_THROW(PracticeData(Json::array()), PracticeError);
  EXPECT_NO_THROW(PracticeData::fromText("{}"));
  // Nesting deeper than the parser admits ends in a PracticeError like any other bad text.
  std::string deep(100000, '[');
  EXPECT_THROW(PracticeData::fromText(deep), PracticeError);
}

// load parses the reader's text once and hands every later caller the same instance.
TEST(PracticeDataTest, LoadCachesTheFirstSuccessfulInstance) {
  // The cache is shared, so each test clears it before and after.
  PracticeData::resetCache();
  int reads = 0;
  auto reader = [&] {
    ++reads;
    return smallDocument().dump();
  };
  auto first = PracticeData::load(reader);
  auto second = PracticeData::load(reader);
  EXPECT_EQ(first.get(), second.get());
  // The second load returned the cached instance without calling the reader.
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(PracticeData::cached().get(), first.get());
  PracticeData::resetCache();
}

// A failed load leaves the cache empty, so the next load calls its reader again.
TEST(PracticeDataTest, FailedLoadCachesNothingAndTheNextLoadTriesAgain) {
  PracticeData::resetCache();
  int reads = 0;
  EXPECT_THROW(PracticeData::load([&] {
                 ++reads;
                 return std::string("[1, 2]");
               }),
               PracticeError);
  // Text that parses but is not an object throws PracticeError and leaves nothing cached.
  EXPECT_EQ(PracticeData::cached(), nullptr);
  // An exception from the reader itself passes through as it is, not turned into PracticeError.
  EXPECT_THROW(PracticeData::load([&]() -> std::string { throw std::runtime_error("no file"); }),
               std::runtime_error);
  auto loaded = PracticeData::load([&] {
    ++reads;
    return std::string("{}");
  });
  EXPECT_NE(loaded, nullptr);
  // Two reads: the failing text and the "{}". The throwing reader never counts.
  EXPECT_EQ(reads, 2);
  PracticeData::resetCache();
}

// ------------------------------------------------------------------ robustness

// Calls every accessor of the content on `d` (none may throw), and the scores and reports as
// the screens would: of those only PracticeError may escape.
void exerciseAll(const PracticeData& d, const Json& original) {
  // Swallows only PracticeError, so any other exception reaches the caller's catch and fails the
  // test.
  auto guarded = [](auto&& f) {
    try {
      f();
    } catch (const PracticeError&) {
    }
  };
  // The getters are not guarded, so any throw from them fails the run.
  d.ratings();
  d.bands();
  d.essentials();
  d.dueDiligence();
  d.perspective();
  d.rentalNote();
  d.planDays();
  d.audit();
  d.stages();
  d.propertyTypes();
  d.concerns();
  d.intake();
  d.document();
  d.zones();
  d.tips();
  d.impact();
  d.followupDays();
  d.zoneName("NE");
  d.actionWhenText("High");
  d.bandAdvice("Great");
  d.faults();

  // Ratings are keyed from the unmutated `original`, so they may name points that the mutated
  // document lacks.
  std::vector<PropertyEval> properties;
  for (const char* kind : {"flat", "plot"}) {
    d.checklist(kind);
    PropertyEval p("p", kind);
    int i = 0;
    // `original` is checked at each level before reading, so this loop works on any shape of
    // document.
    if (original.contains("checklist") && original["checklist"].is_object() &&
        original["checklist"].contains(kind) && original["checklist"][kind].is_array())
      for (const auto& item : original["checklist"][kind])
        if (item.is_object() && item.contains("key"))
          p.ratings[jsonText(item["key"])] =
              (i++ % 3 == 0) ? "poor" : (i % 3 == 1 ? "good" : "fair");
    // Each property is pushed once per rental flag, so comparisonText gets four properties.
    for (bool renting : {false, true}) {
      p.rental = renting;
      guarded([&] { checklistScore(d, kind, p.ratings, renting); });
      properties.push_back(p);
    }
  }
  guarded([&] { comparisonText(d, properties); });

  // The second finding uses "ZZ", a zone the content does not name, so auditText has to handle an
  // unknown zone.
  Audit audit("a", "2025-03-07", "Me", "2025-03-28");
  audit.findings.push_back(Finding("f1", "NE", "Toilet", "", "high", "Move", false, true));
  audit.findings.push_back(Finding("f2", "ZZ", "Clutter", "", "low", "", true, false));
  guarded([&] { auditText(d, audit); });
  // One task marked done as "0.0", with both plan keys tried, even where the mutation removed a
  // plan.
  PlanRun run("2025-03-01");
  run.done.insert("0.0");
  for (const char* key : {"home", "work"}) {
    d.plan(key);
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
  // The shipped content is the base, so every real path of the document is mutated.
  const Json base = Json::parse(practice_test::shippedContentText());
  // Covers null, each number kind, 1ull << 63 (beyond a signed 64-bit value), text, bool, empty
  // and mixed containers.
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
  // Depth-first list of JSON pointers to every node, starting with the root's empty pointer.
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
  // Leaves under /audit/ or paths containing /weight, /points or /min are always kept, as are
  // every container and every tenth leaf.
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
      // Only replacing the root can give a non-object, and that must be refused with
      // PracticeError.
      if (!doc.is_object()) {
        EXPECT_THROW(PracticeData{doc}, PracticeError);
        continue;
      }
      // Any exception here fails the run, reported with the path and the value that broke it.
      try {
        exerciseAll(PracticeData(doc), base);
      } catch (const std::exception& e) {
        ADD_FAILURE() << at.to_string() << " = " << value.dump() << ": " << e.what();
      }
      ++runs;
    }
    // Removal applies to object members only: array elements and the root are skipped.
    if (!at.empty() && base.at(at.parent_pointer()).is_object()) {
      Json doc = base;
      // at.back() is the member name under the parent object.
      doc.at(at.parent_pointer()).erase(at.back());
      try {
        exerciseAll(PracticeData(doc), base);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "without " << at.to_string() << ": " << e.what();
      }
      ++runs;
    }
  }
  // A lower count would mean the skip rule pruned most of the document.
  EXPECT_GT(runs, 500u);
}

TEST(PracticeDataRobustnessTest, CorruptedTextIsEitherADocumentOrAPracticeError) {
  const std::string base = practice_test::shippedContentText();
  // A fixed seed makes the same 300 corruptions run every time.
  std::mt19937 random(20260101);
  std::uniform_int_distribution<std::size_t> position(0, base.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  int parsed = 0;
  for (int round = 0; round < 300; ++round) {
    std::string text = base;
    // Each round makes 1 to 4 edits of one kind, picked by round % 3.
    for (int k = 0; k < 1 + round % 4; ++k) {
      switch (round % 3) {
        case 0:
          // Overwriting keeps the length, so a position drawn from the base size stays in range.
          text[position(random)] = static_cast<char>(byte(random));
          break;
        case 1:
          // Erasing shrinks the text, hence the modulo. A count past the end is cut short by
          // erase.
          text.erase(position(random) % text.size(), 1 + round % 7);
          break;
        default:
          // Inserts one of the eight characters given, chosen by round % 8.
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
  // Some corrupted texts must still parse, so that exerciseAll runs on them.
  EXPECT_GT(parsed, 0);
}

// ------------------------------------------------------------------ the shipped content

class ShippedContentTest : public ::testing::Test {
 protected:
  // Parsed anew for each test from the shipped text.
  PracticeData d = PracticeData::fromText(practice_test::shippedContentText());
};

TEST_F(ShippedContentTest, HasEveryPartInItsRole) {
  EXPECT_EQ(d.json().at("version"), tavoBuild);
  EXPECT_EQ(d.faults(), std::vector<std::string>{});
  for (const char* kind : {"flat", "plot"}) {
    auto items = d.checklist(kind);
    EXPECT_GE(items.size(), 10u) << kind;
    EXPECT_LE(items.size(), 16u) << kind;
    std::set<std::string> keys;
    for (const auto& item : items) {
      EXPECT_TRUE(keys.insert(item.key).second) << "repeated key";
      EXPECT_FALSE(item.text.empty());
      EXPECT_FALSE(item.hint.empty());
      ASSERT_TRUE(item.weight.has_value()) << item.key;
      EXPECT_TRUE(*item.weight >= 1 && *item.weight <= 3) << item.key;
    }
    // Read from the raw JSON because the typed flags are optional and would not show a missing or
    // non-boolean value.
    for (const auto& item : d.json().at("checklist").at(kind)) {
      EXPECT_TRUE(item.at("tenant").is_boolean());
      EXPECT_TRUE(item.at("fixable").is_boolean());
    }
  }
  std::set<std::string> ratingKeys;
  for (const auto& r : d.ratings()) {
    ratingKeys.insert(r.key);
    EXPECT_TRUE(r.points.has_value());
    EXPECT_FALSE(r.label.empty());
  }
  EXPECT_TRUE(ratingKeys.count("poor"));
  auto bands = d.bands();
  ASSERT_FALSE(bands.empty());
  for (const auto& b : bands) ASSERT_TRUE(b.min.has_value()) << b.label;
  // Band minimums must strictly fall and end at 0.
  for (std::size_t i = 1; i < bands.size(); ++i) EXPECT_LT(*bands[i].min, *bands[i - 1].min);
  EXPECT_EQ(bands.back().min, 0);
  for (const auto& b : bands) EXPECT_FALSE(d.bandAdvice(b.label).empty());
  EXPECT_FALSE(d.essentials().empty());
  EXPECT_FALSE(d.dueDiligence().empty());
  EXPECT_FALSE(d.perspective().empty());
  EXPECT_FALSE(d.rentalNote().empty());
  EXPECT_EQ(d.planDays(), 30);
  for (const char* key : {"home", "work"}) {
    const Plan* plan = d.plan(key);
    ASSERT_NE(plan, nullptr) << key;
    EXPECT_FALSE(plan->title.empty());
    EXPECT_FALSE(plan->intro.empty());
    ASSERT_EQ(plan->weeks.size(), 4u) << key;
    for (const auto& w : plan->weeks) EXPECT_GE(w.tasks.size(), 3u);
    bool scale = false, number = false;
    for (const auto& entry : plan->diary) {
      (entry.isScale() ? scale : number) = true;
      EXPECT_FALSE(entry.label.empty());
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
  for (const auto& i : d.impact()) impactKeys.push_back(i.key);
  EXPECT_EQ(impactKeys, (std::vector<std::string>{"high", "medium", "low"}));
  for (const char* s : {"High", "Medium", "Low"}) EXPECT_TRUE(d.actionWhenText(s).has_value());
  EXPECT_EQ(d.followupDays(), 21);
}

// Rating every point the same way makes the score that rating's points times 50. For example,
// points of 2 give 100 and 0 gives 0. value_or(-1) makes a rating without points fail rather than
// match.
TEST_F(ShippedContentTest, EveryChecklistScoresAcrossItsWholeRange) {
  for (const char* kind : {"flat", "plot"}) {
    for (bool renting : {false, true}) {
      for (const auto& rating : d.ratings()) {
        TextMap all;
        for (const auto& item : d.checklist(kind)) all[item.key] = rating.key;
        auto s = checklistScore(d, kind, all, renting);
        ASSERT_TRUE(s.score.has_value());
        EXPECT_EQ(*s.score, rating.points.value_or(-1) * 50);
        EXPECT_FALSE(s.band.empty());
        if (rating.key == "poor") {
          // Each poor point is counted as either a hard limit or a fixable one. When renting, none
          // are hard limits.
          EXPECT_EQ(s.hardLimits.size() + s.fixables.size(), all.size());
          if (renting) {
            EXPECT_TRUE(s.hardLimits.empty());
          }
        }
      }
      // With no ratings there is no score at all.
      EXPECT_FALSE(checklistScore(d, kind, {}, renting).score.has_value());
    }
  }
  PropertyEval flat("1", "flat");
  flat.ratings = {{"entrance", "poor"}, {"kitchen", "good"}};
  // A single poor rating is enough for comparisonText to include the shipped wording searched for.
  EXPECT_NE(comparisonText(d, std::vector<PropertyEval>{flat}).find("Main door in the north"),
            std::string::npos);
}

}  // namespace
}  // namespace vaastu
