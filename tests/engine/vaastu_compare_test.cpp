// Sites side by side: what each row shows for a site, and which cells are the best of a row.
#include "engine/vaastu_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vaastu_reference.h"
#include "support/param_name.h"

namespace vaastu {
namespace {

// The inputs a row reads, in short.
struct Sketch {
  // Only the inputs the compared rows read. Size defaults to 40 × 30, so a sketch that sets
  // nothing else still has dimensions for the Aayadi row.
  TextPairs rooms;
  std::string shape, cut;
  std::string facing;
  double length = 40, breadth = 30;
};

// Each helper below sets one group of inputs and leaves the rest at their defaults.
Sketch rooms(const TextPairs& r) {
  Sketch s;
  s.rooms = r;
  return s;
}
Sketch plot(const std::string& shape, const std::string& cut = "") {
  Sketch s;
  s.shape = shape;
  s.cut = cut;
  return s;
}
Sketch facing(const std::string& code) {
  Sketch s;
  s.facing = code;
  return s;
}
Sketch size(double length, double breadth) {
  Sketch s;
  s.length = length;
  s.breadth = breadth;
  return s;
}

// Copies a sketch into a Site's inputs under a fixed name.
Site siteOf(const Sketch& s) {
  Site site;
  site.name = "Site";
  site.inputs.analyzer = s.rooms;
  site.inputs.plotShape = s.shape;
  site.inputs.plotCut = s.cut;
  site.inputs.entranceFacing = s.facing;
  site.inputs.aayadiLength = s.length;
  site.inputs.aayadiBreadth = s.breadth;
  return site;
}

// A cell as the page shows it: "72 Good", "Mixed", "2", or "-" when not set.
std::string shown(CompareRow row, const CompareCell& c) {
  // An unknown cell prints "-". Otherwise the number comes first when the row has one, then the
  // label, separated by a space when both are present.
  if (!c.known) return "-";
  std::string out;
  if (compareRowHasNumber(row)) out = std::to_string(c.number);
  if (!c.label.empty()) out += (out.empty() ? "" : " ") + std::string(c.label);
  return out;
}

struct CompareCase {
  std::string name;
  CompareRow row;
  std::vector<Sketch> sites;
  std::vector<std::string> cells;
  // One mark per site, where '*' means the cell is marked best and '.' means it is not.
  std::string best;  // one mark per site: '*' best, '.' not
};

void PrintTo(const CompareCase& c, std::ostream* os) {
  *os << c.name;
}

class SiteCompare : public testing::TestWithParam<CompareCase> {};

// compareSites() always returns one line per entry of kCompareRows. The selected line must have
// exactly one cell per site, in the order the sites were given.
TEST_P(SiteCompare, ShowsTheValuesAndMarksTheBest) {
  const CompareCase& c = GetParam();
  std::vector<Site> sites;
  for (const Sketch& s : c.sites) sites.push_back(siteOf(s));
  const SiteComparison cmp = compareSites(sites);
  ASSERT_EQ(cmp.lines.size(), kCompareRows.size());
  const CompareLine& line = cmp.line(c.row);
  EXPECT_EQ(line.row, c.row);
  ASSERT_EQ(line.cells.size(), c.sites.size());
  std::vector<std::string> cells;
  std::string best;
  for (const CompareCell& cell : line.cells) {
    cells.push_back(shown(c.row, cell));
    best += cell.best ? '*' : '.';
  }
  EXPECT_EQ(cells, c.cells);
  EXPECT_EQ(best, c.best);
  // hasBest() is true exactly when some cell in the line is marked best.
  EXPECT_EQ(line.hasBest(), c.best.find('*') != std::string::npos);
}

const TextPairs kIdeal = {{"Kitchen", "SE"}};                                     // 100, no dosha
const TextPairs kGood = {{"Kitchen", "NW"}};                                      // 60, no dosha
const TextPairs kOneDosha = {{"Kitchen", "SE"}, {"Pooja / Prayer Room", "SW"}};   // 50, 1
const TextPairs kTwoDoshas = {{"Kitchen", "NE"}, {"Pooja / Prayer Room", "SW"}};  // 0, 2
const TextPairs kPoojaIdeal = {{"Pooja / Prayer Room", "NE"}};

// The rule is the same in every row. Only known cells compete. The highest merit wins, or the
// fewest doshas in the Doshas row. Tied winners are all marked. Nothing is marked when fewer than
// two cells are known or when all known cells are equal. Plot needs a shape, a corner alone is not
// enough. Aayadi with a zero side is unknown.
INSTANTIATE_TEST_SUITE_P(
    Rows, SiteCompare,
    testing::Values(
        // House score: the band word with the score; the highest wins.
        CompareCase{"house highest wins",
                    CompareRow::HouseScore,
                    {rooms(kIdeal), rooms(kGood), rooms(kOneDosha)},
                    {"100 Excellent", "60 Good", "50 Average"},
                    "*.."},
        CompareCase{"house ties are all best",
                    CompareRow::HouseScore,
                    {rooms(kIdeal), rooms(kGood), rooms(kPoojaIdeal)},
                    {"100 Excellent", "60 Good", "100 Excellent"},
                    "*.*"},
        CompareCase{"house all equal marks none",
                    CompareRow::HouseScore,
                    {rooms(kIdeal), rooms(kPoojaIdeal)},
                    {"100 Excellent", "100 Excellent"},
                    ".."},
        CompareCase{"house without rooms is not compared",
                    CompareRow::HouseScore,
                    {{}, rooms(kTwoDoshas), rooms(kGood)},
                    {"-", "0 Needs attention", "60 Good"},
                    "..*"},
        CompareCase{"house one known value marks none",
                    CompareRow::HouseScore,
                    {{}, rooms(kGood)},
                    {"-", "60 Good"},
                    ".."},
        // Plot score: needs the shape, as the Plot tab does.
        CompareCase{"plot highest wins",
                    CompareRow::PlotScore,
                    {plot("square"), plot("lshape"), plot("square", "NE")},
                    {"85 Excellent", "35 Needs attention", "65 Good"},
                    "*.."},
        CompareCase{"plot corner without shape is not set",
                    CompareRow::PlotScore,
                    {plot("", "NE"), plot("rect_ns"), plot("shermukhi")},
                    {"-", "75 Good", "60 Good"},
                    ".*."},
        // Entrance: the guide's quality, ranked.
        CompareCase{"entrance ranks by quality",
                    CompareRow::Entrance,
                    {facing("E"), facing("N"), facing("SW"), facing("W")},
                    {"Very good", "Excellent", "Inauspicious", "Good"},
                    ".*.."},
        CompareCase{"entrance two excellent tie",
                    CompareRow::Entrance,
                    {facing("N"), facing("NE"), facing("SE")},
                    {"Excellent", "Excellent", "Mixed"},
                    "**."},
        CompareCase{"entrance missing facing is not compared",
                    CompareRow::Entrance,
                    {{}, facing("S"), facing("NW")},
                    {"-", "Mixed", "Good"},
                    "..*"},
        CompareCase{"entrance unknown facing and one known marks none",
                    CompareRow::Entrance,
                    {facing("NNE"), facing("SW")},
                    {"-", "Inauspicious"},
                    ".."},
        CompareCase{"entrance all missing", CompareRow::Entrance, {{}, {}}, {"-", "-"}, ".."},
        // Aayadi: the band of the dimensions; no size, no verdict.
        CompareCase{"aayadi ranks by band",
                    CompareRow::Aayadi,
                    {size(10, 10), size(40, 30), size(25.5, 20.2)},
                    {"Average", "Excellent", "Needs attention"},
                    ".*."},
        CompareCase{"aayadi zero size is not set",
                    CompareRow::Aayadi,
                    {size(0, 30), size(10, 10), size(25.5, 20.2)},
                    {"-", "Average", "Needs attention"},
                    ".*."},
        CompareCase{"aayadi defaults are equal",
                    CompareRow::Aayadi,
                    {{}, {}, {}, {}},
                    {"Excellent", "Excellent", "Excellent", "Excellent"},
                    "...."},
        // Doshas: fewer is better.
        CompareCase{"doshas fewer is better",
                    CompareRow::Doshas,
                    {rooms(kTwoDoshas), rooms(kOneDosha), rooms(kGood)},
                    {"2", "1", "0"},
                    "..*"},
        CompareCase{"doshas ties at the fewest",
                    CompareRow::Doshas,
                    {rooms(kIdeal), rooms(kTwoDoshas), rooms(kPoojaIdeal), rooms(kOneDosha)},
                    {"0", "2", "0", "1"},
                    "*.*."},
        CompareCase{"doshas all equal marks none",
                    CompareRow::Doshas,
                    {rooms(kOneDosha), rooms({{"Kitchen", "NE"}})},
                    {"1", "1"},
                    ".."},
        CompareCase{"doshas without rooms is not compared",
                    CompareRow::Doshas,
                    {{}, rooms(kOneDosha), rooms(kTwoDoshas)},
                    {"-", "1", "2"},
                    ".*."}),
    [](const auto& info) { return test::paramName(info.param.name); });

// Every row of a fully set site says what the site's summary says.
TEST(SiteCompareSummary, CellsAgreeWithTheSiteSummary) {
  // The braces fill the Sketch fields in order: the rooms kOneDosha, shape "rect_ew", cut "SE",
  // facing "E", and a 33 × 27 size.
  Site site = siteOf({kOneDosha, "rect_ew", "SE", "E", 33, 27});
  site.kind = "commercial";
  const Json summary = siteSummary(site);
  // A second, default site is added so the comparison has more than one site. Only cells[0], the
  // fully set site, is checked against its summary.
  const SiteComparison cmp = compareSites({site, siteOf({})});
  auto text = [](const Json& j) { return j.get<std::string>(); };
  const CompareCell& house = cmp.line(CompareRow::HouseScore).cells[0];
  EXPECT_EQ(house.number, summary["house"]["score"].get<int>());
  EXPECT_EQ(house.label, text(summary["house"]["band"]));
  const CompareCell& plot = cmp.line(CompareRow::PlotScore).cells[0];
  EXPECT_EQ(plot.number, summary["plot"]["score"].get<int>());
  EXPECT_EQ(plot.label, text(summary["plot"]["band"]));
  EXPECT_EQ(cmp.line(CompareRow::Entrance).cells[0].label, text(summary["entrance"]["quality"]));
  EXPECT_EQ(cmp.line(CompareRow::Aayadi).cells[0].label, text(summary["aayadi"]["band"]));
  EXPECT_EQ(cmp.line(CompareRow::Doshas).cells[0].number,
            static_cast<int>(summary["house"]["doshas"].size()));
  // A site left at the defaults has no rooms placed, but its default size has a verdict.
  EXPECT_FALSE(cmp.line(CompareRow::HouseScore).cells[1].known);
  EXPECT_TRUE(cmp.line(CompareRow::Aayadi).cells[1].known);
}

// With no sites, each row still appears in kCompareRows order with no cells and no best mark, and
// each row has a non-empty label.
TEST(SiteCompareSummary, NoSitesGiveEmptyRowsInOrder) {
  const SiteComparison cmp = compareSites({});
  ASSERT_EQ(cmp.lines.size(), kCompareRows.size());
  for (std::size_t i = 0; i < kCompareRows.size(); ++i) {
    EXPECT_EQ(cmp.lines[i].row, kCompareRows[i]);
    EXPECT_TRUE(cmp.lines[i].cells.empty());
    EXPECT_FALSE(cmp.lines[i].hasBest());
    EXPECT_FALSE(compareRowLabel(kCompareRows[i]).empty());
  }
}

// The merit functions must rank the quality words strictly in the listed order. Each entrance
// guide's quality must be one of those words, or it would have no place in the ranking.
TEST(SiteCompareSummary, MeritsFollowTheQualityOrder) {
  EXPECT_GT(entranceMerit("Excellent"), entranceMerit("Very good"));
  EXPECT_GT(entranceMerit("Very good"), entranceMerit("Good"));
  EXPECT_GT(entranceMerit("Good"), entranceMerit("Mixed"));
  EXPECT_GT(entranceMerit("Mixed"), entranceMerit("Inauspicious"));
  EXPECT_GT(aayadiMerit("Excellent"), aayadiMerit("Average"));
  EXPECT_GT(aayadiMerit("Average"), aayadiMerit("Needs attention"));
  // Every entrance guide's quality is one the ranking knows.
  for (const EntranceGuide& g : entranceGuides())
    EXPECT_TRUE(g.quality == "Excellent" || g.quality == "Very good" || g.quality == "Good" ||
                g.quality == "Mixed" || g.quality == "Inauspicious")
        << g.facing;
}

}  // namespace
}  // namespace vaastu
