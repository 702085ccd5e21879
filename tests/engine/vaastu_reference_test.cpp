// The reference tables of the Entrance, Commercial, Elements and Remedies tabs: their shape,
// order and lookups, and the JSON form of the remedies list the finding sheet picks from.
#include "engine/vaastu_reference.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/vaastu.h"

namespace vaastu {
namespace {

// Entrance guides run parallel to directionTable, with row i facing direction i. findEntranceGuide
// returns a pointer into that same table, and its lookup is case-sensitive and rejects 16-zone
// codes.
TEST(EntranceGuides, OneRowPerDirectionInDirectionOrder) {
  const auto guides = entranceGuides();
  const auto directions = directionTable();
  ASSERT_EQ(guides.size(), directions.size());
  for (size_t i = 0; i < guides.size(); ++i) {
    EXPECT_EQ(guides[i].facing, directions[i].code);
    EXPECT_EQ(findEntranceGuide(directions[i].code), &guides[i]);
  }
  EXPECT_EQ(findEntranceGuide("SW")->quality, "Inauspicious");
  EXPECT_EQ(findEntranceGuide("E")->quality, "Very good");
  EXPECT_EQ(findEntranceGuide("ne"), nullptr);
  EXPECT_EQ(findEntranceGuide(""), nullptr);
  EXPECT_EQ(findEntranceGuide("NNE"), nullptr);
}

// Four sides of eight padas make 32, and the set insert proves no pada name repeats across sides.
// Every side that entranceSides names for any direction must have a pada row.
TEST(PadaSides, FourSidesOfEightPadasCoverEverySideAFacingCanTouch) {
  const auto sides = padaSides();
  ASSERT_EQ(sides.size(), 4u);
  std::set<std::string_view> names;
  for (const PadaSide& s : sides) {
    for (const Pada& p : s.padas) {
      EXPECT_FALSE(p.name.empty() || p.quality.empty() || p.meaning.empty());
      EXPECT_TRUE(names.insert(p.name).second) << p.name;
    }
  }
  EXPECT_EQ(names.size(), 32u);
  for (const DirectionInfo& d : directionTable())
    for (std::string_view side : entranceSides(d.code)) EXPECT_NE(findPadaSide(side), nullptr);
  EXPECT_EQ(findPadaSide("E")->padas[4].name, "Surya");
  EXPECT_EQ(findPadaSide("E")->padas[4].quality, "Neutral");
  EXPECT_EQ(findPadaSide("W")->padas[7].name, "Papyakshma");
  EXPECT_EQ(sideName("S"), "South");
  EXPECT_EQ(sideName("NE"), "NE");  // not a side: the code itself
}

// Advice is keyed by the business type's key; an empty key or a capitalised "Retail" gets empty
// text rather than a failure.
TEST(BusinessAdvice, EveryBusinessTypeHasAdviceAndNothingElseDoes) {
  for (const BusinessType& b : businessTypes()) EXPECT_FALSE(businessAdvice(b.key).empty());
  EXPECT_EQ(businessAdvice("jewellery"),
            "Vault/locker in the SW opening north, cash & display in the N, entrance NE/N.");
  EXPECT_TRUE(businessAdvice("").empty());
  EXPECT_TRUE(businessAdvice("Retail").empty());
}

// Both tables are checked by position, so their order is fixed. The element JSON's key order
// (element, dir, color, governs, balance) is pinned by exact text.
TEST(ElementsAndActivities, FiveElementsAndSevenActivitiesInOrder) {
  const auto elements = elementTable();
  ASSERT_EQ(elements.size(), 5u);
  EXPECT_EQ(elements[0].element, "Water (Jal)");
  EXPECT_EQ(elements[4].element, "Space (Akash)");
  EXPECT_EQ(elements[4].dir, "Centre");
  const auto activities = activityTable();
  ASSERT_EQ(activities.size(), 7u);
  EXPECT_EQ(activities[0].act, "Sleeping (head direction)");
  EXPECT_EQ(activities[6].icon, "💼");
  EXPECT_EQ(elements[1].toJson().dump(),
            R"j({"element":"Fire (Agni)","dir":"SE","color":"Red / Orange",)j"
            R"j("governs":"Energy, confidence, digestion and finances","balance":"Place the )j"
            R"j(kitchen, stove and electricals in the south-east; use warm reds and good )j"
            R"j(lighting."})j");
}

// Dosha texts must be unique because findRemedy looks rows up by that text and must return the row
// itself; the lookup is case-sensitive.
TEST(RemedyTable, SixteenRowsWithUniqueDoshasAndEveryColumnFilled) {
  const auto table = remedyTable();
  ASSERT_EQ(table.size(), 16u);
  std::set<std::string_view> names;
  for (const RemedyRow& r : table) {
    EXPECT_TRUE(names.insert(r.dosha).second) << r.dosha;
    EXPECT_FALSE(r.icon.empty() || r.effect.empty() || r.remedy.empty()) << r.dosha;
    EXPECT_EQ(findRemedy(r.dosha), &r);
  }
  EXPECT_EQ(table.front().dosha, "Toilet in the North-East");
  EXPECT_EQ(table.back().dosha, "Septic tank / STP in the NE, SW or centre");
  EXPECT_EQ(findRemedy("toilet in the north-east"), nullptr);
  const Json json = remedyTableJson();
  ASSERT_EQ(json.size(), 16u);
  // The remedy column is spliced in from the table, so the expected text pins only the other three
  // keys and the fixed key order.
  EXPECT_EQ(json[2].dump(), std::string(R"({"dosha":"Main door facing South-West","icon":"🚪",)"
                                        R"("effect":"Instability, obstacles, loss and recurring )"
                                        R"(health issues.","remedy":")") +
                                std::string(table[2].remedy) + "\"}");
}

}  // namespace
}  // namespace vaastu
