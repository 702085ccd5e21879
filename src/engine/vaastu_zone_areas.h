#pragma once
// How the area of a drawn outline is spread over the compass sectors around its centre.
#include <span>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "engine/vaastu_floor_plan.h"

namespace vaastu {

struct ZoneShare {
  std::string_view code;  // "N", "NNE", ...
  double share = 0;       // this sector's part of the outline's area, 0..1
};

// The share of `outline`'s area (a simple polygon, possibly concave, either winding) in each of
// the 8 or 16 sectors (`zones`) around `centre`, sectors laid as sectorOf lays them. In the
// sectors' clockwise order from "N"; the shares add up to 1. Empty when the outline has no
// area or `zones` is neither 8 nor 16. The sectors are cut out of the outline exactly.
std::vector<ZoneShare> zoneAreas(std::span<const PlanPoint> outline, PlanPoint centre,
                                 double bearing, int zones);

// {code: share, ...} in the order given, each share rounded to 6 decimals.
Json zoneAreasJson(const std::vector<ZoneShare>& shares);

}  // namespace vaastu
