#include "widgets/warm_window_buffer.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include "platform/platform.h"

namespace vaastu {

WindowBufferWarmer::WindowBufferWarmer(QWidget* window) : _window(window) {
  if (!window || !window->isWindow() || window->size().isEmpty()) return;
  // The native window (made here, as showing would make it) carries the paint buffer.
  window->winId();
  QBackingStore* store = window->backingStore();
  _handle = window->windowHandle();
  if (!store || !_handle) return;
  // The size the first paint asks for: the buffer made now is the one it draws into.
  store->resize(window->size());
  auto* image = dynamic_cast<QImage*>(store->paintDevice());
  if (!image || image->isNull()) return;
  uchar* bits = image->bits();
  const qsizetype bytes = image->sizeInBytes();
  // Whatever could replace the buffer reaches the widget or its native window as an event.
  window->installEventFilter(this);
  _handle->installEventFilter(this);
  // What the pages hold is painted over by the first frame.
  _worker = std::thread(
      [bits, bytes] { platform::prefaultForWriting(bits, static_cast<size_t>(bytes)); });
}

WindowBufferWarmer::~WindowBufferWarmer() {
  wait();
}

void WindowBufferWarmer::wait() {
  if (!_worker.joinable()) return;
  _worker.join();
  if (_window) _window->removeEventFilter(this);
  if (_handle) _handle->removeEventFilter(this);
}

bool WindowBufferWarmer::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Paint:
    case QEvent::Expose:
    case QEvent::Resize:
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::PlatformSurface:
    case QEvent::ScreenChangeInternal:
    case QEvent::WinIdChange:
      wait();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vaastu
