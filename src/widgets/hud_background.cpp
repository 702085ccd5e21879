#include "widgets/hud_background.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "theme/theme.h"
#include "widgets/pool_render.h"

namespace vaastu {

namespace {

int& renders() {
  static int count = 0;
  return count;
}

struct BackdropCache {
  QSize size;
  qreal dpr = 0;
  QRgb accent = 0, glow = 0, base = 0;
  bool dark = false;
  QPixmap pixmap;
};

BackdropCache& cache() {
  static BackdropCache c;
  return c;
}

}  // namespace

HudPainter::HudPainter(const HudTheme& th)
    : HudPainter(th.primary, th.secondary, th.background, th.isDark()) {}

bool HudPainter::shouldRepaint(const HudPainter& old) const {
  return _accent != old._accent || _glow != old._glow || _base != old._base || _dark != old._dark;
}

void HudPainter::paint(QPainter& p, const QSizeF& size) const {
  const qreal w = size.width(), h = size.height();
  if (w <= 0 || h <= 0) return;
  p.save();
  // The wash and the glows have no detail finer than a few pixels: they are drawn at a
  // quarter of the size and scaled up, which keeps the first frame of a large window cheap.
  constexpr int kScale = 4;
  const int sw = std::max(1, static_cast<int>(std::ceil(w / kScale)));
  const int sh = std::max(1, static_cast<int>(std::ceil(h / kScale)));
  QImage small(sw, sh, QImage::Format_RGB32);
  {
    QPainter q(&small);
    q.scale(static_cast<qreal>(sw) / w, static_cast<qreal>(sh) / h);
    QLinearGradient wash(0, 0, 0, h);
    wash.setColorAt(0, _base);
    wash.setColorAt(1, over(_accent, _dark ? 0.05 : 0.04, _base));
    q.fillRect(QRectF(0, 0, w, h), wash);
    q.setRenderHint(QPainter::Antialiasing);
    q.setPen(Qt::NoPen);
    const qreal R = 0.55 * std::max(w, h);
    auto glowAt = [&q](QPointF centre, qreal radius, const QColor& colour, qreal opacity) {
      if (radius <= 0) return;
      QRadialGradient g(centre, radius);
      g.setColorAt(0, withOpacity(colour, opacity));
      g.setColorAt(1, withOpacity(colour, 0));
      q.setBrush(g);
      q.drawEllipse(centre, radius, radius);
    };
    glowAt(QPointF(0.08 * w, 0.02 * h), R, _accent, _dark ? 0.16 : 0.07);
    glowAt(QPointF(0.95 * w, 0.92 * h), 0.9 * R, _glow, _dark ? 0.12 : 0.05);
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(0, 0, w, h), small);

  p.setRenderHint(QPainter::Antialiasing, false);
  // 1 px lines as thin rectangles: the same pixels as non-antialiased lines, filled faster.
  const QColor line =
      _dark ? QColor(255, 255, 255, qRound(255 * 0.035)) : withOpacity(_accent, 0.05);
  for (int x = 0; x < w; x += gridStep) p.fillRect(QRectF(x, 0, 1, h), line);
  for (int y = 0; y < h; y += gridStep) p.fillRect(QRectF(0, y, w, 1), line);
  p.restore();
}

QPixmap HudPainter::pixmap(const QSize& size, qreal dpr) const {
  BackdropCache& c = cache();
  if (c.pixmap.isNull() || c.size != size || c.dpr != dpr || c.accent != _accent.rgba() ||
      c.glow != _glow.rgba() || c.base != _base.rgba() || c.dark != _dark) {
    QImage picture = renderOnPoolThread(size * dpr, dpr, QImage::Format_RGB32, Qt::black,
                                        [this, size](QPainter& p) { paint(p, QSizeF(size)); });
    c = BackdropCache{size,
                      dpr,
                      _accent.rgba(),
                      _glow.rgba(),
                      _base.rgba(),
                      _dark,
                      QPixmap::fromImage(std::move(picture))};
    ++renders();
  }
  return c.pixmap;
}

int HudPainter::renderCount() {
  return renders();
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

void HudBackground::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, _painter.pixmap(size(), devicePixelRatioF()));
}

}  // namespace vaastu
