// The widget kit's pressable card, expandable card, busy indicator and floating message,
// driven as real widgets.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "theme/theme.h"
#include "ui_test_support.h"
#include "widgets/card_button.h"
#include "widgets/circular_progress.h"
#include "widgets/expandable_card.h"
#include "widgets/floating_message.h"

namespace vaastu {
namespace {

using uitest::settle;

// A window holding `child`, shown and given the keyboard focus.
std::unique_ptr<QWidget> shown(QWidget* child, QSize size = QSize(420, 300)) {
  // The layout and the child become the window's, so destroying the returned window also destroys
  // the child; this is why the tests create their widgets with new and never delete them.
  auto window = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(window.get());
  layout->addWidget(child);
  layout->addStretch(1);
  window->resize(size);
  window->show();
  // Key presses reach only the focused widget of the active window, so the window is activated and
  // waited for. If activation times out, the failure is recorded but the window is still returned.
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // Lets the pending show, layout and focus events run so the caller measures or presses a
  // laid-out widget.
  settle();
  return window;
}

// How a user presses a card: the mouse, Space, Return, Enter, or a screen reader's default
// action.
enum class Press { Click, Space, Return, Enter, Accessible };

// Every way of pressing ends in settle(), so the widget has handled the press before the caller
// counts signals or reads state.
void press(QWidget* w, Press how) {
  switch (how) {
    case Press::Click:
      // Clicks the centre of the widget's rect; a point near the edge could land in a card's
      // inset, which does not click.
      QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
      break;
    case Press::Space:
      QTest::keyClick(w, Qt::Key_Space);
      break;
    case Press::Return:
      QTest::keyClick(w, Qt::Key_Return);
      break;
    case Press::Enter:
      QTest::keyClick(w, Qt::Key_Enter);
      break;
    // Uses the first action name the accessibility interface offers as the screen reader's default
    // action. A failed ASSERT here only leaves press(), and the calling test goes on.
    case Press::Accessible: {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      ASSERT_NE(a, nullptr);
      ASSERT_NE(a->actionInterface(), nullptr);
      const QStringList actions = a->actionInterface()->actionNames();
      ASSERT_FALSE(actions.isEmpty());
      a->actionInterface()->doAction(actions.first());
      break;
    }
  }
  settle();
}

// Each TEST_P below runs once for every Press value given in the instantiation, five times in all.
class PressWays : public ::testing::TestWithParam<Press> {};

TEST_P(PressWays, CardButtonIsClickedOnce) {
  auto* card = new CardButton;
  card->setAccessibleName(QStringLiteral("Open"));
  card->addToRow(new QLabel(QStringLiteral("Open")), 1);
  auto window = shown(card);
  card->setFocus();
  // The spy is made after focus is set, so only the press itself is counted.
  QSignalSpy clicked(card, &QAbstractButton::clicked);
  press(card, GetParam());
  // Waits up to 500 ms only if nothing has arrived yet, for a click delivered later. A second
  // click arriving in the same press would still show as a count of 2.
  if (clicked.count() == 0) clicked.wait(500);
  EXPECT_EQ(clicked.count(), 1);
}

TEST_P(PressWays, ExpandHeaderOpensAndClosesItsCard) {
  // Both frames run inside one test; each pass gets its own window, which is destroyed when the
  // pass ends.
  for (ExpandableCard::Frame frame : {ExpandableCard::Frame::Card, ExpandableCard::Frame::Panel}) {
    auto* card = new ExpandableCard(QStringLiteral("Week 1"), frame);
    card->bodyLayout()->addWidget(new QLabel(QStringLiteral("Task")));
    auto window = shown(card);
    card->header()->setFocus();
    // A new card starts collapsed, so its body is hidden before the first press.
    EXPECT_FALSE(card->body()->isVisible());
    press(card->header(), GetParam());
    // waitUntil polls because opening or closing may not finish within the press's own settle().
    EXPECT_TRUE(uitest::waitUntil([&] { return card->isExpanded(); }));
    EXPECT_TRUE(card->body()->isVisible());
    press(card->header(), GetParam());
    EXPECT_TRUE(uitest::waitUntil([&] { return !card->isExpanded(); }));
    EXPECT_FALSE(card->body()->isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(WidgetKit, PressWays,
                         ::testing::Values(Press::Click, Press::Space, Press::Return, Press::Enter,
                                           Press::Accessible));

// Focus is set before the card is disabled, so Return goes to a focused but disabled card.
TEST(CardButton, DisabledCardIgnoresEnterAndFadesItsContent) {
  auto* card = new CardButton;
  auto* label = new QLabel(QStringLiteral("Tile"));
  card->addToRow(label, 1);
  auto window = shown(card);
  card->setFocus();
  card->setEnabled(false);
  QSignalSpy clicked(card, &QAbstractButton::clicked);
  QTest::keyClick(card, Qt::Key_Return);
  settle();
  EXPECT_EQ(clicked.count(), 0);
  // Disabling a parent in Qt disables its children too, so the label reports disabled and is drawn
  // faded.
  EXPECT_FALSE(label->isEnabled());
}

TEST(CardButton, InsetIsNotPartOfTheButton) {
  auto* card = new CardButton;
  card->setInset(10, 4);
  card->addToRow(new QLabel(QStringLiteral("Tile")), 1);
  auto window = shown(card);
  QSignalSpy clicked(card, &QAbstractButton::clicked);
  // A point 3 px from the left edge lies in the inset set above and must not click; the centre of
  // the same card must click.
  QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(3, card->height() / 2));
  settle();
  EXPECT_EQ(clicked.count(), 0);
  QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
  settle();
  EXPECT_EQ(clicked.count(), 1);
}

// The header's text and accessible name come from the title; the subtitle label is shown only
// while the subtitle is non-empty.
TEST(ExpandHeader, SubtitleIsTheAccessibleDescriptionAndHidesWhenEmpty) {
  auto* card = new ExpandableCard(QStringLiteral("Kitchen"));
  ExpandHeader* header = card->header();
  auto window = shown(card);
  EXPECT_EQ(header->accessibleName(), QStringLiteral("Kitchen"));
  EXPECT_EQ(header->text(), QStringLiteral("Kitchen"));
  EXPECT_FALSE(header->subtitleLabel()->isVisible());
  header->setSubtitle(QStringLiteral("Ideal: South-East"));
  settle();
  EXPECT_TRUE(header->subtitleLabel()->isVisible());
  EXPECT_EQ(header->accessibleDescription(), QStringLiteral("Ideal: South-East"));
  header->setSubtitle(QString());
  settle();
  EXPECT_FALSE(header->subtitleLabel()->isVisible());
}

TEST(ExpandHeader, LeadingIconOrEmoji) {
  auto* card = new ExpandableCard(QStringLiteral("Week 2"));
  auto window = shown(card);
  card->header()->setLeading("play_circle", QColor(hud::accent));
  EXPECT_EQ(card->header()->leadingIcon(), QStringLiteral("play_circle"));
  card->header()->setLeadingEmoji("🍳");
  // The emoji is looked up by the object name "emoji" among the header's children.
  auto* emoji = card->header()->findChild<QLabel*>(QStringLiteral("emoji"));
  ASSERT_NE(emoji, nullptr);
  EXPECT_EQ(emoji->text(), QStringLiteral("🍳"));
}

TEST(CircularProgress, RingStaysCentredAndAtMostItsSize) {
  // The ring is painted in the accent in the middle of whatever area it gets, and never
  // larger than its own size.
  for (QSize size : {QSize(44, 44), QSize(300, 240), QSize(22, 22)}) {
    // The spinner is never shown; render() paints it into the image off screen.
    CircularProgress spinner;
    spinner.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    spinner.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // Unites a 1×1 rect for every pixel with nonzero alpha, giving the bounding box of everything
    // painted.
    QRect painted;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 0) painted |= QRect(x, y, 1, 1);
    ASSERT_FALSE(painted.isEmpty()) << size.width();
    EXPECT_LE(painted.width(), CircularProgress::ringSize);
    // Centred within 2 px: for the 300×240 area the box's centre must be near (150, 120).
    EXPECT_NEAR(painted.center().x(), size.width() / 2, 2) << size.width();
    EXPECT_NEAR(painted.center().y(), size.height() / 2, 2) << size.width();
  }
}

TEST(FloatingMessage, ANewerMessageTakesTheSameBar) {
  auto* anchor = new QLabel(QStringLiteral("screen"));
  auto window = shown(anchor, QSize(600, 400));
  QLabel* first = showFloatingMessage(anchor, QStringLiteral("Saved."));
  ASSERT_NE(first, nullptr);
  QLabel* second = showFloatingMessage(anchor, QStringLiteral("Zones filled from the Analyzer."));
  // Whoever looks the message up at once finds the newest text, and only one bar shows.
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("snackBar"))->text(),
            QStringLiteral("Zones filled from the Analyzer."));
  // The second call reuses the label of the first and replaces its text instead of making a new
  // bar.
  EXPECT_EQ(second, first);
  settle();
  // Counts the visible widgets named "snackBar" after events have run; exactly one may show.
  int shownBars = 0;
  for (QWidget* w : window->findChildren<QWidget*>(QStringLiteral("snackBar")))
    if (w->isVisible()) ++shownBars;
  EXPECT_EQ(shownBars, 1);
  // Placed at the bottom centre of the window, inside it.
  EXPECT_TRUE(window->rect().contains(second->geometry()));
  // Horizontally centred within 1 px: in the 600-wide window the centre x lies between 299 and
  // 301.
  EXPECT_NEAR(second->geometry().center().x(), window->width() / 2, 1);
}

TEST(FloatingMessage, GoesAwayAfterItsTimeAndAPlainMessageReplacesAnActionOne) {
  auto* anchor = new QLabel(QStringLiteral("screen"));
  auto window = shown(anchor, QSize(600, 400));
  // An action message with an empty callback, replaced at once by a plain message with a time of
  // 50.
  showActionMessage(anchor, QStringLiteral("Update ready"), QStringLiteral("Restart now"), {});
  QLabel* plain = showFloatingMessage(anchor, QStringLiteral("Copied."), 50);
  settle();
  // The plain message leaves no action button behind.
  EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("snackBar.action")), nullptr);
  // QPointer becomes null once the label is deleted, so the wait ends only when the bar is really
  // destroyed after its time.
  QPointer<QLabel> watched(plain);
  EXPECT_TRUE(uitest::waitUntil([&] { return watched.isNull(); }));
}

}  // namespace
}  // namespace vaastu
