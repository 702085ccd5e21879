#include "widgets/hud_panel.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "theme/theme.h"

namespace vaastu {

QList<HudShadow> neonGlow(const QColor& colour, qreal strength) {
  return {HudShadow{withOpacity(colour, 0.28 * strength), 18 * strength, -2},
          HudShadow{withOpacity(colour, 0.12 * strength), 36 * strength, -4}};
}

HudPanelDecoration hudPanel(const HudTheme& th) {
  HudPanelDecoration d;
  d.radius = 16;
  if (th.isDark()) {
    d.fillFrom = over(th.primary, 0.10, th.surface);
    d.fillTo = withOpacity(th.surface, 0.92);
    d.border = withOpacity(th.primary, 0.38);
    d.shadows = neonGlow(th.primary, 0.35);
  } else {
    d.fillFrom = over(th.primary, 0.06, th.surface);
    d.fillTo = th.surface;
    d.border = withOpacity(th.primary, 0.30);
    d.shadows = {HudShadow{withOpacity(th.primary, 0.10), 14, 0}};
  }
  return d;
}

HudPanelDecoration hudPanel(const QWidget*) {
  return hudPanel(currentHudTheme());
}

qreal shadowExtent(const QList<HudShadow>& shadows) {
  qreal extent = 0;
  for (const HudShadow& s : shadows) extent = std::max(extent, s.blurRadius + s.spread);
  return std::max<qreal>(0, extent);
}

void paintShadows(QPainter& p, const QRectF& rect, qreal radius, const QList<HudShadow>& shadows) {
  // A blur is approximated by concentric outlines whose opacity falls off with distance: no
  // path arithmetic, smooth enough for faint glows, and cached by the callers.
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setRenderHint(QPainter::Antialiasing);
  for (const HudShadow& s : shadows) {
    if (s.blurRadius <= 0 || s.colour.alpha() == 0) continue;
    const int steps = std::clamp(static_cast<int>(std::ceil(s.blurRadius / 2.0)), 3, 12);
    const qreal band = s.blurRadius / steps;
    const QRectF core = rect.adjusted(-s.spread, -s.spread, s.spread, s.spread);
    const qreal coreRadius = std::max<qreal>(0, radius + s.spread);
    for (int i = 0; i < steps; ++i) {
      const qreal grow = band * (i + 0.5);
      const qreal falloff = 1.0 - static_cast<qreal>(i) / steps;
      p.setPen(QPen(withOpacity(s.colour, falloff * falloff / steps * 2.2), band));
      p.drawRoundedRect(core.adjusted(-grow, -grow, grow, grow), coreRadius + grow,
                        coreRadius + grow);
    }
  }
  p.restore();
}

void paintHudPanel(QPainter& p, const QRectF& rect, const HudPanelDecoration& d) {
  paintShadows(p, rect, d.radius, d.shadows);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(rect.topLeft(), rect.bottomRight());
  fill.setColorAt(0, d.fillFrom);
  fill.setColorAt(1, d.fillTo);
  const qreal inset = d.borderWidth / 2;
  const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
  p.setBrush(fill);
  p.setPen(QPen(d.border, d.borderWidth));
  p.drawRoundedRect(r, d.radius - inset, d.radius - inset);
  p.restore();
}

void paintCachedHudPanel(QWidget* w, int margin, HudPanelCache& cache) {
  const bool dark = currentHudTheme().isDark();
  const qreal dpr = w->devicePixelRatioF();
  if (cache.pixmap.isNull() || cache.size != w->size() || cache.dark != dark ||
      cache.pixmap.devicePixelRatio() != dpr) {
    cache.pixmap = QPixmap(w->size() * dpr);
    cache.pixmap.setDevicePixelRatio(dpr);
    cache.pixmap.fill(Qt::transparent);
    QPainter p(&cache.pixmap);
    paintHudPanel(p, QRectF(w->rect()).adjusted(margin, margin, -margin, -margin), hudPanel(w));
    cache.size = w->size();
    cache.dark = dark;
  }
  QPainter p(w);
  p.drawPixmap(0, 0, cache.pixmap);
}

}  // namespace vaastu
