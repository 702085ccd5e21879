// Icons are drawn from a raw copy of the icon font: they must look exactly like the icon
// font's text.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "support/param_name.h"
#include "widgets/icons.h"

namespace vaastu {
namespace {

// Icons are drawn from a raw copy of the font; they must come out exactly as the icon font's
// text would, at every size the screens use and at odd sizes.
class IconPixmapTest : public ::testing::TestWithParam<int> {};

TEST_P(IconPixmapTest, SameAsTheIconFontsText) {
  ASSERT_TRUE(loadIconFont());
  const int size = GetParam();
  const QColor colour(200, 120, 40);
  for (const char* name : {"explore", "check", "close", "more_vert", "temple_hindu", "translate",
                           "expand_more", "brightness_6"}) {
    const QPixmap drawn = iconPixmap(name, size, colour);
    QPixmap expected(drawn.size());
    expected.setDevicePixelRatio(drawn.devicePixelRatio());
    expected.fill(Qt::transparent);
    {
      QPainter p(&expected);
      p.setRenderHint(QPainter::TextAntialiasing);
      p.setFont(iconFont(size));
      p.setPen(colour);
      p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, iconText(name));
    }
    const QImage a = drawn.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(a, b) << name << " at " << size;
    EXPECT_FALSE(a.isNull());
  }
}

// Drawn straight into a widget's painter (at whole and half pixels, over a backdrop), an icon
// gives the same pixels as its picture drawn there.
TEST_P(IconPixmapTest, PaintedInPlaceSameAsItsPicture) {
  ASSERT_TRUE(loadIconFont());
  const int size = GetParam();
  const QColor colour(40, 160, 220);
  for (const QPointF at : {QPointF(7, 5), QPointF(7.5, 5)}) {
    QImage viaPixmap(64, 64, QImage::Format_ARGB32_Premultiplied);
    viaPixmap.fill(QColor(20, 24, 40));
    QImage direct = viaPixmap;
    {
      QPainter p(&viaPixmap);
      p.drawPixmap(at, iconPixmap("explore", size, colour));
    }
    {
      QPainter p(&direct);
      paintIcon(p, "explore", size, colour, at);
    }
    EXPECT_EQ(direct, viaPixmap) << "at " << at.x() << "," << at.y() << " size " << size;
  }
}

INSTANTIATE_TEST_SUITE_P(Icons, IconPixmapTest,
                         ::testing::Values(11, 14, 16, 18, 20, 22, 24, 27, 40),
                         [](const auto& info) { return "Px" + std::to_string(info.param); });

}  // namespace
}  // namespace vaastu
