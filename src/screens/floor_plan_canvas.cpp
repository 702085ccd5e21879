/*
 * Draws an editable floor plan: an image, a polygon outline with corner handles, room markers and
 * a north needle, plus optional zone sectors, the central ninth and a 9 by 9 mandala grid.
 * Positions are kept in image pixels in FloorPlanState and mapped to widget pixels through _scale
 * and _offset. Scene carries the same mapping for one painting pass, so the on-screen view and
 * renderExport share _paintScene. Mouse, wheel and key input change the selection, the state or
 * the view; edited(false) is emitted while a drag runs and edited(true) when a change is finished.
 * Painting reuses a down-scaled image, a plan-only layer and a base layer, each rebuilt only when
 * its key changes, and the settle timer repaints once motion stops.
 */
#include "screens/floor_plan_canvas.h"

#include <QAccessible>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "engine/i18n.h"
#include "engine/vaastu.h"
#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/direction_names.h"
#include "widgets/emoji_label.h"

namespace vaastu {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Upper zoom limit: 8 widget pixels per image pixel.
constexpr double kMaxScale = 8;
// Marker radius in widget pixels, multiplied by the scene's unit when drawn. A press hits a marker
// within 2 px more.
constexpr double kMarkerRadius = 15;
// Corner handle radius. A press hits a handle within 5 px more, so handles are easier to grab than
// they look.
constexpr double kHandleRadius = 6;

// The screen direction of a compass angle on a plan whose up faces `bearing`.
QPointF compassVector(double compassDegrees, double bearing) {
  // Angles run clockwise from screen up. Because screen y grows downward, up is (0, -1). Compass
  // 90 with bearing 0 gives (1, 0), pointing right; with bearing 90 it gives (0, -1), pointing up.
  const double r = (compassDegrees - bearing) * kPi / 180.0;
  return QPointF(std::sin(r), -std::cos(r));
}

double distance(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double len2 = QPointF::dotProduct(ab, ab);
  // A segment of zero length counts as the point a.
  if (len2 <= 0) return distance(p, a);
  // t is the projection of p onto the segment, clamped to [0, 1], so points beyond either end are
  // measured to the nearer end.
  const double t = std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0);
  return distance(p, a + t * ab);
}

// The colour of a room's placement: green where it is ideal, amber where good, red otherwise.
QColor placementColour(const HudTheme& th, const std::string& room, std::string_view code) {
  // An unknown room, or a marker with no sector code, gets the primary colour instead of a
  // verdict.
  const RoomRule* rule = findRoom(room);
  if (!rule || code.empty()) return th.primary;
  const std::string dir = to8(code);
  auto has = [&](const auto& list) {
    return std::find(list.begin(), list.end(), dir) != list.end();
  };
  // The ideal list is checked before the good list, so a direction that appears in both counts as
  // ideal.
  if (has(rule->ideal)) return th.good;
  if (has(rule->good)) return th.caution;
  return th.bad;
}

// How far a ray from `from` along the unit vector `dir` runs until it meets the polygon's
// boundary; when it meets none (the centre outside an odd outline) it runs past the polygon.
double rayToOutline(QPointF from, QPointF dir, const QPolygonF& poly) {
  // For each edge, solves from + t·dir = a + v·e with 2D cross products, skips edges parallel to
  // the ray, and keeps the smallest t > 0 whose v lies in [0, 1]. From (0,0) along (1,0), the edge
  // from (5,-1) to (5,1) gives den = 2, t = 5 and v = 0.5, so the ray meets it at distance 5.
  double best = -1;
  const int n = int(poly.size());
  for (int i = 0; i < n; ++i) {
    const QPointF a = poly[i];
    const QPointF e = poly[(i + 1) % n] - a;
    const double den = dir.x() * e.y() - dir.y() * e.x();
    if (std::abs(den) < 1e-12) continue;
    const QPointF w = a - from;
    const double t = (w.x() * e.y() - w.y() * e.x()) / den;      // along the ray
    const double v = (w.x() * dir.y() - w.y() * dir.x()) / den;  // along the edge
    if (t > 1e-9 && v >= 0 && v <= 1 && (best < 0 || t < best)) best = t;
  }
  if (best >= 0) return best;
  const QRectF r = poly.boundingRect();
  return std::hypot(r.width(), r.height());
}

// A colour emoji drawn once per size: the colour font is slow to draw every frame.
// Text on a solid fill of `colour`: whichever of the theme's surface and on-surface reads better.
QColor textOn(const HudTheme& th, const QColor& colour) {
  // Chooses whichever of surface and onSurface has the higher contrast ratio against the fill; a
  // tie goes to surface.
  return contrastRatio(th.surface, colour) >= contrastRatio(th.onSurface, colour) ? th.surface
                                                                                  : th.onSurface;
}

// A short text on a rounded plate, centred on `at`.
// A font with its metrics, made once per frame for all the plates that use it.
struct PlateFont {
  // Building the metrics once here lets every plate that shares this font measure text without
  // building them again.
  explicit PlateFont(const QFont& f) : font(f), fm(f) {}
  QFont font;
  QFontMetricsF fm;
};

void plateText(QPainter& p, QPointF at, const QString& text, const PlateFont& pf, const QColor& fg,
               const QColor& bg, double pad, double maxWidth = 0, const QColor& border = {}) {
  const QFontMetricsF& fm = pf.fm;
  QString shown = text;
  // Text is elided only when a width limit is given and the text is wider than the limit minus
  // both paddings. elidedText always gets at least 4 px.
  if (maxWidth > 0 && fm.horizontalAdvance(shown) > maxWidth - 2 * pad)
    shown = fm.elidedText(text, Qt::ElideRight, std::max(4.0, maxWidth - 2 * pad));
  const double w = fm.horizontalAdvance(shown) + 2 * pad;
  // The plate is one text line plus 0.6 pad tall, and a corner radius of half that height makes
  // both ends fully round.
  const double h = fm.height() + pad * 0.6;
  const QRectF r(at.x() - w / 2, at.y() - h / 2, w, h);
  // A light plate on a light drawing needs its rim to be seen.
  p.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
  p.setBrush(bg);
  p.drawRoundedRect(r, h / 2, h / 2);
  p.setFont(pf.font);
  p.setPen(fg);
  // Placed by its baseline: the plate is already measured, no layout is needed.
  p.drawText(QPointF(r.left() + pad, at.y() - fm.height() / 2 + fm.ascent()), shown);
}

// plateText through a cache of finished plates. Plates whose width limits differ by less than
// four pixels elide alike and share one picture.
void cachedPlateText(QHash<QString, QPixmap>& cache, QPainter& p, QPointF at, const QString& text,
                     const PlateFont& pf, const QColor& fg, const QColor& bg, double pad,
                     double maxWidth = 0, const QColor& border = {}) {
  // The device pixel ratio is part of the key, so sprites drawn for one screen are not reused at
  // another density.
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  // maxWidth is bucketed into 4 px steps, and the elision limit is step × 4. Both 101 and 103 give
  // step 25 and a limit of 100, while 99 gives step 24 and a limit of 96. A cached plate may
  // therefore elide slightly narrower than plateText would.
  const int step = maxWidth > 0 ? int(maxWidth / 4) : 0;
  // Every input that changes the picture goes into the key, joined by QChar(0x1f); an invalid
  // border is written as 0.
  const QString key = text + QChar(0x1f) + pf.font.key() + QChar(0x1f) +
                      QString::number(fg.rgba()) + QChar(0x1f) + QString::number(bg.rgba()) +
                      QChar(0x1f) + QString::number(border.isValid() ? border.rgba() : 0u) +
                      QChar(0x1f) + QString::number(pad) + QChar(0x1f) + QString::number(step) +
                      QChar(0x1f) + QString::number(dpr);
  auto it = cache.constFind(key);
  if (it == cache.constEnd()) {
    // Past 2048 entries the whole cache is dropped before the new sprite is inserted, which bounds
    // its memory without tracking age.
    if (cache.size() > 2048) cache.clear();
    const double limit = step * 4.0;
    const QFontMetricsF& fm = pf.fm;
    QString shown = text;
    if (limit > 0 && fm.horizontalAdvance(shown) > limit - 2 * pad)
      shown = fm.elidedText(text, Qt::ElideRight, std::max(4.0, limit - 2 * pad));
    // One extra pixel on every side keeps the antialiased rim inside the sprite.
    const QSizeF size(fm.horizontalAdvance(shown) + 2 * pad + 2, fm.height() + pad * 0.6 + 2);
    QPixmap sprite((size * dpr).toSize());
    sprite.setDevicePixelRatio(dpr);
    sprite.fill(Qt::transparent);
    QPainter sp(&sprite);
    sp.setRenderHint(QPainter::Antialiasing);
    sp.setRenderHint(QPainter::TextAntialiasing);
    plateText(sp, QPointF(size.width() / 2, size.height() / 2), shown, pf, fg, bg, pad, 0, border);
    sp.end();
    it = cache.insert(key, sprite);
  }
  // The sprite's device-pixel size is divided by the ratio, so it is centred on at at its logical
  // size.
  const QSizeF size = QSizeF(it->size()) / dpr;
  p.drawPixmap(at - QPointF(size.width() / 2, size.height() / 2), *it);
}

}  // namespace

struct FloorPlanCanvas::Scene {
  // Widget pixels per image pixel for this pass.
  double scale = 1;
  QPointF offset;
  double unit = 1;  // multiplies strokes and text
  QRectF bounds;
  // When exporting, the full image is drawn directly, plates bypass the cache, and selection marks
  // and handles are left out.
  bool exporting = false;
  bool planDrawn = false;           // the plan picture is already on the device
  const HudTheme* theme = nullptr;  // the current theme when null

  // The same mapping as toWidget, but with this scene's scale and offset, so an export can use its
  // own.
  QPointF map(PlanPoint p) const { return offset + QPointF(p.x * scale, p.y * scale); }
};

FloorPlanCanvas::FloorPlanCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("floorPlan.canvas"));
  // StrongFocus lets the canvas take Tab and the arrow keys that move the selection.
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  // Every paintView fills the whole rect, either with the background colour or with a full-size
  // layer, so Qt need not clear the widget first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(tq("Floor plan"));
  setMinimumSize(minimumSizeHint());
  // Restarted by each frame drawn on the fast path. 150 ms after the last one it requests a
  // repaint, which then takes the layered, exact path.
  _settle.setSingleShot(true);
  _settle.setInterval(150);
  connect(&_settle, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

// A new image invalidates every cache tied to the old one. _scaledFor = 0 matches no real scale,
// then the view is fitted.
void FloorPlanCanvas::setImage(QImage image) {
  _image = std::move(image);
  _scaled = QPixmap();
  _scaledFor = 0;
  _layerKey.clear();
  _lastKey.clear();
  fitToView();
}

void FloorPlanCanvas::setPlanState(FloorPlanState state) {
  _state = std::move(state);
  // The state may come with fewer corners or markers than before. A selection or selected edge
  // past the new end is cleared, or reset to edge 0.
  const int corners = static_cast<int>(_state.outline.size());
  if (_selItem == Item::Handle && _selIndex >= corners) select(Item::None, -1);
  if (_selItem == Item::Marker && _selIndex >= static_cast<int>(_state.markers.size()))
    select(Item::None, -1);
  if (_selEdge >= corners) _selEdge = 0;
  _updateAccessibleText();
  update();
}

void FloorPlanCanvas::setZones(int zones) {
  // Any value other than 16 becomes 8.
  _zones = zones == 16 ? 16 : 8;
  update();
}

void FloorPlanCanvas::setPickRoom(const std::string& room) {
  // While non-empty, a left click on the image places this room's marker instead of clearing the
  // selection.
  _pickRoom = room;
}

void FloorPlanCanvas::select(Item item, int index) {
  // None always carries index -1, so equal selections compare equal and emit nothing.
  if (item == Item::None) index = -1;
  if (item == _selItem && index == _selIndex) return;
  _selItem = item;
  _selIndex = index;
  // Selecting a corner also selects the edge that starts at it, which is the edge addCorner
  // splits.
  if (item == Item::Handle) _selEdge = index;
  _updateAccessibleText();
  update();
  emit selectionChanged();
}

std::string FloorPlanCanvas::selectedRoom() const {
  if (_selItem != Item::Marker || _selIndex < 0 ||
      _selIndex >= static_cast<int>(_state.markers.size()))
    return {};
  return _state.markers[static_cast<std::size_t>(_selIndex)].first;
}

void FloorPlanCanvas::addCorner() {
  auto& o = _state.outline;
  // Needs at least two corners to have an edge to split.
  if (o.size() < 2) return;
  // The selected edge is clamped into range. A midpoint is inserted after corner i and selected.
  // With 4 corners and edge 3, a = o[3] and b = o[0], and the new corner becomes o[4], between
  // them in the closed loop.
  const auto i = static_cast<std::size_t>(std::clamp(_selEdge, 0, static_cast<int>(o.size()) - 1));
  const PlanPoint a = o[i];
  const PlanPoint b = o[(i + 1) % o.size()];
  o.insert(o.begin() + static_cast<std::ptrdiff_t>(i + 1),
           PlanPoint{(a.x + b.x) / 2, (a.y + b.y) / 2});
  select(Item::Handle, static_cast<int>(i + 1));
  emit edited(true);
  update();
}

void FloorPlanCanvas::removeSelected() {
  if (_selItem == Item::Marker && _selIndex >= 0 &&
      _selIndex < static_cast<int>(_state.markers.size())) {
    // A selected marker is always removable.
    _state.markers.erase(_state.markers.begin() + _selIndex);
    select(Item::None, -1);
    emit edited(true);
  } else if (_selItem == Item::Handle && _state.outline.size() > 3 && _selIndex >= 0 &&
             _selIndex < static_cast<int>(_state.outline.size())) {
    // A corner is removed only while more than three remain, so the outline never drops below a
    // triangle through this call. The selected edge becomes the one before it; deleting corner 0
    // gives edge 0.
    _state.outline.erase(_state.outline.begin() + _selIndex);
    _selEdge = std::max(0, _selIndex - 1);
    select(Item::None, -1);
    emit edited(true);
  }
  update();
}

void FloorPlanCanvas::nudge(double dx, double dy) {
  switch (_selItem) {
    case Item::Needle:
      // For the needle, the arrows turn the bearing by dx + dy degrees, rounded to a tenth. Left
      // and Up turn it back, Right and Down forward, by 1 degree or 10 with Shift.
      _state.bearing = normalizeBearing(std::round((_state.bearing + dx + dy) * 10) / 10);
      break;
    case Item::Handle: {
      PlanPoint& p = _state.outline[static_cast<std::size_t>(_selIndex)];
      // Offsets are in widget pixels and are divided by the scale. At scale 0.5 one press moves a
      // corner 2 image pixels, and the result is clamped to the image.
      p = _clampToImage({p.x + dx / _scale, p.y + dy / _scale});
      break;
    }
    case Item::Marker: {
      PlanPoint& p = _state.markers[static_cast<std::size_t>(_selIndex)].second;
      p = _clampToImage({p.x + dx / _scale, p.y + dy / _scale});
      break;
    }
    case Item::None:
      return;
  }
  _updateAccessibleText();
  update();
  emit edited(true);
}

QPointF FloorPlanCanvas::toWidget(PlanPoint p) const {
  return _offset + QPointF(p.x * _scale, p.y * _scale);
}

PlanPoint FloorPlanCanvas::toImage(QPointF p) const {
  // Inverse of toWidget.
  return PlanPoint{(p.x() - _offset.x()) / _scale, (p.y() - _offset.y()) / _scale};
}

void FloorPlanCanvas::fitToView() {
  // Fit mode stays on until the user zooms or pans, so resizeEvent refits in the meantime.
  _fit = true;
  // With no image or no size, the view falls back to scale 1 at the origin.
  if (_image.isNull() || width() <= 0 || height() <= 0) {
    _scale = 1;
    _offset = QPointF();
    update();
    return;
  }
  // The needle's dial keeps its own strip, so that no corner handle starts under it.
  constexpr double margin = 16;
  // The dial strip is the needle's diameter plus 28 px. It goes at the right when removing it
  // still leaves a width at least as large as the height, otherwise at the top. A 1000 by 600
  // widget puts it at the right whenever 1000 minus the strip is at least 600.
  const double dial = 2 * dialRadius + 28;
  const bool dialBeside = width() - dial >= height();
  const double right = dialBeside ? dial : margin;
  const double top = dialBeside ? margin : dial;
  const double sx = (width() - margin - right) / _image.width();
  const double sy = (height() - top - margin) / _image.height();
  // The smaller of the two axis scales fits the whole image, never below 1e-3.
  _scale = std::max(1e-3, std::min(sx, sy));
  // The image is centred in the area left by the margins and the dial strip.
  _offset = QPointF(margin + (width() - margin - right - _image.width() * _scale) / 2,
                    top + (height() - top - margin - _image.height() * _scale) / 2);
  update();
}

void FloorPlanCanvas::zoomBy(double factor, QPointF anchor) {
  if (_image.isNull()) return;
  // Zooming out stops at a quarter of the scale that fits the whole widget (margins ignored),
  // never below 1e-3. Zooming in stops at kMaxScale.
  const double fit = std::min(double(width()) / _image.width(), double(height()) / _image.height());
  const double next = std::clamp(_scale * factor, std::max(1e-3, fit * 0.25), kMaxScale);
  // The image point under the anchor is found at the old scale, and the offset is solved so the
  // same point maps back to the anchor. The plan zooms about the pointer.
  const PlanPoint under = toImage(anchor);
  _scale = next;
  _offset = anchor - QPointF(under.x * _scale, under.y * _scale);
  _fit = false;
  _clampOffset();
  update();
}

void FloorPlanCanvas::_clampOffset() {
  // Keep at least a quarter of the view covered by the plan, so it cannot be lost off-screen.
  const double w = _image.width() * _scale;
  const double h = _image.height() * _scale;
  const double keepX = std::min(w, width() / 4.0);
  const double keepY = std::min(h, height() / 4.0);
  // A plan 2000 px wide in an 800 px view gives keepX = 200, so offset.x stays within [-1800,
  // 600].
  _offset.setX(std::clamp(_offset.x(), keepX - w, width() - keepX));
  _offset.setY(std::clamp(_offset.y(), keepY - h, height() - keepY));
}

PlanPoint FloorPlanCanvas::_clampToImage(PlanPoint p) const {
  // max(0, …) keeps the upper bound from going below the lower one, since std::clamp needs ordered
  // bounds.
  return PlanPoint{std::clamp(p.x, 0.0, double(std::max(0, _image.width()))),
                   std::clamp(p.y, 0.0, double(std::max(0, _image.height())))};
}

QPointF FloorPlanCanvas::dialCentre() const {
  // Matches the painted dial only while the scene unit is 1, which is the case for the on-screen
  // view.
  return QPointF(width() - dialRadius - 14, dialRadius + 14);
}

void FloorPlanCanvas::_setBearingFromDial(QPointF widgetPoint) {
  const QPointF d = widgetPoint - dialCentre();
  // Within 1 px of the centre there is no direction to take, so the bearing is left unchanged.
  if (std::hypot(d.x(), d.y()) < 1) return;
  // The needle points where the pointer is: that is north on the plan.
  const double fromUp = std::atan2(d.x(), -d.y()) * 180.0 / kPi;
  // fromUp is the pointer's clockwise angle from straight up, and the bearing is its negative. A
  // pointer straight right gives fromUp = 90 and a bearing of -90 normalised, and compassVector(0,
  // -90) = (1, 0) puts north under the pointer.
  _state.bearing = normalizeBearing(std::round(-fromUp * 10) / 10);
}

void FloorPlanCanvas::_ensureScaled() {
  // Only a zoomed-out view draws from a scaled copy. At scale 1 or more, _paintScene reads the
  // visible part of _image.
  if (_image.isNull() || _scale >= 1) return;
  if (!_scaled.isNull() && _scaledFor == _scale) return;
  // Rounded to whole pixels, at least 1 by 1.
  const QSize size(std::max(1, int(std::lround(_image.width() * _scale))),
                   std::max(1, int(std::lround(_image.height() * _scale))));
  _scaled =
      QPixmap::fromImage(_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  _scaledFor = _scale;
}

QImage FloorPlanCanvas::renderExport(int maxSide) const {
  if (_image.isNull()) return {};
  // The longest side is scaled down to maxSide and never enlarged. A 4000 by 2000 image with
  // maxSide 2000 gives s = 0.5 and a 2000 by 1000 output.
  const double s = std::min(1.0, double(maxSide) / std::max(_image.width(), _image.height()));
  QImage out(std::max(1, int(std::lround(_image.width() * s))),
             std::max(1, int(std::lround(_image.height() * s))),
             QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::white);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  Scene scene;
  scene.scale = s;
  // With that output, unit = 2000 / 900 ≈ 2.2, so strokes, plates and markers grow with the
  // picture.
  scene.unit = std::max(1.0, std::max(out.width(), out.height()) / 900.0);
  scene.bounds = QRectF(out.rect());
  scene.exporting = true;
  // A plan for a client's report is printed on white: always in the light colours.
  static const HudTheme light = buildHudTheme(Brightness::Light);
  // Built once, the first time an export runs.
  scene.theme = &light;
  // Part::All draws the full image through drawImage, and the exporting flag leaves out the
  // handles and selection marks.
  _paintScene(p, scene, Part::All);
  return out;
}

void FloorPlanCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintView(p);
}

void FloorPlanCanvas::paintView(QPainter& p) {
  const HudTheme& th = currentHudTheme();
  p.setRenderHint(QPainter::Antialiasing);
  if (_image.isNull()) {
    // The page lays its invitation to open a plan over this (a text and a button).
    p.fillRect(rect(), over(th.primary, 0.04, th.background));
    return;
  }
  // A new zoom level is first drawn by stretching the picture made for the previous one, which
  // costs one blit; the exact picture is made once the view holds still (the settle timer's
  // frame below), so the plan at rest looks exactly as before.
  if (_scaled.isNull()) _ensureScaled();
  // Kept at unit 1, so sizes on screen are in widget pixels.
  Scene scene;
  scene.scale = _scale;
  scene.offset = _offset;
  scene.bounds = QRectF(rect());
  // The plan and the overlays that a marker's drag does not touch are kept in a layer until
  // one of their inputs changes; a frame then blits it and draws handles, markers and needle.
  Json key = _state.toJson();
  // Markers are left out of the key, so dragging a marker alone keeps the base layer valid.
  key.erase("markers");
  // The view and the look are added to the key, so zoom, pan, size, pixel ratio, zone count,
  // brightness or language each rebuild the layers.
  key["view"] = {_scale, _offset.x(), _offset.y(), width(), height(), devicePixelRatioF()};
  key["look"] = {_zones, th.isDark(), std::string(currentLanguage())};
  std::string keyText = key.dump();
  // Fast path: the key differs both from the cached layer and from the previous frame, meaning
  // something other than markers changed since then. A repaint with an unchanged key takes the
  // other branch, which is how the settle timer's repaint produces the exact layered picture.
  if (keyText != _layerKey && keyText != _lastKey) {
    // Changing while it is dragged (a corner, the needle): the overlays are drawn straight
    // over the plan picture, which only the view changes.
    _lastKey = std::move(keyText);
    // _ensureScaled is not called here, so a new zoom level keeps stretching the previous scaled
    // picture.
    const qreal dpr = devicePixelRatioF();
    // exact records whether the scaled picture matches the current zoom. Since it is in planKey,
    // the plan layer is redrawn once the settle repaint has made the exact picture.
    const bool exact = _scale >= 1 || _scaledFor == _scale;
    // The plan key omits the outline and bearing, so dragging a corner or the needle reuses the
    // plan picture and redraws only the overlays.
    const std::string planKey = Json{_scale, _offset.x(), _offset.y(), width(),          height(),
                                     dpr,    th.isDark(), exact,       _image.cacheKey()}
                                    .dump();
    if (planKey != _planKey || _planLayer.isNull()) {
      _planLayer = QPixmap((QSizeF(size()) * dpr).toSize());
      _planLayer.setDevicePixelRatio(dpr);
      _planLayer.fill(over(th.primary, 0.04, th.background));
      QPainter lp(&_planLayer);
      Scene planOnly = scene;
      // Part::Plan returns right after the image.
      _paintScene(lp, planOnly, Part::Plan);
      _planKey = planKey;
    }
    p.drawPixmap(0, 0, _planLayer);
    // planDrawn makes _paintScene skip the image and the wide halo strokes.
    scene.planDrawn = true;
    _paintScene(p, scene, Part::All);
    _settle.start();
  } else {
    // The exact scaled picture is made before the base layer is drawn from it.
    _ensureScaled();
    if (keyText != _layerKey || _layer.isNull()) {
      const qreal dpr = devicePixelRatioF();
      _layer = QPixmap((QSizeF(size()) * dpr).toSize());
      _layer.setDevicePixelRatio(dpr);
      _layer.fill(over(th.primary, 0.04, th.background));
      QPainter lp(&_layer);
      lp.setRenderHint(QPainter::Antialiasing);
      // Part::Base draws the image, central ninth, zones, mandala and outline.
      _paintScene(lp, scene, Part::Base);
      _layerKey = std::move(keyText);
    }
    p.drawPixmap(0, 0, _layer);
    // Part::Top draws over the layer every frame: the selected edge, handles, centre dot, markers
    // and needle.
    _paintScene(p, scene, Part::Top);
  }
  if (hasFocus()) {
    p.setPen(QPen(th.primary, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

void FloorPlanCanvas::_paintScene(QPainter& p, const Scene& s, Part part) const {
  const HudTheme& th = s.theme ? *s.theme : currentHudTheme();
  const double u = s.unit;
  // Part::All draws both halves, and Part::Plan counts as base but stops after the image.
  const bool base = part != Part::Top;
  const bool top = part != Part::Base;

  // The plan itself.
  const QRectF imageRect(s.offset, QSizeF(_image.width() * s.scale, _image.height() * s.scale));
  if (!base || s.planDrawn) {
    // Already in a cached layer.
  } else if (s.exporting) {
    p.drawImage(imageRect, _image);
  } else if (s.scale < 1 && !_scaled.isNull() && _scaledFor == s.scale) {
    // The cached picture is already at this scale, so it is blitted one to one.
    p.drawPixmap(imageRect.topLeft(), _scaled);
  } else if (s.scale < 1 && !_scaled.isNull()) {
    // The picture of another zoom level, stretched until the view settles.
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(imageRect, _scaled, QRectF(_scaled.rect()));
    p.restore();
  } else {
    // Zoomed in: only the visible part of the image is drawn.
    const QRectF visible = imageRect.intersected(s.bounds);
    // The visible rectangle is mapped back into image pixels to pick the source.
    if (!visible.isEmpty()) {
      const QRectF source((visible.left() - s.offset.x()) / s.scale,
                          (visible.top() - s.offset.y()) / s.scale, visible.width() / s.scale,
                          visible.height() / s.scale);
      p.drawImage(visible, _image, source);
    }
  }
  if (part == Part::Plan) return;

  const auto& outline = _state.outline;
  const bool hasOutline = outline.size() >= 3;
  // The centroid and bounding box are used below only when the outline has at least three corners.
  const PlanPoint centre = polygonCentroid(outline);
  const PlanBox box = boundingBox(outline);
  const QPointF c = s.map(centre);
  const QColor halo = withOpacity(th.surface, 0.55);
  const QColor rim = withOpacity(th.outline, 0.8);

  QPolygonF poly;
  for (const PlanPoint& pt : outline) poly << s.map(pt);

  if (hasOutline && base) {
    // Brahmasthan.
    const PlanBox n = centralNinth(outline);
    // The central ninth is drawn as a rectangle mapped from the image box.
    const QRectF ninth(s.map({n.x, n.y}), s.map({n.x + n.w, n.y + n.h}));
    p.setBrush(withOpacity(th.caution, 0.20));
    p.setPen(QPen(th.caution, 1.5 * u, Qt::DashLine));
    p.drawRect(ninth);

    // Zone sectors, their lines kept inside the outline.
    if (_state.showZones) {
      // Each sector is 45 degrees wide for 8 zones and 22.5 for 16.
      const double width = 360.0 / _zones;
      // Each line runs from the centre to the first wall of the outline it meets (a clip path
      // would cost more than the rest of the frame).
      QVector<QLineF> lines;
      for (int k = 0; k < _zones; ++k) {
        // Lines are drawn at (k + 0.5) × width, the borders between sectors, while labels sit at k
        // × width. For 8 zones the lines fall at 22.5, 67.5 and so on, and the first label sits at
        // 0.
        const QPointF dir = compassVector((k + 0.5) * width, _state.bearing);
        lines << QLineF(c, c + dir * rayToOutline(c, dir, poly));
      }
      // The halo is left out of the frames drawn while a corner or the needle moves: wide
      // antialiased strokes are the dearest part of such a frame.
      if (!s.planDrawn) {
        p.setPen(QPen(halo, 3.5 * u));
        p.drawLines(lines);
      }
      p.setPen(QPen(th.primary, 1.4 * u));
      p.drawLines(lines);
      // Labels sit on a circle whose radius is 0.42 (16 zones) or 0.36 (8 zones) of the box's
      // smaller side.
      const double radius = std::min(box.w, box.h) * s.scale * (_zones == 16 ? 0.42 : 0.36);
      const PlateFont font(hudFont(int(std::lround((_zones == 16 ? 10 : 12) * u)), 700));
      for (int k = 0; k < _zones; ++k) {
        // Table entry k is placed at compass angle k × width, and entry 0 gets the north styling.
        const std::string_view code =
            _zones == 16 ? zoneTable()[std::size_t(k)].code : directionTable()[std::size_t(k)].code;
        const QPointF at = c + compassVector(k * width, _state.bearing) * radius;
        const bool north = k == 0;
        const QColor fg = north ? th.onPrimary : th.onSurface;
        const QColor bg = north ? th.primary : withOpacity(th.surface, 0.9);
        if (s.exporting)
          plateText(p, at, qs(code), font, fg, bg, 5 * u, 0, rim);
        else
          cachedPlateText(_plates, p, at, qs(code), font, fg, bg, 5 * u, 0, rim);
      }
    }

    // Vastu Purusha Mandala over the outline's bounding box.
    if (_state.showMandala && box.w > 0 && box.h > 0) {
      // at(gx, gy) maps grid coordinates 0 to 9 onto the outline's bounding box.
      const QRectF r(s.map({box.x, box.y}), s.map({box.x + box.w, box.y + box.h}));
      auto at = [&](double gx, double gy) {
        return QPointF(r.left() + gx * r.width() / 9, r.top() + gy * r.height() / 9);
      };
      const QColor line = withOpacity(th.tertiary, 0.75);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(line, 1 * u));
      // Straight grid lines need no antialiasing, and are much cheaper without it.
      p.setRenderHint(QPainter::Antialiasing, false);
      // Ten lines each way make the nine cells.
      for (int i = 0; i <= 9; ++i) {
        p.drawLine(at(i, 0), at(i, 9));
        p.drawLine(at(0, i), at(9, i));
      }
      // Ring boundaries, the four devas' blocks and the corner diagonals: the same whichever
      // side is north, so they are drawn straight on the image's grid.
      p.setPen(QPen(th.tertiary, 2.2 * u));
      // The rectangles from 1 to 8 and from 0 to 9 bound the outer ring, and the filled one from 3
      // to 6 is the centre block.
      p.drawRect(QRectF(at(1, 1), at(8, 8)));
      p.drawRect(QRectF(at(0, 0), at(9, 9)));
      p.setBrush(withOpacity(th.tertiary, 0.10));
      p.drawRect(QRectF(at(3, 3), at(6, 6)));
      p.setBrush(Qt::NoBrush);
      for (double g : {3.0, 6.0}) {
        p.drawLine(at(g, 1), at(g, 3));
        p.drawLine(at(g, 6), at(g, 8));
        p.drawLine(at(1, g), at(3, g));
        p.drawLine(at(6, g), at(8, g));
      }
      p.setRenderHint(QPainter::Antialiasing, true);
      p.drawLine(at(1, 1), at(3, 3));
      p.drawLine(at(8, 1), at(6, 3));
      p.drawLine(at(1, 8), at(3, 6));
      p.drawLine(at(8, 8), at(6, 6));
      const double cell = std::min(r.width(), r.height()) / 9;
      // The name size is a fifth of a cell, kept between 7 and 12 units.
      const int px = int(std::clamp(cell * 0.2, 7.0 * u, 12.0 * u));
      const QColor plate = withOpacity(th.surface, 0.72);
      // Every name is in the same script, so two fonts serve them all.
      const QString sample = tq("Brahma");
      // The same sample text picks both fonts.
      const PlateFont nameFont(hudFont(px, 600, 0, sample));
      const PlateFont brahmaFont(hudFont(px + 4, 800, 0, sample));
      for (const MandalaDeity& d : mandalaDeities()) {
        // Each deity's position comes from mandalaToImage for the current bearing. A name may be 3
        // cells wide for Brahma, 1.6 for the middle ring and 1 for the rest.
        const PlanPoint ip = mandalaToImage(d.col, d.row, box, _state.bearing);
        const QString name = tq(d.name);
        const bool brahma = d.ring == MandalaRing::Brahma;
        const PlateFont& font = brahma ? brahmaFont : nameFont;
        const double maxWidth = brahma                          ? cell * 3
                                : d.ring == MandalaRing::Middle ? cell * 1.6
                                                                : cell;
        if (s.exporting)
          plateText(p, s.map(ip), name, font, th.onSurface, plate, 3 * u, maxWidth, rim);
        else
          cachedPlateText(_plates, p, s.map(ip), name, font, th.onSurface, plate, 3 * u, maxWidth,
                          rim);
      }
    }

    // Outline and its corner handles.
    p.setBrush(Qt::NoBrush);
    // The halo is skipped on fast frames, as for the zone lines.
    if (!s.planDrawn) {
      p.setPen(QPen(halo, 4 * u));
      p.drawPolygon(poly);
    }
    p.setPen(QPen(th.primary, 2 * u));
    p.drawPolygon(poly);
  }
  if (hasOutline && top) {
    if (!s.exporting) {
      const int n = int(outline.size());
      // The edge index is clamped into range before poly is indexed.
      const int e = std::clamp(_selEdge, 0, n - 1);
      p.setPen(QPen(withOpacity(th.primary, 0.55), 6 * u, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(poly[e], poly[(e + 1) % n]);
      for (int i = 0; i < n; ++i) {
        const bool sel = _selItem == Item::Handle && _selIndex == i;
        const double r = (sel ? kHandleRadius + 2 : kHandleRadius) * u;
        p.setPen(QPen(th.primary, 2 * u));
        p.setBrush(sel ? th.primary : th.surface);
        p.drawEllipse(poly[i], r, r);
      }
    }

    // The centre.
    p.setPen(QPen(th.surface, 1.5 * u));
    // The centre dot is drawn in Top, so it stays above the base layer.
    p.setBrush(th.caution);
    p.drawEllipse(c, 5 * u, 5 * u);
  }

  // Part::Base stops here. Markers and the needle belong to Top, so a marker drag never rebuilds
  // the layer.
  if (!top) return;

  // Room markers.
  const int emojiPx = int(std::lround(16 * u));
  // The marker loop itself: each marker gets its sector, its placement colour and its emoji.
  const PlateFont codeFont(hudFont(int(std::lround(11 * u)), 800));
  for (std::size_t i = 0; i < _state.markers.size(); ++i) {
    const auto& [room, point] = _state.markers[i];
    const QPointF m = s.map(point);
    // A marker has a sector only when there is an outline. The sector comes from the marker's
    // point, the centroid and the bearing at the current zone count.
    const std::string_view code =
        hasOutline ? sectorOf(point, centre, _state.bearing, _zones) : std::string_view{};
    const bool inCentre = hasOutline && inCentralNinth(point, outline);
    const bool sel = !s.exporting && _selItem == Item::Marker && _selIndex == int(i);
    // A marker inside the central ninth always gets the bad colour, whatever its room's rules say.
    const QColor ring = inCentre ? th.bad : placementColour(th, room, code);
    const double r = kMarkerRadius * u;
    if (sel) {
      p.setPen(Qt::NoPen);
      p.setBrush(withOpacity(th.primary, 0.30));
      p.drawEllipse(m, r + 6 * u, r + 6 * u);
    }
    p.setPen(QPen(ring, (sel ? 4 : 2.5) * u));
    p.setBrush(withOpacity(th.surface, 0.92));
    p.drawEllipse(m, r, r);
    const RoomRule* rule = findRoom(room);
    // A room with no rule shows "?" as its glyph.
    const QPixmap& glyph = emojiPixmap(qs(rule ? rule->icon : std::string_view("?")), emojiPx);
    p.drawPixmap(QRectF(m.x() - glyph.width() / 2.0, m.y() - glyph.height() / 2.0, glyph.width(),
                        glyph.height()),
                 glyph, QRectF(glyph.rect()));
    if (!code.empty())
      plateText(p, m + QPointF(0, r + 10 * u), qs(code), codeFont, textOn(th, ring), ring, 4 * u);
  }

  // North needle, in the view's top-right corner.
  const double dr = dialRadius * u;
  // The dial is placed from s.bounds, so in an export it sits at the output's top-right corner,
  // scaled by u.
  const QPointF dc(s.bounds.right() - dr - 14 * u, s.bounds.top() + dr + 14 * u);
  const bool dialSel = !s.exporting && _selItem == Item::Needle;
  p.setPen(QPen(dialSel ? th.primary : th.outline, (dialSel ? 3 : 1.5) * u));
  p.setBrush(withOpacity(th.surface, 0.9));
  p.drawEllipse(dc, dr, dr);
  p.setPen(QPen(th.outlineVariant, 1 * u));
  // Ticks every 45 degrees. Even k, the cardinal points, get longer ticks (8 units against 4).
  for (int k = 0; k < 8; ++k) {
    const QPointF v = compassVector(k * 45.0, _state.bearing);
    p.drawLine(dc + v * (dr - (k % 2 ? 4 : 8) * u), dc + v * (dr - 1 * u));
  }
  const QPointF north = compassVector(0, _state.bearing);
  // side is north turned a quarter turn, which gives the needle its 5-unit half width.
  const QPointF side(-north.y(), north.x());
  QPolygonF tip;
  tip << dc + north * (dr - 10 * u) << dc + side * (5 * u) << dc - side * (5 * u);
  QPolygonF tail;
  tail << dc - north * (dr - 14 * u) << dc + side * (5 * u) << dc - side * (5 * u);
  p.setPen(Qt::NoPen);
  p.setBrush(th.bad);
  p.drawPolygon(tip);
  p.setBrush(th.onSurfaceVariant);
  p.drawPolygon(tail);
  const PlateFont nFont(hudFont(int(std::lround(11 * u)), 800));
  plateText(p, dc + north * (dr + 1 * u), QStringLiteral("N"), nFont, th.onPrimary, th.bad, 4 * u);
  // The bearing is shown with one decimal and a degree sign.
  const QString degrees = QString::number(_state.bearing, 'f', 1) + QChar(0x00B0);
  plateText(p, dc + QPointF(0, dr + 14 * u), degrees,
            PlateFont(hudFont(int(std::lround(10 * u)), 600)), th.onSurface,
            withOpacity(th.surface, 0.9), 4 * u, 0, rim);
}

void FloorPlanCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Outside fit mode a resize keeps the offset, clamped again so the plan stays on screen.
  if (_fit) {
    fitToView();
  } else {
    _clampOffset();
  }
}

void FloorPlanCanvas::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const QPointF pos = event->position();
  _dragLast = pos;
  _dragMoved = false;
  // Middle button, or left button with Space held, pans. Nothing else is selected.
  if (event->button() == Qt::MiddleButton ||
      (event->button() == Qt::LeftButton && _spaceHeld && hasImage())) {
    _drag = Drag::Pan;
    setCursor(Qt::ClosedHandCursor);
    return;
  }
  if (event->button() != Qt::LeftButton || !hasImage()) return;

  // Markers are tested from last to first, and later ones are painted on top, so the marker that
  // is seen is the one picked.
  for (int i = int(_state.markers.size()) - 1; i >= 0; --i) {
    if (distance(pos, toWidget(_state.markers[std::size_t(i)].second)) <= kMarkerRadius + 2) {
      select(Item::Marker, i);
      _drag = Drag::Item;
      return;
    }
  }
  // Corners are tested only after markers.
  for (int i = 0; i < int(_state.outline.size()); ++i) {
    if (distance(pos, toWidget(_state.outline[std::size_t(i)])) <= kHandleRadius + 5) {
      select(Item::Handle, i);
      _drag = Drag::Item;
      return;
    }
  }
  // Markers and corners first: one may have been dragged under the dial.
  if (distance(pos, dialCentre()) <= dialRadius + 6) {
    // The needle turns on press, and _dragMoved is set so release emits edited(true) even if the
    // pointer does not move.
    select(Item::Needle, 0);
    _setBearingFromDial(pos);
    _drag = Drag::Item;
    _dragMoved = true;
    update();
    emit edited(false);
    return;
  }
  const PlanPoint at = toImage(pos);
  const bool onImage = at.x >= 0 && at.y >= 0 && at.x <= _image.width() && at.y <= _image.height();
  if (!_pickRoom.empty() && onImage) {
    // The loop after setMarker selects the marker with the placed room, the last one if several
    // match.
    _state.setMarker(_pickRoom, at);
    for (int i = 0; i < int(_state.markers.size()); ++i)
      if (_state.markers[std::size_t(i)].first == _pickRoom) select(Item::Marker, i);
    // The drag continues, so the new marker follows the pointer until release.
    _drag = Drag::Item;
    update();
    emit edited(true);
    return;
  }
  const int n = int(_state.outline.size());
  for (int i = 0; i < n; ++i) {
    if (distanceToSegment(pos, toWidget(_state.outline[std::size_t(i)]),
                          toWidget(_state.outline[std::size_t((i + 1) % n)])) <= 6) {
      select(Item::None, -1);
      _selEdge = i;
      update();
      return;
    }
  }
  select(Item::None, -1);
  // A press that hits nothing clears the selection and emits emptyClick.
  emit emptyClick();
}

void FloorPlanCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  if (_drag == Drag::Pan) {
    // Panning moves the offset by the pointer's change since the last event, then clamps it.
    _offset += pos - _dragLast;
    _fit = false;
    _clampOffset();
    _dragLast = pos;
    update();
    return;
  }
  if (_drag != Drag::Item) return;
  _dragLast = pos;
  _dragMoved = true;
  switch (_selItem) {
    case Item::Needle:
      _setBearingFromDial(pos);
      break;
    case Item::Handle:
      // Dragged corners and markers are clamped to the image.
      _state.outline[std::size_t(_selIndex)] = _clampToImage(toImage(pos));
      break;
    case Item::Marker:
      _state.markers[std::size_t(_selIndex)].second = _clampToImage(toImage(pos));
      break;
    case Item::None:
      return;
  }
  update();
  // edited(false) fires for every move of a drag, and release sends one edited(true).
  emit edited(false);
}

void FloorPlanCanvas::mouseReleaseEvent(QMouseEvent*) {
  const Drag was = _drag;
  _drag = Drag::None;
  if (was == Drag::Pan) {
    // The open hand comes back if Space is still held after a pan.
    setCursor(_spaceHeld ? Qt::OpenHandCursor : Qt::ArrowCursor);
    return;
  }
  // A press with no movement changed nothing, so release emits nothing.
  if (was == Drag::Item && _dragMoved) {
    _updateAccessibleText();
    emit edited(true);
  }
}

void FloorPlanCanvas::wheelEvent(QWheelEvent* event) {
  // One wheel notch is 120 units and zooms 1.2 times. Two notches give 1.44, and finer wheels give
  // fractional steps.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0 || !hasImage()) return;
  zoomBy(std::pow(1.2, steps), event->position());
  event->accept();
}

bool FloorPlanCanvas::_cycle(bool forward) {
  // The order a keyboard user walks: the needle, the corners, then the markers.
  const int corners = int(_state.outline.size());
  // Positions are 0 for the needle, 1 to corners for the corners, then the markers. With 4 corners
  // and 2 markers the total is 7, and going forward from corner 3 (position 4) lands on 5, marker
  // 0.
  const int total = hasImage() ? 1 + corners + int(_state.markers.size()) : 0;
  int pos = -1;
  if (_selItem == Item::Needle) pos = 0;
  if (_selItem == Item::Handle) pos = 1 + _selIndex;
  if (_selItem == Item::Marker) pos = 1 + corners + _selIndex;
  const int next = pos < 0 ? (forward ? 0 : total - 1) : pos + (forward ? 1 : -1);
  // Stepping past either end clears the selection and returns false, so Tab then leaves the
  // canvas. With no image the total is 0 and every step returns false.
  if (next < 0 || next >= total) {
    select(Item::None, -1);
    return false;
  }
  if (next == 0) {
    select(Item::Needle, 0);
  } else if (next <= corners) {
    select(Item::Handle, next - 1);
  } else {
    select(Item::Marker, next - 1 - corners);
  }
  return true;
}

bool FloorPlanCanvas::event(QEvent* event) {
  // Focus changes repaint the focus frame.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
  // Tab and Backtab are taken here because Qt's focus chain would otherwise use them before
  // keyPressEvent sees them.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    const bool backtab = key->key() == Qt::Key_Backtab ||
                         (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if ((tab || backtab) && _cycle(tab)) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void FloorPlanCanvas::keyPressEvent(QKeyEvent* event) {
  // Alt+Left is the page's Back; Ctrl and Alt combinations belong to the window.
  if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Shift makes a nudge 10 units (pixels or degrees) instead of 1.
  const double step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
  switch (event->key()) {
    case Qt::Key_Left:
      nudge(-step, 0);
      break;
    case Qt::Key_Right:
      nudge(step, 0);
      break;
    case Qt::Key_Up:
      nudge(0, -step);
      break;
    case Qt::Key_Down:
      nudge(0, step);
      break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      removeSelected();
      break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      zoomBy(1.25);
      break;
    case Qt::Key_Minus:
      zoomBy(0.8);
      break;
    case Qt::Key_0:
      fitToView();
      break;
    case Qt::Key_Space:
      // Auto-repeat is ignored, so holding Space sets the mode once.
      if (!event->isAutoRepeat()) {
        _spaceHeld = true;
        setCursor(Qt::OpenHandCursor);
      }
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void FloorPlanCanvas::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
    _spaceHeld = false;
    // While a pan runs, the closed hand stays until the button is released.
    if (_drag != Drag::Pan) setCursor(Qt::ArrowCursor);
    event->accept();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void FloorPlanCanvas::_updateAccessibleText() {
  // The description names the selection. A marker also gets its sector's name when the outline has
  // at least three corners, and no selection gives an empty text.
  QString text;
  switch (_selItem) {
    case Item::Needle:
      text = tq("North needle") + QStringLiteral(": ") + QString::number(_state.bearing, 'f', 1) +
             QChar(0x00B0);
      break;
    case Item::Handle:
      text = tq("Corner") + QLatin1Char(' ') + QString::number(_selIndex + 1);
      break;
    case Item::Marker: {
      const auto& [room, point] = _state.markers[std::size_t(_selIndex)];
      text = tq(room);
      if (_state.outline.size() >= 3)
        text +=
            QStringLiteral(": ") +
            codeName(qs(sectorOf(point, polygonCentroid(_state.outline), _state.bearing, _zones)));
      break;
    }
    case Item::None:
      break;
  }
  setAccessibleDescription(text);
  // The change is announced only when an assistive client is active.
  if (QAccessible::isActive()) {
    QAccessibleEvent ev(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&ev);
  }
}

}  // namespace vaastu
