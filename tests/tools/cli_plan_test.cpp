// vaastu-cli zone-of, centroid and zone-areas: output, and usage errors in the form of the other
// commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/cli_runner.h"

namespace vaastu {
namespace {

using testing_cli::CliRun;
using testing_cli::runCli;

// status, out and err are all compared exactly, so a case fixes the whole observable result of one
// run.
struct PlanCliCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string out;  // exact stdout
  std::string err;  // exact stderr
};

// Prints the name and arguments instead of raw bytes when gtest reports a failing case.
void PrintTo(const PlanCliCase& c, std::ostream* os) {
  *os << c.name << ": " << testing::PrintToString(c.args);
}

class VaastuCliPlan : public testing::TestWithParam<PlanCliCase> {};

TEST_P(VaastuCliPlan, Prints) {
  const CliRun r = runCli(GetParam().args);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(r.out, GetParam().out);
  EXPECT_EQ(r.err, GetParam().err);
}

// A successful run has status 0, the expected output plus one newline, and an empty stderr.
PlanCliCase ok(std::string name, std::vector<std::string> args, std::string out) {
  return {std::move(name), std::move(args), 0, out + "\n", ""};
}

// A usage error has status 2, no stdout, and one stderr line prefixed "vaastu-cli: ".
PlanCliCase usage(std::string name, std::vector<std::string> args, std::string message) {
  return {std::move(name), std::move(args), 2, "", "vaastu-cli: " + message + "\n"};
}

// Taken together, the zone-of cases fit this reading: the angle from screen-up, clockwise with y
// growing downwards, plus BEARING. For example, (120,40) from (100,100) is about 18.4° right of
// up, and adding 90 gives 108.4°. That falls in ESE, which spans 101.25° to 123.75° with sixteen
// 22.5° zones. In the boundary case, straight up plus 22.5 lands exactly on the N/NE edge and
// counts as NE. The centre point itself has no zone. The L-shape centroid is (16·2 − 4·3) / 12 =
// 1.667 on each axis. A two-point list is accepted and gives the midpoint.
INSTANTIATE_TEST_SUITE_P(
    Commands, VaastuCliPlan,
    testing::Values(
        ok("ZoneOfNorth", {"zone-of", "100", "0", "100", "100", "0", "8"}, "\"N\""),
        // The plan's up faces east: a point to the right of the centre lies south.
        ok("ZoneOfTurned", {"zone-of", "200", "100", "100", "100", "90", "8"}, "\"S\""),
        ok("ZoneOfSixteen", {"zone-of", "120", "40", "100", "100", "90", "16"}, "\"ESE\""),
        ok("ZoneOfBoundaryGoesClockwise", {"zone-of", "0", "-1", "0", "0", "22.5", "8"}, "\"NE\""),
        ok("ZoneOfNegativeBearing", {"zone-of", "0", "-1", "0", "0", "-90", "16"}, "\"W\""),
        ok("ZoneOfCentre", {"zone-of", "5", "5", "5", "5", "0", "8"}, "\"\""),
        ok("CentroidLShape", {"centroid", "[[0,0],[4,0],[4,2],[2,2],[2,4],[0,4]]"},
           R"({"x":1.6666666666666667,"y":1.6666666666666667})"),
        ok("CentroidRectangle", {"centroid", "[[0,0],[40,0],[40,20],[0,20]]"},
           R"({"x":20.0,"y":10.0})"),
        ok("CentroidLine", {"centroid", "[[0,0],[2,2]]"}, R"({"x":1.0,"y":1.0})"),
        ok("ZoneAreasSquare", {"zone-areas", "[[0,0],[40,0],[40,40],[0,40]]", "20", "20", "0", "8"},
           R"({"N":0.103553,"NE":0.146447,"E":0.103553,"SE":0.146447,"S":0.103553,)"
           R"("SW":0.146447,"W":0.103553,"NW":0.146447})"),
        // 40 × 40 without its north-east quarter, seen from the inner corner.
        ok("ZoneAreasLShapeTurned",
           {"zone-areas", "[[0,0],[20,0],[20,20],[40,20],[40,40],[0,40]]", "20", "20", "90", "8"},
           R"({"N":0.138071,"NE":0.195262,"E":0.069036,"SE":0.0,"S":0.069036,"SW":0.195262,)"
           R"("W":0.138071,"NW":0.195262})"),
        usage("ZoneAreasTwoPoints", {"zone-areas", "[[0,0],[1,1]]", "0", "0", "0", "8"},
              "zone-areas: POINTS must hold at least 3 points, got 2"),
        usage("ZoneAreasNoArea", {"zone-areas", "[[0,0],[1,1],[2,2]]", "0", "0", "0", "8"},
              "zone-areas: POINTS must enclose an area"),
        usage("ZoneAreasSixZones", {"zone-areas", "[[0,0],[1,0],[0,1]]", "0", "0", "0", "6"},
              "zone-areas: ZONES must be 8 or 16, got \"6\""),
        usage("ZoneAreasTextCentre", {"zone-areas", "[[0,0],[1,0],[0,1]]", "x", "0", "0", "8"},
              "zone-areas: CX must be a number, got \"x\""),
        usage("ZoneAreasTooFew", {"zone-areas", "[[0,0],[1,0],[0,1]]"},
              "zone-areas: expected 5 arguments (POINTS CX CY BEARING ZONES), got 1"),
        usage("ZoneOfTooFew", {"zone-of", "1", "2"},
              "zone-of: expected 6 arguments (X Y CX CY BEARING ZONES), got 2"),
        usage("ZoneOfNotANumber", {"zone-of", "1", "y", "0", "0", "0", "8"},
              "zone-of: Y must be a number, got \"y\""),
        usage("ZoneOfNanBearing", {"zone-of", "1", "2", "0", "0", "nan", "8"},
              "zone-of: BEARING must be a number, got \"nan\""),
        usage("ZoneOfTwelveZones", {"zone-of", "1", "2", "0", "0", "0", "12"},
              "zone-of: ZONES must be 8 or 16, got \"12\""),
        usage("CentroidNotJson", {"centroid", "[[0,0"}, "centroid: POINTS is not valid JSON"),
        usage("CentroidEmpty", {"centroid", "[]"},
              "centroid: POINTS must be a non-empty JSON list of [x, y] number pairs"),
        usage("CentroidTriple", {"centroid", "[[0,0,1]]"},
              "centroid: POINTS must be a non-empty JSON list of [x, y] number pairs"),
        usage("CentroidTextCoordinate", {"centroid", "[[0,\"1\"]]"},
              "centroid: POINTS must be a non-empty JSON list of [x, y] number pairs"),
        usage("CentroidObject", {"centroid", "{\"x\":1}"},
              "centroid: POINTS must be a non-empty JSON list of [x, y] number pairs")),
    [](const auto& info) { return info.param.name; });

// Each command must start an indented line of the help text and also have its own example line.
TEST(VaastuCliPlanHelp, ListsEveryPlanCommand) {
  const CliRun r = runCli({"--help"});
  for (const char* name : {"zone-of", "centroid", "zone-areas"}) {
    EXPECT_NE(r.out.find("\n  " + std::string(name)), std::string::npos) << name;
    EXPECT_NE(r.out.find("Example: vaastu-cli " + std::string(name)), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace vaastu
