#include "engine/vaastu_zone_areas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/vaastu.h"

namespace vaastu {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
  double x = 0;
  double y = 0;
};

double cross(Vec a, Vec b) {
  return a.x * b.y - a.y * b.x;
}

// Twice the signed area (shoelace); positive for a clockwise turn on screen (y down).
double doubleArea(const std::vector<Vec>& poly) {
  double sum = 0;
  for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
    const Vec& a = poly[i];
    const Vec& b = poly[(i + 1) % n];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

// The part of `poly` where side(p) >= 0, side being linear through the origin (one pass of
// Sutherland–Hodgman). Against a convex region, a concave polygon may come out with edges
// running back over themselves; they enclose nothing, so the area stays exact.
template <typename Side>
std::vector<Vec> clip(const std::vector<Vec>& poly, Side side) {
  std::vector<Vec> out;
  const std::size_t n = poly.size();
  out.reserve(n + 2);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec& a = poly[i];
    const Vec& b = poly[(i + 1) % n];
    const double sa = side(a);
    const double sb = side(b);
    if (sa >= 0) out.push_back(a);
    if ((sa >= 0) != (sb >= 0)) {
      const double t = sa / (sa - sb);
      out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
  }
  return out;
}

// The image direction of compass-from-up angle `degrees` (0 is up, turning clockwise).
Vec direction(double degrees) {
  const double r = degrees * kPi / 180.0;
  return {std::sin(r), -std::cos(r)};
}

// The part of `poly` inside the axis-aligned box [x0, x1] × [y0, y1].
std::vector<Vec> clipToBox(std::vector<Vec> poly, double x0, double y0, double x1, double y1) {
  poly = clip(poly, [x0](Vec p) { return p.x - x0; });
  poly = clip(poly, [x1](Vec p) { return x1 - p.x; });
  poly = clip(poly, [y0](Vec p) { return p.y - y0; });
  return clip(poly, [y1](Vec p) { return y1 - p.y; });
}

// The area centre of a polygon with twice-signed-area `area2` (edges over themselves add nothing).
Vec centreOf(const std::vector<Vec>& poly, double area2) {
  Vec c;
  for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
    const Vec& a = poly[i];
    const Vec& b = poly[(i + 1) % n];
    const double f = a.x * b.y - b.x * a.y;
    c.x += (a.x + b.x) * f;
    c.y += (a.y + b.y) * f;
  }
  return {c.x / (3 * area2), c.y / (3 * area2)};
}

// The share of [from, to] on a line through `poly` that lies inside it: the horizontal line
// y = level, or the vertical line x = level.
double coveredShare(const std::vector<Vec>& poly, double level, double from, double to,
                    bool horizontal) {
  std::vector<double> cuts;
  for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
    const Vec& a = poly[i];
    const Vec& b = poly[(i + 1) % n];
    const double la = horizontal ? a.y : a.x;
    const double lb = horizontal ? b.y : b.x;
    if ((la > level) == (lb > level)) continue;
    const double t = (level - la) / (lb - la);
    const double pa = horizontal ? a.x : a.y;
    const double pb = horizontal ? b.x : b.y;
    cuts.push_back(pa + t * (pb - pa));
  }
  std::sort(cuts.begin(), cuts.end());
  double inside = 0;
  for (std::size_t i = 0; i + 1 < cuts.size(); i += 2)
    inside += std::max(0.0, std::min(cuts[i + 1], to) - std::max(cuts[i], from));
  return inside / (to - from);
}

// Where the main rectangle begins and ends along one axis: the first and last of `lines` slices
// of [lo, hi] crossing at least half of [from, to].
std::pair<double, double> mainSpan(const std::vector<Vec>& poly, double lo, double hi, double from,
                                   double to, bool horizontal) {
  constexpr int lines = 512;
  const double step = (hi - lo) / lines;
  int first = -1;
  int last = -1;
  for (int i = 0; i < lines; ++i) {
    if (coveredShare(poly, lo + (i + 0.5) * step, from, to, horizontal) < 0.5) continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0) return {lo, hi};
  return {lo + first * step, lo + (last + 1) * step};
}

// The direction code of an image corner (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left)
// with the image's up facing `quarterTurns` quarters clockwise from north.
std::string cornerCode(int corner, int quarterTurns) {
  static constexpr std::array<const char*, 4> kCodes = {"NW", "NE", "SE", "SW"};
  return kCodes[static_cast<std::size_t>((corner + quarterTurns) % 4)];
}

}  // namespace

OutlineCorners outlineCorners(std::span<const PlanPoint> outline, double bearing) {
  OutlineCorners out;
  if (outline.size() < 3) return out;
  std::vector<Vec> poly;
  for (const PlanPoint& p : outline) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return out;
    poly.push_back({p.x, p.y});
  }
  const double total = doubleArea(poly);
  const PlanBox box = boundingBox(outline);
  if (!(std::abs(total) > 1e-12) || !(box.w > 0) || !(box.h > 0)) return out;
  const double right = box.x + box.w;
  const double bottom = box.y + box.h;
  const auto areaIn = [&](double x0, double y0, double x1, double y1, Vec* centre = nullptr) {
    const std::vector<Vec> part = clipToBox(poly, x0, y0, x1, y1);
    if (part.size() < 3) return 0.0;
    const double a2 = doubleArea(part);
    if (centre && a2 != 0) *centre = centreOf(part, a2);
    return a2 / (total > 0 ? 2 : -2);  // unsigned, whatever the winding
  };

  // The main rectangle: rows and columns that cross at least half of the box.
  // Plain variables, not structured bindings: the lambdas below capture them.
  const std::pair<double, double> rows = mainSpan(poly, box.y, bottom, box.x, right, true);
  const std::pair<double, double> columns = mainSpan(poly, box.x, right, box.y, bottom, false);
  const double top = rows.first;
  const double low = rows.second;
  const double left = columns.first;
  const double far = columns.second;
  const double mw = far - left;
  const double mh = low - top;
  if (!(mw > 0) || !(mh > 0)) return out;
  const double mainArea = mw * mh;
  const int turns = mandalaQuarterTurns(bearing);

  // Extensions: what lies in the bands around the main rectangle, by the corner it is near.
  std::array<double, 4> extended{};
  const auto addExtension = [&](double x0, double y0, double x1, double y1, bool alongX,
                                int lowCorner, int highCorner) {
    if (!(x1 > x0) || !(y1 > y0)) return;
    Vec c;
    const double a = areaIn(x0, y0, x1, y1, &c);
    if (a < 0.02 * mainArea) return;
    const double t = alongX ? (c.x - left) / mw : (c.y - top) / mh;
    if (t < 1.0 / 3) extended[static_cast<std::size_t>(lowCorner)] += a / mainArea;
    if (t > 2.0 / 3) extended[static_cast<std::size_t>(highCorner)] += a / mainArea;
  };
  addExtension(box.x, box.y, right, top, true, 0, 1);   // above
  addExtension(box.x, low, right, bottom, true, 3, 2);  // below
  addExtension(box.x, top, left, low, false, 0, 3);     // to the left
  addExtension(far, top, right, low, false, 1, 2);      // to the right
  for (int corner = 0; corner < 4; ++corner)
    if (extended[static_cast<std::size_t>(corner)] > 0)
      out.extensions.push_back(
          {cornerCode(corner, turns), extended[static_cast<std::size_t>(corner)]});

  // Cuts: the main rectangle's corner ninths, at least half missing.
  const double cw = mw / 3;
  const double ch = mh / 3;
  const std::array<Vec, 4> cellOrigin = {
      {{left, top}, {far - cw, top}, {far - cw, low - ch}, {left, low - ch}}};
  for (int corner = 0; corner < 4; ++corner) {
    const Vec o = cellOrigin[static_cast<std::size_t>(corner)];
    const double missing = 1 - areaIn(o.x, o.y, o.x + cw, o.y + ch) / (cw * ch);
    if (missing >= 0.5 - 1e-9)
      out.cuts.push_back({cornerCode(corner, turns), std::min(1.0, missing)});
  }

  const auto larger = [](const CornerReading& a, const CornerReading& b) {
    return a.amount > b.amount;
  };
  std::stable_sort(out.cuts.begin(), out.cuts.end(), larger);
  std::stable_sort(out.extensions.begin(), out.extensions.end(), larger);
  return out;
}

std::vector<ZoneShare> zoneAreas(std::span<const PlanPoint> outline, PlanPoint centre,
                                 double bearing, int zones) {
  if ((zones != 8 && zones != 16) || outline.size() < 3) return {};
  std::vector<Vec> poly;
  poly.reserve(outline.size());
  for (const PlanPoint& p : outline) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    poly.push_back({p.x - centre.x, p.y - centre.y});
  }
  const double total = doubleArea(poly);
  if (!std::isfinite(total) || std::abs(total) < 1e-12) return {};

  const double width = 360.0 / zones;
  const double turn = normalizeBearing(bearing);
  std::vector<ZoneShare> shares;
  shares.reserve(static_cast<std::size_t>(zones));
  for (int k = 0; k < zones; ++k) {
    // Sector k covers compass angles [k·w − w/2, k·w + w/2); on the image, less the bearing.
    const Vec from = direction(k * width - width / 2 - turn);
    const Vec to = direction(k * width + width / 2 - turn);
    std::vector<Vec> part = clip(poly, [from](Vec p) { return cross(from, p); });
    part = clip(part, [to](Vec p) { return cross(p, to); });
    const double share = part.size() < 3 ? 0.0 : doubleArea(part) / total;
    const std::string_view code = zones == 16 ? zoneTable()[static_cast<std::size_t>(k)].code
                                              : directionTable()[static_cast<std::size_t>(k)].code;
    shares.push_back({code, share});
  }
  return shares;
}

Json zoneAreasJson(const std::vector<ZoneShare>& shares) {
  Json out = Json::object();
  for (const ZoneShare& s : shares) {
    double rounded = std::round(s.share * 1e6) / 1e6;
    if (rounded == 0) rounded = 0;  // no "-0"
    out[std::string(s.code)] = rounded;
  }
  return out;
}

int zoneShareMark(double share, int zones) {
  const double fair = 1.0 / (zones > 0 ? zones : 8);
  if (share < kZoneCutBelow * fair) return -1;
  if (share > kZoneExtendedAbove * fair) return 1;
  return 0;
}

}  // namespace vaastu
