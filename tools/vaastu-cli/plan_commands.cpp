// Floor-plan geometry from the command line: the zone of a point, the centre of an outline and
// how its area spreads over the zones.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "engine/vaastu_floor_plan.h"
#include "engine/vaastu_zone_areas.h"

namespace vaastu::cli {
namespace {

using Args = std::vector<std::string>;

// Any finite decimal number, signs included ("-90", "+12.5", "1e2").
double parseNumber(std::string_view what, const std::string& text) {
  // std::from_chars accepts a leading '-' but not '+', so one '+' is stripped first. "++1" still
  // fails. The whole text must be used: "12x" leaves end short of the text's end. "inf" and "nan"
  // parse but are refused by isfinite. "1e2" gives 100.
  std::string_view s = text;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
    throw UsageError(std::string(what) + " must be a number, got \"" + text + "\"");
  return value;
}

// Any non-array, an empty list, or an element that is not exactly two numbers all give the same
// message. No minimum count is checked here: centroid accepts one point, while zone-areas checks
// for three.
std::vector<PlanPoint> parsePoints(const std::string& text) {
  const Json value = parseJson("POINTS", text);
  const auto bad = [] {
    return UsageError("POINTS must be a non-empty JSON list of [x, y] number pairs");
  };
  if (!value.is_array() || value.empty()) throw bad();
  std::vector<PlanPoint> points;
  for (const Json& pair : value) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number())
      throw bad();
    points.push_back({pair[0].get<double>(), pair[1].get<double>()});
  }
  return points;
}

// A group of their own: within one group, --help lists commands in the order they register,
// and the order of registration across source files differs between toolchains.
constexpr int kPlanGroup = 2;

// ZONES is compared as exact text before std::stoi, so stoi only ever sees "8" or "16". "08" and
// "8.0" are refused.
const Registrar zoneOfCommand{
    Command{"zone-of", "X Y CX CY BEARING ZONES",
            "The zone of point X,Y seen from CX,CY on a plan whose up faces BEARING degrees; ZONES "
            "8 or 16.",
            "vaastu-cli zone-of 120 40 100 100 90 16", kPlanGroup, [](const Args& args) {
              expectArgs(args, 6, "X Y CX CY BEARING ZONES");
              const PlanPoint point{parseNumber("X", args[0]), parseNumber("Y", args[1])};
              const PlanPoint centre{parseNumber("CX", args[2]), parseNumber("CY", args[3])};
              // BEARING may be any finite number, negative or above 360, and goes to sectorOf as
              // given.
              const double bearing = parseNumber("BEARING", args[4]);
              if (args[5] != "8" && args[5] != "16")
                throw UsageError("ZONES must be 8 or 16, got \"" + args[5] + "\"");
              return dump(Json(sectorOf(point, centre, bearing, std::stoi(args[5]))));
            }}};

const Registrar centroidCommand{Command{
    "centroid", "POINTS",
    "The area centre of an outline; POINTS is a JSON list of [x, y] pairs in image coordinates.",
    "vaastu-cli centroid '[[0,0],[40,0],[40,20],[20,20],[20,40],[0,40]]'", kPlanGroup,
    [](const Args& args) {
      expectArgs(args, 1, "POINTS");
      // The outline goes to polygonCentroid without the three-point check that zone-areas makes.
      return dump(polygonCentroid(parsePoints(args[0])).toJson());
    }}};

const Registrar zoneAreasCommand{Command{
    "zone-areas", "POINTS CX CY BEARING ZONES",
    "The share of an outline's area in each zone around CX,CY, clockwise from N; POINTS is a "
    "JSON list of [x, y] pairs, ZONES 8 or 16.",
    "vaastu-cli zone-areas '[[0,0],[40,0],[40,40],[0,40]]' 20 20 0 8", kPlanGroup,
    [](const Args& args) {
      expectArgs(args, 5, "POINTS CX CY BEARING ZONES");
      const std::vector<PlanPoint> outline = parsePoints(args[0]);
      // Fewer than three points cannot enclose an area. This check runs before the centre and
      // bearing are parsed, so it is reported first.
      if (outline.size() < 3)
        throw UsageError("POINTS must hold at least 3 points, got " +
                         std::to_string(outline.size()));
      const PlanPoint centre{parseNumber("CX", args[1]), parseNumber("CY", args[2])};
      const double bearing = parseNumber("BEARING", args[3]);
      if (args[4] != "8" && args[4] != "16")
        throw UsageError("ZONES must be 8 or 16, got \"" + args[4] + "\"");
      // The arguments are checked in order POINTS, CX, CY, BEARING, ZONES, so the first bad one is
      // the one named.
      const std::vector<ZoneShare> shares = zoneAreas(outline, centre, bearing, std::stoi(args[4]));
      // An empty result is taken to mean the outline encloses no area, for example when all its
      // points lie on one line. It is reported as a usage error rather than as an empty JSON list.
      if (shares.empty()) throw UsageError("POINTS must enclose an area");
      return dump(zoneAreasJson(shares));
    }}};

}  // namespace
}  // namespace vaastu::cli
