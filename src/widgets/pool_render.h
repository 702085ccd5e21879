#pragma once
// Cached decorations (the backdrop, card glows, the compass disc) are drawn on a thread of the
// global thread pool. On the GUI thread the raster engine hands every fill of more than about
// 96 spans to that pool in pieces and waits for them, which for the many small antialiased
// outlines of a glow costs far more in thread hand-offs than in pixels (hundreds of thread
// switches in the first frame). Drawn on a pool thread, the fills stay on that thread: one
// hand-off per picture.
#include <QImage>
#include <QSize>
#include <functional>
#include <memory>

class QPainter;

namespace vaastu {

// A picture of `deviceSize` pixels at `dpr`, filled with `fill` and then drawn by `draw`.
struct PoolPicture {
  QSize deviceSize;
  qreal dpr = 1.0;
  QImage::Format format = QImage::Format_ARGB32_Premultiplied;
  Qt::GlobalColor fill = Qt::transparent;
  std::function<void(QPainter&)> draw;
};

// The picture drawn on a pool thread while the caller waits; drawn on the calling thread when
// no pool thread is free. `draw` must not draw text (fonts belong to their thread) and must
// read only what no other thread changes meanwhile.
QImage renderOnPoolThread(const PoolPicture& picture);
QImage renderOnPoolThread(QSize deviceSize, qreal dpr, QImage::Format format, Qt::GlobalColor fill,
                          const std::function<void(QPainter&)>& draw);

// A picture started on a pool thread ahead of the paint that needs it: the GUI thread goes on
// (laying out, painting what comes before) while it is drawn. `take` gives the picture, waiting
// while a pool thread draws it, or drawing it on the calling thread when no pool thread has
// taken it up yet (a busy pool holds nothing up). `draw` runs on another thread while the GUI
// thread goes on: it may read only what it holds by value. A picture needed at once, with none
// started ahead, is drawn with renderOnPoolThread.
class PendingRender {
 public:
  PendingRender() = default;
  static PendingRender start(PoolPicture picture);
  bool isNull() const { return !_state; }
  // The picture (once: the render is left null).
  QImage take();
  // Drops the picture; a render not yet begun is not drawn at all.
  void cancel();

 private:
  struct State;
  std::shared_ptr<State> _state;
};

}  // namespace vaastu
