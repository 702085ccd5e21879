// Pictures started ahead of a window's paint: a widget painted from its picture drawn ahead
// looks exactly as one that drew it during the paint, and a picture started for a theme or a
// size that has changed by the paint is not used.
#include "widgets/paint_ahead.h"

#include <gtest/gtest.h>

#include <QThreadPool>
#include <QVBoxLayout>
#include <memory>

#include "engine/vaastu.h"
#include "theme/theme.h"
#include "widgets/compass_rose.h"
#include "widgets/hud_background.h"
#include "widgets/section_card.h"

namespace vaastu {
namespace {

class PaintAheadTest : public ::testing::Test {
 protected:
  void TearDown() override { applyHudTheme(Brightness::Dark); }

  // A window with a backdrop, a compass rose and (with `card`) a card, laid out at `size`.
  static std::unique_ptr<QWidget> window(QSize size, bool card = true) {
    auto w = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(w.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->addWidget(new CompassRose(allDirections(), QStringLiteral("N"), nullptr));
    if (card) inner->addWidget(new SectionCard(QStringLiteral("North"), "explore", nullptr));
    column->addWidget(new HudBackground(content));
    w->resize(size);
    w->show();
    return w;
  }

  static QImage shot(QWidget* w) { return w->grab().toImage(); }
};

TEST_F(PaintAheadTest, PicturesDrawnAheadLookTheSameAsPicturesDrawnInThePaint) {
  for (Brightness b : {Brightness::Dark, Brightness::Light}) {
    applyHudTheme(b);
    // Sizes of its own, so that no picture is kept from another case.
    const QSize size(700 + static_cast<int>(b), 640);
    const auto plain = window(size);
    const QImage expected = shot(plain.get());
    const auto ahead = window(size + QSize(2, 0));
    ahead->resize(size);
    startPaintingAhead(ahead.get());
    EXPECT_EQ(shot(ahead.get()), expected) << "brightness " << static_cast<int>(b);
  }
}

// The backdrop and the rose paint from the theme in force (cards take theirs when built, and a
// theme change builds them again).
TEST_F(PaintAheadTest, APictureStartedForAnotherThemeIsNotUsed) {
  applyHudTheme(Brightness::Dark);
  const auto w = window(QSize(720, 660), false);
  startPaintingAhead(w.get());
  QThreadPool::globalInstance()->waitForDone();
  applyHudTheme(Brightness::Light);
  for (QWidget* child : w->findChildren<QWidget*>()) {
    if (auto* backdrop = qobject_cast<HudBackground*>(child)) backdrop->refreshTheme();
  }
  const QImage seen = shot(w.get());
  const auto fresh = window(QSize(720, 660), false);
  EXPECT_EQ(seen, shot(fresh.get()));
}

}  // namespace
}  // namespace vaastu
