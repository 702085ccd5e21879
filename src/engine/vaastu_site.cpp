/*
 * Converts a site to and from the JSON of a site file and checks everything it reads. readSiteFile
 * works in a fixed order: size cap, a parse with limits, format tag, version, then Site::fromJson
 * for the text members, inputs and plan, then the embedded image and its tie to the image the plan
 * names. Every refusal is a SiteFileError whose Reason separates a foreign file, a newer format,
 * an oversized file and an invalid field. writeSiteFile is the inverse path through
 * SiteFile::toJson, and siteSummary runs the Vaastu analyses over a site's inputs into one JSON
 * object.
 */
#include "engine/vaastu_site.h"

#include <algorithm>
#include <cmath>

#include "engine/json_util.h"
#include "engine/vaastu.h"
#include "engine/vaastu_floor_plan.h"
#include "engine/vaastu_reference.h"

namespace vaastu {

namespace {

// Every field-level refusal goes through here, so all of them carry Reason::Invalid and only the
// message differs.
[[noreturn]] void invalid(const std::string& what) {
  throw SiteFileError(SiteFileError::Reason::Invalid, what);
}

// A text member: absent or null gives "", anything but a string is refused.
std::string textOf(const Json& doc, const char* name, std::size_t maxLength) {
  // An absent member and an explicit null are treated alike, so both give an empty string. Callers
  // that need a value, such as the name, must test for empty themselves.
  const Json& v = jsonMember(doc, name);
  if (v.is_null()) return {};
  if (!v.is_string()) invalid(std::string("\"") + name + "\" is not a text");
  std::string text = v.get<std::string>();
  // The limit is on the encoded byte count, not on characters, so a 200-byte name holds fewer than
  // 200 non-ASCII letters.
  if (text.size() > maxLength) invalid(std::string("\"") + name + "\" is too long");
  return text;
}

// A code is accepted if either the direction table or the zone table knows it, so both 8-direction
// and 16-zone codes pass.
bool isDirectionCode(std::string_view code) {
  return findDirection(code) != nullptr || findZone(code) != nullptr;
}

// An empty code means "not set" and always passes; only a non-empty code that its table does not
// know is refused.
void checkCode(std::string_view what, const std::string& code, bool known) {
  if (!code.empty() && !known)
    invalid(std::string(what) + " \"" + code + "\" is not one this version knows");
}

void checkInputs(const VaastuInputs& in) {
  // Only 8 and 16 are valid compass zone counts; any other number makes the whole file invalid.
  if (in.compassZones != 8 && in.compassZones != 16) invalid("the compass shows 8 or 16 zones");
  for (const auto& [room, code] : in.analyzer) {
    if (!findRoom(room)) invalid("the room \"" + room + "\" is not one this version knows");
    checkCode("the direction", code, isDirectionCode(code));
  }
  if (!findBusinessType(in.biz))
    invalid("the business \"" + in.biz + "\" is not one this version knows");
  // Area names are checked against the rules of the site's own business type, so an area that
  // belongs to another type is refused even though it is a known area.
  const std::vector<AreaRule> areas = commercialRulesFor(in.biz);
  for (const auto& entry : in.commercial) {
    const std::string& area = entry.first;
    const bool known = std::any_of(areas.begin(), areas.end(),
                                   [&area](const AreaRule& r) { return r.area == area; });
    if (!known) invalid("the business area \"" + area + "\" is not one this version knows");
    checkCode("the direction", entry.second, isDirectionCode(entry.second));
  }
  checkCode("the plot shape", in.plotShape, findPlotShape(in.plotShape) != nullptr);
  checkCode("the cut corner", in.plotCut, findCornerRule(cutCornerTable(), in.plotCut) != nullptr);
  checkCode("the extended corner", in.plotExt,
            findCornerRule(extendedCornerTable(), in.plotExt) != nullptr);
  checkCode("the road side", in.plotRoad, findCornerRule(roadTable(), in.plotRoad) != nullptr);
  checkCode("the slope", in.plotSlope, findCornerRule(slopeTable(), in.plotSlope) != nullptr);
  checkCode("the entrance facing", in.entranceFacing,
            findEntranceGuide(in.entranceFacing) != nullptr);
  // isfinite rejects NaN and infinities, which the range test alone would let through, because NaN
  // fails both comparisons.
  for (double size : {in.aayadiLength, in.aayadiBreadth})
    if (!std::isfinite(size) || size < 0 || size > 100000)
      invalid("the Aayadi sizes must be between 0 and 100000 feet");
}

}  // namespace

// The plan goes out as stored JSON, so fromJson followed by toJson keeps its members as they were
// read.
Json Site::toJson() const {
  return Json{
      {"name", name},       {"kind", kind},       {"client", client},          {"address", address},
      {"created", created}, {"changed", changed}, {"inputs", inputs.toJson()}, {"plan", plan}};
}

Site Site::fromJson(const Json& json) {
  if (!json.is_object()) invalid("the site is not a JSON object");
  Site site;
  site.name = textOf(json, "name", 200);
  if (site.name.empty()) invalid("the site has no name");
  site.kind = textOf(json, "kind", 20);
  // An absent kind reads as "", which is not in kSiteKinds, so a file must name its kind; the
  // struct's default of "home" does not apply here.
  if (std::find(kSiteKinds.begin(), kSiteKinds.end(), site.kind) == kSiteKinds.end())
    invalid("the kind \"" + site.kind + "\" is not home, commercial or plot");
  site.client = textOf(json, "client", 200);
  site.address = textOf(json, "address", 1000);
  site.created = textOf(json, "created", 40);
  site.changed = textOf(json, "changed", 40);
  const Json& inputs = jsonMember(json, "inputs");
  // readJson is called only when the inputs are an object; a false result from it, or any other
  // type, is refused with one message.
  if (!inputs.is_object() || !site.inputs.readJson(inputs)) invalid("the inputs are not readable");
  checkInputs(site.inputs);
  const Json& plan = jsonMember(json, "plan");
  if (!plan.is_null()) {
    try {
      // The parsed plan is discarded: this call only proves the JSON can be read as a plan, and
      // any exception it throws becomes an Invalid error.
      FloorPlanState::fromJson(plan);
    } catch (const std::exception&) {
      invalid("the floor plan is not readable");
    }
    site.plan = plan;
  }
  return site;
}

Json SiteFile::toJson() const {
  // Without an image name the member is written as null, which readSiteFile reads as "no image",
  // and the base64 text is not written.
  Json image = nullptr;
  if (!imageName.empty()) image = Json{{"name", imageName}, {"data", imageBase64}};
  return Json{{"format", kSiteFileFormat},
              {"version", kSiteFileVersion},
              {"site", site.toJson()},
              {"image", std::move(image)}};
}

std::string writeSiteFile(const SiteFile& file) {
  // Indents by one space, keeps non-ASCII characters unescaped, and replaces invalid UTF-8 instead
  // of throwing, so writing never fails on bad bytes in a name. The trailing newline ends the file
  // text.
  return file.toJson().dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Checks padded standard base64 and computes the decoded length from its size. For example, an
// 8-character text ending in one "=" gives 8 / 4 * 3 - 1 = 5. The empty text passes and gives 0,
// which readSiteFile refuses by requiring more than zero.
long long base64DecodedSize(std::string_view text) {
  if (text.size() % 4 != 0) return -1;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (c == '=') {
      // Only at the end, at most two.
      if (i + 2 < text.size()) return -1;
      ++padding;
    } else if (!alphabet || padding > 0) {
      return -1;
    }
  }
  if (padding > 2) return -1;
  return static_cast<long long>(text.size() / 4 * 3 - padding);
}

SiteFile readSiteFile(std::string_view text) {
  using Reason = SiteFileError::Reason;
  // The size is checked before parsing, so an oversized file costs no parse time and gets its own
  // Reason.
  if (text.size() > kSiteFileMaxBytes)
    throw SiteFileError(Reason::TooLarge, "the file is larger than 64 MB");
  JsonRefusal why = JsonRefusal::None;
  const std::optional<Json> doc = parseJsonLimited(text, json_limits::kDocument, &why);
  if (!doc || !doc->is_object())
    throw SiteFileError(Reason::NotASiteFile, "the file is not a site file (not a JSON object)");
  // The format tag is checked before the version so that a JSON file of another kind is reported
  // as not a site file, not as invalid.
  const Json& format = jsonMember(*doc, "format");
  if (!format.is_string() || format.get<std::string>() != kSiteFileFormat)
    throw SiteFileError(Reason::NotASiteFile, "the file is not a site file (no \"format\": \"" +
                                                  std::string(kSiteFileFormat) + "\")");
  const Json& version = jsonMember(*doc, "version");
  if (!version.is_number_integer() || version.get<long long>() < 1)
    invalid("the file's version is not a whole number from 1");
  // A version above the one this code writes gets NewerVersion, so a caller can tell the user to
  // update instead of calling the file broken.
  if (version.get<long long>() > kSiteFileVersion)
    throw SiteFileError(Reason::NewerVersion,
                        "the file was written by a newer version (format version " +
                            std::to_string(version.get<long long>()) + ")");

  SiteFile file;
  file.site = Site::fromJson(jsonMember(*doc, "site"));
  const Json& image = jsonMember(*doc, "image");
  if (!image.is_null()) {
    if (!image.is_object()) invalid("the image is not a JSON object");
    file.imageName = textOf(image, "name", 255);
    if (!isPlainFileName(file.imageName)) invalid("the image's name is not a plain file name");
    const Json& data = jsonMember(image, "data");
    if (!data.is_string()) invalid("the image's data is not a text");
    file.imageBase64 = data.get<std::string>();
    // Only the form and a non-zero length of the data are checked; the bytes are never decoded
    // here.
    if (base64DecodedSize(file.imageBase64) <= 0) invalid("the image's data is not base64");
  }
  // The plan names its image; an image goes with a plan that names it.
  const std::string planImage =
      file.site.plan.is_null() ? std::string() : FloorPlanState::fromJson(file.site.plan).image;
  // Both directions are enforced: a plan that names an image needs one in the file, and an image
  // with no plan, or with a plan naming another file, is refused.
  if (planImage != file.imageName) {
    if (file.imageName.empty()) invalid("the floor plan's image is missing");
    invalid("the image is not the one the floor plan names");
  }
  return file;
}

// Kind decides only whether the commercial analysis appears; the house, plot and Aayadi analyses
// run for every kind, even on empty inputs.
Json siteSummary(const Site& site) {
  const VaastuInputs& in = site.inputs;
  Json commercial = nullptr;
  if (site.kind == "commercial") commercial = analyzeCommercial(in.commercial, in.biz).toJson();
  Json entrance = nullptr;
  if (const EntranceGuide* guide = findEntranceGuide(in.entranceFacing)) entrance = guide->toJson();
  return Json{
      {"name", site.name},
      {"kind", site.kind},
      {"house", analyze(in.analyzer).toJson()},
      {"commercial", std::move(commercial)},
      {"plot",
       analyzePlot(in.plotShape, in.plotCut, in.plotExt, in.plotRoad, in.plotSlope).toJson()},
      {"entrance", std::move(entrance)},
      {"aayadi", aayadi(in.aayadiLength, in.aayadiBreadth).toJson()}};
}

}  // namespace vaastu
