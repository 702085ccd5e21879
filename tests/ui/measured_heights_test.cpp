// Wrapped labels of the building blocks remember the heights they measured: a change of what
// the text is laid out from must still give the new height at once.
#include <gtest/gtest.h>

#include <QLabel>

#include "theme/theme.h"
#include "widgets/hud_label.h"
#include "widgets/kv_row.h"

namespace vaastu {
namespace {

const QString kShort = QStringLiteral("North-east");
const QString kLong = QStringLiteral(
    "North-east, with a long explanation that wraps over several lines at this width");

struct LabelChange {
  const char* name;
  void (*apply)(QLabel*);
};

void PrintTo(const LabelChange& c, std::ostream* os) {
  *os << c.name;
}

class MeasuredHeightTest : public ::testing::TestWithParam<LabelChange> {};

// Each change grows the label; the remembered height for the same width must not be reused.
TEST_P(MeasuredHeightTest, FollowsChangesOfTheLabel) {
  KV kv(QStringLiteral("Facing"), kShort);
  QLabel* value = kv.valueLabel();
  const int width = 160;
  const int before = value->heightForWidth(width);
  EXPECT_EQ(value->heightForWidth(width), before);
  GetParam().apply(value);
  const int after = value->heightForWidth(width);
  EXPECT_GT(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, MeasuredHeightTest,
    ::testing::Values(LabelChange{"Text", [](QLabel* l) { l->setText(kLong); }},
                      LabelChange{"Font", [](QLabel* l) { l->setFont(hudFont(28, 700)); }},
                      LabelChange{"Margin", [](QLabel* l) { l->setMargin(30); }},
                      LabelChange{"Margins",
                                  [](QLabel* l) { l->setContentsMargins(0, 25, 0, 25); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeasuredHeight, SameAsAPlainLabelOfTheSameText) {
  for (const QString& text : {kShort, kLong}) {
    QLabel* label = hudLabel(text, TextStyle::BodySmall);
    label->setWordWrap(true);
    QLabel plain(text);
    plain.setFont(label->font());
    plain.setWordWrap(true);
    for (int width : {60, 120, 240, 480, 120, 60})
      EXPECT_EQ(label->heightForWidth(width), plain.heightForWidth(width)) << width;
    delete label;
  }
}

}  // namespace
}  // namespace vaastu
