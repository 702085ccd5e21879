// The style sheet's images are PNG files written by the theme itself: each must read back as
// exactly the icon it was drawn from.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>

#include "theme/theme.h"
#include "widgets/icons.h"

namespace vaastu {
namespace {

TEST(StyleImage, DropDownArrowReadsBackAsTheIcon) {
  ASSERT_TRUE(loadIconFont());
  for (const Brightness b : {Brightness::Dark, Brightness::Light}) {
    const HudTheme theme = buildHudTheme(b);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(R"(QComboBox::down-arrow \{ image: url\(([^)]+)\))"))
            .match(theme.styleSheet());
    ASSERT_TRUE(m.hasMatch());
    const QImage read(m.captured(1));
    ASSERT_FALSE(read.isNull()) << m.captured(1).toStdString();
    const QImage drawn = iconPixmap("expand_more", 18, theme.onSurfaceVariant)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), drawn);
    // Not a blank image: the glyph is there.
    bool inked = false;
    for (int y = 0; y < drawn.height() && !inked; ++y)
      for (int x = 0; x < drawn.width() && !inked; ++x) inked = qAlpha(drawn.pixel(x, y)) > 128;
    EXPECT_TRUE(inked);
  }
}

}  // namespace
}  // namespace vaastu
