/*
 * Describes the card panel look per theme and paints it in two ways. paintHudPanel draws the
 * shadows as concentric antialiased rings and then the gradient body, every time.
 * paintCachedHudPanel renders the shadows once per decoration, margin and pixel ratio into a small
 * square canvas kept in a static hash. It then stretches that canvas's corners and edges over the
 * widget and paints the body directly. paintCachedHudPanelAhead can start that render on a pool
 * thread earlier, and the first paint with the same key takes its result instead of rendering
 * again.
 */
#include "widgets/hud_panel.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "theme/theme.h"
#include "widgets/pool_render.h"

namespace vaastu {

QList<HudShadow> neonGlow(const QColor& colour, qreal strength) {
  return {HudShadow{withOpacity(colour, 0.28 * strength), 18 * strength, -2},
          HudShadow{withOpacity(colour, 0.12 * strength), 36 * strength, -4}};
}

HudPanelDecoration hudPanel(const HudTheme& th) {
  HudPanelDecoration d;
  d.radius = 16;
  // Dark themes get a stronger tint, a translucent end colour and the two-part glow; light themes
  // get one fainter shadow with no spread.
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

// The context is ignored: every widget gets the decoration of the current theme.
HudPanelDecoration hudPanel(const QWidget*) {
  return hudPanel(currentHudTheme());
}

// Largest blur plus spread, never below zero; e.g. neonGlow(c, 0.35) gives max(6.3 - 2, 12.6 - 4)
// = 8.6, and an empty list gives 0.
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
    // One ring per 2 px of blur, kept between 3 and 12 rings; blur 6.3 gives ceil(3.15) = 4 rings
    // of 1.575 px, and blur 36 gives 12 rings of 3 px.
    const int steps = std::clamp(static_cast<int>(std::ceil(s.blurRadius / 2.0)), 3, 12);
    const qreal band = s.blurRadius / steps;
    const QRectF core = rect.adjusted(-s.spread, -s.spread, s.spread, s.spread);
    // The corner radius grows or shrinks with the spread, clamped at zero so a large negative
    // spread gives square corners.
    const qreal coreRadius = std::max<qreal>(0, radius + s.spread);
    for (int i = 0; i < steps; ++i) {
      // Each stroke of width band is centred in its band, so the rings tile the blur distance;
      // opacity falls quadratically from 2.2/steps at the inner ring toward zero.
      const qreal grow = band * (i + 0.5);
      const qreal falloff = 1.0 - static_cast<qreal>(i) / steps;
      p.setPen(QPen(withOpacity(s.colour, falloff * falloff / steps * 2.2), band));
      p.drawRoundedRect(core.adjusted(-grow, -grow, grow, grow), coreRadius + grow,
                        coreRadius + grow);
    }
  }
  p.restore();
}

namespace {

// The fill and the border, without the shadows.
void paintPanelBody(QPainter& p, const QRectF& rect, const HudPanelDecoration& d) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(rect.topLeft(), rect.bottomRight());
  fill.setColorAt(0, d.fillFrom);
  fill.setColorAt(1, d.fillTo);
  // A stroke straddles its path, so the rectangle and radius are pulled in by half the border
  // width to keep the border inside rect.
  const qreal inset = d.borderWidth / 2;
  const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
  p.setBrush(fill);
  p.setPen(QPen(d.border, d.borderWidth));
  p.drawRoundedRect(r, d.radius - inset, d.radius - inset);
  p.restore();
}

// The shadows of a panel `margin` px inside a square canvas of 2 × corner + 1 device pixels:
// every rounded part of every shadow ends within margin + radius of a corner, so the middle
// row and column hold what the edges repeat. Empty when there is nothing to draw.
struct ShadowSlices {
  QPixmap canvas;
  int corner = 0;  // device pixels
};

// The key holds everything that changes the slice pixels: margin, ratio, radius and each shadow's
// 64-bit colour, blur and spread; fill and border are left out.
QString slicesKey(const HudPanelDecoration& d, int margin, qreal dpr) {
  QString key = QString::number(margin) + QLatin1Char('/') + QString::number(dpr) +
                QLatin1Char('/') + QString::number(d.radius);
  for (const HudShadow& s : d.shadows)
    key += QLatin1Char('/') + QString::number(s.colour.rgba64(), 16) + QLatin1Char(',') +
           QString::number(s.blurRadius) + QLatin1Char(',') + QString::number(s.spread);
  return key;
}

QHash<QString, ShadowSlices>& slicesCache() {
  static QHash<QString, ShadowSlices> cache;
  return cache;
}

// Slices started ahead of the paint that needs them, with their corner size.
QHash<QString, std::pair<PendingRender, int>>& slicesAhead() {
  static QHash<QString, std::pair<PendingRender, int>> ahead;
  return ahead;
}

// The canvas of the slices drawn from copies of the decoration; its corner in `corner`.
PoolPicture slicesPicture(const HudPanelDecoration& d, int margin, qreal dpr, int* corner) {
  *corner = static_cast<int>(std::ceil((margin + d.radius + 4) * dpr));
  const int side = 2 * *corner + 1;
  const qreal logical = side / dpr;
  const QRectF panel = QRectF(0, 0, logical, logical).adjusted(margin, margin, -margin, -margin);
  // Rendered at ratio 1 and scaled by dpr by hand, so the canvas size is exact device pixels.
  return PoolPicture{QSize(side, side), 1.0, QImage::Format_ARGB32_Premultiplied, Qt::transparent,
                     [dpr, panel, radius = d.radius, shadows = d.shadows](QPainter& p) {
                       p.scale(dpr, dpr);
                       paintShadows(p, panel, radius, shadows);
                     }};
}

// Nothing in this file removes entries, so there is one entry per distinct key for the whole run.
const ShadowSlices& shadowSlices(const HudPanelDecoration& d, int margin, qreal dpr) {
  QHash<QString, ShadowSlices>& cache = slicesCache();
  const QString key = slicesKey(d, margin, dpr);
  auto it = cache.constFind(key);
  if (it != cache.constEnd()) return *it;
  ShadowSlices slices;
  // With no shadows the entry is cached with corner 0 and a null canvas, which paintCachedHudPanel
  // treats as nothing to draw.
  if (!d.shadows.isEmpty()) {
    // take removes the entry, so a render started ahead is used once; when none is pending, take
    // yields a default pair whose null render selects the fallback, which fills corner itself.
    auto [render, corner] = slicesAhead().take(key);
    const QImage canvas = !render.isNull()
                              ? render.take()
                              : renderOnPoolThread(slicesPicture(d, margin, dpr, &corner));
    slices.corner = corner;
    slices.canvas = QPixmap::fromImage(canvas);
  }
  return *cache.insert(key, slices);
}

// Draws the slices over `target` (logical pixels): corners as they are, edges stretched.
void paintSlices(QPainter& p, const QRectF& target, const ShadowSlices& s, qreal dpr) {
  // Source corners are c × c device pixels; the one-pixel column and row at index c are stretched
  // along the edges.
  const int c = s.corner;
  const qreal lc = c / dpr;  // a corner in logical pixels
  const QRectF t = target;
  const qreal midW = t.width() - 2 * lc;
  const qreal midH = t.height() - 2 * lc;
  const int far = c + 1;  // the first device pixel of the far corner
  struct Piece {
    QRectF to;
    QRect from;
  };
  const Piece pieces[] = {
      {{t.left(), t.top(), lc, lc}, {0, 0, c, c}},
      {{t.right() - lc, t.top(), lc, lc}, {far, 0, c, c}},
      {{t.left(), t.bottom() - lc, lc, lc}, {0, far, c, c}},
      {{t.right() - lc, t.bottom() - lc, lc, lc}, {far, far, c, c}},
      {{t.left() + lc, t.top(), midW, lc}, {c, 0, 1, c}},
      {{t.left() + lc, t.bottom() - lc, midW, lc}, {c, far, 1, c}},
      {{t.left(), t.top() + lc, lc, midH}, {0, c, c, 1}},
      {{t.right() - lc, t.top() + lc, lc, midH}, {far, c, c, 1}},
  };
  // Pieces with no width or height are skipped, e.g. edges when the target is exactly two corners
  // wide; the centre region is never drawn.
  for (const Piece& piece : pieces)
    if (piece.to.width() > 0 && piece.to.height() > 0) p.drawPixmap(piece.to, s.canvas, piece.from);
}

}  // namespace

// Shadows come first so the body covers their inner part.
void paintHudPanel(QPainter& p, const QRectF& rect, const HudPanelDecoration& d) {
  paintShadows(p, rect, d.radius, d.shadows);
  paintPanelBody(p, rect, d);
}

// Uses the same key as paintCachedHudPanel, so its next paint takes this render; nothing starts
// when there are no shadows or the slices are kept or pending.
void paintCachedHudPanelAhead(const QWidget* w, int margin) {
  const HudPanelDecoration d = hudPanel(w);
  if (d.shadows.isEmpty()) return;
  const qreal dpr = w->devicePixelRatioF();
  const QString key = slicesKey(d, margin, dpr);
  if (slicesCache().contains(key) || slicesAhead().contains(key)) return;
  int corner = 0;
  PendingRender render = PendingRender::start(slicesPicture(d, margin, dpr, &corner));
  slicesAhead().insert(key, {std::move(render), corner});
}

void paintCachedHudPanel(QWidget* w, int margin) {
  const HudPanelDecoration d = hudPanel(w);
  const qreal dpr = w->devicePixelRatioF();
  const QRectF whole(w->rect());
  const QRectF panel = whole.adjusted(margin, margin, -margin, -margin);
  QPainter p(w);
  const ShadowSlices& slices = shadowSlices(d, margin, dpr);
  if (slices.corner > 0) {
    const qreal lc = slices.corner / dpr;
    // Slicing needs room for two corners each way; e.g. corner 64 at dpr 2 needs at least 64 × 64
    // logical px, otherwise the shadows are painted directly, clipped to the widget.
    if (whole.width() >= 2 * lc && whole.height() >= 2 * lc) {
      paintSlices(p, whole, slices, dpr);
    } else {
      p.save();
      p.setClipRect(whole);
      paintShadows(p, panel, d.radius, d.shadows);
      p.restore();
    }
  }
  // The body is always painted uncached, last and inset by margin.
  paintPanelBody(p, panel, d);
}

}  // namespace vaastu
