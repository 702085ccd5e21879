// Wrapped labels of the building blocks remember the heights they measured: a change of what
// the text is laid out from must still give the new height at once.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "theme/theme.h"
#include "widgets/hud_label.h"
#include "widgets/kv_row.h"
#include "widgets/measured_label.h"

namespace vaastu {
namespace {

// kLong begins with kShort; the selection test relies on this when it checks that the selected
// text is a prefix of kLong.
const QString kShort = QStringLiteral("North-east");
const QString kLong = QStringLiteral(
    "North-east, with a long explanation that wraps over several lines at this width");

// Pairs a name for the test output with a change applied to a label, where each change makes the
// label taller at the tested width.
struct LabelChange {
  const char* name;
  void (*apply)(QLabel*);
};

// Lets gtest print the case's name in test names and failures instead of the struct's bytes.
void PrintTo(const LabelChange& c, std::ostream* os) {
  *os << c.name;
}

class MeasuredHeightTest : public ::testing::TestWithParam<LabelChange> {};

// Each change grows the label; the remembered height for the same width must not be reused.
TEST_P(MeasuredHeightTest, FollowsChangesOfTheLabel) {
  KV kv(QStringLiteral("Facing"), kShort);
  QLabel* value = kv.valueLabel();
  const int width = 160;
  // The second call at the same width can reuse a remembered height. The change below must discard
  // it, or the height after the change would equal the height before.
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

// The widths go back to 120 and 60 at the end, so heights remembered from earlier widths are
// checked after other widths have been measured.
TEST(MeasuredHeight, SameAsAPlainLabelOfTheSameText) {
  for (const QString& text : {kShort, kLong}) {
    QLabel* label = hudLabel(text, TextStyle::BodySmall);
    label->setWordWrap(true);
    QLabel plain(text);
    plain.setFont(label->font());
    plain.setWordWrap(true);
    for (int width : {60, 120, 240, 480, 120, 60})
      EXPECT_EQ(label->heightForWidth(width), plain.heightForWidth(width)) << width;
    // Nothing in this test owns the label that hudLabel returns, so it is deleted by hand.
    delete label;
  }
}

// A wrapped plain-text label works out its hints from its own measures; they must be what a
// plain QLabel gives, for every kind of text and every setting that changes the layout.
struct HintCase {
  const char* name;
  QString text;
  void (*setUp)(QLabel*);
};

void PrintTo(const HintCase& c, std::ostream* os) {
  *os << c.name;
}

class MeasuredHintsTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(MeasuredHintsTest, SameAsAPlainLabel) {
  const HintCase& c = GetParam();
  MeasuredLabel measured(c.text);
  QLabel plain(c.text);
  // Both labels get the same font, wrapping and format, and then the case's own setup. The
  // RichText case therefore switches its format after the PlainText set here.
  for (QLabel* l : {static_cast<QLabel*>(&measured), &plain}) {
    l->setFont(textFont(TextStyle::BodyMedium, c.text));
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    if (c.setUp) c.setUp(l);
  }
  EXPECT_EQ(measured.sizeHint(), plain.sizeHint());
  EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint());
  // The widths run from 0 to 2000 and end on a repeated 160, so a value remembered for 160 is
  // compared once more after other widths.
  for (int width : {0, 40, 90, 160, 300, 520, 900, 2000, 160})
    EXPECT_EQ(measured.heightForWidth(width), plain.heightForWidth(width)) << width;
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, MeasuredHintsTest,
    ::testing::Values(HintCase{"Word", QStringLiteral("Kitchen"), nullptr},
                      HintCase{"Short", kShort, nullptr}, HintCase{"Long", kLong, nullptr},
                      HintCase{"VeryLong", kLong.repeated(6), nullptr},
                      HintCase{"Paragraphs", kLong + QStringLiteral("\n\n") + kShort, nullptr},
                      HintCase{"LongUnbrokenWord", QStringLiteral("x").repeated(300), nullptr},
                      HintCase{"Empty", QString(), nullptr},
                      HintCase{"Devanagari",
                               QStringLiteral("उत्तर-पूर्व दिशा में रसोई रखना उचित नहीं माना जाता है, इसे "
                                              "दक्षिण-पूर्व में रखें"),
                               nullptr},
                      HintCase{"Odia",
                               QStringLiteral("ଉତ୍ତର-ପୂର୍ବ ଦିଗରେ ରୋଷେଇ ଘର ରଖିବା ଉଚିତ ନୁହେଁ, ଏହାକୁ "
                                              "ଦକ୍ଷିଣ-ପୂର୍ବରେ ରଖନ୍ତୁ"),
                               nullptr},
                      HintCase{"Margins", kLong,
                               [](QLabel* l) {
                                 // The contents margins and the label's own margin both apply, so
                                 // each must be counted.
                                 l->setContentsMargins(6, 4, 10, 2);
                                 l->setMargin(3);
                               }},
                      HintCase{"Indent", kLong, [](QLabel* l) { l->setIndent(12); }},
                      HintCase{"MinimumWidth", kLong, [](QLabel* l) { l->setMinimumWidth(220); }},
                      HintCase{"MaximumWidth", kLong, [](QLabel* l) { l->setMaximumWidth(150); }},
                      HintCase{"Centred", kLong,
                               [](QLabel* l) { l->setAlignment(Qt::AlignCenter); }},
                      HintCase{"RightToLeft", kLong,
                               [](QLabel* l) {
                                 // The direction is reversed while the alignment stays left-top,
                                 // so the layout must follow the label's direction.
                                 l->setLayoutDirection(Qt::RightToLeft);
                                 l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                               }},
                      HintCase{"RichText", QStringLiteral("<b>Ideal</b>: ") + kLong,
                               [](QLabel* l) { l->setTextFormat(Qt::RichText); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The label is measured once before setText, so its measured hints exist and must be replaced by
// those of the new text.
TEST(MeasuredHints, FollowChangesOfTheText) {
  MeasuredLabel measured(kShort);
  measured.setWordWrap(true);
  const QSize before = measured.sizeHint();
  measured.setText(kLong.repeated(3));
  QLabel plain(kLong.repeated(3));
  plain.setWordWrap(true);
  EXPECT_NE(measured.sizeHint(), before);
  EXPECT_EQ(measured.sizeHint(), plain.sizeHint());
  EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint());
}

// Text of a wrapped label can be selected, though what selection needs is made only on the
// first press; the press that makes it also starts the selection.
TEST(MeasuredLabelSelection, FirstPressMakesTheTextSelectable) {
  // Before any press, the label is not yet selectable but already shows an I-beam cursor.
  QLabel* label = wrapLabel(kLong, TextStyle::BodyMedium);
  label->resize(200, label->heightForWidth(200));
  label->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(label));
  EXPECT_FALSE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
  EXPECT_EQ(label->cursor().shape(), Qt::IBeamCursor);
  // Half a line height down lies within the first line, and x = 2 is at the start of the text.
  const int y = label->fontMetrics().height() / 2;
  QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, y));
  EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
  // The move is built by hand so that it carries the held left button in its button state, which
  // the drag selection needs.
  QMouseEvent move(QEvent::MouseMove, QPointF(120, y), label->mapToGlobal(QPointF(120, y)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(label, &move);
  QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(120, y));
  EXPECT_TRUE(label->hasSelectedText());
  // The drag starts at the first character, so the selection must be a prefix of the text.
  EXPECT_TRUE(kLong.startsWith(label->selectedText()));
  delete label;
}

// A label with a bold lead lays out and paints "lead: rest" itself: at every width it takes
// the room and shows the pixels the same rich text does in a plain label; a press makes it
// selectable like the others, and a new text set directly is shown as usual.
TEST(MeasuredBoldLead, LooksAndMeasuresLikeTheRichText) {
  // The Odia rest contains <, > and &. The plain label gets it escaped, so both labels must show
  // these characters literally.
  for (const QString& rest : {kShort, kLong, QStringLiteral("ଦକ୍ଷିଣ-ପୂର୍ବରେ <ରଖନ୍ତୁ> & co")}) {
    MeasuredLabel lead;
    lead.setFont(textFont(TextStyle::BodyMedium));
    lead.setWordWrap(true);
    lead.setBoldLead(QStringLiteral("Ideal"), rest);
    QLabel rich(QStringLiteral("<b>Ideal</b>: ") + rest.toHtmlEscaped());
    rich.setTextFormat(Qt::RichText);
    rich.setFont(lead.font());
    rich.setWordWrap(true);
    // text() must return the same markup the plain label holds, that is "<b>Ideal</b>: " followed
    // by the escaped rest.
    EXPECT_EQ(lead.text(), rich.text());
    EXPECT_EQ(lead.sizeHint(), rich.sizeHint()) << rest.toStdString();
    EXPECT_EQ(lead.minimumSizeHint(), rich.minimumSizeHint()) << rest.toStdString();
    for (int width : {90, 160, 320, 640}) {
      // A height mismatch stops the loop before the labels are resized and their images compared
      // at that size.
      ASSERT_EQ(lead.heightForWidth(width), rich.heightForWidth(width))
          << rest.toStdString() << " at " << width;
      const QSize size(width, lead.heightForWidth(width));
      lead.resize(size);
      rich.resize(size);
      EXPECT_EQ(lead.grab().toImage(), rich.grab().toImage())
          << rest.toStdString() << " at " << width;
    }
  }
}

TEST(MeasuredBoldLead, PressMakesItSelectableAndNewTextIsShownAsUsual) {
  auto* label = new MeasuredLabel;
  label->setWordWrap(true);
  // Selection on press is turned on before the bold lead is set, and the press below must still
  // make the label selectable.
  label->setSelectableOnPress();
  label->setBoldLead(QStringLiteral("Avoid"), kLong);
  label->resize(200, label->heightForWidth(200));
  label->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(label));
  QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, 5));
  QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(2, 5));
  EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
  // The press must leave the text as it was.
  EXPECT_EQ(label->text(), QStringLiteral("<b>Avoid</b>: ") + kLong);

  // After a bold lead, a plain-text setText must make the label measure and paint like a plain
  // QLabel of that text at 150 pixels.
  MeasuredLabel other;
  other.setWordWrap(true);
  other.setBoldLead(QStringLiteral("Avoid"), kShort);
  other.setTextFormat(Qt::PlainText);
  other.setText(kLong);
  QLabel plain(kLong);
  plain.setWordWrap(true);
  EXPECT_EQ(other.heightForWidth(150), plain.heightForWidth(150));
  other.resize(150, other.heightForWidth(150));
  plain.resize(other.size());
  EXPECT_EQ(other.grab().toImage(), plain.grab().toImage());
  delete label;
}

}  // namespace
}  // namespace vaastu
