// Cached decorations drawn on a pool thread: the same pixels as drawn on the GUI thread, drawn
// there when every pool thread is busy, and drawn in place when already on a pool thread.
#include "widgets/pool_render.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <atomic>

namespace vaastu {
namespace {

// Tall antialiased outlines and a thin column: fills the raster engine would split on the GUI
// thread.
void decoration(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(255, 120, 0, 160), 3));
  p.drawRoundedRect(QRectF(8, 8, 180, 280), 16, 16);
  p.fillRect(QRectF(50, 0, 1, 300), QColor(255, 255, 255, 40));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 120, 255, 90));
  p.drawEllipse(QPointF(100, 150), 70, 120);
}

QImage drawnHere(QSize size, qreal dpr) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  QPainter p(&image);
  decoration(p);
  return image;
}

// Every thread of the global pool kept busy until `release` (or the end of the scope), so that
// what is started on the pool waits in its queue.
class BusyPool {
 public:
  BusyPool() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->waitForDone();
    for (int i = 0; i < _threads; ++i)
      pool->start([this] {
        _started.release();
        _release.acquire();
      });
    _started.acquire(_threads);
  }
  ~BusyPool() { release(); }
  void release() {
    if (_released) return;
    _released = true;
    _release.release(_threads);
    QThreadPool::globalInstance()->waitForDone();
  }

 private:
  const int _threads = QThreadPool::globalInstance()->maxThreadCount();
  QSemaphore _started, _release;
  bool _released = false;
};

TEST(PoolRender, DrawsTheSamePixelsAsTheGuiThread) {
  for (qreal dpr : {1.0, 2.0}) {
    const QSize size = QSize(200, 300) * dpr;
    const QImage pooled = renderOnPoolThread(size, dpr, QImage::Format_ARGB32_Premultiplied,
                                             Qt::transparent, decoration);
    EXPECT_EQ(pooled.devicePixelRatio(), dpr);
    EXPECT_EQ(pooled, drawnHere(size, dpr)) << "dpr " << dpr;
  }
}

TEST(PoolRender, IsDrawnOnAPoolThreadWhenOneIsFree) {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->waitForDone();
  std::atomic<bool> onPool{false};
  renderOnPoolThread(QSize(10, 10), 1.0, QImage::Format_RGB32, Qt::black,
                     [&](QPainter&) { onPool = pool->contains(QThread::currentThread()); });
  EXPECT_TRUE(onPool);
}

TEST(PoolRender, ABusyPoolDoesNotHoldItUp) {
  BusyPool busy;
  // Small enough for the raster engine to fill on this thread: a large fill here would itself
  // wait for the blocked pool.
  const QThread* drawnOn = nullptr;
  const QImage image =
      renderOnPoolThread(QSize(20, 20), 1.0, QImage::Format_RGB32, Qt::black, [&](QPainter& p) {
        drawnOn = QThread::currentThread();
        p.fillRect(QRect(5, 5, 10, 10), Qt::red);
      });
  busy.release();
  EXPECT_EQ(drawnOn, QThread::currentThread());
  EXPECT_EQ(image.pixel(10, 10), QColor(Qt::red).rgb());
  EXPECT_EQ(image.pixel(2, 2), QColor(Qt::black).rgb());
}

// From a pool thread it draws in place rather than waiting for a second pool thread.
TEST(PoolRender, OnAPoolThreadItDrawsInPlace) {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->waitForDone();
  std::atomic<bool> same{false};
  QSemaphore done;
  pool->start([&] {
    const QThread* caller = QThread::currentThread();
    renderOnPoolThread(QSize(10, 10), 1.0, QImage::Format_RGB32, Qt::black,
                       [&](QPainter&) { same = QThread::currentThread() == caller; });
    done.release();
  });
  done.acquire();
  EXPECT_TRUE(same);
}

// Started ahead: the same pixels whether a pool thread drew it or the taker did, and a render
// nobody has begun is drawn by the taker rather than waited for.
TEST(PendingRender, DrawsTheSamePixelsWhoeverDrawsIt) {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->waitForDone();
  const QSize size(200, 300);
  PendingRender ahead = PendingRender::start(
      PoolPicture{size, 1.0, QImage::Format_ARGB32_Premultiplied, Qt::transparent, decoration});
  pool->waitForDone();  // drawn by now
  EXPECT_EQ(ahead.take(), drawnHere(size, 1.0));
  EXPECT_TRUE(ahead.isNull()) << "taken once";

  // Every pool thread busy: the render waits in the queue, so the taker draws it.
  BusyPool busy;
  std::atomic<int> draws{0};
  const QThread* drawnOn = nullptr;
  PendingRender queued = PendingRender::start(
      PoolPicture{QSize(20, 20), 1.0, QImage::Format_RGB32, Qt::black, [&](QPainter& p) {
                    ++draws;
                    drawnOn = QThread::currentThread();
                    p.fillRect(QRect(5, 5, 10, 10), Qt::red);
                  }});
  const QImage image = queued.take();
  busy.release();
  EXPECT_EQ(drawnOn, QThread::currentThread());
  EXPECT_EQ(draws, 1) << "the queued task, run later, draws nothing";
  EXPECT_EQ(image.pixel(10, 10), QColor(Qt::red).rgb());
}

TEST(PendingRender, ACancelledRenderIsNotDrawn) {
  BusyPool busy;
  std::atomic<int> draws{0};
  PendingRender render = PendingRender::start(PoolPicture{QSize(10, 10), 1.0, QImage::Format_RGB32,
                                                          Qt::black, [&](QPainter&) { ++draws; }});
  render.cancel();
  busy.release();
  EXPECT_EQ(draws, 0);
  EXPECT_TRUE(render.isNull());
  EXPECT_TRUE(render.take().isNull());
}

}  // namespace
}  // namespace vaastu
