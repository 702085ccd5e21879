// Practice records: their JSON forms, the lenient-but-strict readers, and identifiers.
#include "engine/practice_records.h"

#include <gtest/gtest.h>

#include <set>

#include "support/param_name.h"

namespace vaastu {
namespace {

// Every field is filled, and the two findings carry opposite flag pairs (irreversible and
// relevant, reversible and not relevant), so the order test and the round-trip test cover each
// field and both flag combinations.
Audit fullAudit() {
  Audit a("a1", "2025-03-07", "R. Sharma", "2025-03-28");
  a.client = "Mehta family";
  a.phone = "+91 98 7654 3210";
  a.type = "Flat";
  a.address = "12 Lake Road, Pune";
  a.summary = "Good light, kitchen misplaced.";
  a.notes = "Second visit in monsoon.";
  a.concerns = {"Health", "Sleep"};
  a.stages = {"intake", "orientation"};
  a.documented = {"Floor plan"};
  a.intake = {{"goal", "Better sleep"}, {"since", "2023"}};
  a.zones = {{"NE", {{"there", "Toilet"}, {"notes", "Old plumbing"}}}, {"C", {{"there", "Sofa"}}}};
  a.findings = {Finding("f1", "NE", "Toilet in the north-east", "Water zone", "high", "Keep closed",
                        false, true),
                Finding("f2", "SE", "Water filter near stove", "", "low", "", true, false)};
  a.strengths = {"East windows", "Square plan"};
  return a;
}

// The expected key list is not alphabetical, so the test depends on toJson writing keys in a fixed
// order and on Json keeping that insertion order when iterated.
TEST(AuditTest, ToJsonWritesEveryFieldInOrder) {
  Json j = fullAudit().toJson();
  std::vector<std::string> keys;
  for (const auto& [k, v] : j.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "client", "phone", "type", "address", "date",
                                            "consultant", "summary", "followup", "notes",
                                            "concerns", "stages", "documented", "intake", "zones",
                                            "findings", "strengths"}));
  EXPECT_EQ(j["concerns"], Json::array({"Health", "Sleep"}));
  EXPECT_EQ(j["zones"]["NE"]["there"], "Toilet");
  EXPECT_EQ(j["findings"][0],
            Json::parse(R"({"id":"f1","zone":"NE","issue":"Toilet in the north-east",
              "reason":"Water zone","impact":"high","remedy":"Keep closed","reversible":false,
              "relevant":true})"));
}

// These defaults match what the readers fill in for absent values: type "Home", and for a finding
// a fresh non-empty id, zone "C", impact "medium", reversible true and relevant false.
TEST(AuditTest, ConstructorDefaults) {
  Audit a("x", "", "", "");
  EXPECT_EQ(a.type, "Home");
  EXPECT_TRUE(a.concerns.empty() && a.findings.empty() && a.zones.empty() && a.intake.empty());
  Finding f;
  EXPECT_FALSE(f.id.empty());
  EXPECT_EQ(f.zone, "C");
  EXPECT_EQ(f.impact, "medium");
  EXPECT_TRUE(f.reversible);
  EXPECT_FALSE(f.relevant);
}

// A record turned into JSON and read back is equal and independent of its source.
TEST(RoundTripTest, EveryRecordSurvivesItsJsonForm) {
  // After the round trip the copy's set, nested zone map, findings and intake are all changed, and
  // the source must stay as it was, so the reader may not share state with its input record.
  Audit audit = fullAudit();
  Audit copy = Audit::fromJson(audit.toJson());
  EXPECT_EQ(copy, audit);
  copy.concerns.insert("Career");
  copy.zones["NE"]["there"] = "Store";
  copy.findings[0].issue = "changed";
  copy.intake["goal"] = "changed";
  EXPECT_EQ(audit.findings[0].issue, "Toilet in the north-east");
  EXPECT_EQ(audit.zones["NE"]["there"], "Toilet");
  EXPECT_FALSE(audit.concerns.contains("Career"));

  // PropertyEval is built from an id and a kind, and every other field is set afterwards.
  PropertyEval p("p1", "plot");
  p.name = "Corner plot";
  p.notes = "n";
  p.rental = true;
  p.ratings = {{"shape", "good"}, {"roads", "poor"}};
  p.essentials = {"Clear title"};
  EXPECT_EQ(PropertyEval::fromJson(p.toJson()), p);

  // The diary maps a day number to an object of numbers; 4 and 7.5 are stored so that both integer
  // and fractional values go through the round trip.
  PlanRun run("2025-03-01");
  run.done = {"0.1", "2.3"};
  run.diary = {{1, {{"sleep", 4}, {"hours_slept", 7.5}}}, {12, {{"sleep", 2}}}};
  EXPECT_EQ(PlanRun::fromJson(run.toJson()), run);
  // Comparing the dumped text as well as the records pins the exact written form, including
  // whether each number is written as an integer or with a fraction.
  EXPECT_EQ(PlanRun::fromJson(run.toJson()).toJson().dump(), run.toJson().dump());
}

TEST(FindingTest, MissingValuesTakeTheirDefaults) {
  // A null flag counts as missing, so reversible keeps its default of true.
  Finding f = Finding::fromJson(Json::parse(R"({"id": "9", "reversible": null})"));
  EXPECT_EQ(f.id, "9");
  EXPECT_EQ(f.zone, "C");
  EXPECT_EQ(f.impact, "medium");
  EXPECT_EQ(f.issue, "");
  EXPECT_TRUE(f.reversible);
  EXPECT_FALSE(f.relevant);
}

// The same stored value is written under both flags, so each row shows how one JSON value is read
// for each of the two flags.
struct FlagCase {
  Json stored;
  bool reversible;  // true unless exactly false
  bool relevant;    // true only when exactly true
};

// gtest calls this overload to show a failing case as its JSON text.
void PrintTo(const FlagCase& c, std::ostream* os) {
  *os << c.stored.dump();
}

class FindingFlagTest : public ::testing::TestWithParam<FlagCase> {};

// Only a boolean counts: reversible starts true and only a literal false clears it, while relevant
// starts false and only a literal true sets it.
TEST_P(FindingFlagTest, FlagsAreReadStrictly) {
  Json j = {{"id", "1"}, {"reversible", GetParam().stored}, {"relevant", GetParam().stored}};
  Finding f = Finding::fromJson(j);
  EXPECT_EQ(f.reversible, GetParam().reversible);
  EXPECT_EQ(f.relevant, GetParam().relevant);
}

// The text "true"/"false" and the numbers 0/1 leave both flags at their defaults, which shows the
// reader does no coercion.
INSTANTIATE_TEST_SUITE_P(Values, FindingFlagTest,
                         ::testing::Values(FlagCase{true, true, true},
                                           FlagCase{false, false, false},
                                           FlagCase{"false", true, false},
                                           FlagCase{"true", true, false}, FlagCase{0, true, false},
                                           FlagCase{1, true, false}, FlagCase{Json(), true, false}),
                         [](const auto& info) {
                           // Null is named before paramName runs, so it never depends on how
                           // paramName treats the dumped text "null".
                           const Json& v = info.param.stored;
                           // The type keeps true apart from "true".
                           return v.is_null() ? std::string("Null")
                                              : std::string(v.type_name()) + "_" +
                                                    test::paramName(v.dump());
                         });

// Scalars in text fields are stored as their dumped text, so 17 becomes "17", 98.5 becomes "98.5"
// and true becomes "true". A null type counts as absent and takes "Home", while a null intake
// value becomes "". The concerns 2, 2 and "2" all turn into "2" and collapse to one member.
TEST(RecordReaderTest, TextFieldsTakeTheTextFormOfOtherValues) {
  Audit a = Audit::fromJson(Json::parse(
      R"({"id": 17, "client": 5, "phone": 98.5, "type": null, "date": true,
          "intake": {"goal": 3, "since": null}, "strengths": [1, "x"], "concerns": [2, 2, "2"]})"));
  EXPECT_EQ(a.id, "17");
  EXPECT_EQ(a.client, "5");
  EXPECT_EQ(a.phone, "98.5");
  EXPECT_EQ(a.type, "Home");
  EXPECT_EQ(a.date, "true");
  EXPECT_EQ(a.intake, (TextMap{{"goal", "3"}, {"since", ""}}));
  EXPECT_EQ(a.strengths, (std::vector<std::string>{"1", "x"}));
  EXPECT_EQ(a.concerns.values(), std::vector<std::string>{"2"});
}

// The repeated "Health" is dropped and the first-seen order is kept, and toJson writes the list
// without the repeat.
TEST(RecordReaderTest, RepeatedSetMembersAreKeptOnce) {
  Audit a = Audit::fromJson(Json::parse(R"({"id":"1","concerns":["Health","Sleep","Health"]})"));
  EXPECT_EQ(a.concerns.values(), (std::vector<std::string>{"Health", "Sleep"}));
  EXPECT_EQ(a.toJson()["concerns"], Json::array({"Health", "Sleep"}));
}

// The rental flag follows the same strict rule as relevant, so "yes" reads as false. An absent
// kind becomes "flat".
TEST(RecordReaderTest, PropertyDefaultsAndStrictRentalFlag) {
  PropertyEval p = PropertyEval::fromJson(Json::parse(R"({"id":"1","rental":"yes"})"));
  EXPECT_FALSE(p.rental);
  EXPECT_EQ(p.kind, "flat");
  EXPECT_TRUE(PropertyEval::fromJson(Json::parse(R"({"id":"1","rental":true})")).rental);
}

// A missing id and a null id both get a new id per call, so two records read from empty input
// never clash. PlanRun has no id, and its start stays empty.
TEST(RecordReaderTest, RecordsWithoutAnIdGetDistinctFreshOnes) {
  auto a = Audit::fromJson(Json::object());
  auto b = Audit::fromJson(Json::parse(R"({"id": null})"));
  EXPECT_FALSE(a.id.empty());
  EXPECT_NE(a.id, b.id);
  EXPECT_NE(Finding::fromJson(Json::object()).id, "");
  EXPECT_NE(PropertyEval::fromJson(Json::object()).id, "");
  EXPECT_EQ(PlanRun::fromJson(Json::object()).start, "");
}

// "word" is not a number and "0" is not a day, so both are dropped; only days 3 and 12 remain,
// each with its values kept as read.
TEST(PlanRunTest, DiaryKeysThatAreNotDayNumbersAreDropped) {
  PlanRun run = PlanRun::fromJson(
      Json::parse(R"({"start":"2025-03-01","diary":{"3":{"sleep":4},"word":{"sleep":1},
                     "0":{"sleep":2},"12":{"sleep":3.5,"calm":1}}})"));
  EXPECT_EQ(run.diary.size(), 2u);
  EXPECT_EQ(run.diary.at(3).at("sleep"), 4);
  EXPECT_EQ(run.diary.at(12).at("sleep"), 3.5);
}

// The expected dump puts "3" before "12", so days are written in numeric order and not in string
// order. The integer 7 stays an integer, and done is written as an empty list even when nothing is
// done.
TEST(PlanRunTest, DiaryIsWrittenUnderDecimalDayKeys) {
  PlanRun run("2025-03-01");
  run.diary[3]["sleep"] = 4.5;
  run.diary[12]["hours"] = 7;
  Json j = run.toJson();
  EXPECT_EQ(j["diary"]["3"]["sleep"], 4.5);
  EXPECT_TRUE(j["diary"]["12"]["hours"].is_number_integer());
  EXPECT_EQ(j.dump(),
            R"({"start":"2025-03-01","done":[],"diary":{"3":{"sleep":4.5},"12":{"hours":7}}})");
}

// A stored value of the wrong shape where a list or object is required makes the reader fail.
struct BadShape {
  // Used as the test name and as the printed form of the case.
  std::string name;
  std::string json;
  // Wraps a single fromJson call; its result is discarded, because only the throw matters.
  std::function<void(const Json&)> read;
};

void PrintTo(const BadShape& c, std::ostream* os) {
  *os << c.name;
}

class RecordShapeTest : public ::testing::TestWithParam<BadShape> {};

// The failure must be PracticeError itself, so a JSON library exception escaping the reader would
// fail the case.
TEST_P(RecordShapeTest, FailsWithPracticeError) {
  Json j = Json::parse(GetParam().json);
  EXPECT_THROW(GetParam().read(j), PracticeError);
}

// These wrappers drop the returned record so each reader fits the std::function<void(const Json&)>
// slot.
void readAudit(const Json& j) {
  Audit::fromJson(j);
}
void readProperty(const Json& j) {
  PropertyEval::fromJson(j);
}
void readPlan(const Json& j) {
  PlanRun::fromJson(j);
}
void readFinding(const Json& j) {
  Finding::fromJson(j);
}

// Containers are checked strictly even where scalars are lenient: diary values must be numbers, so
// null and text fail. A day key that is dropped, such as "x", still has its values checked, and a
// null finding fails even though a null text field is accepted.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RecordShapeTest,
    ::testing::Values(BadShape{"FindingsIsAText", R"({"findings":"none"})", readAudit},
                      BadShape{"FindingIsANumber", R"({"findings":[3]})", readAudit},
                      BadShape{"FindingIsAList", R"({"findings":[[]]})", readAudit},
                      BadShape{"ConcernsIsAnObject", R"({"concerns":{}})", readAudit},
                      BadShape{"StrengthsIsAText", R"({"strengths":"x"})", readAudit},
                      BadShape{"IntakeIsAList", R"({"intake":[]})", readAudit},
                      BadShape{"ZonesIsAText", R"({"zones":"x"})", readAudit},
                      BadShape{"ZoneValueIsAText", R"({"zones":{"N":"x"}})", readAudit},
                      BadShape{"AuditIsAList", R"([])", readAudit},
                      BadShape{"RatingsIsAList", R"({"ratings":[]})", readProperty},
                      BadShape{"EssentialsIsAText", R"({"essentials":"x"})", readProperty},
                      BadShape{"PropertyIsAText", R"("p")", readProperty},
                      BadShape{"DiaryIsAList", R"({"diary":[]})", readPlan},
                      BadShape{"DiaryDayIsANumber", R"({"diary":{"1":4}})", readPlan},
                      BadShape{"DiaryValueIsAText", R"({"diary":{"1":{"sleep":"4"}}})", readPlan},
                      BadShape{"DiaryValueIsNull", R"({"diary":{"1":{"sleep":null}}})", readPlan},
                      BadShape{"DroppedDayStillChecked", R"({"diary":{"x":{"a":true}}})", readPlan},
                      BadShape{"DoneIsAText", R"({"done":"0.1"})", readPlan},
                      BadShape{"FindingIsNull", R"(null)", readFinding}),
    [](const auto& info) { return info.param.name; });

// insert and toggle report whether the value is now newly present. Toggling "b" removes it and
// toggling "c" appends it, so b,a becomes a,c. Erasing an absent value returns false.
TEST(TextSetTest, KeepsInsertionOrderAndUniqueness) {
  TextSet s;
  EXPECT_TRUE(s.insert("b"));
  EXPECT_TRUE(s.insert("a"));
  EXPECT_FALSE(s.insert("b"));
  EXPECT_EQ(s.values(), (std::vector<std::string>{"b", "a"}));
  EXPECT_FALSE(s.toggle("b"));
  EXPECT_TRUE(s.toggle("c"));
  EXPECT_EQ(s.values(), (std::vector<std::string>{"a", "c"}));
  EXPECT_FALSE(s.erase("zz"));
}

// 20000 calls in a tight loop can run faster than the clock ticks, so the ids must stay distinct
// even when the time part does not change.
TEST(NewIdTest, DigitsOnlyAndUniqueInATightLoop) {
  std::set<std::string> seen;
  for (int i = 0; i < 20000; ++i) {
    std::string id = newId();
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
    ASSERT_TRUE(seen.insert(id).second) << "repeated id " << id;
  }
  // Microseconds since the epoch lead the id.
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  // A current microsecond count has 16 digits, so its first 8 change only every 10^8 µs, about 100
  // s, which lets the check ignore the short gap between the clock reading and this call.
  std::string id = newId();
  EXPECT_EQ(id.substr(0, 8), std::to_string(micros).substr(0, 8));
}

}  // namespace
}  // namespace vaastu
