#pragma once
// Geometry of a drawn floor plan: the centre of its outline, the compass sector a point lies in
// as seen from that centre, and the Vastu Purusha Mandala laid over the outline. Points are image
// coordinates (x to the right, y downwards); a bearing is the compass direction, in degrees
// clockwise from north, that the image's "up" faces.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json.h"

namespace vaastu {

struct PlanPoint {
  double x = 0;
  double y = 0;

  // "x", "y".
  Json toJson() const;
  friend bool operator==(const PlanPoint&, const PlanPoint&) = default;
};

// An axis-aligned box of the image: left, top, width, height.
struct PlanBox {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};

// The area centroid of a simple polygon (either winding). A polygon without area (fewer than
// three points, all on one line, or crossing itself so the signed areas cancel) falls back to
// the mean of its points; no points at all give (0, 0).
PlanPoint polygonCentroid(std::span<const PlanPoint> points);

// The bounding box of the points; an empty box at (0, 0) for no points.
PlanBox boundingBox(std::span<const PlanPoint> points);

// The Brahmasthan: a third of the outline's bounding box each way, centred on its centroid.
PlanBox centralNinth(std::span<const PlanPoint> outline);
// Whether `point` lies in the Brahmasthan of `outline` (edges included).
bool inCentralNinth(PlanPoint point, std::span<const PlanPoint> outline);

// A bearing brought into [0, 360).
double normalizeBearing(double degrees);

// The compass direction of `point` seen from `centre`, in [0, 360).
double compassAngle(PlanPoint point, PlanPoint centre, double bearing);

// The zone code of `point` seen from `centre`: 8 sectors (any `zones` but 16) named by the main
// directions or 16 named by the zones, each centred on its direction (N on 0 degrees) and
// half-open turning clockwise, so a point on a boundary belongs to the next zone clockwise.
// The centre itself lies in no sector: an empty code.
std::string_view sectorOf(PlanPoint point, PlanPoint centre, double bearing, int zones);

// ---------------------------------------------------------------------------------------
// Vastu Purusha Mandala: a 9 × 9 grid of padas with 45 deities. Brahma holds the 3 × 3 centre,
// twelve deities the ring around it and the 32 outer padas are the entrance padas of the four
// sides. Grid positions are given with north up: row 0 is the north side, column 0 the west.

enum class MandalaRing { Brahma, Middle, Outer };

struct MandalaDeity {
  std::string_view name;  // catalogue key
  MandalaRing ring;
  // Where the name is written, in pada units from the north-west corner (0..9).
  double col;
  double row;
};

// The 45 deities: Brahma, the middle ring clockwise from the north-east, then the 32 outer
// padas clockwise from the north-east corner (the East, South, West and North entrance pada
// tables in their order).
std::span<const MandalaDeity> mandalaDeities();

struct MandalaCell {
  int row = -1;  // 0..8 with north up; -1 outside the box
  int col = -1;
  std::string_view deity;  // empty outside the box

  bool inside() const { return row >= 0; }
};

// The pada under `point` when the mandala covers `box`, turned by quarter turns so that its
// north side is the side of the box that faces nearest to north (the mandala follows the walls,
// not the needle). Points outside the box, or a box without area, give an empty cell.
MandalaCell mandalaCell(PlanPoint point, const PlanBox& box, double bearing);

// How many clockwise quarter turns take the image's grid to the north-up mandala (0..3).
int mandalaQuarterTurns(double bearing);

// A north-up grid position (pada units, 0..9) as a point of the image for a mandala on `box`.
PlanPoint mandalaToImage(double col, double row, const PlanBox& box, double bearing);

}  // namespace vaastu

namespace vaastu {

// What the floor-plan page keeps between visits: the plan image (a file name in the app's plan
// folder), the bearing, the outline's corners, one point per placed room and the overlays shown.
struct FloorPlanState {
  std::string image;
  double bearing = 0;
  std::vector<PlanPoint> outline;
  std::vector<std::pair<std::string, PlanPoint>> markers;  // room → point, in placing order
  bool showZones = true;
  bool showMandala = false;

  // "image", "bearing", "outline" ([[x, y], ...]), "markers" ({room: [x, y]}), "zones",
  // "mandala".
  Json toJson() const;
  // Reads the stored form. Absent members keep their defaults; a member of the wrong shape, a
  // coordinate that is not a finite number or an image name that is not a plain file name
  // throws std::invalid_argument (the caller keeps the value aside).
  static FloorPlanState fromJson(const Json& json);

  const PlanPoint* marker(std::string_view room) const;
  void setMarker(const std::string& room, PlanPoint point);
  void removeMarker(std::string_view room);
};

// Whether `name` can be a file of the plan folder: not empty, no folder part, not "." or "..".
bool isPlainFileName(std::string_view name);

}  // namespace vaastu
