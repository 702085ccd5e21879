#pragma once
// How the area of a drawn outline is spread over the compass sectors around its centre, and the
// cut and extended corners its shape shows.
#include <span>
#include <string>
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

// A zone holding less than kZoneCutBelow of its fair share (1/zones) reads as cut, one holding
// more than kZoneExtendedAbove of it as extended.
inline constexpr double kZoneCutBelow = 0.5;
inline constexpr double kZoneExtendedAbove = 1.5;
// -1 for a cut zone, 1 for an extended one, else 0.
int zoneShareMark(double share, int zones);

// {code: share, ...} in the order given, each share rounded to 6 decimals.
Json zoneAreasJson(const std::vector<ZoneShare>& shares);

// A corner of the outline read as cut or extended: its direction code ("NE", "SE", "SW", "NW")
// and how much: for a cut, the missing part of the main rectangle's corner ninth (0.5..1); for an
// extension, the area beyond the main rectangle over the main rectangle's area.
struct CornerReading {
  std::string code;
  double amount = 0;
};

struct OutlineCorners {
  std::vector<CornerReading> cuts;        // largest first
  std::vector<CornerReading> extensions;  // largest first
};

// The main rectangle of an outline is its bounding box (as the mandala is laid: the image's
// axes, named by the nearest quarter turn of the bearing) trimmed on each side past every line
// that crosses less than half of the box: what lies beyond it is an extension, at the corner whose
// outer third it lies in (one in a side's middle third extends no corner). A corner of the main
// rectangle is cut when at least half of its corner ninth is missing, a missing part of at least
// 1/18 of the rectangle, past any slack of a hand-drawn outline. Extensions smaller than 2% of
// the main rectangle are slack too.
OutlineCorners outlineCorners(std::span<const PlanPoint> outline, double bearing);

}  // namespace vaastu
