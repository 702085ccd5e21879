// The suite's apps: registry rows, the built-in catalogue, the web addresses the browser is
// given (registry values come from the network) and the floor-plan app's parameters.
#include "engine/tavo_suite.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/tavo_texts.h"

namespace vaastu {
namespace {

// Loopback server base with no trailing slash; every expected address below is this base followed
// by /static/.
constexpr std::string_view kBase = "http://127.0.0.1:8123";

// Ids and web paths must be unique, checked by set insertion failing on repeats. Built-in entries
// carry no translations and no android or windows update objects, each about text needs a
// translation entry, and each web path must yield an address. zarvel must be present, since the
// open-URL test takes catalogue entry 1 as zarvel.
TEST(TavoCatalogue, HoldsSixteenDistinctAppsWithThisApplicationFirstAsDocumented) {
  const auto& apps = tavoCatalogue();
  ASSERT_EQ(apps.size(), 16u);
  const TavoApp& self = tavoSelfApp();
  EXPECT_EQ(self.id, "vaastu");
  EXPECT_EQ(self.name, "Vaastu");
  EXPECT_EQ(self.emoji, "🧭");
  EXPECT_EQ(self.scheme, "davuzazizo");
  EXPECT_EQ(self.web, "vaastu");
  EXPECT_EQ(self.about,
            "Vaastu Shastra: compass, room analyzer, entrance padas, plot and remedies.");
  EXPECT_FALSE(self.package.empty());
  std::set<std::string> ids, webs;
  bool zarvel = false;
  for (const TavoApp& app : apps) {
    SCOPED_TRACE(app.id);
    EXPECT_TRUE(ids.insert(app.id).second) << "duplicate id";
    EXPECT_TRUE(webs.insert(app.web).second) << "duplicate web path";
    // Pointers let one loop check the five text fields without copying them.
    for (const std::string* field : {&app.name, &app.emoji, &app.scheme, &app.package, &app.about})
      EXPECT_FALSE(field->empty());
    EXPECT_TRUE(app.aboutT.empty() && !app.android && !app.windows);
    // Every description of the catalogue can be shown translated.
    EXPECT_NE(findTavoText(app.about), nullptr) << app.about;
    EXPECT_TRUE(app.webUrl(kBase).has_value());
    zarvel = zarvel || app.id == "zarvel";
  }
  EXPECT_TRUE(zarvel);
}

TEST(TavoAppJson, ReadsEveryFieldAndKeepsTheUpdateObjects) {
  const Json row = Json::parse(R"({"id":"anka","name":"Anka","emoji":"🔢","scheme":"anka",
    "package":"app.tavo.anka","web":"anka/app","about":"Numbers.",
    "about_t":{"hi":"अंक","ta":""},"android":{"build":7},"windows":{"build":425200,"zip":"z","size":3},
    "extra":true})");
  // about_t becomes language-text pairs with hi first, keeping empty texts such as ta. The update
  // objects stay JSON, so the windows build reads as 425200, and the unknown extra key does not
  // stop parsing.
  const TavoApp app = TavoApp::fromJson(row);
  EXPECT_EQ(app.id, "anka");
  EXPECT_EQ(app.web, "anka/app");
  EXPECT_EQ(app.about, "Numbers.");
  ASSERT_EQ(app.aboutT.size(), 2u);
  EXPECT_EQ(app.aboutT[0], (std::pair<std::string, std::string>{"hi", "अंक"}));
  ASSERT_TRUE(app.windows.has_value());
  EXPECT_EQ((*app.windows)["build"], 425200);
  ASSERT_TRUE(app.android.has_value());
  // Round trip through the documented keys.
  EXPECT_EQ(TavoApp::fromJson(app.toJson()).toJson(), app.toJson());
}

TEST(TavoAppJson, MissingAndMistypedValuesFallBackAsDocumented) {
  const TavoApp bare = TavoApp::fromJson(Json::parse(R"({"id":"kundli"})"));
  // Missing name, scheme and package come back as the text "null", while missing emoji and about
  // come back empty, so the two groups fall back differently.
  EXPECT_EQ(bare.name, "null");
  EXPECT_EQ(bare.scheme, "null");
  EXPECT_EQ(bare.package, "null");
  EXPECT_EQ(bare.emoji, "");
  EXPECT_EQ(bare.about, "");
  EXPECT_EQ(bare.web, "kundli");  // no "web": the id
  EXPECT_TRUE(bare.aboutT.empty());
  EXPECT_FALSE(bare.windows.has_value());

  // Non-string scalars are written as text (40, true). A non-object about_t, a string windows and
  // a null android are all dropped.
  const TavoApp odd = TavoApp::fromJson(
      Json::parse(R"({"id":40,"name":true,"about_t":["x"],"windows":"soon","android":null})"));
  EXPECT_EQ(odd.id, "40");
  EXPECT_EQ(odd.name, "true");
  EXPECT_EQ(odd.web, "40");
  EXPECT_TRUE(odd.aboutT.empty());
  EXPECT_FALSE(odd.windows.has_value());
  EXPECT_FALSE(odd.android.has_value());

  // A row that is not an object yields the id "null".
  EXPECT_EQ(TavoApp::fromJson(Json::array()).id, "null");
}

TEST(TavoAppWeb, PlainPathsLandUnderStatic) {
  TavoApp app = TavoApp::fromJson(Json::parse(R"({"id":"muhurat"})"));
  // The address is the base, /static/, the web path and a closing slash; a base that already ends
  // in a slash does not produce a doubled slash.
  EXPECT_EQ(app.webUrl(kBase), "http://127.0.0.1:8123/static/muhurat/");
  EXPECT_EQ(app.webUrl("https://tavo.app/"), "https://tavo.app/static/muhurat/");
  app.web = "suite/muhurat";
  EXPECT_EQ(app.webUrl(kBase), "http://127.0.0.1:8123/static/suite/muhurat/");
  // Only http and https servers.
  EXPECT_FALSE(app.webUrl("file:///tmp").has_value());
  EXPECT_FALSE(app.webUrl("").has_value());
  // A scheme with no host is refused as well.
  EXPECT_FALSE(app.webUrl("https://").has_value());
}

// Registry "web" values that try to steer the browser elsewhere. `url` is what may reach the
// opener ("" = nothing may).
struct HostileWeb {
  std::string name;
  std::string web;
  // Expected address, or empty when both webUrl and tavoOpenUrl must refuse.
  std::string url;
};

class TavoAppHostileWeb : public testing::TestWithParam<HostileWeb> {};

TEST_P(TavoAppHostileWeb, NeverLeavesTheStaticTree) {
  const HostileWeb& c = GetParam();
  TavoApp app = TavoApp::fromJson(Json::parse(R"({"id":"x"})"));
  app.web = c.web;
  // The refusal must hold both for the bare address and for the one built for opening.
  const std::optional<std::string> url = app.webUrl(kBase);
  const std::optional<std::string> opened = tavoOpenUrl(app, "home", {}, kBase);
  if (c.url.empty()) {
    EXPECT_FALSE(url.has_value()) << *url;
    EXPECT_FALSE(opened.has_value());
    return;
  }
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(*url, c.url);
  const std::string prefix = std::string(kBase) + "/static/";
  // rfind at position 0 matches the prefix only at the start of the string.
  ASSERT_EQ(url->rfind(prefix, 0), 0u);
  const std::string path = url->substr(prefix.size());
  // Nothing the browser would read as a query, fragment, host, parent folder or escape.
  for (char bad : {'?', '#', '\\', ':', ' '}) EXPECT_EQ(path.find(bad), std::string::npos) << bad;
  EXPECT_EQ(path.find("//"), std::string::npos);
  EXPECT_EQ(path.find("/../"), std::string::npos);
  EXPECT_EQ(path.rfind("../", 0), std::string::npos);
  // Every byte of the path must be printable ASCII, so control and non-ASCII bytes may appear only
  // percent-encoded.
  for (unsigned char ch : path) EXPECT_TRUE(ch > 0x20 && ch < 0x7F);
  ASSERT_TRUE(opened.has_value());
  // Opening appends the action and the caller id as the query.
  EXPECT_EQ(*opened, *url + "?do=home&from=vaastu");
}

// Dot segments anywhere, backslashes, control characters, a path of only slashes, an empty path
// and a ten-kilobyte value are refused outright. Other values are kept segment by segment, with
// empty segments dropped and bytes percent-encoded: % becomes %25, so %2e%2e stays literal; :
// becomes %3A, ? %3F, = %3D, # %23, @ %40 and space %20; and each UTF-8 byte is encoded. As a
// result, //evil.example/x stays under /static/evil.example/x/.
INSTANTIATE_TEST_SUITE_P(
    Rows, TavoAppHostileWeb,
    testing::Values(
        HostileWeb{"ParentSegments", "../../x", ""},
        HostileWeb{"ParentInside", "muhurat/../../etc", ""}, HostileWeb{"DotSegment", "./x", ""},
        HostileWeb{"OnlyDots", "..", ""},
        HostileWeb{"EncodedDotsStayLiteral", "%2e%2e/x",
                   "http://127.0.0.1:8123/static/%252e%252e/x/"},
        HostileWeb{"ProtocolRelative", "//evil.example/x",
                   "http://127.0.0.1:8123/static/evil.example/x/"},
        HostileWeb{"AbsoluteAddress", "https://evil.example",
                   "http://127.0.0.1:8123/static/https%3A/evil.example/"},
        HostileWeb{"ScriptScheme", "javascript:alert(1)",
                   "http://127.0.0.1:8123/static/javascript%3Aalert%281%29/"},
        HostileWeb{"QueryAndFragment", "x?y=1#z", "http://127.0.0.1:8123/static/x%3Fy%3D1%23z/"},
        HostileWeb{"UserInfo", "@evil.example", "http://127.0.0.1:8123/static/%40evil.example/"},
        HostileWeb{"TenKilobytes", std::string(10 * 1024, 'a'), ""},
        HostileWeb{"NewLine", "x\r\nLocation: y", ""},
        HostileWeb{"NulByte", std::string("x\0y", 3), ""}, HostileWeb{"Backslash", "..\\..\\x", ""},
        HostileWeb{"OnlySlashes", "///", ""}, HostileWeb{"Empty", "", ""},
        HostileWeb{
            "NonAscii", "वास्तु",
            "http://127.0.0.1:8123/static/%E0%A4%B5%E0%A4%BE%E0%A4%B8%E0%A5%8D%E0%A4%A4%E0%A5%81/"},
        HostileWeb{"SpacesAndPercent", "a b%", "http://127.0.0.1:8123/static/a%20b%25/"}),
    [](const auto& info) { return info.param.name; });

TEST(TavoOpenUrl, QueryOrderOverridesAndEncoding) {
  // Catalogue entry 1 is zarvel, whose web path is zarvel.
  const TavoApp& zarvel = tavoCatalogue()[1];
  // The query puts do first, then the parameters in the order given, then from last.
  EXPECT_EQ(tavoOpenUrl(zarvel, "plan", {{"l", "40"}, {"b", "30"}, {"ne", "cut"}}, kBase),
            "http://127.0.0.1:8123/static/zarvel/?do=plan&l=40&b=30&ne=cut&from=vaastu");
  // A "do" parameter replaces the action in place; "from" always ends as this application.
  EXPECT_EQ(tavoOpenUrl(zarvel, "home", {{"from", "evil"}, {"do", "plan"}}, kBase),
            "http://127.0.0.1:8123/static/zarvel/?do=plan&from=vaastu");
  // Values cannot add parameters or a fragment.
  EXPECT_EQ(
      tavoOpenUrl(zarvel, "home", {{"biz", "a&from=x#y"}, {"k y", "é"}}, kBase),
      "http://127.0.0.1:8123/static/zarvel/?do=home&biz=a%26from%3Dx%23y&k%20y=%C3%A9&from=vaastu");
}

struct NumberCase {
  std::string name;
  double value;
  std::string text;
};
class TavoNumber : public testing::TestWithParam<NumberCase> {};
// Whole values print without a decimal point, and fractions print with as many digits as the
// double needs, up to all seventeen of 33.333333333333336.
TEST_P(TavoNumber, WritesTheShortestForm) {
  EXPECT_EQ(tavoNumber(GetParam().value), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, TavoNumber,
    testing::Values(NumberCase{"Whole", 40.0, "40"}, NumberCase{"Half", 40.5, "40.5"},
                    NumberCase{"Tenth", 0.1, "0.1"},
                    NumberCase{"LongFraction", 33.333333333333336, "33.333333333333336"},
                    NumberCase{"Zero", 0.0, "0"}, NumberCase{"Negative", -12.0, "-12"}),
    [](const auto& info) { return info.param.name; });

struct ZarvelCase {
  std::string name;
  // Holds length, breadth, facing, cut corner and extended corner, in that order, as the expected
  // parameters show.
  ZarvelInputs inputs;
  // Business kind, sent only when non-empty.
  std::string biz;
  TextPairs params;
};
class ZarvelParams : public testing::TestWithParam<ZarvelCase> {};
TEST_P(ZarvelParams, HandsThePlotOver) {
  EXPECT_EQ(zarvelParams(GetParam().inputs, GetParam().biz), GetParam().params);
}
// l and b are sent together only when both are non-zero, and facing is sent when set. The cut
// corner is sent lower-cased as cut, and the extended corner as extended unless it is the same
// corner as the cut, which then stays cut. biz comes last. Numbers use tavoNumber's short form,
// such as 40.5 and 30.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZarvelParams,
    testing::Values(
        ZarvelCase{"FreshStore", {40, 30, "", "", ""}, "", {{"l", "40"}, {"b", "30"}}},
        ZarvelCase{"ZeroBreadthDropsBoth", {40, 0, "", "", ""}, "", {}},
        ZarvelCase{"ZeroLengthDropsBoth", {0, 30, "E", "", ""}, "", {{"facing", "E"}}},
        ZarvelCase{"Fractions", {40.5, 30.25, "", "", ""}, "", {{"l", "40.5"}, {"b", "30.25"}}},
        ZarvelCase{"CutAndExtended",
                   {40, 30, "NE", "NE", "SW"},
                   "",
                   {{"l", "40"}, {"b", "30"}, {"facing", "NE"}, {"ne", "cut"}, {"sw", "extended"}}},
        ZarvelCase{"SameCornerOnlyCut",
                   {40, 30, "", "NE", "NE"},
                   "",
                   {{"l", "40"}, {"b", "30"}, {"ne", "cut"}}},
        ZarvelCase{"OnlyExtended",
                   {40, 30, "", "", "NW"},
                   "",
                   {{"l", "40"}, {"b", "30"}, {"nw", "extended"}}},
        ZarvelCase{"Business",
                   {40, 30, "", "", ""},
                   "clinic",
                   {{"l", "40"}, {"b", "30"}, {"biz", "clinic"}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vaastu
