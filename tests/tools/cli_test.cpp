// Runs the built vaastu-cli and checks its stdout, stderr and exit status byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/vaastu.h"
#include "tools/cli_runner.h"

namespace vaastu {
namespace {

using testing_cli::CliRun;
using testing_cli::readFile;
using testing_cli::runCli;

// The name also becomes the gtest case name through the lambda at the end of the instantiation, so
// it must be unique and made only of letters and digits.
struct OkCase {
  std::string name;
  std::vector<std::string> args;
  std::string out;  // exact stdout, final newline included
};

// gtest finds this overload by argument-dependent lookup, so a failing case is reported by its
// name and arguments rather than as raw bytes.
void PrintTo(const OkCase& c, std::ostream* os) {
  *os << c.name << ": " << testing::PrintToString(c.args);
}

class VaastuCliOutput : public testing::TestWithParam<OkCase> {};

// A successful command exits with 0, writes nothing to stderr, and its stdout must match the
// expected line byte for byte.
TEST_P(VaastuCliOutput, PrintsOneJsonLine) {
  const CliRun r = runCli(GetParam().args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, GetParam().out);
  EXPECT_EQ(r.err, "");
}

// to8 upper-cases ASCII letters, so "north" comes back as "NORTH" and "né" as "Né". "sides" of a
// 16-way zone such as NNE is empty. A plot with nothing set scores 60, and one NE cut lowers it to
// 40. Two commercial placements, one ideal and one bad, score 50 and list the bad one under
// doshas, while the single ideal home placement scores 100. Aayadi area is length times breadth:
// 40 × 30 = 1200, and 25.5 × 20.2 = 515.1 is shown as 515.
INSTANTIATE_TEST_SUITE_P(
    Commands, VaastuCliOutput,
    testing::Values(
        OkCase{"To8", {"to8", "nne"}, "\"NE\"\n"},
        OkCase{"To8Unknown", {"to8", "north"}, "\"NORTH\"\n"},
        OkCase{"To8Empty", {"to8", ""}, "\"\"\n"},
        // Bytes that are not UTF-8 come out as U+FFFD instead of failing.
        OkCase{"To8InvalidUtf8", {"to8", "\xff"}, "\"\xEF\xBF\xBD\"\n"},
        OkCase{"To8NonAscii", {"to8", "né"}, "\"Né\"\n"},
        OkCase{"Sides", {"sides", "ne"}, "[\"N\",\"E\"]\n"},
        OkCase{"SidesZone", {"sides", "NNE"}, "[]\n"},
        OkCase{
            "PlotNothingSet",
            {"plot", "", "", "", "", ""},
            R"j({"score":60,"band":"Good","verdict":"Broadly favourable with a few corners to correct.","factors":[]})j"
            "\n"},
        OkCase{
            "PlotCut",
            {"plot", "hexagon", "NE", "", "", ""},
            R"j({"score":40,"band":"Average","verdict":"Several placements need Vastu remedies.","factors":[{"what":"Cut corner","value":"North-East","quality":"Very adverse","note":"Blocks health, clarity and prosperity — the worst cut.","remedy":"Regularise the plot, or fix a brass pyramid + mirror to visually extend the NE and keep it light."}]})j"
            "\n"},
        OkCase{
            "HomeZone",
            {"home", R"j({"Kitchen":"ESE"})j"},
            R"j({"rows":[{"room":"Kitchen","icon":"🍳","dir":"ESE","dir_name":"East-of-South-East","zone_governs":"Analysis, churning & anxiety","verdict":"ideal","ideal":"South-East"}],"doshas":[],"score":100,"band":"Excellent","verdict":"This home is strongly Vastu-compliant.","n":1})j"
            "\n"},
        OkCase{
            "HomeEmpty",
            {"home", "{}"},
            R"j({"rows":[],"doshas":[],"score":0,"band":"Needs attention","verdict":"Important doshas are present — apply the remedies below.","n":0})j"
            "\n"},
        OkCase{
            "Commercial",
            {"commercial", "mall", R"j({"Food court":"SE","Main entrance":"SW"})j"},
            R"j({"rows":[{"area":"Food court","icon":"🍔","dir_name":"South-East","verdict":"ideal","note":"The food-court fire in the SE (Agneya).","ideal":"South-East"},{"area":"Main entrance","icon":"🚪","dir_name":"South-West","verdict":"bad","note":"An auspicious N/E/NE entrance draws footfall and revenue.","ideal":"North, East, North-East","remedy":"For a SW/S entrance add a brass threshold, a Panchamukhi Hanuman and bright light; check the 32 padas."}],"doshas":[{"area":"Main entrance","icon":"🚪","where":"South-West","remedy":"For a SW/S entrance add a brass threshold, a Panchamukhi Hanuman and bright light; check the 32 padas."}],"score":50,"band":"Average","verdict":"Several placements need Vastu remedies.","n":2})j"
            "\n"},
        OkCase{
            "Aayadi",
            {"aayadi", "40", "30"},
            R"j({"area":1200,"aaya":12,"vyaya":10,"aaya_ok":true,"yoni":"Dhwaja","yoni_desc":"flag — victory & gain","yoni_ok":true,"nakshatra":16,"vara":7,"tithi":1,"band":"Excellent","verdict":"Auspicious dimensions — income (Aaya) exceeds expense (Vyaya) and the yoni is favourable."})j"
            "\n"},
        OkCase{
            "AayadiDecimals",
            {"aayadi", "25.5", "20.2"},
            R"j({"area":515,"aaya":4,"vyaya":5,"aaya_ok":false,"yoni":"Dhooma","yoni_desc":"smoke — loss","yoni_ok":false,"nakshatra":17,"vara":2,"tithi":11,"band":"Needs attention","verdict":"Inauspicious — resize so Aaya exceeds Vyaya and the yoni becomes odd (auspicious)."})j"
            "\n"},
        OkCase{
            "Centre",
            {"centre"},
            R"j({"name":"Brahmasthan (Centre)","deity":"Brahma","element":"Space (Akash)","governs":"The nucleus of energy — overall health, harmony and prosperity of the whole home","ideal":"Keep open, clean, well-lit and empty — a courtyard or open space is ideal","avoid":"Toilet, staircase, heavy pillars, beams, kitchen or clutter at the centre"})j"
            "\n"}),
    [](const auto& info) { return info.param.name; });

// The list commands print exactly what the engine builds.
TEST(VaastuCliTables, MatchTheEngine) {
  // Appends the newline that the CLI writes after every JSON line, so each command is compared
  // with the engine's own table.
  const auto line = [](const Json& j) { return j.dump() + "\n"; };
  EXPECT_EQ(runCli({"directions"}).out, line(allDirections()));
  EXPECT_EQ(runCli({"zones"}).out, line(allDirections16()));
  EXPECT_EQ(runCli({"rooms"}).out, line(roomTableJson()));
  EXPECT_EQ(runCli({"rules", "factory"}).out, line(commercialRulesJson("factory")));
  // A business kind that is not known prints the same rules as "retail".
  EXPECT_EQ(runCli({"rules", "unknown"}).out, line(commercialRulesJson("retail")));

  const Json rooms = Json::parse(runCli({"rooms"}).out);
  // Besides the row count, the key order of the first row is checked, so the CLI keeps the
  // engine's member order instead of sorting keys.
  ASSERT_EQ(rooms.size(), 15u);
  std::vector<std::string> keys;
  for (auto it = rooms[0].begin(); it != rooms[0].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"room", "icon", "ideal", "good", "bad", "note", "remedy"}));
  // For "mall" there are 14 rules; the last one is the parking area, and "area" is its first
  // member.
  const Json rules = Json::parse(runCli({"rules", "mall"}).out);
  ASSERT_EQ(rules.size(), 14u);
  EXPECT_EQ(rules[13]["area"], "Parking / Basement");
  EXPECT_EQ(rules[13].begin().key(), "area");
}

// Three placements go in but only two rows come out. "Garage" yields no row and is not counted in
// "n". The remaining rows follow the input order, so "Study Room" comes before "Kitchen" rather
// than being sorted.
TEST(VaastuCliHome, KeepsPlacementOrder) {
  const CliRun r = runCli({"home", R"j({"Study Room":"E","Kitchen":"NE","Garage":"N"})j"});
  ASSERT_EQ(r.status, 0);
  const Json j = Json::parse(r.out);
  ASSERT_EQ(j["rows"].size(), 2u);
  EXPECT_EQ(j["rows"][0]["room"], "Study Room");
  EXPECT_EQ(j["rows"][1]["room"], "Kitchen");
  EXPECT_EQ(j["n"], 2);
}

// The message is stored without its newline; the test appends one before comparing.
struct ErrorCase {
  std::string name;
  std::vector<std::string> args;
  std::string message;  // exact stderr line
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name << ": " << testing::PrintToString(c.args);
}

class VaastuCliUsage : public testing::TestWithParam<ErrorCase> {};

// Every failure exits with status 2, leaves stdout empty and writes exactly one line to stderr.
TEST_P(VaastuCliUsage, OneLineOnStderrAndStatus2) {
  const CliRun r = runCli(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, GetParam().message + "\n");
}

// Argument counts are checked before any content. PLACEMENTS must be valid JSON (bytes that are
// not UTF-8 inside it are refused, unlike with to8), must be an object, and must have text values.
// LENGTH and BREADTH refuse NaN, infinity, negative numbers, zero, trailing characters, empty
// text, values beyond the double range such as 1e400, and hex. The raw argument is quoted back in
// each message.
INSTANTIATE_TEST_SUITE_P(
    Errors, VaastuCliUsage,
    testing::Values(
        ErrorCase{"NoArguments", {}, "vaastu-cli: missing sub-command (try vaastu-cli --help)"},
        ErrorCase{"UnknownCommand",
                  {"compass"},
                  "vaastu-cli: unknown sub-command \"compass\" (try vaastu-cli --help)"},
        ErrorCase{"TooFewPlotArgs",
                  {"plot", "square"},
                  "vaastu-cli: plot: expected 5 arguments (SHAPE CUT EXT ROAD SLOPE), got 1"},
        ErrorCase{"TooManyTo8Args",
                  {"to8", "N", "E"},
                  "vaastu-cli: to8: expected 1 argument (CODE), got 2"},
        ErrorCase{"ArgsToTableCommand",
                  {"directions", "N"},
                  "vaastu-cli: directions: expected 0 arguments, got 1"},
        ErrorCase{"MissingPlacements",
                  {"commercial", "mall"},
                  "vaastu-cli: commercial: expected 2 arguments (BIZ PLACEMENTS), got 1"},
        ErrorCase{"MalformedJson",
                  {"home", "{\"Kitchen\":"},
                  "vaastu-cli: home: PLACEMENTS is not valid JSON"},
        ErrorCase{"InvalidUtf8Json",
                  {"home", "{\"Kitchen\":\"\xff\"}"},
                  "vaastu-cli: home: PLACEMENTS is not valid JSON"},
        ErrorCase{"JsonNotAnObject",
                  {"home", "[\"Kitchen\",\"SE\"]"},
                  "vaastu-cli: home: PLACEMENTS must be a JSON object mapping names to direction "
                  "codes"},
        ErrorCase{"ValueNotAString",
                  {"commercial", "retail", "{\"Toilets\":3}"},
                  "vaastu-cli: commercial: PLACEMENTS: the value of \"Toilets\" must be a "
                  "direction code text"},
        ErrorCase{"NanLength",
                  {"aayadi", "nan", "30"},
                  "vaastu-cli: aayadi: LENGTH must be a positive number, got \"nan\""},
        ErrorCase{"InfBreadth",
                  {"aayadi", "40", "inf"},
                  "vaastu-cli: aayadi: BREADTH must be a positive number, got \"inf\""},
        ErrorCase{"Negative",
                  {"aayadi", "-3", "30"},
                  "vaastu-cli: aayadi: LENGTH must be a positive number, got \"-3\""},
        ErrorCase{"Zero",
                  {"aayadi", "40", "0"},
                  "vaastu-cli: aayadi: BREADTH must be a positive number, got \"0\""},
        ErrorCase{"TrailingJunk",
                  {"aayadi", "12abc", "30"},
                  "vaastu-cli: aayadi: LENGTH must be a positive number, got \"12abc\""},
        ErrorCase{"Empty",
                  {"aayadi", "", "30"},
                  "vaastu-cli: aayadi: LENGTH must be a positive number, got \"\""},
        ErrorCase{"Overflow",
                  {"aayadi", "1e400", "30"},
                  "vaastu-cli: aayadi: LENGTH must be a positive number, got \"1e400\""},
        ErrorCase{"Hex",
                  {"aayadi", "0x10", "30"},
                  "vaastu-cli: aayadi: LENGTH must be a positive number, got \"0x10\""}),
    [](const auto& info) { return info.param.name; });

// For each command, the help text must contain a line that starts with two spaces and the command
// name, and an "Example: vaastu-cli" line for it.
TEST(VaastuCliHelp, ListsEveryCommandWithAnExample) {
  const CliRun r = runCli({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  for (const char* name : {"directions", "zones", "centre", "rooms", "to8", "sides", "plot", "home",
                           "rules", "commercial", "aayadi"}) {
    EXPECT_NE(r.out.find("\n  " + std::string(name)), std::string::npos) << name;
    EXPECT_NE(r.out.find("Example: vaastu-cli " + std::string(name)), std::string::npos) << name;
  }
}

TEST(VaastuCliHelp, PerCommandHelp) {
  const CliRun r = runCli({"plot", "--help"});
  EXPECT_EQ(r.status, 0);
  // rfind with a start position of 0 matches only at the beginning, so the help output must begin
  // with the usage line.
  EXPECT_EQ(r.out.rfind("Usage: vaastu-cli plot SHAPE CUT EXT ROAD SLOPE\n", 0), 0u);
}

// Five spellings of forty all give an area of 40 × 30 = 1200, while the hex form is refused in the
// error table.
TEST(VaastuCliAayadi, AcceptsPlainDecimalForms) {
  for (const char* length : {"40", "40.0", "+40", "4e1", "40."}) {
    const CliRun r = runCli({"aayadi", length, "30"});
    EXPECT_EQ(r.status, 0) << length;
    EXPECT_EQ(Json::parse(r.out)["area"], 1200) << length;
  }
}

}  // namespace
}  // namespace vaastu
