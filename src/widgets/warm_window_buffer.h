#pragma once
// A new window's paint buffer is fresh memory: the first frame pays a page fault for every 4 KiB
// of it (about 1000 faults, several milliseconds, for a 1280 x 800 window) before it can draw.
// A window built over several milliseconds can have its buffer made first and its pages touched
// by a worker meanwhile, so that the first frame draws into memory that is already there.
#include <QObject>
#include <QPointer>
#include <thread>

class QWidget;
class QWindow;

namespace vaastu {

// Held by the window itself (a member), so that it ends, waiting for the worker, before the
// window's buffer does.
class WindowBufferWarmer : public QObject {
 public:
  // Makes `window`'s native window at its current size (still hidden), sizes its paint buffer
  // and starts touching its pages on a worker. Does nothing unless `window` is a window whose
  // buffer is an image in this process's memory. Anything that may replace or free the buffer
  // (a paint, a resize, hiding or destroying the window) waits for the worker first.
  explicit WindowBufferWarmer(QWidget* window);
  ~WindowBufferWarmer() override;

  // True while the worker may still touch the buffer.
  bool running() const { return _worker.joinable(); }
  // Waits for the worker; the buffer is the window's alone again.
  void wait();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> _window;
  QWindow* _handle = nullptr;
  std::thread _worker;
};

}  // namespace vaastu
