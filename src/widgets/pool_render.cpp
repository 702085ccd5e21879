/*
 * Draws pictures into QImages away from the GUI thread. renderOnPoolThread blocks until a pool
 * thread, or the caller when the pool is busy, has drawn the picture. PendingRender instead starts
 * a picture early and hands it over later. Its shared State holds the image and an atomic phase.
 * Whichever side first moves the phase out of Queued does the drawing, so a picture is drawn at
 * most once. A caller that is itself a pool thread draws inline instead of queuing work on its own
 * pool.
 */
#include "widgets/pool_render.h"

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>

namespace vaastu {

QImage renderOnPoolThread(const PoolPicture& picture) {
  return renderOnPoolThread(picture.deviceSize, picture.dpr, picture.format, picture.fill,
                            picture.draw);
}

QImage renderOnPoolThread(QSize deviceSize, qreal dpr, QImage::Format format, Qt::GlobalColor fill,
                          const std::function<void(QPainter&)>& draw) {
  QImage image(deviceSize, format);
  if (image.isNull()) return image;
  image.setDevicePixelRatio(dpr);
  auto paint = [&image, &draw, fill] {
    image.fill(fill);
    QPainter p(&image);
    draw(p);
  };
  QThreadPool* pool = QThreadPool::globalInstance();
  // A pool thread draws the picture itself rather than queuing it on its own pool and waiting.
  if (pool->contains(QThread::currentThread())) {
    paint();
    return image;
  }
  // The task captures paint and done by reference; the acquire below keeps them alive until the
  // task has released.
  QSemaphore done;
  // A busy pool (a language being read, say) must not hold up the window: then it is drawn here.
  if (!pool->tryStart([&paint, &done] {
        paint();
        done.release();
      })) {
    paint();
    return image;
  }
  done.acquire();
  return image;
}

struct PendingRender::State {
  enum Phase { Queued, Drawing, Done, Taken };
  QImage image;
  Qt::GlobalColor fill = Qt::transparent;
  std::function<void(QPainter&)> draw;
  std::atomic<int> phase{Queued};
  QSemaphore done;

  void paint() {
    image.fill(fill);
    QPainter p(&image);
    draw(p);
  }
};

PendingRender PendingRender::start(PoolPicture picture) {
  PendingRender render;
  auto state = std::make_shared<State>();
  state->image = QImage(picture.deviceSize, picture.format);
  // A null image, such as one of empty size, leaves the render null, so isNull reports that
  // nothing was started.
  if (state->image.isNull()) return render;
  state->image.setDevicePixelRatio(picture.dpr);
  state->fill = picture.fill;
  state->draw = std::move(picture.draw);
  render._state = state;
  QThreadPool* pool = QThreadPool::globalInstance();
  if (pool->contains(QThread::currentThread())) return render;  // drawn when taken, here
  // The task holds its own reference to the state, so it can outlive this PendingRender after a
  // cancel.
  pool->start([state] {
    int queued = State::Queued;
    if (!state->phase.compare_exchange_strong(queued, State::Drawing)) return;  // taken or dropped
    state->paint();
    state->phase = State::Done;
    state->done.release();
  });
  return render;
}

QImage PendingRender::take() {
  const std::shared_ptr<State> state = std::exchange(_state, nullptr);
  if (!state) return {};
  int queued = State::Queued;
  if (state->phase.compare_exchange_strong(queued, State::Taken)) {
    state->paint();  // no pool thread has begun it: drawn here rather than waited for
  } else {
    // A pool thread is drawing or has drawn the picture: wait for its release before the image is
    // moved out.
    state->done.acquire();
  }
  // Releases the draw function and whatever it captured once the picture exists.
  state->draw = nullptr;
  return std::move(state->image);
}

void PendingRender::cancel() {
  const std::shared_ptr<State> state = std::exchange(_state, nullptr);
  if (!state) return;
  int queued = State::Queued;
  // Only a render still queued is marked Taken, so its pool task returns without drawing. One
  // already drawing finishes into state that only the task still holds.
  state->phase.compare_exchange_strong(queued, State::Taken);
}

}  // namespace vaastu
