/*
 * Builds a side-by-side table of sites. For each site it runs the same analyses as the matching
 * tab and adds one cell to each row, then marks the best cells of every row. compareSites creates
 * the five lines in kCompareRows order before anything else, so a row's enum value indexes its
 * line, and each line's cells keep site order. Merit is what the best marking compares: scores are
 * used directly, entrance and Aayadi labels go through rank tables, and dosha counts are negated
 * so that fewer wins.
 */
#include "engine/vaastu_compare.h"

#include <algorithm>

#include "engine/vaastu.h"
#include "engine/vaastu_reference.h"

namespace vaastu {
namespace {

// A label paired with its rank, where a higher merit ranks better.
struct Ranked {
  std::string_view label;
  int merit;
};

constexpr std::array<Ranked, 5> kEntranceMerits = {
    {{"Excellent", 4}, {"Very good", 3}, {"Good", 2}, {"Mixed", 1}, {"Inauspicious", 0}}};
constexpr std::array<Ranked, 3> kAayadiMerits = {
    {{"Excellent", 2}, {"Average", 1}, {"Needs attention", 0}}};

// Searches the table in order and matches labels exactly, case included; a label that is not in
// the table gets the fallback.
template <std::size_t N>
int meritOf(const std::array<Ranked, N>& table, std::string_view label, int fallback) {
  for (const Ranked& r : table)
    if (r.label == label) return r.merit;
  return fallback;
}

// The first known cell sets both top and bottom. The best flags are rewritten only when at least
// two known merits differ; otherwise every cell keeps the false it was built with. Example: merits
// 70, unknown, 70, 55 give top 70 and bottom 55, so the first and third cells are best.
void markBest(CompareLine& line) {
  int known = 0;
  int top = 0;
  int bottom = 0;
  for (const CompareCell& c : line.cells) {
    if (!c.known) continue;
    top = known == 0 ? c.merit : std::max(top, c.merit);
    bottom = known == 0 ? c.merit : std::min(bottom, c.merit);
    ++known;
  }
  if (known < 2 || top == bottom) return;
  for (CompareCell& c : line.cells) c.best = c.known && c.merit == top;
}

}  // namespace

std::string_view compareRowLabel(CompareRow row) {
  switch (row) {
    case CompareRow::HouseScore:
      return "House score";
    case CompareRow::PlotScore:
      return "Plot score";
    case CompareRow::Entrance:
      return "Entrance";
    case CompareRow::Aayadi:
      return "Aayadi";
    case CompareRow::Doshas:
      return "Doshas";
  }
  // Reached only for a value outside the enumerators, which gets an empty label.
  return {};
}

bool compareRowHasNumber(CompareRow row) {
  return row == CompareRow::HouseScore || row == CompareRow::PlotScore || row == CompareRow::Doshas;
}

int entranceMerit(std::string_view quality) {
  return meritOf(kEntranceMerits, quality, 1);
}

int aayadiMerit(std::string_view band) {
  return meritOf(kAayadiMerits, band, 0);
}

bool CompareLine::hasBest() const {
  return std::any_of(cells.begin(), cells.end(), [](const CompareCell& c) { return c.best; });
}

// Assumes lines follow kCompareRows order, which matches the enum order; that holds for a
// SiteComparison from compareSites.
const CompareLine& SiteComparison::line(CompareRow row) const {
  return lines[static_cast<std::size_t>(row)];
}

SiteComparison compareSites(const std::vector<Site>& sites) {
  SiteComparison out;
  // This must come before any add, because add indexes lines by the row's enum value.
  for (CompareRow row : kCompareRows) out.lines.push_back(CompareLine{row, {}});
  auto add = [&out](CompareRow row, CompareCell cell) {
    out.lines[static_cast<std::size_t>(row)].cells.push_back(cell);
  };
  for (const Site& site : sites) {
    const VaastuInputs& in = site.inputs;

    // The Analyzer tab shows a score once any room is placed.
    CompareCell house;
    CompareCell doshas;
    if (!in.analyzer.empty()) {
      const HomeResult home = analyze(in.analyzer);
      house = {true, home.score, home.band, home.score, false};
      const int count = static_cast<int>(home.doshas.size());
      // The merit is the negated count, so 2 doshas (-2) outrank 5 doshas (-5).
      doshas = {true, count, {}, -count, false};
    }
    add(CompareRow::HouseScore, house);

    // The Plot tab needs at least the shape.
    CompareCell plot;
    if (!in.plotShape.empty()) {
      const PlotResult r =
          analyzePlot(in.plotShape, in.plotCut, in.plotExt, in.plotRoad, in.plotSlope);
      plot = {true, r.score, r.band, r.score, false};
    }
    add(CompareRow::PlotScore, plot);

    CompareCell entrance;
    if (const EntranceGuide* guide = findEntranceGuide(in.entranceFacing))
      entrance = {true, 0, guide->quality, entranceMerit(guide->quality), false};
    add(CompareRow::Entrance, entrance);

    // Written so that NaN also counts as "not above 0", as on the Aayadi tab.
    CompareCell dims;
    if (in.aayadiLength > 0 && in.aayadiBreadth > 0) {
      const AayadiResult r = aayadi(in.aayadiLength, in.aayadiBreadth);
      dims = {true, 0, r.band, aayadiMerit(r.band), false};
    }
    add(CompareRow::Aayadi, dims);

    add(CompareRow::Doshas, doshas);
  }
  // This runs after every site has been added, so each line sees all of its cells.
  for (CompareLine& line : out.lines) markBest(line);
  return out;
}

}  // namespace vaastu
