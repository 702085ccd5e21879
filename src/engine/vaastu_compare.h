#pragma once
// Sites side by side: the house score, plot score, entrance verdict, Aayadi verdict and count of
// doshas of each site, with the best of each row found. Each value is the one the site's own
// tab shows (the same analysis, the same "not set" rule).
#include <array>
#include <string_view>
#include <vector>

#include "engine/vaastu_site.h"

namespace vaastu {

enum class CompareRow { HouseScore, PlotScore, Entrance, Aayadi, Doshas };

inline constexpr std::array<CompareRow, 5> kCompareRows = {
    CompareRow::HouseScore, CompareRow::PlotScore, CompareRow::Entrance, CompareRow::Aayadi,
    CompareRow::Doshas};

// The row's English label: "House score", "Plot score", "Entrance", "Aayadi", "Doshas".
std::string_view compareRowLabel(CompareRow row);
// Whether the row shows a number (scores and the count of doshas) besides or instead of a label.
bool compareRowHasNumber(CompareRow row);

struct CompareCell {
  // False when the input behind the row is not set on this site: the house without a room
  // placed (house score and doshas), the plot without a shape, no entrance facing, no size.
  bool known = false;
  int number = 0;          // the score (house, plot) or the count of doshas
  std::string_view label;  // band (house, plot, Aayadi) or entrance quality; empty for doshas
  int merit = 0;           // what "best" compares, higher is better
  bool best = false;
};

struct CompareLine {
  CompareRow row;
  std::vector<CompareCell> cells;  // one per site, in the order given
  // Whether any cell is marked best.
  bool hasBest() const;
};

struct SiteComparison {
  std::vector<CompareLine> lines;  // in kCompareRows order
  const CompareLine& line(CompareRow row) const;
};

// The best of a row are the known cells of the highest merit: marked only when at least two
// cells are known and their merits differ (ties: every cell of the highest merit). Fewer
// doshas are better.
SiteComparison compareSites(const std::vector<Site>& sites);

// How an entrance quality ranks ("Excellent" 4 … "Inauspicious" 0); unknown labels rank with
// "Mixed".
int entranceMerit(std::string_view quality);
// How an Aayadi band ranks ("Excellent" 2, "Average" 1, "Needs attention" 0).
int aayadiMerit(std::string_view band);

}  // namespace vaastu
