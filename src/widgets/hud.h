#pragma once
// The HUD backdrop behind every tab screen and the panel/glow decorations of cards.
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

class QPainter;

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

// Paints the backdrop: a vertical gradient, two soft glows and a 36 px grid anchored at the
// top-left corner. The rendered pixmap is cached (shared by every backdrop) and rendered again
// only when the size or one of the four inputs changes.
class HudPainter {
 public:
  HudPainter(const QColor& accent, const QColor& glow, const QColor& base, bool dark)
      : _accent(accent), _glow(glow), _base(base), _dark(dark) {}
  explicit HudPainter(const HudTheme& theme);

  const QColor& accent() const { return _accent; }
  const QColor& glow() const { return _glow; }
  const QColor& base() const { return _base; }
  bool dark() const { return _dark; }

  bool shouldRepaint(const HudPainter& old) const;
  // Draws the backdrop directly (no cache).
  void paint(QPainter& p, const QSizeF& size) const;
  // The cached rendering for `size` at `dpr`.
  QPixmap pixmap(const QSize& size, qreal dpr) const;

  // How many times a backdrop was rendered into the cache (for tests).
  static int renderCount();

  static constexpr int gridStep = 36;

 private:
  QColor _accent, _glow, _base;
  bool _dark;
};

// Hosts the current tab's screen over the HUD backdrop of the current theme.
class HudBackground : public QWidget {
  Q_OBJECT
 public:
  explicit HudBackground(QWidget* child = nullptr, QWidget* parent = nullptr);

  // Replaces the hosted view; the previous one is deleted later.
  void setChild(QWidget* child);
  QWidget* child() const { return _child; }

  // Takes the painter of the current theme; repaints only when it differs.
  void refreshTheme();
  const HudPainter& painter() const { return _painter; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  HudPainter _painter;
  QWidget* _child = nullptr;
};

}  // namespace vaastu
