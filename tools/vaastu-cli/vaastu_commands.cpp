// The Vaastu engine's sub-commands: tables, conversions and the analyses.
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "engine/vaastu.h"

namespace vaastu::cli {
namespace {

using Args = std::vector<std::string>;

// Group 0 lists these commands first in --help. They take no options: "--lang mr" would be counted
// as positional arguments and fail expectArgs.
Command make(std::string name, std::string synopsis, std::string summary, std::string example,
             std::function<std::string(const Args&)> run) {
  return Command{std::move(name), std::move(synopsis), std::move(summary), std::move(example), 0,
                 std::move(run)};
}

const Registrar directionsCommand{make("directions", "",
                                       "The eight main directions with their table columns.",
                                       "vaastu-cli directions", [](const Args& args) {
                                         // A count of 0 makes any extra argument a usage error
                                         // rather than being ignored.
                                         expectArgs(args, 0, "");
                                         return dump(allDirections());
                                       })};

const Registrar zonesCommand{make("zones", "", "The sixteen zones with their activation advice.",
                                  "vaastu-cli zones", [](const Args& args) {
                                    expectArgs(args, 0, "");
                                    return dump(allDirections16());
                                  })};

const Registrar centreCommand{make("centre", "", "The centre (Brahmasthan) record.",
                                   "vaastu-cli centre", [](const Args& args) {
                                     expectArgs(args, 0, "");
                                     return dump(centre());
                                   })};

const Registrar roomsCommand{make("rooms", "", "The room table: ideal, good and bad directions.",
                                  "vaastu-cli rooms", [](const Args& args) {
                                    expectArgs(args, 0, "");
                                    return dump(roomTableJson());
                                  })};

const Registrar to8Command{make("to8", "CODE", "The main direction a zone code belongs to.",
                                "vaastu-cli to8 NNE", [](const Args& args) {
                                  expectArgs(args, 1, "CODE");
                                  // CODE is passed to to8 without a check here; the output is
                                  // whatever to8 returns, wrapped in JSON.
                                  return dump(Json(to8(args[0])));
                                })};

const Registrar sidesCommand{make("sides", "CODE",
                                  "The plot sides an entrance facing CODE can lie on.",
                                  "vaastu-cli sides NE", [](const Args& args) {
                                    expectArgs(args, 1, "CODE");
                                    // The list starts as a JSON array, so when entranceSides
                                    // yields nothing the output is [] rather than null.
                                    Json list = Json::array();
                                    for (std::string_view side : entranceSides(args[0]))
                                      list.push_back(side);
                                    return dump(list);
                                  })};

const Registrar plotCommand{
    make("plot", "SHAPE CUT EXT ROAD SLOPE",
         "Plot analysis; SHAPE is a shape key (square, rect_ns, ...), the others direction codes.",
         "vaastu-cli plot square NE '' N NE", [](const Args& args) {
           expectArgs(args, 5, "SHAPE CUT EXT ROAD SLOPE");
           // All five texts are passed as given. An empty argument, written as '', is how a field
           // is left not set, as in the example with no extension.
           return dump(analyzePlot(args[0], args[1], args[2], args[3], args[4]).toJson());
         })};

const Registrar homeCommand{
    make("home", "PLACEMENTS",
         "Home analysis; PLACEMENTS is a JSON object of room name to direction code text.",
         R"(vaastu-cli home '{"Kitchen":"SE","Master Bedroom":"SW"}')", [](const Args& args) {
           expectArgs(args, 1, "PLACEMENTS");
           // parsePlacements keeps the object's key order and refuses non-string values before
           // analyze runs.
           return dump(analyze(parsePlacements("PLACEMENTS", args[0])).toJson());
         })};

const Registrar rulesCommand{make("rules", "BIZ",
                                  "The area rules of a business type (retail, mall, factory, ...).",
                                  "vaastu-cli rules mall", [](const Args& args) {
                                    expectArgs(args, 1, "BIZ");
                                    return dump(commercialRulesJson(args[0]));
                                  })};

const Registrar commercialCommand{
    make("commercial", "BIZ PLACEMENTS",
         "Commercial analysis; PLACEMENTS is a JSON object of area name to direction code text.",
         R"(vaastu-cli commercial mall '{"Food court":"SE","Main entrance":"SW"}')",
         [](const Args& args) {
           expectArgs(args, 2, "BIZ PLACEMENTS");
           // The argument order is reversed on the call: PLACEMENTS (args[1]) goes first and BIZ
           // (args[0]) second, as analyzeCommercial takes them.
           return dump(analyzeCommercial(parsePlacements("PLACEMENTS", args[1]), args[0]).toJson());
         })};

const Registrar aayadiCommand{make("aayadi", "LENGTH BREADTH",
                                   "Aayadi of a floor; LENGTH and BREADTH are positive numbers.",
                                   "vaastu-cli aayadi 40 30", [](const Args& args) {
                                     expectArgs(args, 2, "LENGTH BREADTH");
                                     // Zero, negative and non-finite sizes are refused here, so
                                     // aayadi only receives positive finite values.
                                     const double length = parsePositiveNumber("LENGTH", args[0]);
                                     const double breadth = parsePositiveNumber("BREADTH", args[1]);
                                     return dump(aayadi(length, breadth).toJson());
                                   })};

}  // namespace
}  // namespace vaastu::cli
