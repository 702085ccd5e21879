#pragma once
// The panel look of HUD cards: gradient fill, accent border and glow shadows.
#include <QColor>
#include <QList>
#include <QRectF>
#include <QSize>

class QPainter;
class QWidget;

namespace vaastu {

struct HudTheme;

// One soft shadow around a shape, the way box shadows are specified: the colour, how far it
// blurs out, and how much the shape is grown (negative: shrunk) before blurring.
struct HudShadow {
  QColor colour;
  qreal blurRadius = 0;
  qreal spread = 0;
};

// Two shadows of `colour` scaled by `strength`: a tight one and a wide faint one.
QList<HudShadow> neonGlow(const QColor& colour, qreal strength);

// The panel look of every card: a diagonal gradient fill, a thin accent border and a glow.
struct HudPanelDecoration {
  qreal radius = 16;
  QColor fillFrom;  // top left
  QColor fillTo;    // bottom right
  QColor border;
  qreal borderWidth = 1;
  QList<HudShadow> shadows;
};

HudPanelDecoration hudPanel(const HudTheme& theme);

// The decoration for the theme in force where `context` is shown.
HudPanelDecoration hudPanel(const QWidget* context = nullptr);

// How far the shadows reach outside the shape they surround.
qreal shadowExtent(const QList<HudShadow>& shadows);

// Paints shadows around the rounded rectangle `rect` (they spill up to shadowExtent outside).
void paintShadows(QPainter& p, const QRectF& rect, qreal radius, const QList<HudShadow>& shadows);

// Paints the whole panel (shadows, fill, border) into `rect`.
void paintHudPanel(QPainter& p, const QRectF& rect, const HudPanelDecoration& decoration);

// Paints the panel of `widget`, `margin` px inside its edges (room for the glow). The glow
// comes from nine slices rendered once per look, margin and pixel ratio for the whole run, and
// is stretched along the edges; the fill and border are drawn as they are. A card of any size
// costs a few small copies, not a picture of its whole area.
void paintCachedHudPanel(QWidget* widget, int margin);
// Starts rendering those slices on a pool thread when they are not kept yet (see paint_ahead.h).
void paintCachedHudPanelAhead(const QWidget* widget, int margin);

}  // namespace vaastu
