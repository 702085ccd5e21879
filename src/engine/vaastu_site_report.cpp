/*
 * Builds a SiteReport from a site: it runs the home, commercial, plot, Aayadi and entrance
 * analyses on the stored inputs, then assembles sections of blocks (paragraphs, notes, score
 * lines, tables, a plan-image marker) whose texts pass through the translation catalogue. Table
 * rows carry a parallel quality string, such as a band, a verdict, "bad" or "Good", so a renderer
 * can colour the qualityColumn. Section ids (summary, commercial, house, doshas, plot, entrance,
 * aayadi, plan) let callers fetch one with SiteReport::section, and plainText flattens the whole
 * report into tab-separated text.
 */
#include "engine/vaastu_site_report.h"

#include <cstdio>
#include <exception>

#include "engine/i18n.h"
#include "engine/i18n_plural.h"
#include "engine/vaastu.h"
#include "engine/vaastu_floor_plan.h"
#include "engine/vaastu_reference.h"
#include "engine/vaastu_zone_areas.h"

namespace vaastu {

// Gathers in one exported list English keys that this report hands to tr and tn, including the
// singular and plural dosha-count forms.
const std::vector<std::string_view> kSiteReportTexts = {
    "Site report",
    "Date",
    "At a glance",
    "Room",
    "Verdict",
    "Area",
    "Factor",
    "Found",
    "Quality",
    "Pada",
    "Meaning",
    "Share of the area",
    "Note",
    "Aaya and Vyaya",
    "No rooms were placed.",
    "No areas were placed.",
    "No doshas were found.",
    "The plot's shape was not given.",
    "The main entrance's facing was not given.",
    "Common doshas found",
    "The floor plan with its zones and room markers, north as set on the plan.",
    "%n dosha",
    "%n doshas",
};

namespace {

using Kind = ReportBlock::Kind;

// Copies the catalogue's view into an owned string, so report texts do not depend on the lifetime
// of the catalogue storage.
std::string tr(std::string_view key) {
  return std::string(t(key));
}

// "a — b", or the one that is not empty.
std::string joined(const std::string& a, const std::string& b, std::string_view sep = " — ") {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + std::string(sep) + b;
}

std::string placeName(std::string_view code) {
  return tr(dirName(code));
}

// For example, a score of 72 in band "Good" gives "72 / 100 · " followed by the translated band.
std::string scoreLine(int score, std::string_view band) {
  return std::to_string(score) + " / 100 · " + tr(band);
}

// The Analyzer's words for a rating.
std::string_view verdictWord(std::string_view verdict) {
  if (verdict == kVerdictIdeal) return "Ideal";
  if (verdict == kVerdictGood) return "OK";
  return "Dosha";
}

ReportBlock text(Kind kind, std::string s) {
  ReportBlock b;
  b.kind = kind;
  b.text = std::move(s);
  return b;
}

ReportBlock score(int value, std::string_view band) {
  // The band is kept untranslated in quality so colouring does not depend on the report language.
  ReportBlock b = text(Kind::Score, scoreLine(value, band));
  b.quality = std::string(band);
  return b;
}

ReportBlock table(ReportTable tab) {
  ReportBlock b;
  b.kind = Kind::Table;
  b.table = std::move(tab);
  return b;
}

// A heading-less list of labels and values.
ReportTable pairs(std::vector<std::pair<std::string, std::string>> rows) {
  ReportTable tab;
  tab.widths = {32, 68};
  for (auto& [label, value] : rows) {
    tab.rows.push_back({std::move(label), std::move(value)});
    tab.qualities.emplace_back();
  }
  return tab;
}

// Every table row must go through here or pairs so that qualities stays index-aligned with rows.
// The Aayadi table later writes qualities[5] and [6] by position.
void addRow(ReportTable& tab, std::vector<std::string> cells, std::string_view quality = {}) {
  tab.rows.push_back(std::move(cells));
  tab.qualities.emplace_back(quality);
}

// Any kind other than commercial or plot, including an unknown one, is labelled Home.
std::string_view kindName(std::string_view kind) {
  if (kind == "commercial") return "Commercial";
  if (kind == "plot") return "Plot";
  return "Home";
}

// The room table and the doshas of the home analysis.
ReportSection houseSection(const HomeResult& home) {
  ReportSection s{"house", tr("Vastu score"), {}};
  s.blocks.push_back(score(home.score, home.band));
  s.blocks.push_back(text(Kind::Paragraph, tr(home.verdict)));
  s.blocks.push_back(text(Kind::Note, tn(home.n, "%n room assessed", "%n rooms assessed")));
  s.blocks.push_back(text(Kind::Subheading, tr("Room by room")));
  ReportTable tab;
  tab.columns = {tr("Room"), tr("Zone"), tr("Verdict"), tr("Remedy")};
  tab.widths = {24, 20, 12, 44};
  // Column 2 is the Verdict column; its colour comes from the raw verdict passed to addRow.
  tab.qualityColumn = 2;
  for (const RoomRow& r : home.rows)
    addRow(tab,
           {tr(r.room), placeName(r.dir), tr(verdictWord(r.verdict)),
            r.remedy ? tr(*r.remedy) : std::string()},
           r.verdict);
  s.blocks.push_back(table(std::move(tab)));
  return s;
}

ReportSection commercialSection(const VaastuInputs& in, const CommercialResult& shop) {
  ReportSection s{"commercial", tr("Commercial Vastu score"), {}};
  const BusinessType* biz = findBusinessType(in.biz);
  // An unknown business key falls back to retail for the label and advice lines only; the analysis
  // passed in was already computed with the original key.
  if (!biz) biz = findBusinessType("retail");
  s.blocks.push_back(text(Kind::Paragraph, tr("Business type") + ": " + tr(biz->label)));
  if (std::string_view advice = businessAdvice(biz->key); !advice.empty())
    s.blocks.push_back(text(Kind::Note, tr(advice)));
  // With no areas placed, the section stops after the business type and advice, so no score or
  // empty table is shown.
  if (shop.n == 0) {
    s.blocks.push_back(text(Kind::Paragraph, tr("No areas were placed.")));
    return s;
  }
  s.blocks.push_back(score(shop.score, shop.band));
  s.blocks.push_back(text(Kind::Paragraph, tr(shop.verdict)));
  ReportTable tab;
  tab.columns = {tr("Area"), tr("Zone"), tr("Verdict"), tr("Remedy")};
  tab.widths = {24, 20, 12, 44};
  tab.qualityColumn = 2;
  for (const AreaRow& r : shop.rows)
    addRow(tab,
           {tr(r.area), tr(r.dirName), tr(verdictWord(r.verdict)),
            r.remedy ? tr(*r.remedy) : std::string()},
           r.verdict);
  s.blocks.push_back(table(std::move(tab)));
  return s;
}

// The rows of the remedies table that the site's inputs show.
std::vector<const RemedyRow*> commonDoshas(const Site& site, bool withRooms) {
  const VaastuInputs& in = site.inputs;
  std::vector<std::string_view> names;
  auto placedIn = [&](std::string_view room, std::initializer_list<std::string_view> mains) {
    for (const auto& [r, code] : in.analyzer)
      if (r == room)
        for (std::string_view m : mains)
          if (to8(code) == m) return true;
    return false;
  };
  // Room-based doshas are skipped when rooms are not part of the report, so a plot or shop without
  // rooms never shows a toilet or kitchen dosha.
  if (withRooms) {
    if (placedIn("Bathroom / Toilet", {"NE"})) names.push_back("Toilet in the North-East");
    if (placedIn("Kitchen", {"NE"})) names.push_back("Kitchen in the North-East");
  }
  if (in.entranceFacing == "SW") names.push_back("Main door facing South-West");
  if (in.plotCut == "NE") names.push_back("Missing or cut North-East corner");
  if (withRooms && placedIn("Underground water / Borewell", {"SW"}))
    names.push_back("Underground water in the South-West");
  if (in.plotCut == "SW") names.push_back("Cut / missing South-West corner");
  if (withRooms && placedIn("Septic Tank", {"NE", "SW"}))
    names.push_back("Septic tank / STP in the NE, SW or centre");
  std::vector<const RemedyRow*> rows;
  for (const RemedyRow& row : remedyTable())
    for (std::string_view n : names)
      if (row.dosha == n) rows.push_back(&row);
  return rows;
}

ReportSection planSection(const FloorPlanState& plan, int zones) {
  ReportSection s{"plan", tr("Floor plan"), {}};
  s.blocks.push_back(
      text(Kind::PlanImage,
           tr("The floor plan with its zones and room markers, north as set on the plan.")));
  // Fewer than three outline points make no area, so only the image marker is returned.
  if (plan.outline.size() < 3) return s;
  const std::vector<ZoneShare> shares =
      zoneAreas(plan.outline, polygonCentroid(plan.outline), plan.bearing, zones);
  // An empty share list means there is nothing to tabulate, so the section again ends after the
  // image marker.
  if (shares.empty()) return s;
  s.blocks.push_back(text(Kind::Subheading, tr("Zone areas")));
  ReportTable tab;
  tab.columns = {tr("Zone"), tr("Share of the area"), tr("Quality")};
  tab.widths = {50, 25, 25};
  tab.qualityColumn = 2;
  for (const ZoneShare& z : shares) {
    char pct[32];
    // A share of 0.125 prints as "12.5 %".
    std::snprintf(pct, sizeof pct, "%.1f %%", z.share * 100);
    // A negative mark is a cut and colours the row "bad"; a positive mark is an extension,
    // labelled but left uncoloured; zero leaves both cells empty.
    const int mark = zoneShareMark(z.share, zones);
    addRow(tab,
           {placeName(z.code) + " (" + std::string(z.code) + ")", pct,
            mark < 0   ? tr("cut")
            : mark > 0 ? tr("extended")
                       : std::string()},
           mark < 0 ? "bad" : "");
  }
  s.blocks.push_back(table(std::move(tab)));
  const OutlineCorners corners = outlineCorners(plan.outline, plan.bearing);
  // Only the first cut and the first extension found are named; any further ones are not listed.
  const std::string cut = corners.cuts.empty() ? tr("None") : placeName(corners.cuts[0].code);
  const std::string ext =
      corners.extensions.empty() ? tr("None") : placeName(corners.extensions[0].code);
  s.blocks.push_back(text(Kind::Note, tr("Corners read from the outline") + ": " +
                                          tr("Cut corner") + ": " + cut + " · " +
                                          tr("Extended corner") + ": " + ext));
  return s;
}

}  // namespace

// Returns the first section with that id, or nullptr; the pointer is valid only while the report
// and its sections vector are unchanged.
const ReportSection* SiteReport::section(std::string_view id) const {
  for (const ReportSection& s : sections)
    if (s.id == id) return &s;
  return nullptr;
}

std::string SiteReport::plainText() const {
  std::string out = title + "\n" + siteName + "\n";
  for (const auto& [label, value] : details) out += label + ": " + value + "\n";
  for (const ReportSection& s : sections) {
    out += s.heading + "\n";
    for (const ReportBlock& b : s.blocks) {
      // A block with neither text nor table adds nothing. Each cell is followed by a tab, so every
      // table line ends in a trailing tab.
      if (!b.text.empty()) out += b.text + "\n";
      if (!b.table.columns.empty()) {
        for (const std::string& c : b.table.columns) out += c + "\t";
        out += "\n";
      }
      for (const auto& row : b.table.rows) {
        for (const std::string& c : row) out += c + "\t";
        out += "\n";
      }
    }
  }
  return out + closing + "\n";
}

SiteReport buildSiteReport(const Site& site, const SiteReportOptions& options) {
  const VaastuInputs& in = site.inputs;
  SiteReport report;
  report.title = tr("Site report");
  report.siteName = site.name;
  report.details.emplace_back(tr("Kind"), tr(kindName(site.kind)));
  if (!site.client.empty()) report.details.emplace_back(tr("Client"), site.client);
  if (!site.address.empty()) report.details.emplace_back(tr("Address"), site.address);
  if (!options.date.empty()) report.details.emplace_back(tr("Date"), options.date);

  const bool commercial = site.kind == "commercial";
  // All analyses run up front whatever the kind; which ones appear is decided only by the flags
  // below.
  const HomeResult home = analyze(in.analyzer);
  const CommercialResult shop = analyzeCommercial(in.commercial, in.biz);
  const PlotResult plot =
      analyzePlot(in.plotShape, in.plotCut, in.plotExt, in.plotRoad, in.plotSlope);
  const EntranceGuide* guide = findEntranceGuide(in.entranceFacing);
  const AayadiResult ayadi = aayadi(in.aayadiLength, in.aayadiBreadth);
  // A home is about its rooms; other kinds show rooms only when some were placed.
  const bool withRooms = home.n > 0 || site.kind == "home";
  // A plot shape that is set but unknown also counts as no plot, so the plot is never scored from
  // an unreadable shape.
  const bool withPlot = !in.plotShape.empty() && findPlotShape(in.plotShape);

  // Doshas: the rooms', the areas', the plot's corners that carry a remedy.
  ReportTable doshas;
  doshas.columns = {tr("Dosha"), tr("Remedy")};
  doshas.widths = {34, 66};
  if (withRooms)
    for (const RoomDosha& d : home.doshas)
      addRow(doshas, {joined(tr(d.room), placeName(d.where)), tr(d.remedy)}, "bad");
  if (commercial)
    for (const AreaDosha& d : shop.doshas)
      addRow(doshas, {joined(tr(d.area), tr(d.where)), tr(d.remedy)}, "bad");
  if (withPlot)
    for (const Factor& f : plot.factors)
      if (!f.remedy.empty())
        addRow(doshas, {tr(f.what) + ": " + tr(f.value), tr(f.remedy)}, f.quality);
  const std::vector<const RemedyRow*> common = commonDoshas(site, withRooms);

  // At a glance.
  {
    ReportSection s{"summary", tr("At a glance"), {}};
    ReportTable tab = pairs({});
    tab.qualityColumn = 1;
    if (withRooms && home.n > 0)
      addRow(tab, {tr("Vastu score"), scoreLine(home.score, home.band)}, home.band);
    if (commercial && shop.n > 0)
      addRow(tab, {tr("Commercial Vastu score"), scoreLine(shop.score, shop.band)}, shop.band);
    if (withPlot) addRow(tab, {tr("Plot score"), scoreLine(plot.score, plot.band)}, plot.band);
    if (guide)
      addRow(tab, {tr("Entrance"), placeName(guide->facing) + " · " + tr(guide->quality)},
             guide->quality);
    addRow(tab, {tr("Aayadi"), tr(ayadi.band)}, ayadi.band);
    // The count covers only the dosha table's rows; common doshas from the remedies table are not
    // added to it.
    const auto count = static_cast<long long>(doshas.rows.size());
    addRow(tab, {tr("Doshas & remedies"), tn(count, "%n dosha", "%n doshas")},
           count ? "bad" : "Good");
    s.blocks.push_back(table(std::move(tab)));
    report.sections.push_back(std::move(s));
  }

  // Section order is fixed: summary, commercial, house, doshas, plot, entrance, Aayadi, then the
  // optional plan.
  if (commercial) report.sections.push_back(commercialSection(in, shop));

  if (withRooms) {
    if (home.n > 0) {
      report.sections.push_back(houseSection(home));
    } else {
      // The house section keeps its id and heading when empty, so a lookup of "house" still finds
      // a section for a home with no rooms.
      report.sections.push_back(
          {"house", tr("Vastu score"), {text(Kind::Paragraph, tr("No rooms were placed."))}});
    }
  }

  {
    ReportSection s{"doshas", tr("Doshas & remedies"), {}};
    // The "none found" line appears only when both lists are empty; otherwise either list can
    // appear without the other.
    if (doshas.rows.empty() && common.empty())
      s.blocks.push_back(text(Kind::Paragraph, tr("No doshas were found.")));
    if (!doshas.rows.empty()) s.blocks.push_back(table(std::move(doshas)));
    if (!common.empty()) {
      s.blocks.push_back(text(Kind::Subheading, tr("Common doshas found")));
      ReportTable tab;
      tab.columns = {tr("Dosha"), tr("Effect"), tr("Remedy")};
      tab.widths = {26, 28, 46};
      for (const RemedyRow* row : common)
        addRow(tab, {tr(row->dosha), tr(row->effect), tr(row->remedy)});
      s.blocks.push_back(table(std::move(tab)));
    }
    report.sections.push_back(std::move(s));
  }

  {
    ReportSection s{"plot", tr("Plot"), {}};
    if (!withPlot) {
      s.blocks.push_back(text(Kind::Paragraph, tr("The plot's shape was not given.")));
    } else {
      s.blocks.push_back(score(plot.score, plot.band));
      s.blocks.push_back(text(Kind::Paragraph, tr(plot.verdict)));
      ReportTable tab;
      tab.columns = {tr("Factor"), tr("Found"), tr("Quality"), tr("Note")};
      tab.widths = {18, 24, 14, 44};
      tab.qualityColumn = 2;
      for (const Factor& f : plot.factors) {
        std::string note = tr(f.note);
        // The remedy is appended to the note on its own line, so the plot table needs no separate
        // remedy column.
        if (!f.remedy.empty()) note += "\n" + tr("Remedy") + ": " + tr(f.remedy);
        addRow(tab, {tr(f.what), tr(f.value), tr(f.quality), std::move(note)}, f.quality);
      }
      s.blocks.push_back(table(std::move(tab)));
    }
    report.sections.push_back(std::move(s));
  }

  {
    ReportSection s{"entrance", tr("Entrance"), {}};
    if (!guide) {
      s.blocks.push_back(text(Kind::Paragraph, tr("The main entrance's facing was not given.")));
    } else {
      ReportBlock line =
          text(Kind::Score, tr("Main entrance faces") + ": " + placeName(guide->facing) + " · " +
                                tr(guide->quality));
      line.quality = std::string(guide->quality);
      s.blocks.push_back(std::move(line));
      s.blocks.push_back(table(pairs({{tr("Brings"), tr(guide->brings)},
                                      {tr("Best"), tr(guide->best)},
                                      {tr("Caution"), tr(guide->caution)}})));
      // Each side returned for the facing gets its own pada table; a side that findPadaSide does
      // not know is skipped without a subheading.
      for (std::string_view side : entranceSides(in.entranceFacing)) {
        const PadaSide* row = findPadaSide(side);
        if (!row) continue;
        s.blocks.push_back(
            text(Kind::Subheading, tr(sideName(side)) + " " + tr("side gates (padas)")));
        ReportTable tab;
        tab.columns = {tr("Pada"), tr("Quality"), tr("Meaning")};
        tab.widths = {22, 18, 60};
        tab.qualityColumn = 1;
        for (const Pada& p : row->padas)
          addRow(tab, {tr(p.name), tr(p.quality), tr(p.meaning)}, p.quality);
        s.blocks.push_back(table(std::move(tab)));
      }
    }
    report.sections.push_back(std::move(s));
  }

  {
    ReportSection s{"aayadi", tr("Aayadi"), {}};
    ReportBlock band = text(Kind::Score, tr(ayadi.band));
    band.quality = std::string(ayadi.band);
    s.blocks.push_back(std::move(band));
    s.blocks.push_back(text(Kind::Paragraph, tr(ayadi.verdict)));
    auto feet = [](double v) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f", v);
      std::string out = buf;
      while (!out.empty() && out.back() == '0') out.pop_back();
      if (!out.empty() && out.back() == '.') out.pop_back();
      return out;
    };
    ReportTable tab = pairs({
        {tr("Length (ft)"), feet(in.aayadiLength)},
        {tr("Breadth (ft)"), feet(in.aayadiBreadth)},
        {tr("Area (sq ft)"), std::to_string(ayadi.area)},
        {tr("Aaya (income)"), std::to_string(ayadi.aaya)},
        {tr("Vyaya (expense)"), std::to_string(ayadi.vyaya)},
        {tr("Aaya and Vyaya"), ayadi.aayaOk ? tr("Aaya exceeds Vyaya — good.")
                                            : tr("Aaya must exceed Vyaya — adjust the size.")},
        {tr("Yoni"), joined(tr(ayadi.yoni), tr(ayadi.yoniDesc))},
        {tr("Nakshatra"), std::to_string(ayadi.nakshatra) + " / 27"},
        {tr("Vara (weekday)"), std::to_string(ayadi.vara) + " / 7"},
        {tr("Tithi"), std::to_string(ayadi.tithi) + " / 15"},
    });
    tab.qualityColumn = 1;
    // Index 5 is the Aaya-and-Vyaya row and 6 the Yoni row in the list above, so reordering that
    // list requires changing these indices.
    tab.qualities[5] = ayadi.aayaOk ? "Good" : "bad";
    tab.qualities[6] = ayadi.yoniOk ? "Good" : "bad";
    s.blocks.push_back(text(Kind::Subheading, tr("Shadvarga")));
    s.blocks.push_back(table(std::move(tab)));
    report.sections.push_back(std::move(s));
  }

  // The plan section needs the option set, a stored plan and a plan that names an image; any other
  // compass count than 16 draws 8 zones.
  if (options.planImage && !site.plan.is_null()) {
    try {
      const FloorPlanState plan = FloorPlanState::fromJson(site.plan);
      if (!plan.image.empty())
        report.sections.push_back(planSection(plan, in.compassZones == 16 ? 16 : 8));
    } catch (const std::exception&) {
      // A plan that cannot be read is left out; the rest of the report stands.
    }
  }

  // The closing text is added to every report, whatever sections it holds.
  report.closing =
      tr("Vaastu is for guidance; combine it with sound engineering and professional advice. "
         "Prefer non-structural remedies before any demolition.");
  return report;
}

}  // namespace vaastu
