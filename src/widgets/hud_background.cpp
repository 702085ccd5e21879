#include "widgets/hud_background.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

#include "theme/theme.h"
#include "utils/when_done.h"
#include "widgets/pool_render.h"

namespace vaastu {

// What a picture of the backdrop is made from (the wash does not depend on the pixel ratio).
struct BackdropKey {
  QSize size;
  qreal dpr = 0;
  QRgb accent = 0, glow = 0, base = 0;
  bool dark = false;
  bool operator==(const BackdropKey&) const = default;
};

namespace {

int& renders() {
  static int count = 0;
  return count;
}

// The wash and the glows at a quarter of the size, for the last size and colours drawn.
struct WashCache {
  BackdropKey key;
  QImage small;
};

WashCache& washCache() {
  static WashCache c;
  return c;
}

// A vertical grid line as an image, blended row by row on this thread: a translucent fill as
// tall as the window would be handed to the thread pool in pieces, one thread switch each.
QImage makeGridColumn(QRgb colour, int height, qreal dpr) {
  QImage image(std::max(1, qRound(dpr)), static_cast<int>(std::ceil(height * dpr)),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(qPremultiply(colour));
  image.setDevicePixelRatio(dpr);
  return image;
}

// The column the GUI thread draws with, kept for the last height and colour.
const QImage& gridColumn(const QColor& colour, int height, qreal dpr) {
  struct Column {
    QRgb colour = 0;
    QImage image;
  };
  static Column c;
  const QSize device(std::max(1, qRound(dpr)), static_cast<int>(std::ceil(height * dpr)));
  if (c.image.size() != device || c.image.devicePixelRatio() != dpr || c.colour != colour.rgba())
    c = Column{colour.rgba(), makeGridColumn(colour.rgba(), height, dpr)};
  return c.image;
}

// Draws the part `area` of a backdrop of `size` from its small wash and its grid column.
void paintBackdrop(QPainter& p, const QImage& small, const QImage& column, const QColor& line,
                   const QSize& size, const QRect& area) {
  p.save();
  // Within one rectangle the raster engine blends images row by row on this thread; a clip of
  // several rectangles would send it through the general path.
  p.setClipRect(area);
  // Enlarged without filtering: the wash changes by less than one colour step from one small
  // pixel to the next, so it looks the same as a filtered enlargement at a fraction of the cost.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), small);
  const int step = HudPainter::gridStep;
  const int firstX = (area.left() + step - 1) / step * step;
  for (int x = firstX; x <= area.right(); x += step) p.drawImage(QPointF(x, 0), column);
  const int firstY = (area.top() + step - 1) / step * step;
  for (int y = firstY; y <= area.bottom(); y += step)
    p.fillRect(QRect(area.left(), y, area.width(), 1), line);
  p.restore();
}

// The whole backdrop at device resolution, for repaints once the window has settled.
struct BackdropCache {
  BackdropKey key;
  QPixmap pixmap;
};

BackdropCache& backdropCache() {
  static BackdropCache c;
  return c;
}

}  // namespace

HudPainter::HudPainter(const HudTheme& th)
    : HudPainter(th.primary, th.secondary, th.background, th.isDark()) {}

bool HudPainter::shouldRepaint(const HudPainter& old) const {
  return _accent != old._accent || _glow != old._glow || _base != old._base || _dark != old._dark;
}

BackdropKey HudPainter::_key(const QSize& size, qreal dpr) const {
  return {size, dpr, _accent.rgba(), _glow.rgba(), _base.rgba(), _dark};
}

namespace {

// The wash and the glows at a quarter of `size`, drawn from copies of the colours alone.
PoolPicture washPicture(const QSize& size, const QColor& accent, const QColor& glow,
                        const QColor& base, bool dark) {
  const qreal w = size.width(), h = size.height();
  // The wash and the glows have no detail finer than a few pixels: they are drawn at a
  // quarter of the size and enlarged, which keeps every frame of a large window cheap.
  constexpr int kScale = 4;
  const int sw = std::max(1, static_cast<int>(std::ceil(w / kScale)));
  const int sh = std::max(1, static_cast<int>(std::ceil(h / kScale)));
  return PoolPicture{QSize(sw, sh), 1.0, QImage::Format_RGB32, Qt::black,
                     [w, h, sw, sh, accent, glow, base, dark](QPainter& q) {
                       q.scale(static_cast<qreal>(sw) / w, static_cast<qreal>(sh) / h);
                       QLinearGradient wash(0, 0, 0, h);
                       wash.setColorAt(0, base);
                       wash.setColorAt(1, over(accent, dark ? 0.05 : 0.04, base));
                       q.fillRect(QRectF(0, 0, w, h), wash);
                       q.setRenderHint(QPainter::Antialiasing);
                       q.setPen(Qt::NoPen);
                       const qreal R = 0.55 * std::max(w, h);
                       auto glowAt = [&q](QPointF centre, qreal radius, const QColor& colour,
                                          qreal opacity) {
                         if (radius <= 0) return;
                         QRadialGradient g(centre, radius);
                         g.setColorAt(0, withOpacity(colour, opacity));
                         g.setColorAt(1, withOpacity(colour, 0));
                         q.setBrush(g);
                         q.drawEllipse(centre, radius, radius);
                       };
                       glowAt(QPointF(0.08 * w, 0.02 * h), R, accent, dark ? 0.16 : 0.07);
                       glowAt(QPointF(0.95 * w, 0.92 * h), 0.9 * R, glow, dark ? 0.12 : 0.05);
                     }};
}

// The wash started ahead of the paint that needs it.
struct WashAhead {
  BackdropKey key;
  PendingRender render;
};

WashAhead& pendingWash() {
  static WashAhead a;
  return a;
}

}  // namespace

void HudPainter::washAhead(const QSize& size) const {
  if (size.isEmpty()) return;
  const BackdropKey key = _key(size, 0);
  const WashCache& c = washCache();
  WashAhead& ahead = pendingWash();
  if ((!c.small.isNull() && c.key == key) || (!ahead.render.isNull() && ahead.key == key)) return;
  ahead.render.cancel();
  ahead = WashAhead{key, PendingRender::start(washPicture(size, _accent, _glow, _base, _dark))};
}

const QImage& HudPainter::_wash(const QSize& size) const {
  WashCache& c = washCache();
  const BackdropKey key = _key(size, 0);
  if (!c.small.isNull() && c.key == key) return c.small;
  WashAhead& ahead = pendingWash();
  QImage small = !ahead.render.isNull() && ahead.key == key
                     ? std::exchange(ahead.render, PendingRender()).take()
                     : renderOnPoolThread(washPicture(size, _accent, _glow, _base, _dark));
  c = WashCache{key, std::move(small)};
  ++renders();
  return c.small;
}

QColor HudPainter::_lineColour() const {
  return _dark ? QColor(255, 255, 255, qRound(255 * 0.035)) : withOpacity(_accent, 0.05);
}

void HudPainter::paint(QPainter& p, const QSize& size, const QRect& exposed) const {
  const QRect area = exposed.intersected(QRect(QPoint(0, 0), size));
  if (area.isEmpty()) return;
  const QColor line = _lineColour();
  paintBackdrop(p, _wash(size), gridColumn(line, size.height(), p.device()->devicePixelRatioF()),
                line, size, area);
}

QPixmap HudPainter::cachedPixmap(const QSize& size, qreal dpr) const {
  const BackdropCache& c = backdropCache();
  return c.key == _key(size, dpr) ? c.pixmap : QPixmap();
}

void HudPainter::cacheLater(const QSize& size, qreal dpr, QObject* receiver) const {
  if (size.isEmpty() || !cachedPixmap(size, dpr).isNull()) return;
  // Made from copies (images are shared, not copied): nothing the GUI thread touches meanwhile.
  const QImage small = _wash(size);
  const QColor line = _lineColour();
  const BackdropKey key = _key(size, dpr);
  QFuture<QImage> picture = QtConcurrent::run([small, line, size, dpr] {
    QImage image(size * dpr, QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    paintBackdrop(p, small, makeGridColumn(line.rgba(), size.height(), dpr), line, size,
                  QRect(QPoint(0, 0), size));
    p.end();
    return image;
  });
  // Kept only while the receiver lives: a picture finished after it is dropped.
  whenDone(picture, receiver, [picture, key] {
    const QImage image = picture.result();
    if (image.isNull()) return;
    backdropCache() = BackdropCache{key, QPixmap::fromImage(image)};
  });
}

int HudPainter::renderCount() {
  return renders();
}

void HudBackground::paintAhead() {
  if (_painter.cachedPixmap(size(), devicePixelRatioF()).isNull()) _painter.washAhead(size());
}

HudBackground::HudBackground(QWidget* child, QWidget* parent)
    : QWidget(parent), _painter(currentHudTheme()) {
  setObjectName(QStringLiteral("hudBackground"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setChild(child);
}

void HudBackground::setChild(QWidget* child) {
  if (child == _child) return;
  if (_child) {
    layout()->removeWidget(_child);
    _child->hide();
    _child->deleteLater();
  }
  _child = child;
  if (_child) layout()->addWidget(_child);
}

void HudBackground::refreshTheme() {
  HudPainter next(currentHudTheme());
  if (!next.shouldRepaint(_painter)) return;
  _painter = next;
  update();
}

void HudBackground::paintEvent(QPaintEvent* event) {
  const qreal dpr = devicePixelRatioF();
  QPainter p(this);
  const QPixmap cached = _painter.cachedPixmap(size(), dpr);
  if (!cached.isNull()) {
    p.drawPixmap(0, 0, cached);
    return;
  }
  for (const QRect& r : event->region()) _painter.paint(p, size(), r);
  // Drawn directly until a moment after the first direct paint; then the whole picture is made
  // on a worker, and repaints copy from it. The first frame (and every frame of a resize) does
  // not wait for it.
  if (!_cacheTimer.isActive()) _cacheTimer.start(cacheDelayMs, this);
}

void HudBackground::timerEvent(QTimerEvent* event) {
  if (event->timerId() != _cacheTimer.timerId()) return QWidget::timerEvent(event);
  _cacheTimer.stop();
  if (isVisible()) _painter.cacheLater(size(), devicePixelRatioF(), this);
}

}  // namespace vaastu
