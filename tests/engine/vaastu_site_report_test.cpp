/*
 * Tests that buildSiteReport turns a Site and its options into an ordered list of sections made of
 * blocks, and that the report's plain text holds the words each kind of site should show. A table
 * of cases covers homes, plots and commercial sites with and without rooms, corners, entrances and
 * floor plans. Each case lists its section ids in order, texts that must appear and texts that
 * must not. Further tests tie the house section to analyze's result, check texts in the current
 * language, and check that an unreadable plan is dropped. The fixture resets the catalogue and
 * language around every test, since one test switches them.
 */
#include "engine/vaastu_site_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/i18n.h"
#include "engine/vaastu.h"

namespace vaastu {
namespace {

class SiteReportTest : public ::testing::Test {
 protected:
  // Starting from an empty catalogue in English keeps every expected text English, whatever ran
  // before.
  void SetUp() override {
    clearCatalogue();
    setCurrentLanguage("en");
  }
  // Resetting again afterwards keeps the Hindi catalogue loaded by TextsComeInTheCurrentLanguage
  // from reaching other tests.
  void TearDown() override {
    clearCatalogue();
    setCurrentLanguage("en");
  }
};

std::vector<std::string> sectionIds(const SiteReport& r) {
  std::vector<std::string> ids;
  for (const ReportSection& s : r.sections) ids.push_back(s.id);
  return ids;
}

// Returns nullptr when the section itself is absent as well as when no block matches, so callers
// can ASSERT on one pointer for both failures.
const ReportBlock* firstBlock(const ReportSection* s, ReportBlock::Kind kind) {
  if (!s) return nullptr;
  for (const ReportBlock& b : s->blocks)
    if (b.kind == kind) return &b;
  return nullptr;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct Case {
  const char* name;
  Site site;
  SiteReportOptions options;
  std::vector<std::string> sections;  // ids in order
  std::vector<std::string> present;   // texts the report holds
  std::vector<std::string> absent;    // texts it must not hold
};

// A home named "Flat 4B" whose analyzer input is the given rooms, in the order given.
Site home(TextPairs rooms) {
  Site s;
  s.name = "Flat 4B";
  s.kind = "home";
  s.inputs.analyzer = std::move(rooms);
  return s;
}

std::vector<Case> cases() {
  std::vector<Case> out;
  {
    Site s = home({{"Kitchen", "SE"}, {"Master Bedroom", "SW"}});
    s.client = "R. Iyer";
    s.address = "12 Lake Road";
    s.inputs.plotShape = "square";
    s.inputs.entranceFacing = "E";
    // The first option's text is expected to appear in the report; the second is false, so no plan
    // section is made.
    out.push_back({"RoomsAllWell",
                   s,
                   {"2026-12-16", false},
                   {"summary", "house", "doshas", "plot", "entrance", "aayadi"},
                   {"Flat 4B", "R. Iyer", "12 Lake Road", "2026-12-16", "Kitchen", "Master Bedroom",
                    "South-East", "100 / 100 · Excellent", "Ideal", "No doshas were found.",
                    "East side gates (padas)", "0 doshas"},
                   {"Floor plan", "Common doshas found", "Dosha\t"}});
  }
  {
    // A toilet in the north-east: the room's remedy and the remedies table's row.
    Site s = home({{"Bathroom / Toilet", "NE"}, {"Kitchen", "NE"}});
    s.inputs.plotShape = "lshape";
    s.inputs.plotCut = "SW";
    s.inputs.entranceFacing = "SW";
    out.push_back(
        {"DoshasWithRemedies",
         s,
         {},
         {"summary", "house", "doshas", "plot", "entrance", "aayadi"},
         {"Bathroom / Toilet — North-East", "Common doshas found", "Toilet in the North-East",
          "Kitchen in the North-East", "Main door facing South-West",
          "Cut / missing South-West corner", "Cut corner: South-West",
          "Remedy: ", "South side gates (padas)", "West side gates (padas)", "Dosha"},
         {"No doshas were found."}});
  }
  {
    // Nothing but a name: every section says what was not given.
    Site s = home({});
    // A home always gets a house section, even with no rooms, and each section says which input
    // was not given.
    out.push_back({"HomeWithoutRooms",
                   s,
                   {},
                   {"summary", "house", "doshas", "plot", "entrance", "aayadi"},
                   {"No rooms were placed.", "The plot's shape was not given.",
                    "The main entrance's facing was not given.", "No doshas were found."},
                   {"Room by room", "Plot score", "side gates"}});
  }
  {
    // Corners without a shape are not assessed, as on the Plot tab.
    Site s = home({{"Kitchen", "SE"}});
    s.kind = "plot";
    s.inputs.plotCut = "NE";
    // Kind "plot" with one room still gets a house section, while PlotKindWithoutRooms below loses
    // it. No plot score is given without a shape, yet the cut corner is still named in the text.
    out.push_back({"PlotWithoutShape",
                   s,
                   {},
                   {"summary", "house", "doshas", "plot", "entrance", "aayadi"},
                   {"The plot's shape was not given.", "Missing or cut North-East corner"},
                   {"Plot score", "Cut corner: North-East"}});
  }
  {
    Site s;
    s.name = "Plot 7";
    s.kind = "plot";
    out.push_back({"PlotKindWithoutRooms",
                   s,
                   {},
                   {"summary", "doshas", "plot", "entrance", "aayadi"},
                   {"Plot 7", "Plot"},
                   {"No rooms were placed.", "Vastu score"}});
  }
  {
    Site s;
    s.name = "Shop 12";
    s.kind = "commercial";
    s.inputs.biz = "office";
    s.inputs.commercial = {{"Owner / Cash counter", "S"}};
    s.inputs.entranceFacing = "N";
    // A commercial site gets a commercial section in place of the house one, and its single dosha
    // is counted in the singular, "1 dosha".
    out.push_back({"Commercial",
                   s,
                   {},
                   {"summary", "commercial", "doshas", "plot", "entrance", "aayadi"},
                   {"Commercial Vastu score", "Business type: Office / IT", "Owner / Cash counter",
                    "North side gates (padas)", "1 dosha"},
                   {"No rooms were placed."}});
  }
  {
    Site s;
    s.name = "Shop 13";
    s.kind = "commercial";
    // With no business type set, the report names the retail shop type.
    out.push_back({"CommercialWithoutAreas",
                   s,
                   {},
                   {"summary", "commercial", "doshas", "plot", "entrance", "aayadi"},
                   {"No areas were placed.", "Business type: Retail shop"},
                   {"Commercial Vastu score\t"}});
  }
  {
    // The plan section comes only when its image can be shown; the outline gives zone areas.
    Site s = home({{"Kitchen", "SE"}});
    // Sixteen zones make the zone-area table use 16-zone codes such as NNE.
    s.inputs.compassZones = 16;
    s.plan = Json::parse(
        R"({"image":"plan.png","bearing":0,"outline":[[0,0],[100,0],[100,100],[0,100]]})");
    out.push_back({"PlanWithOutline",
                   s,
                   {"", true},
                   {"summary", "house", "doshas", "plot", "entrance", "aayadi", "plan"},
                   {"Floor plan", "Zone areas", "(NNE)", " %",
                    "Corners read from the outline: Cut corner: None"},
                   {}});
    // The same site with the second option false: neither the plan section nor its zone table is
    // made.
    out.push_back({"PlanImageNotReadable",
                   s,
                   {"", false},
                   {"summary", "house", "doshas", "plot", "entrance", "aayadi"},
                   {},
                   {"Floor plan", "Zone areas"}});
  }
  {
    Site s = home({{"Kitchen", "SE"}});
    s.plan = Json::parse(R"({"image":"plan.png","outline":[[0,0],[1,0]]})");
    // A two-point outline encloses no area, so the plan section still comes but without zone
    // areas.
    out.push_back({"PlanWithoutOutline",
                   s,
                   {"", true},
                   {"summary", "house", "doshas", "plot", "entrance", "aayadi", "plan"},
                   {"Floor plan"},
                   {"Zone areas"}});
  }
  return out;
}

class SiteReportCases : public SiteReportTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SiteReportCases, SaysWhatTheSiteHolds) {
  const Case& c = GetParam();
  const SiteReport r = buildSiteReport(c.site, c.options);
  EXPECT_EQ(sectionIds(r), c.sections);
  EXPECT_EQ(r.siteName, c.site.name);
  const std::string all = r.plainText();
  for (const std::string& p : c.present) EXPECT_TRUE(contains(all, p)) << p << "\n" << all;
  for (const std::string& a : c.absent) EXPECT_FALSE(contains(all, a)) << a << "\n" << all;
  // Every table is well formed: one quality per row, as many cells as widths.
  for (const ReportSection& s : r.sections) {
    EXPECT_FALSE(s.heading.empty());
    for (const ReportBlock& b : s.blocks) {
      if (b.kind != ReportBlock::Kind::Table) continue;
      EXPECT_EQ(b.table.qualities.size(), b.table.rows.size()) << s.id;
      int sum = 0;
      for (int w : b.table.widths) sum += w;
      EXPECT_EQ(sum, 100) << s.id;
      // A table may leave its columns empty; when it has them, there must be one per width.
      if (!b.table.columns.empty()) {
        EXPECT_EQ(b.table.columns.size(), b.table.widths.size());
      }
      for (const auto& row : b.table.rows) EXPECT_EQ(row.size(), b.table.widths.size()) << s.id;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sites, SiteReportCases, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SiteReportTest, HouseScoreAndRoomTableFollowTheAnalysis) {
  const Site s = home({{"Kitchen", "NE"}, {"Master Bedroom", "SW"}, {"Staircase", "SW"}});
  const HomeResult h = analyze(s.inputs.analyzer);
  const SiteReport r = buildSiteReport(s);
  const ReportBlock* score = firstBlock(r.section("house"), ReportBlock::Kind::Score);
  ASSERT_TRUE(score);
  // The score block joins analyze's score and band as "score / 100 · band" and takes the band as
  // its quality, so the house section shows the Analyzer's numbers unchanged.
  EXPECT_EQ(score->text, std::to_string(h.score) + " / 100 · " + std::string(h.band));
  EXPECT_EQ(score->quality, h.band);
  const ReportBlock* rooms = firstBlock(r.section("house"), ReportBlock::Kind::Table);
  ASSERT_TRUE(rooms);
  ASSERT_EQ(rooms->table.rows.size(), 3u);
  // Placed order, the Analyzer's verdict words, a remedy on the dosha row only.
  EXPECT_EQ(rooms->table.rows[0][0], "Kitchen");
  EXPECT_EQ(rooms->table.rows[0][1], "North-East");
  EXPECT_EQ(rooms->table.rows[0][2], "Dosha");
  EXPECT_FALSE(rooms->table.rows[0][3].empty());
  // A dosha row is marked with the quality "bad", and an ideal row has an empty remedy cell.
  EXPECT_EQ(rooms->table.qualities[0], "bad");
  EXPECT_EQ(rooms->table.rows[1][2], "Ideal");
  EXPECT_TRUE(rooms->table.rows[1][3].empty());
  // The doshas table lists analyze's doshas in the same order, with each remedy in the second
  // column.
  const ReportBlock* doshas = firstBlock(r.section("doshas"), ReportBlock::Kind::Table);
  ASSERT_TRUE(doshas);
  ASSERT_EQ(doshas->table.rows.size(), h.doshas.size());
  EXPECT_EQ(doshas->table.rows[0][1], std::string(h.doshas[0].remedy));
}

TEST_F(SiteReportTest, TextsComeInTheCurrentLanguage) {
  ASSERT_TRUE(loadCatalogue(R"({"hi": {"Site report": "साइट रिपोर्ट", "Kitchen": "रसोई",
      "Room": "कमरा", "Excellent": "उत्कृष्ट", "Home": "घर"}})"));
  // The catalogue maps English texts to Hindi under the language code; after the switch, report
  // texts are looked up in that language.
  setCurrentLanguage("hi");
  Site s = home({{"Kitchen", "SE"}});
  s.name = "Flat 4B";
  const SiteReport r = buildSiteReport(s);
  EXPECT_EQ(r.title, "साइट रिपोर्ट");
  EXPECT_EQ(r.siteName, "Flat 4B");  // a name is the user's own
  // The first detail is the site kind, translated like any other text.
  EXPECT_EQ(r.details[0].second, "घर");
  const ReportBlock* rooms = firstBlock(r.section("house"), ReportBlock::Kind::Table);
  ASSERT_TRUE(rooms);
  EXPECT_EQ(rooms->table.columns[0], "कमरा");
  EXPECT_EQ(rooms->table.rows[0][0], "रसोई");
  // The band word inside the score text is translated while the numbers stay as they are.
  EXPECT_TRUE(contains(r.plainText(), "100 / 100 · उत्कृष्ट"));
}

TEST_F(SiteReportTest, PlanThatCannotBeReadIsLeftOut) {
  Site s = home({{"Kitchen", "SE"}});
  // The image name has a folder and the outline is not a list of points; the plan section is left
  // out while the other sections are still built.
  s.plan = Json::parse(R"({"image":"../x.png","outline":"no"})");
  const SiteReport r = buildSiteReport(s, {"", true});
  EXPECT_EQ(r.section("plan"), nullptr);
  EXPECT_NE(r.section("aayadi"), nullptr);
}

}  // namespace
}  // namespace vaastu
