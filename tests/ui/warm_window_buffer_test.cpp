// A window's paint buffer touched by a worker before the first frame: the frame drawn into it
// is whole (no page left as the worker wrote it), whatever happens to the window meanwhile.
#include "widgets/warm_window_buffer.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <memory>

namespace vaastu {
namespace {

class Solid : public QWidget {
 public:
  explicit Solid(QColor colour, QWidget* parent = nullptr) : QWidget(parent), _colour(colour) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _colour); }

 private:
  QColor _colour;
};

// The first byte of every page of the window's buffer (where the worker writes) and the last
// pixel hold the painted colour.
void expectWholeFrame(QWidget& window, QColor colour) {
  auto* image = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
  ASSERT_NE(image, nullptr);
  const QImage frame = image->copy();
  ASSERT_EQ(frame.size(), window.size() * window.devicePixelRatio());
  const qsizetype bytes = frame.sizeInBytes();
  const int perPixel = frame.depth() / 8;
  for (qsizetype at = 0; at < bytes; at += 4096) {
    const qsizetype pixel = at / perPixel;
    const int x = static_cast<int>(pixel % (frame.bytesPerLine() / perPixel));
    const int y = static_cast<int>(pixel / (frame.bytesPerLine() / perPixel));
    if (x >= frame.width()) continue;
    ASSERT_EQ(QColor(frame.pixel(x, y)), colour) << "at byte " << at;
  }
  EXPECT_EQ(QColor(frame.pixel(frame.width() - 1, frame.height() - 1)), colour);
}

TEST(WindowBufferWarmer, FirstFrameIsPaintedWholeIntoTheWarmedBuffer) {
  Solid window(QColor(20, 140, 90));
  window.resize(640, 400);
  WindowBufferWarmer warmer(&window);
  EXPECT_TRUE(window.testAttribute(Qt::WA_WState_Created)) << "the native window is made";
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.backingStore()->size(), QSize(640, 400));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(20);
  EXPECT_FALSE(warmer.running());
  expectWholeFrame(window, QColor(20, 140, 90));
}

// Whatever replaces the buffer before the first frame (a new size, here) waits for the worker.
TEST(WindowBufferWarmer, AResizeBeforeTheFirstFrameGetsABufferOfTheNewSize) {
  Solid window(QColor(200, 60, 30));
  window.resize(640, 400);
  WindowBufferWarmer warmer(&window);
  window.resize(500, 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(20);
  expectWholeFrame(window, QColor(200, 60, 30));
}

// As a window holds it: a member, which ends (and waits) before the window's buffer goes.
class WarmedWindow : public Solid {
 public:
  WarmedWindow() : Solid(Qt::black) {
    resize(1280, 800);
    warmer = std::make_unique<WindowBufferWarmer>(this);
  }
  std::unique_ptr<WindowBufferWarmer> warmer;
};

TEST(WindowBufferWarmer, AWindowDestroyedAtOnceWaitsForTheWorker) {
  for (int i = 0; i < 5; ++i) {
    auto window = std::make_unique<WarmedWindow>();
    if (i % 2 == 1) window->show();
    window.reset();
  }
}

TEST(WindowBufferWarmer, DoesNothingForAChildOrAnEmptyWindow) {
  QWidget parent;
  Solid child(Qt::white, &parent);
  child.resize(100, 100);
  WindowBufferWarmer forChild(&child);
  EXPECT_FALSE(forChild.running());
  EXPECT_FALSE(parent.testAttribute(Qt::WA_WState_Created));

  QWidget empty;
  empty.resize(0, 0);
  WindowBufferWarmer forEmpty(&empty);
  EXPECT_FALSE(forEmpty.running());
}

}  // namespace
}  // namespace vaastu
