#include "engine/vaastu_zone_areas.h"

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

}  // namespace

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
    const std::string_view code =
        zones == 16 ? zoneTable()[static_cast<std::size_t>(k)].code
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

}  // namespace vaastu
