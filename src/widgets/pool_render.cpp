#include "widgets/pool_render.h"

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

namespace vaastu {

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
  if (pool->contains(QThread::currentThread())) {
    paint();
    return image;
  }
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

}  // namespace vaastu
