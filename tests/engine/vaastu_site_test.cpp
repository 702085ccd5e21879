/*
 * Tests the site file format. writeSiteFile turns a SiteFile (a site with all its inputs, an
 * optional floor plan and its image as base64) into JSON text. readSiteFile reads that text back
 * or throws SiteFileError carrying a reason and a message. sample() fills every input so a round
 * trip exercises each field, and changed() edits its JSON to make one faulty file at a time.
 * base64DecodedSize's counts and rejections are checked too, as is siteSummary, which gathers each
 * analysis of a site into one object.
 */
#include "engine/vaastu_site.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json_util.h"
#include "engine/vaastu.h"

namespace vaastu {
namespace {

using Reason = SiteFileError::Reason;

// Every input is filled, including the commercial ones on a home, so the round trip covers each
// field. The plan names the same image as imageName, which reading requires.
SiteFile sample() {
  SiteFile f;
  f.site.name = "Flat 4B";
  f.site.kind = "home";
  f.site.client = "R. Iyer";
  f.site.address = "12 Lake Road";
  f.site.created = "2026-12-01T09:00:00Z";
  f.site.changed = "2026-12-16T03:12:00Z";
  f.site.inputs.compassZones = 16;
  f.site.inputs.analyzer = {{"Staircase", "SW"}, {"Kitchen", "SE"}};
  f.site.inputs.biz = "office";
  f.site.inputs.commercial = {{"Owner / Cash counter", "SW"}};
  f.site.inputs.plotShape = "lshape";
  f.site.inputs.plotCut = "NE";
  f.site.inputs.entranceFacing = "E";
  f.site.inputs.aayadiLength = 42.5;
  f.site.plan =
      Json::parse(R"({"image":"plan.png","bearing":12.5,"outline":[[0,0],[10,0],[10,8]]})");
  f.imageName = "plan.png";
  f.imageBase64 = "iVBORw0KGgo=";
  return f;
}

// The sample's text with one change made to its JSON.
template <typename Change>
std::string changed(Change change) {
  // The edit is made on parsed JSON rather than on text, so each change touches exactly one
  // member.
  Json doc = Json::parse(writeSiteFile(sample()));
  change(doc);
  return doc.dump();
}

TEST(SiteFile, WhatIsWrittenReadsBackTheSame) {
  const SiteFile f = sample();
  const std::string text = writeSiteFile(f);
  const SiteFile back = readSiteFile(text);
  // Comparing both the JSON forms and the rewritten text shows nothing is lost or reordered on
  // reading.
  EXPECT_EQ(back.toJson(), f.toJson());
  EXPECT_EQ(writeSiteFile(back), text);
  // The inputs keep the order rooms were placed in.
  ASSERT_EQ(back.site.inputs.analyzer.size(), 2u);
  EXPECT_EQ(back.site.inputs.analyzer[0].first, "Staircase");
  // A site without a plan or image.
  SiteFile bare;
  bare.site.name = "Plot 7";
  bare.site.kind = "plot";
  EXPECT_EQ(readSiteFile(writeSiteFile(bare)).toJson(), bare.toJson());
}

struct ImportCase {
  const char* name;
  std::string text;
  Reason reason;
  const char* says;  // part of the message
};

TEST(SiteFile, AnythingButAGoodSiteFileIsRefusedWithItsReason) {
  const std::string good = writeSiteFile(sample());
  // The oversized input fails as TooLarge rather than NotASiteFile, so size is checked before
  // parsing. The analyzer input is a JSON object keyed by room, yet reading keeps the placed
  // order, so the Json type keeps keys in insertion order.
  const ImportCase cases[] = {
      {"Truncated", good.substr(0, good.size() / 2), Reason::NotASiteFile, "not a site file"},
      {"NotJson", "PNG\x89 binary", Reason::NotASiteFile, "not a site file"},
      {"JsonList", "[1,2]", Reason::NotASiteFile, "not a site file"},
      {"WrongFormatName", changed([](Json& d) { d["format"] = "vaastu-plan"; }),
       Reason::NotASiteFile, "format"},
      {"NewerVersion", changed([](Json& d) { d["version"] = 2; }), Reason::NewerVersion, "newer"},
      {"VersionZero", changed([](Json& d) { d["version"] = 0; }), Reason::Invalid, "version"},
      {"VersionText", changed([](Json& d) { d["version"] = "1"; }), Reason::Invalid, "version"},
      {"TooLarge", std::string(kSiteFileMaxBytes + 1, ' '), Reason::TooLarge, "64 MB"},
      {"NoName", changed([](Json& d) { d["site"]["name"] = ""; }), Reason::Invalid, "no name"},
      {"UnknownKind", changed([](Json& d) { d["site"]["kind"] = "temple"; }), Reason::Invalid,
       "kind"},
      {"UnknownRoom", changed([](Json& d) { d["site"]["inputs"]["analyzer"]["Helipad"] = "N"; }),
       Reason::Invalid, "Helipad"},
      {"UnknownDirection",
       changed([](Json& d) { d["site"]["inputs"]["analyzer"]["Kitchen"] = "UP"; }), Reason::Invalid,
       "UP"},
      {"AreaOfAnotherBusiness",
       changed([](Json& d) { d["site"]["inputs"]["commercial"]["Dining / Seating"] = "SE"; }),
       Reason::Invalid, "business area"},
      {"UnknownCutCorner", changed([](Json& d) { d["site"]["inputs"]["plotCut"] = "N"; }),
       Reason::Invalid, "cut corner"},
      {"InputOfTheWrongType",
       changed([](Json& d) { d["site"]["inputs"]["aayadiLength"] = "forty"; }), Reason::Invalid,
       "inputs"},
      {"NegativeSize", changed([](Json& d) { d["site"]["inputs"]["aayadiBreadth"] = -3; }),
       Reason::Invalid, "Aayadi"},
      {"TwelveZones", changed([](Json& d) { d["site"]["inputs"]["compassZones"] = 12; }),
       Reason::Invalid, "zones"},
      {"PlanUnreadable", changed([](Json& d) { d["site"]["plan"]["outline"] = "square"; }),
       Reason::Invalid, "floor plan"},
      {"ImageNotBase64", changed([](Json& d) { d["image"]["data"] = "not base64!"; }),
       Reason::Invalid, "base64"},
      {"ImageNameWithFolder", changed([](Json& d) { d["image"]["name"] = "../plan.png"; }),
       Reason::Invalid, "plain file name"},
      {"ImageMissing", changed([](Json& d) { d["image"] = nullptr; }), Reason::Invalid, "missing"},
      {"ImageOfAnotherName", changed([](Json& d) { d["site"]["plan"]["image"] = "other.png"; }),
       Reason::Invalid, "not the one"},
  };
  // Each case must throw, and a read that returns is a failure. The message must contain the given
  // fragment, so the user learns which member was at fault.
  for (const ImportCase& c : cases) {
    try {
      readSiteFile(c.text);
      ADD_FAILURE() << c.name << ": read";
    } catch (const SiteFileError& e) {
      EXPECT_EQ(e.reason, c.reason) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

// Unknown members at any level are dropped on reading rather than refused, and nothing unknown is
// written back.
TEST(SiteFile, MembersItDoesNotKnowAreIgnored) {
  const std::string text = changed([](Json& d) {
    d["writtenBy"] = "a later tool";
    d["site"]["tags"] = Json::array({"urgent"});
    d["site"]["inputs"]["futureField"] = 3;
  });
  const SiteFile f = readSiteFile(text);
  EXPECT_EQ(f.toJson(), sample().toJson());
  EXPECT_FALSE(f.toJson().dump().find("urgent") != std::string::npos);
}

TEST(SiteFile, Base64SizesAndFaults) {
  const struct {
    const char* text;
    long long size;
  } cases[] = {{"", 0},         {"TQ==", 1},  {"TWE=", 2},  {"TWFu", 3},
               {"TWFuTQ==", 4}, {"TWF", -1},  {"TW=u", -1}, {"T===", -1},
               {"TW Fu", -1},   {"TWF-", -1}, {"=TWF", -1}};
  // The size is three bytes per four characters, less one for each trailing '=', so "TWE=" gives
  // 2. A length that is not a multiple of four, padding before the end, three '=', a space or a
  // '-' gives −1.
  for (const auto& c : cases) EXPECT_EQ(base64DecodedSize(c.text), c.size) << c.text;
}

TEST(SiteSummary, TheAnalysesOfTheSiteInOneObject) {
  SiteFile f = sample();
  Json summary = siteSummary(f.site);
  std::vector<std::string> keys;
  // The summary's keys come in a fixed order: name, kind, then one member for each analysis.
  for (auto& [k, v] : summary.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "kind", "house", "commercial", "plot",
                                            "entrance", "aayadi"}));
  EXPECT_EQ(summary["house"]["n"], 2);
  EXPECT_TRUE(summary["commercial"].is_null());  // a home
  EXPECT_EQ(summary["entrance"]["facing"], "E");
  EXPECT_EQ(summary["aayadi"]["area"], 1275);  // 42.5 × 30
  EXPECT_EQ(summary["plot"], analyzePlot("lshape", "NE", "", "", "").toJson());

  f.site.kind = "commercial";
  f.site.inputs.entranceFacing.clear();
  summary = siteSummary(f.site);
  // For a commercial site the commercial member equals analyzeCommercial's JSON, and with no
  // entrance facing the entrance member is null.
  EXPECT_EQ(summary["commercial"], analyzeCommercial(f.site.inputs.commercial, "office").toJson());
  EXPECT_TRUE(summary["entrance"].is_null());
}

}  // namespace
}  // namespace vaastu
