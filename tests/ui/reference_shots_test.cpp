// Pictures of the guide and analysis tabs for looking at by eye: Rooms and Remedies with one
// card open and the next one focused, the Analyzer and Commercial results, in both themes,
// wide and narrow, English and Hindi. Saved only when VAASTU_SHOTS_DIR names a folder;
// otherwise the test only checks that each state can be shown.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QScrollBar>

#include "engine/i18n.h"
#include "engine/vaastu.h"
#include "screens/analyzer_screen.h"
#include "screens/commercial_screen.h"
#include "screens/remedies_screen.h"
#include "screens/rooms_screen.h"
#include "screens_support.h"
#include "theme/theme.h"
#include "widgets/hud_background.h"

namespace vaastu {
namespace {

using namespace screentest;

class ReferenceShots : public ScreenTest {
 protected:
  void save(QWidget* w, const QString& name) {
    settle(3);
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    if (!dir.isEmpty()) shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
  }

  // Shows `screen` over the backdrop and gives the window the keyboard focus.
  template <typename S>
  S* show(S* screen, QSize size) {
    host(new HudBackground(screen), size);
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return screen;
  }

  QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR");
};

TEST_F(ReferenceShots, GuideAndAnalysisTabsInBothThemesSizesAndLanguages) {
  if (!dir.isEmpty()) QDir().mkpath(dir);
  store->setAnalyzer("Kitchen", "NE");
  store->setAnalyzer("Master Bedroom", "SW");
  store->setAnalyzer("Living / Drawing Room", "N");
  store->setAnalyzer("Bathroom / Toilet", "NE");
  store->setBiz("retail");
  const char* codes[] = {"NE", "SW", "N", "SE"};
  int i = 0;
  for (const AreaRule& rule : commercialRulesFor("retail"))
    if (i < 4) store->setCommercial(std::string(rule.area), codes[i++]);
  settle();

  using Variant = screentest::ShotVariant;
  const Variant variants[] = {
      {"en", Brightness::Dark, QSize(1280, 800), "en-dark-wide"},
      {"en", Brightness::Light, QSize(600, 900), "en-light-narrow"},
      {"hi", Brightness::Light, QSize(1280, 800), "hi-light-wide"},
      {"hi", Brightness::Dark, QSize(600, 900), "hi-dark-narrow"},
  };
  for (const Variant& v : variants) {
    const QString tag = QString::fromLatin1(v.tag);
    LanguageScope lang(v.lang);
    applyHudTheme(v.brightness);

    auto* rooms = show(new RoomsScreen, v.size);
    rooms->card(0)->setExpanded(true);
    auto* nextRoom = rooms->card(1)->findChild<QAbstractButton*>(
        QStringLiteral("rooms.toggle.") +
        QString::fromUtf8(roomTable()[1].room.data(), roomTable()[1].room.size()));
    ASSERT_NE(nextRoom, nullptr);
    nextRoom->setFocus(Qt::TabFocusReason);
    save(window.get(), QStringLiteral("rooms-") + tag);

    auto* remedies = show(new RemediesScreen, v.size);
    remedies->card(0)->setExpanded(true);
    auto* nextRemedy = remedies->card(1)->findChild<QAbstractButton*>(
        QStringLiteral("remedies.toggle.") +
        QString::fromUtf8(remedyTable()[1].dosha.data(), remedyTable()[1].dosha.size()));
    ASSERT_NE(nextRemedy, nullptr);
    nextRemedy->setFocus(Qt::TabFocusReason);
    save(window.get(), QStringLiteral("remedies-") + tag);

    auto* analyzer = show(new AnalyzerScreen(store.get()), v.size);
    analyzer->verticalScrollBar()->setValue(analyzer->verticalScrollBar()->maximum());
    save(window.get(), QStringLiteral("analyzer-") + tag);

    auto* commercial = show(new CommercialScreen(store.get()), v.size);
    commercial->verticalScrollBar()->setValue(commercial->verticalScrollBar()->maximum() / 2);
    save(window.get(), QStringLiteral("commercial-") + tag);
    window.reset();
    settle();
  }
  applyHudTheme(Brightness::Dark);
}

}  // namespace
}  // namespace vaastu
