/*
 * Geometry for a floor-plan image: the outline's centroid and bounding box, its central ninth,
 * compass sectors around a centre, and a 9 × 9 mandala of 45 deities. Points are image coordinates
 * with y growing downward. The bearing is the compass direction the image's up faces; sectorOf
 * rotates by it exactly, while mandalaCell and mandalaToImage rotate by it in whole quarter turns.
 * FloorPlanState is read from and written to JSON, and malformed input is rejected through
 * unreadable with std::invalid_argument. Room markers are kept as an ordered list keyed by room
 * name.
 */
#include "engine/vaastu_floor_plan.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/vaastu.h"
#include "engine/vaastu_reference.h"

namespace vaastu {
namespace {

// Used to turn atan2's radians into degrees.
constexpr double kPi = 3.14159265358979323846;

// Angles are rounded to a billionth of a degree so that a point placed exactly on a sector
// boundary is not pushed to either side by the last bit of atan2.
double tidyDegrees(double degrees) {
  // For example, 44.99999999999 becomes 45.0, so the point falls on the boundary as intended.
  return std::round(degrees * 1e9) / 1e9;
}

// The twelve deities around Brahma, clockwise from the north-east. Each corner block of 2 × 2
// padas is split along its diagonal towards the mandala's corner: the first of a pair holds the
// triangle on the counter-clockwise side.
constexpr std::array<MandalaDeity, 13> kInner{{
    {"Brahma", MandalaRing::Brahma, 4.5, 4.5},
    {"Apa", MandalaRing::Middle, 6 + 2.0 / 3, 1 + 2.0 / 3},
    {"Apavatsa", MandalaRing::Middle, 6 + 4.0 / 3, 1 + 4.0 / 3},
    {"Aryaman", MandalaRing::Middle, 7, 4.5},
    {"Savita", MandalaRing::Middle, 6 + 4.0 / 3, 6 + 2.0 / 3},
    {"Savitra", MandalaRing::Middle, 6 + 2.0 / 3, 6 + 4.0 / 3},
    {"Vivasvan", MandalaRing::Middle, 4.5, 7},
    {"Indra", MandalaRing::Middle, 1 + 4.0 / 3, 6 + 4.0 / 3},
    {"Jaya", MandalaRing::Middle, 1 + 2.0 / 3, 6 + 2.0 / 3},
    {"Mitra", MandalaRing::Middle, 2, 4.5},
    {"Rudra", MandalaRing::Middle, 1 + 2.0 / 3, 1 + 4.0 / 3},
    {"Rajayakshma", MandalaRing::Middle, 1 + 4.0 / 3, 1 + 2.0 / 3},
    {"Prithvidhara", MandalaRing::Middle, 4.5, 2},
}};

// Indices into kInner, and also into deities(), which copies kInner first; the order must match
// kInner.
enum Inner {
  kBrahma,
  kApa,
  kApavatsa,
  kAryaman,
  kSavita,
  kSavitra,
  kVivasvan,
  kIndra,
  kJaya,
  kMitra,
  kRudra,
  kRajayakshma,
  kPrithvidhara
};

// The outer ring starts at the north-east corner and runs clockwise: the East padas down the
// east side, the South padas along the south side towards the west, and so on.
constexpr std::array<std::string_view, 4> kOuterSides{"E", "S", "W", "N"};

// Builds the 13 inner entries followed by 8 padas per side in kOuterSides order, each placed at
// the centre of its border cell. East runs from (8.5, 0.5) down to (8.5, 7.5), and south runs from
// (8.5, 8.5) west along row 8.5. A side that findPadaSide does not know leaves its names empty.
std::array<MandalaDeity, 45> buildDeities() {
  std::array<MandalaDeity, 45> all{};
  std::copy(kInner.begin(), kInner.end(), all.begin());
  std::size_t k = kInner.size();
  for (std::size_t s = 0; s < kOuterSides.size(); ++s) {
    const PadaSide* side = findPadaSide(kOuterSides[s]);
    for (std::size_t i = 0; i < 8; ++i) {
      const double step = static_cast<double>(i) + 0.5;
      double col = 0;
      double row = 0;
      switch (s) {
        case 0:
          col = 8.5, row = step;
          break;
        case 1:
          col = 9 - step, row = 8.5;
          break;
        case 2:
          col = 0.5, row = 9 - step;
          break;
        default:
          col = step, row = 0.5;
          break;
      }
      all[k++] = MandalaDeity{side ? side->padas[i].name : std::string_view{}, MandalaRing::Outer,
                              col, row};
    }
  }
  return all;
}

// Built on the first call only, as a function-local static.
const std::array<MandalaDeity, 45>& deities() {
  static const std::array<MandalaDeity, 45> all = buildDeities();
  return all;
}

// The deity index of a north-up grid position (u across from the west, v down from the north,
// both in [0, 9)).
std::size_t deityAt(double u, double v) {
  // Truncation to cells, which assumes u and v lie in [0, 9).
  const int col = static_cast<int>(u);
  const int row = static_cast<int>(v);
  const std::size_t outer = kInner.size();
  // The order of the four border tests settles the corner cells: (8,0) goes to East, (8,8) to
  // South, (0,8) to West and (0,0) to North, matching where buildDeities places them.
  if (col == 8 && row <= 7) return outer + static_cast<std::size_t>(row);
  if (row == 8 && col >= 1) return outer + 8 + static_cast<std::size_t>(8 - col);
  if (col == 0 && row >= 1) return outer + 16 + static_cast<std::size_t>(8 - row);
  if (row == 0) return outer + 24 + static_cast<std::size_t>(col);
  // Within the 7 × 7 inside the border, columns and rows 3–5 together form Brahma's 3 × 3. The
  // rest of those columns go to Prithvidhara (north) or Vivasvan (south), and the rest of those
  // rows go to Mitra (west) or Aryaman (east).
  const bool midCols = col >= 3 && col <= 5;
  const bool midRows = row >= 3 && row <= 5;
  if (midCols && midRows) return kBrahma;
  if (midCols) return row <= 2 ? kPrithvidhara : kVivasvan;
  if (midRows) return col >= 6 ? kAryaman : kMitra;
  // The corner blocks: a point on the diagonal belongs to the deity clockwise from it.
  if (row <= 2 && col >= 6) return (u - 6) + (v - 1) < 2 ? kApa : kApavatsa;
  // South-east block: above the u = v line is Savita, and on or below it is Savitra.
  if (row >= 6 && col >= 6) return (u - 6) > (v - 6) ? kSavita : kSavitra;
  // South-west block: past the (1,8)–(3,6) diagonal is Indra, and on or before it is Jaya.
  if (row >= 6) return (u - 1) + (v - 6) > 2 ? kIndra : kJaya;
  // North-west block: below the u = v line is Rudra, and on or above it is Rajayakshma.
  return (v - 1) > (u - 1) ? kRudra : kRajayakshma;
}

}  // namespace

Json PlanPoint::toJson() const {
  Json j = Json::object();
  j["x"] = x;
  j["y"] = y;
  return j;
}

// An empty span gives a default point, and one or two points give their mean. Otherwise this is
// the shoelace formula: area2 is twice the signed area, so dividing by 3 × area2 works for either
// winding. Example: the square (0,0), (2,0), (2,2), (0,2) gives area2 8 and cx = cy = 24, so the
// centroid is (1, 1).
PlanPoint polygonCentroid(std::span<const PlanPoint> points) {
  if (points.empty()) return {};
  double meanX = 0;
  double meanY = 0;
  for (const PlanPoint& p : points) {
    meanX += p.x;
    meanY += p.y;
  }
  const auto n = static_cast<double>(points.size());
  const PlanPoint mean{meanX / n, meanY / n};
  if (points.size() < 3) return mean;
  // Measured from the first point, so that large coordinates do not eat the precision.
  const PlanPoint origin = points.front();
  double area2 = 0;
  double cx = 0;
  double cy = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PlanPoint& a = points[i];
    const PlanPoint& b = points[(i + 1) % points.size()];
    const double ax = a.x - origin.x, ay = a.y - origin.y;
    const double bx = b.x - origin.x, by = b.y - origin.y;
    const double cross = ax * by - bx * ay;
    area2 += cross;
    cx += (ax + bx) * cross;
    cy += (ay + by) * cross;
  }
  const PlanBox box = boundingBox(points);
  const double scale = std::max(1.0, box.w * box.h);
  // A collinear outline, one whose area is tiny against its box (floor of 1), or a non-finite sum
  // falls back to the vertex mean.
  if (!std::isfinite(area2) || std::abs(area2) <= 1e-9 * scale) return mean;
  return PlanPoint{origin.x + cx / (3 * area2), origin.y + cy / (3 * area2)};
}

// x and y are the minimum corner, which is the top-left because image y grows downward. An empty
// span gives a default box.
PlanBox boundingBox(std::span<const PlanPoint> points) {
  if (points.empty()) return {};
  double left = points.front().x, right = left;
  double top = points.front().y, bottom = top;
  for (const PlanPoint& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return PlanBox{left, top, right - left, bottom - top};
}

// The box is a third of the outline's width and height, centred on the centroid rather than the
// box centre, so it moves towards the outline's mass.
PlanBox centralNinth(std::span<const PlanPoint> outline) {
  const PlanBox box = boundingBox(outline);
  const PlanPoint c = polygonCentroid(outline);
  return PlanBox{c.x - box.w / 6, c.y - box.h / 6, box.w / 3, box.h / 3};
}

// The edges count as inside. An outline with fewer than three points has no central ninth.
bool inCentralNinth(PlanPoint point, std::span<const PlanPoint> outline) {
  if (outline.size() < 3) return false;
  const PlanBox n = centralNinth(outline);
  return point.x >= n.x && point.x <= n.x + n.w && point.y >= n.y && point.y <= n.y + n.h;
}

// Non-finite input gives 0. The last check maps a sum that rounds up to 360 back to 0; e.g. -1e-15
// + 360 becomes 360.0, which returns 0. For example, -90 gives 270 and 720 gives 0.
double normalizeBearing(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  return d >= 360.0 ? 0.0 : d;
}

// Because image y grows downward, atan2(dx, -dy) measures clockwise from up. A point straight to
// the right of the centre gives 90; with bearing 90 (up faces east) that becomes 180, south.
double compassAngle(PlanPoint point, PlanPoint centre, double bearing) {
  const double dx = point.x - centre.x;
  const double dy = point.y - centre.y;
  // Clockwise from the image's up, then turned by the direction that up faces.
  const double fromUp = std::atan2(dx, -dy) * 180.0 / kPi;
  return normalizeBearing(tidyDegrees(normalizeBearing(fromUp) + normalizeBearing(bearing)));
}

// A point on the centre has no sector and gives an empty code. Adding half a sector centres each
// sector on its code's angle: with eight sectors, 340 gives floor(362.5 / 45) = 8, and 8 % 8 = 0
// is N, while 30 gives 1, NE. Any zones value other than 16 uses the eight directions.
std::string_view sectorOf(PlanPoint point, PlanPoint centre, double bearing, int zones) {
  if (point.x == centre.x && point.y == centre.y) return {};
  const double angle = compassAngle(point, centre, bearing);
  if (zones == 16) {
    const auto table = zoneTable();
    const auto index = static_cast<std::size_t>(std::floor((angle + 11.25) / 22.5)) % table.size();
    return table[index].code;
  }
  const auto table = directionTable();
  const auto index = static_cast<std::size_t>(std::floor((angle + 22.5) / 45.0)) % table.size();
  return table[index].code;
}

std::span<const MandalaDeity> mandalaDeities() {
  return deities();
}

// Rounds to the nearest quarter turn: 44 gives 0, 45 gives 1, 300 gives 3, and 350 gives floor(395
// / 90) = 4, which wraps to 0.
int mandalaQuarterTurns(double bearing) {
  return static_cast<int>(std::floor((normalizeBearing(bearing) + 45.0) / 90.0)) % 4;
}

// A box with zero or NaN size, or a point outside the box (edges inclusive), gives a default cell.
// Clamping just below 9 puts the right and bottom edges in the last cell.
MandalaCell mandalaCell(PlanPoint point, const PlanBox& box, double bearing) {
  if (!(box.w > 0) || !(box.h > 0)) return {};
  if (!(point.x >= box.x && point.x <= box.x + box.w && point.y >= box.y &&
        point.y <= box.y + box.h))
    return {};
  constexpr double kLast = 9.0 - 1e-9;
  double u = std::clamp((point.x - box.x) / box.w * 9.0, 0.0, kLast);
  double v = std::clamp((point.y - box.y) / box.h * 9.0, 0.0, kLast);
  // Turning the image clockwise brings its north side up: its left column becomes the top row.
  for (int q = mandalaQuarterTurns(bearing); q > 0; --q) {
    // Each quarter turn maps (u, v) to (9 − v, u). With bearing 90, the image's top-left (0, 0)
    // becomes u = 9, clamped to just below 9, and v = 0, which is column 8, row 0: the north-east
    // cell. The clamp is needed because 9 − v reaches 9 when v is 0.
    const double nu = 9.0 - v;
    v = u;
    u = std::clamp(nu, 0.0, kLast);
  }
  MandalaCell cell;
  cell.col = static_cast<int>(u);
  cell.row = static_cast<int>(v);
  cell.deity = deities()[deityAt(u, v)].name;
  return cell;
}

// Undoes mandalaCell's turn: each quarter turn maps (u, v) to (v, 9 − u). There is no clamp, so
// deity centres such as 4.5 map exactly.
PlanPoint mandalaToImage(double col, double row, const PlanBox& box, double bearing) {
  double u = col;
  double v = row;
  for (int q = mandalaQuarterTurns(bearing); q > 0; --q) {
    const double nv = 9.0 - u;
    u = v;
    v = nv;
  }
  return PlanPoint{box.x + u * box.w / 9.0, box.y + v * box.h / 9.0};
}

}  // namespace vaastu

namespace vaastu {
namespace {

// Every read failure becomes std::invalid_argument, prefixed with "floor plan: ".
[[noreturn]] void unreadable(const char* what) {
  throw std::invalid_argument(std::string("floor plan: ") + what);
}

Json pointJson(PlanPoint p) {
  return Json::array({p.x, p.y});
}

// Requires exactly two numbers, and rejects infinities and NaN.
PlanPoint readPoint(const Json& j) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    unreadable("a point is not an [x, y] pair");
  const PlanPoint p{j[0].get<double>(), j[1].get<double>()};
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) unreadable("a point is not finite");
  return p;
}

}  // namespace

// Rejects empty names, "." and "..", and any name containing a slash, backslash, colon or NUL, so
// the name has no directory or drive part.
bool isPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\:") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// Markers are written as an object keyed by room name, and the outline as a list of [x, y] pairs.
Json FloorPlanState::toJson() const {
  Json j = Json::object();
  j["image"] = image;
  j["bearing"] = bearing;
  Json corners = Json::array();
  for (const PlanPoint& p : outline) corners.push_back(pointJson(p));
  j["outline"] = std::move(corners);
  Json rooms = Json::object();
  for (const auto& [room, p] : markers) rooms[room] = pointJson(p);
  j["markers"] = std::move(rooms);
  j["zones"] = showZones;
  j["mandala"] = showMandala;
  return j;
}

// Every key is optional, and a missing or null key keeps the default. Any wrong type throws, so no
// partly read state is returned. The bearing is normalised on reading, e.g. -90 becomes 270.
// Markers go through setMarker, so a repeated room name leaves one entry.
FloorPlanState FloorPlanState::fromJson(const Json& json) {
  if (!json.is_object()) unreadable("not an object");
  FloorPlanState s;
  if (auto it = json.find("image"); it != json.end() && !it->is_null()) {
    if (!it->is_string()) unreadable("image is not a text");
    s.image = it->get<std::string>();
    if (!s.image.empty() && !isPlainFileName(s.image)) unreadable("image is not a file name");
  }
  if (auto it = json.find("bearing"); it != json.end() && !it->is_null()) {
    if (!it->is_number() || !std::isfinite(it->get<double>())) unreadable("bearing");
    s.bearing = normalizeBearing(it->get<double>());
  }
  if (auto it = json.find("outline"); it != json.end() && !it->is_null()) {
    if (!it->is_array()) unreadable("outline is not a list");
    for (const Json& p : *it) s.outline.push_back(readPoint(p));
  }
  if (auto it = json.find("markers"); it != json.end() && !it->is_null()) {
    if (!it->is_object()) unreadable("markers is not an object");
    for (auto m = it->begin(); m != it->end(); ++m) s.setMarker(m.key(), readPoint(m.value()));
  }
  // Pairs each switch key with the field it sets, so both switches share the same null and type
  // checks.
  for (auto [key, field] :
       {std::pair{"zones", &s.showZones}, std::pair{"mandala", &s.showMandala}}) {
    if (auto it = json.find(key); it != json.end() && !it->is_null()) {
      if (!it->is_boolean()) unreadable("an overlay switch is not true or false");
      *field = it->get<bool>();
    }
  }
  return s;
}

// A linear search. The pointer is valid only until markers next changes.
const PlanPoint* FloorPlanState::marker(std::string_view room) const {
  for (const auto& [name, p] : markers)
    if (name == room) return &p;
  return nullptr;
}

// An existing room is updated in place and keeps its position in the list; a new room is appended.
void FloorPlanState::setMarker(const std::string& room, PlanPoint point) {
  for (auto& [name, p] : markers)
    if (name == room) {
      p = point;
      return;
    }
  markers.emplace_back(room, point);
}

// Removes every entry with that name, and does nothing when there is none.
void FloorPlanState::removeMarker(std::string_view room) {
  std::erase_if(markers, [&](const auto& m) { return m.first == room; });
}

}  // namespace vaastu
