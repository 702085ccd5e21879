#pragma once
// What a site report says: the site's details and its analyses as headed sections of paragraphs
// and tables, every text already in the current language (through `t`). A renderer lays it out
// on pages; the content does not depend on how it is drawn.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/vaastu_site.h"

namespace vaastu {

struct ReportTable {
  // Column headings; empty for a two-column list of labels and values without a heading row.
  std::vector<std::string> columns;
  // Relative widths of the columns (they add up to 100).
  std::vector<int> widths;
  std::vector<std::vector<std::string>> rows;
  // Per row, the English quality label of the row ("ideal", "bad", "Excellent", ...) or empty;
  // it colours the cell in column `qualityColumn` (-1: none).
  std::vector<std::string> qualities;
  int qualityColumn = -1;
};

struct ReportBlock {
  enum class Kind {
    Score,       // a score line ("72 / 100 · Good"); `quality` holds the English band
    Paragraph,   // body text
    Note,        // smaller, secondary text
    Subheading,  // a heading inside a section
    Table,
    PlanImage,  // the floor plan with its overlays; `text` is its caption
  };
  Kind kind = Kind::Paragraph;
  std::string text;
  std::string quality;
  ReportTable table;
};

struct ReportSection {
  // "summary", "house", "commercial", "doshas", "plot", "entrance", "aayadi", "plan".
  std::string id;
  std::string heading;
  std::vector<ReportBlock> blocks;
};

struct SiteReport {
  std::string title;                                         // "Site report"
  std::string siteName;                                      // the site's name, never translated
  std::vector<std::pair<std::string, std::string>> details;  // kind, client, address, date
  std::vector<ReportSection> sections;
  std::string closing;  // the guidance note the report ends with

  const ReportSection* section(std::string_view id) const;
  // Every text of the report, one per line, in reading order (for searching and tests).
  std::string plainText() const;
};

struct SiteReportOptions {
  std::string date;        // the report's date as shown ("2026-12-16"); no line when empty
  bool planImage = false;  // the plan's image can be shown: adds the floor plan section
};

// The report of `site` in the current language. Never throws on a site whose plan cannot be
// read: the plan's parts are then left out.
SiteReport buildSiteReport(const Site& site, const SiteReportOptions& options = {});

// The site report's own fixed texts (catalogue keys), for the translation checks.
extern const std::vector<std::string_view> kSiteReportTexts;

}  // namespace vaastu
