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

class QPainter;

namespace vaastu {

// A picture of `deviceSize` pixels at `dpr`, filled with `fill` and then drawn by `draw` on a
// pool thread while the caller waits; drawn on the calling thread when no pool thread is free.
// `draw` must not draw text (fonts belong to their thread) and must read only what no other
// thread changes meanwhile.
QImage renderOnPoolThread(QSize deviceSize, qreal dpr, QImage::Format format, Qt::GlobalColor fill,
                          const std::function<void(QPainter&)>& draw);

}  // namespace vaastu
