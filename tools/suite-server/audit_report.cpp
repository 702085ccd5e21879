/*
 * Turns a JSON audit payload into an AuditReport and draws that report as a paginated A4 PDF with
 * cairo and Pango. parseAuditPayload checks the shape of each member and throws PayloadError
 * naming the dotted path; every text passes through clean, which blanks control characters and
 * inserts break points so that layout time stays bounded. ReportWriter then draws from top to
 * bottom with one shared cursor (_y), a page counter and the current card decoration; newPage
 * closes a page with its footer and opens the next with the running header. renderAuditPdf renders
 * twice under a mutex: first to a discarding stream to count pages, then into the returned string
 * with the total known.
 */
#include "audit_report.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/json.h"
#include "engine/json_util.h"

namespace vaastu::suite {

// ---------------------------------------------------------------------------------------------
// Reading the payload

namespace {

// Languages treated as Devanagari. Any of them switches every label to the Hindi column and is
// kept in r.lang; any other value leaves lang empty, which gives English.
constexpr std::array<std::string_view, 7> kDevanagariLangs{"hi",  "mr",  "ne", "sa",
                                                           "mai", "kok", "doi"};

// Control characters other than line breaks and tabs upset text shaping and mean nothing in a
// report, so they become blanks.
//
// Text layout looks for a break across the whole of an unbroken run, which costs time growing
// with the square of its length: a run longer than kMaxRun characters gets a zero-width space
// (an invisible break opportunity) every kMaxRun characters, placed before a character that
// starts a new cluster so that no mark is torn from its letter. No script stacks more than a
// few marks on a letter: a longer pile (kMaxMarks) is broken with a blank instead, since
// shaping looks back past invisible characters for the letter each mark sits on.
constexpr int kMaxRun = 48;
constexpr int kMaxMarks = 32;
// The most text laid out at once (see ReportWriter::eachLine).
constexpr size_t kWindowBytes = 4096;

// Code points that continue the cluster before them: combining marks of the common blocks and
// of the Indic scripts (whose blocks share one layout), joiners, variation selectors.
bool continuesCluster(char32_t c) {
  // Combining diacritical marks of the common block.
  if (c >= 0x0300 && c <= 0x036F) return true;
  // Each Indic block spans 0x80 code points with the same layout, so c & 0x7F gives the offset
  // within the block and one set of ranges serves them all. For example, 0x094D has offset 0x4D,
  // which lies in 0x3A..0x4F, so it continues the cluster before it.
  if (c >= 0x0900 && c <= 0x0DFF) {
    const char32_t o = c & 0x7F;
    return o <= 0x03 || (o >= 0x3A && o <= 0x4F) || (o >= 0x51 && o <= 0x57) || o == 0x62 ||
           o == 0x63;
  }
  // Zero-width non-joiner and joiner, and the variation selectors.
  return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

// Works in two passes. The first blanks control bytes in place, keeping newline and tab. The
// second copies code points and inserts break points.
std::string clean(std::string text) {
  for (char& ch : text) {
    auto u = static_cast<unsigned char>(ch);
    if ((u < 0x20 && ch != '\n' && ch != '\t') || u == 0x7f) ch = ' ';
  }
  std::string out;
  // Leaves room for one three-byte insertion every kMaxRun bytes.
  out.reserve(text.size() + text.size() / kMaxRun * 3);
  int run = 0, marks = 0;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Gives the length of a UTF-8 sequence from its lead byte; a stray continuation byte
    // (0x80–0xBF) counts as one. The min keeps a sequence cut off at the end of the text inside
    // the string.
    const size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const size_t n = std::min(len, text.size() - i);
    // The code point is decoded only to classify it; the original bytes are what gets copied. For
    // n = 3, 0xFF >> 4 = 0x0F keeps the lead byte's four payload bits, and each following byte
    // adds six more.
    char32_t c = n == 1 ? lead : lead & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    const bool mark = continuesCluster(c);
    // Counts consecutive marks; any cluster-starting character resets the count to 0.
    marks = mark ? marks + 1 : 0;
    // Blanks, line breaks, tabs and existing zero-width spaces already give layout a break, so the
    // run starts over.
    if (c == ' ' || c == '\n' || c == '\t' || c == 0x200B) {
      run = 0;
    } else if (run >= kMaxRun && (!mark || marks > kMaxMarks)) {
      out += mark ? " " : "\xE2\x80\x8B";
      run = 0;
      marks = 0;
    }
    // The character goes after any inserted break and counts as the first of the new run.
    out.append(text, i, n);
    ++run;
    i += n;
  }
  return out;
}

// Returns an empty string when the text is all blanks; otherwise it returns the span from the
// first to the last non-blank character.
std::string trimmed(std::string_view text) {
  const char* ws = " \t\r\n";
  auto first = text.find_first_not_of(ws);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(ws);
  return std::string(text.substr(first, last - first + 1));
}

// Builds the dotted paths used in error messages: where("client", "name") is "client.name", and a
// top-level key stands alone.
std::string where(std::string_view parent, std::string_view key) {
  return parent.empty() ? std::string(key) : std::string(parent) + "." + std::string(key);
}

// A text member: absent or null is empty, a number or a boolean is written out, anything else is
// a payload of the wrong shape.
std::string textOf(const Json& value, const std::string& path) {
  if (value.is_null()) return {};
  if (value.is_string()) return clean(value.get<std::string>());
  if (value.is_number() || value.is_boolean()) return value.dump();
  throw PayloadError("\"" + path + "\" must be a text");
}

// A missing key reads as empty, just as null does in textOf.
std::string textAt(const Json& object, std::string_view key, std::string_view parent) {
  auto it = object.find(key);
  if (it == object.end()) return {};
  return textOf(*it, where(parent, key));
}

// An absent or null member gives nullptr, so the caller skips that section. Any other non-object
// throws with the dotted path.
const Json* objectAt(const Json& object, std::string_view key, std::string_view parent) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  if (!it->is_object()) throw PayloadError("\"" + where(parent, key) + "\" must be an object");
  return &*it;
}

// Same contract as objectAt, but for lists.
const Json* arrayAt(const Json& object, std::string_view key, std::string_view parent) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  if (!it->is_array()) throw PayloadError("\"" + where(parent, key) + "\" must be a list");
  return &*it;
}

// Items are checked under the path "parent.key[]", and items that are blank after trimming are
// dropped, so ["a", " ", null] gives just "a".
std::vector<std::string> textList(const Json& object, std::string_view key,
                                  std::string_view parent) {
  std::vector<std::string> out;
  if (const Json* list = arrayAt(object, key, parent)) {
    for (const auto& item : *list) {
      std::string text = trimmed(textOf(item, where(parent, key) + "[]"));
      if (!text.empty()) out.push_back(std::move(text));
    }
  }
  return out;
}

// Each element of an object list, checked for shape before it is handed on.
void eachObject(const Json& object, std::string_view key, std::string_view parent,
                const std::function<void(const Json&, const std::string&)>& take) {
  // A single non-object element refuses the whole payload; elements are never skipped silently.
  if (const Json* list = arrayAt(object, key, parent)) {
    std::string path = where(parent, key) + "[]";
    for (const auto& item : *list) {
      if (!item.is_object()) throw PayloadError("\"" + path + "\" elements must be objects");
      take(item, path);
    }
  }
}

}  // namespace

// An exact, case-sensitive match against the list, so "HI" is not Devanagari.
bool isDevanagariLang(std::string_view lang) {
  return std::find(kDevanagariLangs.begin(), kDevanagariLangs.end(), lang) !=
         kDevanagariLangs.end();
}

// Only "audit" is required; every section inside it is optional and reads as empty when absent.
// Size and depth limits come from json_limits::kMessage.
AuditReport parseAuditPayload(std::string_view body) {
  JsonRefusal why = JsonRefusal::None;
  std::optional<Json> parsed = parseJsonLimited(body, json_limits::kMessage, &why);
  // The refusal reason is checked before the parse result, so limit refusals get their own
  // messages rather than the generic invalid-JSON one.
  if (why == JsonRefusal::TooDeep) throw PayloadError("the body nests too deeply");
  if (why == JsonRefusal::TooLarge) throw PayloadError("the body is too large");
  if (!parsed) throw PayloadError("the body is not valid JSON");
  Json payload = std::move(*parsed);
  if (!payload.is_object()) throw PayloadError("the payload must be a JSON object");
  auto auditIt = payload.find("audit");
  if (auditIt == payload.end() || !auditIt->is_object())
    throw PayloadError("\"audit\" must be an object holding the audit");
  const Json& audit = *auditIt;

  AuditReport r;
  // A lang that is unknown or not text is ignored rather than refused.
  if (auto it = payload.find("lang");
      it != payload.end() && it->is_string() && isDevanagariLang(it->get<std::string>()))
    r.lang = it->get<std::string>();

  if (const Json* client = objectAt(audit, "client", "")) {
    r.clientName = trimmed(textAt(*client, "name", "client"));
    r.concerns = textList(*client, "concerns", "client");
  }
  if (const Json* property = objectAt(audit, "property", "")) {
    r.propertyType = trimmed(textAt(*property, "type", "property"));
    r.address = trimmed(textAt(*property, "address", "property"));
  }
  r.date = trimmed(textAt(audit, "date", ""));
  r.consultant = trimmed(textAt(audit, "consultant", ""));

  // A non-finite score leaves score unset, which the report shows as "Not scored". Any other value
  // is clamped to 0..100 and rounded: 104.6 becomes 100, and 72.5 becomes 73, since lround rounds
  // halves away from zero.
  if (auto it = audit.find("score"); it != audit.end() && !it->is_null()) {
    if (!it->is_number()) throw PayloadError("\"score\" must be a number or null");
    double score = it->get<double>();
    if (std::isfinite(score))
      r.score = static_cast<int>(std::lround(std::clamp(score, 0.0, 100.0)));
  }

  r.summary = trimmed(textAt(audit, "summary", ""));
  r.strengths = textList(audit, "strengths", "");
  eachObject(audit, "intake", "", [&](const Json& item, const std::string& path) {
    AuditReport::Intake entry{trimmed(textAt(item, "q", path)), trimmed(textAt(item, "a", path))};
    // Intake entries without an answer are dropped; a missing question is drawn later as a dash.
    if (!entry.a.empty()) r.intake.push_back(std::move(entry));
  });
  eachObject(audit, "zones", "", [&](const Json& item, const std::string& path) {
    AuditReport::Zone zone{trimmed(textAt(item, "name", path)),
                           trimmed(textAt(item, "there", path)),
                           trimmed(textAt(item, "notes", path))};
    // A zone is kept only if it has "there" or notes; a name alone is not enough.
    if (!zone.there.empty() || !zone.notes.empty()) r.zones.push_back(std::move(zone));
  });
  eachObject(audit, "findings", "", [&](const Json& item, const std::string& path) {
    AuditReport::Finding f{
        trimmed(textAt(item, "severity", path)), trimmed(textAt(item, "zone", path)),
        trimmed(textAt(item, "issue", path)), trimmed(textAt(item, "reason", path)),
        trimmed(textAt(item, "remedy", path))};
    // A finding without an issue is one the consultant deleted.
    if (!f.issue.empty()) r.findings.push_back(std::move(f));
  });
  r.followup = trimmed(textAt(audit, "followup", ""));
  r.notes = trimmed(textAt(audit, "notes", ""));
  return r;
}

// ---------------------------------------------------------------------------------------------
// Labels of the report

namespace {

// Indexes kLabels, so the enumerators must stay in the same order as the table rows; Count sizes
// the array.
enum class L {
  Title,
  Brand,
  Client,
  Property,
  Address,
  Date,
  Consultant,
  Concerns,
  Score,
  OutOf,
  NotScored,
  Summary,
  Strengths,
  Intake,
  Zones,
  Zone,
  There,
  ZoneNotes,
  Findings,
  NoFindings,
  High,
  Medium,
  Low,
  Other,
  Why,
  Remedy,
  Followup,
  FollowupText,
  Notes,
  Page,
  Excellent,
  Good,
  Average,
  NeedsAttention,
  Count
};

// One label row: the English text and its Hindi text.
struct LabelRow {
  const char* en;
  const char* hi;
};

// English, and Hindi for every Devanagari report: the languages of the report's own words.
constexpr std::array<LabelRow, static_cast<size_t>(L::Count)> kLabels{{
    {"Vastu audit report", "वास्तु ऑडिट रिपोर्ट"},
    {"TAVO  ·  VAASTU", "TAVO  ·  वास्तु"},
    {"Client", "ग्राहक"},
    {"Property", "संपत्ति"},
    {"Address", "पता"},
    {"Date of visit", "निरीक्षण की तिथि"},
    {"Consultant", "सलाहकार"},
    {"Concerns", "चिंताएँ"},
    {"Vastu score", "वास्तु स्कोर"},
    {"out of 100", "100 में से"},
    {"Not scored", "स्कोर नहीं"},
    {"Summary", "सारांश"},
    {"Strengths", "खूबियाँ"},
    {"Intake", "प्रारंभिक जानकारी"},
    {"Zones", "ज़ोन"},
    {"Zone", "ज़ोन"},
    {"What is there", "वहाँ क्या है"},
    {"Notes", "टिप्पणी"},
    {"Findings", "निष्कर्ष"},
    {"No findings were recorded.", "कोई निष्कर्ष दर्ज नहीं किया गया।"},
    {"High", "उच्च"},
    {"Medium", "मध्यम"},
    {"Low", "निम्न"},
    {"Other", "अन्य"},
    {"Why it matters", "क्यों ज़रूरी है"},
    {"Remedy", "उपाय"},
    {"Follow-up", "अनुवर्ती जाँच"},
    {"Follow-up check-in on", "अनुवर्ती जाँच की तिथि:"},
    {"Notes", "टिप्पणियाँ"},
    {"Page", "पृष्ठ"},
    {"Excellent", "उत्कृष्ट"},
    {"Good", "अच्छा"},
    {"Average", "औसत"},
    {"Needs attention", "ध्यान देने योग्य"},
}};

// ---------------------------------------------------------------------------------------------
// Drawing

struct Rgb {
  double r, g, b;
};

// Splits 0xRRGGBB into 0..1 channels; for example, 0xFF9A3C gives about (1.0, 0.604, 0.235).
constexpr Rgb hex(unsigned v) {
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

const Rgb kInk = hex(0x1F2433);
const Rgb kMuted = hex(0x5E6577);
const Rgb kRule = hex(0xDADDE5);
const Rgb kNavy = hex(0x14213D);
const Rgb kAccent = hex(0xFF9A3C);

struct SeverityStyle {
  const char* key;  // as sent, in English
  L label;
  Rgb fill;  // the severity colour of the application
  Rgb text;  // a darker shade that stays readable on paper
};

// The order of the rows is the order of the findings groups. The last row, with an empty key,
// catches every severity that matches none of the first three, and findingsSection relies on it
// being last.
const std::array<SeverityStyle, 4> kSeverities{{
    {"High", L::High, hex(0xFF4D6D), hex(0xC41E45)},
    {"Medium", L::Medium, hex(0xFFB23F), hex(0x9A5B00)},
    {"Low", L::Low, hex(0x2BF0A0), hex(0x0E7A4E)},
    {"", L::Other, hex(0x9AA1B2), hex(0x4A5060)},
}};

// A4 in points, with margins of 50 on both sides, so kWidth is 495.28.
constexpr double kPageW = 595.28, kPageH = 841.89;
constexpr double kLeft = 50, kRight = kPageW - 50, kTop = 58, kBottom = kPageH - 56;
constexpr double kWidth = kRight - kLeft;
// Both families are named so that Devanagari text finds glyphs alongside Latin text.
constexpr const char* kFamilies = "Noto Sans, Noto Sans Devanagari";

// Escapes text for Pango markup, so user text containing < or & is never read as tags.
std::string escaped(const std::string& text) {
  char* e = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(e);
  g_free(e);
  return out;
}

// Mixes the colour towards white: an amount of 1 keeps the colour and 0 gives white, so a channel
// of 0 at amount 0.09 becomes 0.91.
Rgb tint(Rgb c, double amount) {
  return {1 - (1 - c.r) * amount, 1 - (1 - c.g) * amount, 1 - (1 - c.b) * amount};
}

// Releases the layout's reference when the LayoutPtr goes out of scope.
struct LayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Text settings for one layout. spacing is the line-spacing factor handed to Pango, and maxLines
// above 0 ellipsizes the text.
struct Style {
  double size = 10.5;
  int weight = PANGO_WEIGHT_NORMAL;
  Rgb color = kInk;
  bool markup = false;
  int maxLines = 0;  // 0: as many as needed
  PangoAlignment align = PANGO_ALIGN_LEFT;
  double spacing = 1.25;
};

// Decoration drawn beside every stretch of flowed text, so a card keeps its colour bar and tint
// when it runs on across a page break.
struct Decoration {
  // Read only by space(), which paints fill and bar over each stretch it advances while active is
  // set; x and width bound the card.
  bool active = false;
  Rgb bar{};
  Rgb fill{};
  double x = 0, width = 0;
};

// Draws the report top to bottom. _y is the cursor, _page counts pages from 1, and a _totalPages
// of 0 means the total is not yet known. It holds a reference to the report, which must outlive
// it.
class ReportWriter {
 public:
  ReportWriter(cairo_t* cr, const AuditReport& r, int totalPages)
      : _cr(cr), _r(r), _hindi(isDevanagariLang(r.lang)), _totalPages(totalPages) {}

  int write();

 private:
  // Picks the Hindi or English column according to the report's language.
  const char* label(L which) const {
    const auto& row = kLabels[static_cast<size_t>(which)];
    return _hindi ? row.hi : row.en;
  }

  LayoutPtr layout(const std::string& text, const Style& s, double width) const;
  LayoutPtr emptyLayout(const Style& s, double width, double size) const;
  double fontSize(const std::string& text, const Style& s) const;
  void eachLine(const std::string& text, const Style& s, double width, std::optional<Rgb> fg,
                const std::function<void(PangoLayoutIter*)>& line) const;
  double textHeight(const std::string& text, const Style& s, double width) const;
  static double heightOf(PangoLayout* l) {
    int w = 0, h = 0;
    pango_layout_get_size(l, &w, &h);
    return h / double(PANGO_SCALE);
  }
  void color(Rgb c) const { cairo_set_source_rgb(_cr, c.r, c.g, c.b); }
  void drawAt(PangoLayout* l, double x, double y) const {
    cairo_move_to(_cr, x, y);
    pango_cairo_show_layout(_cr, l);
  }

  void firstPageHeader();
  void runningHeader();
  void footer();
  void newPage();
  void space(double h);
  void ensure(double h);
  void flowLine(PangoLayoutIter* it, double x);
  void paragraph(const std::string& text, const Style& s, double indent = 0);
  void heading(const std::string& text, const std::string& badge = {});

  void overview();
  void scoreRing(double cx, double cy, double radius);
  void findingsSection();
  void findingCard(const AuditReport::Finding& f, const SeverityStyle& sev);
  double cardHeight(const AuditReport::Finding& f) const;
  std::string whyMarkup(const AuditReport::Finding& f) const;
  std::string remedyMarkup(const AuditReport::Finding& f) const;
  void zonesTable();

  cairo_t* _cr;
  const AuditReport& _r;
  bool _hindi;
  int _totalPages;
  int _page = 1;
  double _y = kTop;
  Decoration _deco;
};

// Devanagari reads small beside Latin at the same size; captions and labels get a little more.
double ReportWriter::fontSize(const std::string& text, const Style& s) const {
  // Searches for the two byte pairs this code takes as Devanagari. Only sizes below 10 grow, by
  // 12%, so 8.5 becomes 9.52.
  bool devanagari =
      text.find("\xE0\xA4") != std::string::npos || text.find("\xE0\xA5") != std::string::npos;
  return devanagari && s.size < 10 ? s.size * 1.12 : s.size;
}

// The font size is set in absolute points scaled by PANGO_SCALE. WORD_CHAR wrapping breaks inside
// a word only when that word alone is wider than the line. A negative height limits the text to
// that many lines, and the last one ends in an ellipsis.
LayoutPtr ReportWriter::emptyLayout(const Style& s, double width, double size) const {
  LayoutPtr l(pango_cairo_create_layout(_cr));
  PangoFontDescription* font = pango_font_description_from_string(kFamilies);
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_font_description_set_weight(font, static_cast<PangoWeight>(s.weight));
  pango_layout_set_font_description(l.get(), font);
  pango_font_description_free(font);
  pango_layout_set_width(l.get(), static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_wrap(l.get(), PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(l.get(), s.align);
  pango_layout_set_line_spacing(l.get(), static_cast<float>(s.spacing));
  if (s.maxLines > 0) {
    pango_layout_set_height(l.get(), -s.maxLines);
    pango_layout_set_ellipsize(l.get(), PANGO_ELLIPSIZE_END);
  }
  return l;
}

// The size comes from the raw text, so markup tags do not change the Devanagari check.
LayoutPtr ReportWriter::layout(const std::string& text, const Style& s, double width) const {
  LayoutPtr l = emptyLayout(s, width, fontSize(text, s));
  if (s.markup)
    pango_layout_set_markup(l.get(), text.c_str(), static_cast<int>(text.size()));
  else
    pango_layout_set_text(l.get(), text.c_str(), static_cast<int>(text.size()));
  return l;
}

// Hands the lines of a paragraph to `line` in order, with `fg` (when given) as the colour of
// the whole text.
//
// Breaking a layout into lines costs, for every line, time in proportion to the rest of the run
// of text it is in (the widths of the run's remaining characters are summed again), so one
// layout of a long paragraph costs the square of its length. A paragraph longer than a window
// is therefore laid out a window at a time: every line of a window but its last is final, and
// the next window starts where that last line started, so the breaks are those of one layout.
void ReportWriter::eachLine(const std::string& text, const Style& s, double width,
                            std::optional<Rgb> fg,
                            const std::function<void(PangoLayoutIter*)>& line) const {
  std::string plain;
  PangoAttrList* attrs = nullptr;
  char* parsed = nullptr;
  // Markup is parsed once into plain text and an attribute list, so every window can reuse the
  // attributes with shifted offsets.
  if (s.markup && pango_parse_markup(text.c_str(), static_cast<int>(text.size()), 0, &attrs,
                                     &parsed, nullptr, nullptr)) {
    plain = parsed;
    g_free(parsed);
  } else {
    plain = s.markup ? std::string() : text;  // broken markup shows nothing, as in a layout
  }
  if (!attrs) attrs = pango_attr_list_new();
  if (fg) {
    // Scales each channel to 16 bits, so 1.0 becomes 65535; the attribute spans the whole text.
    auto c16 = [](double v) { return static_cast<guint16>(std::lround(v * 65535)); };
    PangoAttribute* a = pango_attr_foreground_new(c16(fg->r), c16(fg->g), c16(fg->b));
    a->start_index = 0;
    a->end_index = G_MAXUINT;
    pango_attr_list_insert_before(attrs, a);
  }
  const double size = fontSize(plain, s);
  size_t start = 0;
  for (;;) {
    // A text limited by maxLines is never split, since ellipsizing needs the whole text. Text
    // within one window is also laid out at once.
    const bool last = s.maxLines > 0 || plain.size() - start <= kWindowBytes;
    size_t end = plain.size();
    if (!last) {
      // Steps back off UTF-8 continuation bytes so a window never ends inside a character;
      // plain[end] exists because more than a window remains.
      end = start + kWindowBytes;
      while (end > start && (static_cast<unsigned char>(plain[end]) & 0xC0) == 0x80) --end;
    }
    LayoutPtr l = emptyLayout(s, width, size);
    pango_layout_set_text(l.get(), plain.data() + start, static_cast<int>(end - start));
    PangoAttrList* window = pango_attr_list_copy(attrs);
    // Shifts the attribute offsets down by start so they line up with the window's text, which
    // begins at byte 0 of the layout.
    if (start > 0) pango_attr_list_update(window, 0, static_cast<int>(start), 0);
    pango_layout_set_attributes(l.get(), window);
    pango_attr_list_unref(window);
    const int lines = pango_layout_get_line_count(l.get());
    size_t next = end;
    PangoLayoutIter* it = pango_layout_get_iter(l.get());
    for (int i = 0;; ++i) {
      // The last line of a window can break differently once more text follows, so it is not
      // drawn; the next window starts where it starts. A window that lays out as one line is drawn
      // whole, and the next window starts at end.
      if (!last && lines > 1 && i == lines - 1) {
        // The line's start_index counts from the window, so start is added to place it in the
        // whole text.
        next = start + static_cast<size_t>(pango_layout_iter_get_line_readonly(it)->start_index);
        break;
      }
      line(it);
      if (!pango_layout_iter_next_line(it)) break;
    }
    pango_layout_iter_free(it);
    if (last) break;
    start = next;
  }
  pango_attr_list_unref(attrs);
}

// Short text is measured in one layout. Longer text is summed from line extents through eachLine,
// so measuring breaks lines the same way drawing does.
double ReportWriter::textHeight(const std::string& text, const Style& s, double width) const {
  if (text.size() <= kWindowBytes) return heightOf(layout(text, s, width).get());
  double h = 0;
  eachLine(text, s, width, std::nullopt, [&h](PangoLayoutIter* it) {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    h += logical.height / double(PANGO_SCALE);
  });
  return h;
}

// Draws a navy band 104 high with a 3-point accent stripe below it. The date box appears on the
// right only when a date is set. Leaves the cursor 26 below the band.
void ReportWriter::firstPageHeader() {
  constexpr double band = 104;
  color(kNavy);
  cairo_rectangle(_cr, 0, 0, kPageW, band);
  cairo_fill(_cr);
  color(kAccent);
  cairo_rectangle(_cr, 0, band, kPageW, 3);
  cairo_fill(_cr);

  auto brand =
      layout(label(L::Brand), {.size = 9, .weight = PANGO_WEIGHT_BOLD, .color = kAccent}, kWidth);
  color(kAccent);
  drawAt(brand.get(), kLeft, 28);
  auto title = layout(label(L::Title), {.size = 24, .weight = PANGO_WEIGHT_BOLD}, kWidth * 0.62);
  color(hex(0xFFFFFF));
  drawAt(title.get(), kLeft, 44);

  if (!_r.date.empty()) {
    auto dateLabel =
        layout(label(L::Date), {.size = 8.5, .align = PANGO_ALIGN_RIGHT}, kWidth * 0.36);
    auto date =
        layout(_r.date,
               {.size = 13, .weight = PANGO_WEIGHT_BOLD, .maxLines = 1, .align = PANGO_ALIGN_RIGHT},
               kWidth * 0.36);
    color(hex(0xAEB7CC));
    drawAt(dateLabel.get(), kRight - kWidth * 0.36, 46);
    color(hex(0xFFFFFF));
    drawAt(date.get(), kRight - kWidth * 0.36, 60);
  }
  _y = band + 26;
}

// Drawn on every page after the first, and resets the cursor to kTop. The client name is appended,
// and the line is ellipsized so it stays on one line.
void ReportWriter::runningHeader() {
  std::string text = label(L::Title);
  if (!_r.clientName.empty()) text += "  —  " + _r.clientName;
  auto l = layout(text, {.size = 8.5, .color = kMuted, .maxLines = 1}, kWidth);
  color(kMuted);
  drawAt(l.get(), kLeft, 26);
  color(kRule);
  cairo_set_line_width(_cr, 0.6);
  cairo_move_to(_cr, kLeft, 44);
  cairo_line_to(_cr, kRight, 44);
  cairo_stroke(_cr);
  _y = kTop;
}

// Writes "Page n" and adds " / N" only once the total is known. The page text sits in a fixed
// right-aligned box, so it never moves the cursor.
void ReportWriter::footer() {
  color(kRule);
  cairo_set_line_width(_cr, 0.6);
  cairo_move_to(_cr, kLeft, kPageH - 40);
  cairo_line_to(_cr, kRight, kPageH - 40);
  cairo_stroke(_cr);

  std::string left = "TAVO Vaastu";
  if (!_r.consultant.empty()) left += "  ·  " + _r.consultant;
  auto l = layout(left, {.size = 8, .color = kMuted, .maxLines = 1}, kWidth * 0.7);
  color(kMuted);
  drawAt(l.get(), kLeft, kPageH - 34);
  std::string page = std::string(label(L::Page)) + " " + std::to_string(_page);
  if (_totalPages > 0) page += " / " + std::to_string(_totalPages);
  auto p = layout(page, {.size = 8, .color = kMuted, .align = PANGO_ALIGN_RIGHT}, kWidth * 0.3);
  drawAt(p.get(), kRight - kWidth * 0.3, kPageH - 34);
}

// The footer must be drawn before cairo_show_page ends the page; the counter then moves on before
// the next header is drawn.
void ReportWriter::newPage() {
  footer();
  cairo_show_page(_cr);
  ++_page;
  runningHeader();
}

// Moves down by h, drawing the current card decoration along the way.
void ReportWriter::space(double h) {
  // A gap that does not fit opens a new page and is then dropped, so no decoration is painted for
  // it.
  if (_y + h > kBottom) {
    newPage();
    return;  // a gap is not carried over to the top of a page
  }
  if (_deco.active) {
    color(_deco.fill);
    cairo_rectangle(_cr, _deco.x, _y, _deco.width, h);
    cairo_fill(_cr);
    color(_deco.bar);
    cairo_rectangle(_cr, _deco.x, _y, 3.5, h);
    cairo_fill(_cr);
  }
  _y += h;
}

// Breaks only when the cursor is not already at the top, so a block taller than a page starts
// there instead of leaving a blank page.
void ReportWriter::ensure(double h) {
  if (_y + h > kBottom && _y > kTop + 1) newPage();
}

// Draws one line of a paragraph, breaking to a new page first when it would not fit; the
// paragraphs of a long audit may span pages.
void ReportWriter::flowLine(PangoLayoutIter* it, double x) {
  PangoRectangle logical;
  pango_layout_iter_get_line_extents(it, nullptr, &logical);
  int baseline = pango_layout_iter_get_baseline(it);
  double lineH = logical.height / double(PANGO_SCALE);
  // Same test as ensure, so a line taller than the page area is still drawn at the top of a page.
  if (_y + lineH > kBottom && _y > kTop + 1) newPage();
  double top = _y;
  // space paints the card decoration behind the line first; drawing the text afterwards keeps it
  // on top.
  space(lineH);
  PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
  // Pango draws a layout line from its baseline, so the baseline's distance below the line's top
  // is added.
  cairo_move_to(_cr, x + logical.x / double(PANGO_SCALE),
                top + (baseline - logical.y) / double(PANGO_SCALE));
  pango_cairo_show_layout_line(_cr, line);
}

void ReportWriter::paragraph(const std::string& text, const Style& s, double indent) {
  // Inside a card, text starts 14 in from the card edge and stops 12 short of its right side;
  // outside a card, it spans the margins. indent adds to the left only.
  double x = (_deco.active ? _deco.x + 14 : kLeft) + indent;
  double width = (_deco.active ? _deco.x + _deco.width - 12 : kRight) - x;
  // The colour goes into the text as an attribute: a page break between lines draws the
  // decoration, which changes the current source.
  eachLine(text, s, width, s.color, [&](PangoLayoutIter* it) { flowLine(it, x); });
}

void ReportWriter::heading(const std::string& text, const std::string& badge) {
  // The 16-point gap is skipped at the top of a page. The width of kWidth - 80 leaves room for a
  // badge up to 80 wide.
  ensure(80);  // a heading never ends a page alone
  if (_y > kTop + 1) space(16);
  auto l = layout(text, {.size = 14, .weight = PANGO_WEIGHT_BOLD, .color = kNavy}, kWidth - 80);
  color(kNavy);
  drawAt(l.get(), kLeft, _y);
  double h = heightOf(l.get());
  if (!badge.empty()) {
    int w = 0, hh = 0;
    pango_layout_get_pixel_size(l.get(), &w, &hh);
    auto b = layout(badge, {.size = 9, .weight = PANGO_WEIGHT_BOLD, .color = kMuted}, 80);
    color(kMuted);
    drawAt(b.get(), kLeft + w + 8, _y + (h - heightOf(b.get())) / 2 + 1);
  }
  // Below the text come a 28-long accent bar and a thin rule across the rest of the width, then 10
  // of space.
  _y += h + 3;
  color(kAccent);
  cairo_rectangle(_cr, kLeft, _y, 28, 2.2);
  cairo_fill(_cr);
  color(kRule);
  cairo_rectangle(_cr, kLeft + 28, _y + 0.8, kWidth - 28, 0.6);
  cairo_fill(_cr);
  _y += 10;
}

struct Band {
  L label;
  Rgb color;
};

// 80 and up is Excellent, 60–79 Good, 40–59 Average and anything lower Needs attention; for
// example, 79 is Good.
Band bandOf(int score) {
  if (score >= 80) return {L::Excellent, hex(0x17B978)};
  if (score >= 60) return {L::Good, hex(0x3A86FF)};
  if (score >= 40) return {L::Average, hex(0xF29E1F)};
  return {L::NeedsAttention, hex(0xE8415F)};
}

// A grey full ring lies under an arc that starts at twelve o'clock and grows clockwise in
// proportion to the score, so 75 covers three quarters. A score of 0, or none, shows only the grey
// ring.
void ReportWriter::scoreRing(double cx, double cy, double radius) {
  cairo_set_line_width(_cr, 9);
  color(hex(0xE9ECF2));
  cairo_arc(_cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_stroke(_cr);

  // An unscored report shows a dash in place of the number.
  std::string number = _r.score ? std::to_string(*_r.score) : "–";
  Rgb c = _r.score ? bandOf(*_r.score).color : kMuted;
  if (_r.score && *_r.score > 0) {
    color(c);
    cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(_cr, cx, cy, radius, -M_PI / 2, -M_PI / 2 + 2 * M_PI * (*_r.score / 100.0));
    cairo_stroke(_cr);
    cairo_set_line_cap(_cr, CAIRO_LINE_CAP_BUTT);
  }
  auto num = layout(
      number, {.size = 26, .weight = PANGO_WEIGHT_BOLD, .color = kInk, .align = PANGO_ALIGN_CENTER},
      radius * 2);
  color(kInk);
  drawAt(num.get(), cx - radius, cy - heightOf(num.get()) / 2 - 6);
  auto sub = layout(_r.score ? label(L::OutOf) : label(L::NotScored),
                    {.size = 7.5, .color = kMuted, .align = PANGO_ALIGN_CENTER}, radius * 2 - 8);
  color(kMuted);
  drawAt(sub.get(), cx - radius + 4, cy + 12);
}

// The facts block of the first page: a label/value grid on the left, the score on the right.
void ReportWriter::overview() {
  // The panel has a fixed height of 150; rows that would run past its bottom are dropped, not
  // drawn over it.
  constexpr double panelH = 150;
  double top = _y;
  color(hex(0xF6F7FA));
  cairo_rectangle(_cr, kLeft, top, kWidth, panelH);
  cairo_fill(_cr);

  struct Row {
    L label;
    std::string value;
    int lines;
  };
  std::string property = _r.propertyType;
  // The client row is always present, and an empty value is drawn as a dash.
  std::vector<Row> rows{{L::Client, _r.clientName, 1}};
  if (!property.empty()) rows.push_back({L::Property, property, 1});
  if (!_r.address.empty()) rows.push_back({L::Address, _r.address, 2});
  if (!_r.consultant.empty()) rows.push_back({L::Consultant, _r.consultant, 1});
  if (!_r.concerns.empty()) {
    std::string joined;
    for (const auto& c : _r.concerns) joined += (joined.empty() ? "" : "  ·  ") + c;
    rows.push_back({L::Concerns, joined, 2});
  }

  constexpr double labelW = 88;
  // The value column ends left of the 150-wide score column, after the 88-wide labels and a 16
  // gap.
  const double valueW = kWidth - 150 - labelW - 16;
  double y = top + 14;
  for (const auto& row : rows) {
    if (y > top + panelH - 22) break;
    auto key = layout(label(row.label), {.size = 8.5, .weight = PANGO_WEIGHT_BOLD, .color = kMuted},
                      labelW);
    bool isClient = row.label == L::Client;
    auto value = layout(row.value.empty() ? "—" : row.value,
                        {.size = isClient ? 13.0 : 10.0,
                         .weight = isClient ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL,
                         .maxLines = row.lines},
                        valueW);
    double vh = heightOf(value.get());
    color(kMuted);
    drawAt(key.get(), kLeft + 14, y + (isClient ? 4 : 1));
    color(kInk);
    drawAt(value.get(), kLeft + 14 + labelW, y);
    y += vh + 6;
  }

  // Score column.
  double cx = kRight - 75, cy = top + 66;
  // A thin divider sets off the score column, 150 in from the right margin.
  color(kRule);
  cairo_rectangle(_cr, kRight - 150, top + 14, 0.6, panelH - 28);
  cairo_fill(_cr);
  scoreRing(cx, cy, 40);
  std::string caption = label(L::Score);
  if (_r.score) caption += "\n" + std::string(label(bandOf(*_r.score).label));
  auto cap = layout(
      caption, {.size = 9, .weight = PANGO_WEIGHT_BOLD, .color = kInk, .align = PANGO_ALIGN_CENTER},
      140);
  color(_r.score ? bandOf(*_r.score).color : kMuted);
  drawAt(cap.get(), cx - 70, cy + 48);
  // The cursor ends 6 below the panel, whatever the number of rows.
  _y = top + panelH + 6;
}

namespace {
// Shared by cardHeight and findingCard, so the measured height matches the drawn one.
const Style kZoneStyle{.size = 8.5, .weight = PANGO_WEIGHT_BOLD};
const Style kIssueStyle{.size = 11.5, .weight = PANGO_WEIGHT_BOLD};
const Style kCardText{.size = 10, .color = kInk, .markup = true};
}  // namespace

// Both parts are escaped because the result is parsed as markup.
std::string ReportWriter::whyMarkup(const AuditReport::Finding& f) const {
  return "<b>" + escaped(label(L::Why)) + ":</b> " + escaped(f.reason);
}

std::string ReportWriter::remedyMarkup(const AuditReport::Finding& f) const {
  return "<b>" + escaped(label(L::Remedy)) + ":</b> " + escaped(f.remedy);
}

// The base of 25 is the 9 + 9 + 7 of space that findingCard adds around a card. innerW is kWidth
// less the 14 and 12 insets that paragraph uses inside a card. The +2 and +3 terms match the gaps
// findingCard puts before the zone and before each text.
double ReportWriter::cardHeight(const AuditReport::Finding& f) const {
  const double innerW = kWidth - 26;
  auto measure = [&](const std::string& text, const Style& s) {
    return textHeight(text, s, innerW);
  };
  double h = 25 + measure(f.issue, kIssueStyle);
  if (!f.zone.empty()) h += measure(f.zone, kZoneStyle) + 2;
  if (!f.reason.empty()) h += measure(whyMarkup(f), kCardText) + 3;
  if (!f.remedy.empty()) h += measure(remedyMarkup(f), kCardText) + 3;
  return h;
}

void ReportWriter::findingCard(const AuditReport::Finding& f, const SeverityStyle& sev) {
  // Keep a card on one page when it fits on one; longer cards flow on.
  std::string why = whyMarkup(f), remedy = remedyMarkup(f);
  Style zoneStyle = kZoneStyle;
  zoneStyle.color = sev.text;
  const Style& issueStyle = kIssueStyle;
  const Style& textStyle = kCardText;
  double h = cardHeight(f);
  // Only a card shorter than the page area is kept whole; a taller one starts at the cursor and
  // flows on.
  if (h < kBottom - kTop) ensure(h);

  // The decoration is set before the first gap so the top padding is tinted too; space draws the
  // 3.5-wide bar in the full severity colour.
  _deco = {true, sev.fill, tint(sev.fill, 0.09), kLeft, kWidth};
  space(9);
  if (!f.zone.empty()) {
    std::string zone = f.zone;
    std::transform(zone.begin(), zone.end(), zone.begin(),
                   [](unsigned char ch) { return std::toupper(ch); });
    paragraph(zone, zoneStyle);
    space(2);
  }
  paragraph(f.issue, issueStyle);
  if (!f.reason.empty()) {
    space(3);
    paragraph(why, textStyle);
  }
  if (!f.remedy.empty()) {
    space(3);
    paragraph(remedy, textStyle);
  }
  space(9);
  // The decoration is cleared before the 7-point gap, so the space between cards stays untinted.
  _deco = {};
  space(7);
}

void ReportWriter::findingsSection() {
  // The heading, the first severity pill and the first card belong together.
  if (!_r.findings.empty())
    ensure(std::min(cardHeight(_r.findings.front()), kBottom - kTop - 120) + 100);
  heading(label(L::Findings), _r.findings.empty() ? "" : std::to_string(_r.findings.size()));
  if (_r.findings.empty()) {
    paragraph(label(L::NoFindings), {.color = kMuted});
    return;
  }
  // Only the first three rows are checked; the catch-all row is left out by end() - 1.
  auto known = [](const std::string& s) {
    return std::any_of(kSeverities.begin(), kSeverities.end() - 1,
                       [&](const auto& k) { return s == k.key; });
  };
  // Each group keeps the input order of its findings. Severities match case-sensitively, so "high"
  // or an empty severity lands in Other.
  for (const auto& sev : kSeverities) {
    std::vector<const AuditReport::Finding*> group;
    for (const auto& f : _r.findings) {
      // sev.key[0] is zero only for the catch-all row.
      bool match = sev.key[0] ? f.severity == sev.key : !known(f.severity);
      if (match) group.push_back(&f);
    }
    if (group.empty()) continue;

    // The severity pill stays with the first card of its group.
    ensure(std::min(cardHeight(*group.front()), kBottom - kTop - 60) + 40);
    space(4);
    // Severity pill: the application's severity colour as a tint, the word in a darker shade.
    std::string text = std::string(label(sev.label)) + "  ·  " + std::to_string(group.size());
    auto pill = layout(text, {.size = 9.5, .weight = PANGO_WEIGHT_BOLD, .color = sev.text}, 200);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(pill.get(), &w, &h);
    // The pill is the text width plus 20 wide, and its radius is half its height; two half-circle
    // arcs joined by close_path make the capsule.
    double pw = w + 20, ph = h + 8, r = ph / 2;
    Rgb bg = tint(sev.fill, 0.22);
    color(bg);
    cairo_new_sub_path(_cr);
    cairo_arc(_cr, kLeft + pw - r, _y + r, r, -M_PI / 2, M_PI / 2);
    cairo_arc(_cr, kLeft + r, _y + r, r, M_PI / 2, 3 * M_PI / 2);
    cairo_close_path(_cr);
    cairo_fill(_cr);
    color(sev.text);
    drawAt(pill.get(), kLeft + 10, _y + 4);
    // The cursor moves directly, with no page check, because ensure above reserved room for the
    // pill.
    _y += ph + 8;
    for (const auto* f : group) findingCard(*f, sev);
  }
}

void ReportWriter::zonesTable() {
  heading(label(L::Zones));
  // The first column is 120 wide, and the other two split the rest: (495.28 - 120) / 2 is about
  // 187.6 each.
  const double c1 = 120, c2 = (kWidth - c1) / 2;
  auto row = [&](const std::string& a, const std::string& b, const std::string& c, bool head) {
    Style s{.size = head ? 8.5 : 10,
            .weight = head ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL,
            .color = head ? kMuted : kInk};
    Style first = s;
    if (!head) first.weight = PANGO_WEIGHT_BOLD;
    double h = std::max(
        {textHeight(a, first, c1 - 10), textHeight(b, s, c2 - 12), textHeight(c, s, c2 - 12)});
    // A row that fits on a page is kept whole by moving it to a new page when needed.
    if (h < kBottom - kTop - 20) ensure(h + 10);
    // A row still taller than the room left is written as stacked paragraphs, which can flow
    // across pages.
    if (h + 10 > kBottom - _y) {
      // A zone whose notes outrun a page: written as paragraphs instead of a row.
      paragraph(a, first);
      if (!b.empty()) paragraph(b, s, 12);
      if (!c.empty()) paragraph(c, {.size = 10, .color = kMuted}, 12);
      space(6);
      return;
    }
    auto la = layout(a, first, c1 - 10), lb = layout(b, s, c2 - 12), lc = layout(c, s, c2 - 12);
    if (head) {
      color(hex(0xF0F2F6));
      cairo_rectangle(_cr, kLeft, _y, kWidth, h + 8);
      cairo_fill(_cr);
    }
    color(first.color);
    drawAt(la.get(), kLeft + 6, _y + 4);
    color(s.color);
    drawAt(lb.get(), kLeft + c1, _y + 4);
    color(head ? kMuted : kMuted);
    drawAt(lc.get(), kLeft + c1 + c2, _y + 4);
    // Each row takes its height plus 8 (4 above, 4 below), then a 0.5 rule and 1 more.
    _y += h + 8;
    color(kRule);
    cairo_rectangle(_cr, kLeft, _y, kWidth, 0.5);
    cairo_fill(_cr);
    _y += 1;
  };
  row(label(L::Zone), label(L::There), label(L::ZoneNotes), true);
  for (const auto& z : _r.zones) row(z.name, z.there, z.notes, false);
}

// The section order is fixed, and empty sections are skipped except findings, which states that
// none were recorded. Returns the page count, which the second pass uses as the total.
int ReportWriter::write() {
  firstPageHeader();
  overview();

  if (!_r.summary.empty()) {
    heading(label(L::Summary));
    paragraph(_r.summary, {.size = 11});
  }
  if (!_r.strengths.empty()) {
    heading(label(L::Strengths));
    for (const auto& s : _r.strengths) {
      // Keeps the first line together with its tick. top is taken before the paragraph so the tick
      // lines up with that first line.
      ensure(18);
      double top = _y;
      paragraph(s, {}, 18);
      // A green tick beside the first line.
      cairo_set_line_width(_cr, 1.8);
      color(hex(0x14B87A));
      cairo_move_to(_cr, kLeft + 2, top + 7.5);
      cairo_line_to(_cr, kLeft + 6, top + 11.5);
      cairo_line_to(_cr, kLeft + 12.5, top + 3.5);
      cairo_stroke(_cr);
      _y += 3;
    }
  }
  if (!_r.intake.empty()) {
    heading(label(L::Intake));
    for (const auto& qa : _r.intake) {
      // Keeps a question together with the start of its answer.
      ensure(34);
      paragraph(qa.q.empty() ? "—" : qa.q,
                {.size = 9.5, .weight = PANGO_WEIGHT_BOLD, .color = kMuted});
      paragraph(qa.a, {}, 0);
      space(6);
    }
  }
  if (!_r.zones.empty()) zonesTable();
  findingsSection();
  if (!_r.followup.empty()) {
    heading(label(L::Followup));
    paragraph("<b>" + escaped(label(L::FollowupText)) + "</b> " + escaped(_r.followup),
              {.markup = true});
  }
  if (!_r.notes.empty()) {
    heading(label(L::Notes));
    paragraph(_r.notes, {});
  }
  // newPage runs only at breaks, so the last page is closed here.
  footer();
  cairo_show_page(_cr);
  return _page;
}

// cairo's write callback. A null closure discards the bytes, so the counting pass builds no
// output.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  if (closure)
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Renders once into `out` (or nowhere when null) and gives the number of pages.
int renderInto(std::string* out, const AuditReport& r, int totalPages) {
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendTo, out, kPageW, kPageH);
  // Row 0 of the label table is the Title label.
  std::string title = isDevanagariLang(r.lang) ? kLabels[0].hi : kLabels[0].en;
  if (!r.clientName.empty()) title += " — " + r.clientName;
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "TAVO Vaastu suite server");
  if (!r.consultant.empty())
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, r.consultant.c_str());
  cairo_t* cr = cairo_create(surface);
  int pages = ReportWriter(cr, r, totalPages).write();
  // The context's status is read before it is destroyed. Finishing the surface flushes the PDF
  // through appendTo, so a write failure shows up in the surface status, which is then thrown with
  // cairo's message.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(status));
  return pages;
}

}  // namespace

// Two passes are needed because the footer shows the total page count. Both passes break pages
// alike, since the footer text never moves the cursor.
std::string renderAuditPdf(const AuditReport& report) {
  // Font maps and fontconfig are shared state; one report at a time keeps them consistent.
  static std::mutex lock;
  // The static mutex serializes every caller in the process, so a second report waits for the
  // first.
  std::lock_guard guard(lock);
  int pages = renderInto(nullptr, report, 0);  // first pass counts the pages for "n / N"
  std::string pdf;
  renderInto(&pdf, report, pages);
  return pdf;
}

}  // namespace vaastu::suite
