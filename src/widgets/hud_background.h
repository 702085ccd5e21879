#pragma once
// The HUD backdrop behind every tab screen.
#include <QBasicTimer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <QWidget>

#include "widgets/paint_ahead.h"

class QPainter;

namespace vaastu {

struct HudTheme;
struct BackdropKey;

// Paints the backdrop: a vertical gradient, two soft glows and a 36 px grid anchored at the
// top-left corner. The gradient and the glows are rendered at a quarter of the size and kept
// (shared by every backdrop) until the size or one of the four inputs changes; a paint
// enlarges them and draws the grid over only the part being painted. The whole picture can
// also be made once on a worker and kept, for repaints to copy from.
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
  // Draws the part `exposed` of the backdrop of a widget of `size` logical pixels.
  void paint(QPainter& p, const QSize& size, const QRect& exposed) const;
  // The whole picture for `size` at `dpr` when it has been made (null otherwise).
  QPixmap cachedPixmap(const QSize& size, qreal dpr) const;
  // Makes the whole picture on a worker and keeps it (one, shared by every backdrop) unless
  // `receiver` is gone by then; nothing when it is kept already.
  void cacheLater(const QSize& size, qreal dpr, QObject* receiver) const;

  // Starts rendering the gradient and glows for `size` on a pool thread, unless they are kept
  // or under way already: the next paint at that size takes them from there.
  void washAhead(const QSize& size) const;

  // How many times the gradient and glows were rendered anew (for tests).
  static int renderCount();

  static constexpr int gridStep = 36;

 private:
  BackdropKey _key(const QSize& size, qreal dpr) const;
  const QImage& _wash(const QSize& size) const;
  QColor _lineColour() const;

  QColor _accent, _glow, _base;
  bool _dark;
};

class HudBackground : public QWidget, public PaintsAhead {
  Q_OBJECT
 public:
  explicit HudBackground(QWidget* child = nullptr, QWidget* parent = nullptr);

  // Replaces the hosted view; the previous one is deleted later.
  void setChild(QWidget* child);
  QWidget* child() const { return _child; }

  // Takes the painter of the current theme; repaints only when it differs.
  void refreshTheme();
  const HudPainter& painter() const { return _painter; }

  void paintAhead() override;

  // How long after a direct paint the backdrop's whole picture is made and kept.
  static constexpr int cacheDelayMs = 400;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  HudPainter _painter;
  QBasicTimer _cacheTimer;
  QWidget* _child = nullptr;
};

}  // namespace vaastu
