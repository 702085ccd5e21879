#pragma once
// The HUD backdrop behind every tab screen.
#include <QColor>
#include <QPixmap>
#include <QSizeF>
#include <QWidget>

class QPainter;

namespace vaastu {

struct HudTheme;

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
