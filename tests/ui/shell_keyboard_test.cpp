// The shell by keyboard and on small windows: focus rings, keys of the rail and the drawer,
// the tab shortcuts, the drawer's scrim, the overflow menu's place, the title, the about box;
// and the chips and badges read in both themes. Driven through the real widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "engine/build_info.h"
#include "i18n/i18n.h"
#include "platform/platform.h"
#include "screens/vaastu_tabs.h"
#include "shell/home_shell.h"
#include "shell/nav_entry.h"
#include "store/practice_store.h"
#include "store/preferences.h"
#include "store/vaastu_store.h"
#include "suite/tavo_jump.h"
#include "theme/hud_style.h"
#include "theme/theme.h"
#include "ui_test_support.h"
#include "widgets/card_button.h"
#include "widgets/element_badge.h"
#include "widgets/elided_label.h"
#include "widgets/full_page.h"
#include "widgets/hud_switch.h"
#include "widgets/pills.h"
#include "widgets/quality_chip.h"
#include "widgets/score_ring.h"

namespace vaastu {
namespace {

using uitest::settle;
using uitest::waitFor;
using uitest::waitUntil;

const char* themeName(Brightness b) {
  return b == Brightness::Dark ? "dark" : "light";
}

// Saved for a person to look at when VAASTU_SHOTS_DIR names a folder.
void keepShot(const QImage& image, const QString& name) {
  ASSERT_FALSE(image.isNull()) << name.toStdString();
  const QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR");
  if (!dir.isEmpty()) image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Pixels within `tolerance` of `colour` on the band of `width` pixels along the image's edges.
int edgePixels(const QImage& image, const QColor& colour, int width = 4, int tolerance = 40) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const bool edge =
          x < width || y < width || x >= image.width() - width || y >= image.height() - width;
      if (!edge) continue;
      const QColor c(image.pixel(x, y));
      if (std::abs(c.red() - colour.red()) <= tolerance &&
          std::abs(c.green() - colour.green()) <= tolerance &&
          std::abs(c.blue() - colour.blue()) <= tolerance)
        ++n;
    }
  }
  return n;
}

// Gives `w` the focus as the Tab key does (the window then shows focus rings).
void focusByKeyboard(QWidget* w) {
  w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  w->setFocus(Qt::TabFocusReason);
  settle();
}

// The widget as it shows, on the backdrop it sits on.
QImage shot(QWidget* w, const QColor& backdrop) {
  QImage image(w->size() * w->devicePixelRatio(), QImage::Format_ARGB32);
  image.setDevicePixelRatio(w->devicePixelRatio());
  image.fill(backdrop);
  w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image.scaled(w->size());
}

// A private preferences file, English, the theme of brightness().
class ShellKeys : public ::testing::Test {
 protected:
  virtual Brightness brightness() const { return Brightness::Dark; }
  void SetUp() override {
    ASSERT_TRUE(_dir.isValid());
    qputenv("VAASTU_PREFS_FILE", QFile::encodeName(_dir.filePath(QStringLiteral("prefs.json"))));
    Preferences::resetInstanceForTesting();
    tavoJump().clear();
    ASSERT_TRUE(waitFor(setLang(QStringLiteral("en"))));
    applyHudTheme(brightness());
  }
  void TearDown() override {
    applyHudTheme(Brightness::Dark);
    tavoJump().clear();
    setLang(QStringLiteral("en"));
    settle();
    Preferences::resetInstanceForTesting();
  }
  const HudTheme& th() const { return currentHudTheme(); }

  std::unique_ptr<HomeShell> loadedShell(QSize size) {
    EXPECT_TRUE(waitFor(store.init()));
    auto shell = std::make_unique<HomeShell>(&store, &practice, &mode);
    shell->resize(size);
    shell->show();
    shell->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    EXPECT_TRUE(QTest::qWaitForWindowActive(shell.get()));
    settle();
    return shell;
  }

  template <typename T = QAbstractButton>
  static T* child(QWidget& parent, const QString& name) {
    auto* w = parent.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }

  // Runs `inside` from the event loop of the next modal dialog, which it must close.
  static void whenModal(std::function<void(QWidget*)> inside) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, inside] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      inside(modal);
    });
    poll->start();
  }

  QTemporaryDir _dir;
  VaastuStore store;
  PracticeStore practice;
  ThemeModeNotifier mode;
};

// The same, once in each theme.
class ShellKeysThemed : public ShellKeys, public ::testing::WithParamInterface<Brightness> {
 protected:
  Brightness brightness() const override { return GetParam(); }
};

// ---------------------------------------------------------------------------------------------
// Focus rings: 2 px of the accent on the control's edge once the keyboard brought the focus
// there, none before; the accent stands out 3:1 from the chrome around it.

TEST_P(ShellKeysThemed, EveryShellControlShowsAFocusRing) {
  auto shell = loadedShell(QSize(1000, 700));
  const QColor ring = th().primary;
  for (const QColor& around : {th().appBar, th().navigation, th().drawer, th().background})
    EXPECT_GE(contrastRatio(ring, around), 3.0);

  auto check = [&](QWidget* w, const QColor& backdrop, const QString& name) {
    ASSERT_NE(w, nullptr) << name.toStdString();
    ASSERT_TRUE(w->isVisible()) << name.toStdString();
    shell->setFocus(Qt::OtherFocusReason);
    settle();
    const int before = edgePixels(shot(w, backdrop), ring);
    focusByKeyboard(w);
    ASSERT_TRUE(w->hasFocus()) << name.toStdString();
    const QImage focused = shot(w, backdrop);
    const int after = edgePixels(focused, ring);
    // Most of the perimeter turns to the accent (rounded corners excepted).
    EXPECT_GE(after - before, w->width() + w->height()) << name.toStdString();
    keepShot(focused,
             QStringLiteral("focus_%1_%2").arg(name, QLatin1String(themeName(GetParam()))));
  };
  check(child(*shell, QStringLiteral("rail_rooms")), th().navigation, QStringLiteral("rail"));
  check(shell->languageButton(), th().appBar, QStringLiteral("language"));
  check(shell->themeButton(), th().appBar, QStringLiteral("theme"));
  check(shell->overflowButton(), th().appBar, QStringLiteral("overflow"));
  check(child(*shell, QStringLiteral("tavoAppsButton")), th().appBar, QStringLiteral("apps"));
  // A selected entry with the focus shows both: the ring is not the selection's look.
  auto* selected = child(*shell, QStringLiteral("rail_compass"));
  shell->setFocus(Qt::OtherFocusReason);
  settle();
  const int selectedOnly = edgePixels(shot(selected, th().navigation), ring);
  focusByKeyboard(selected);
  EXPECT_GE(edgePixels(shot(selected, th().navigation), ring) - selectedOnly,
            selected->width() + selected->height());

  shell->resize(600, 700);
  settle();
  check(shell->drawerButton(), th().appBar, QStringLiteral("drawerButton"));
  shell->openDrawer();
  settle();
  check(child(*shell, QStringLiteral("drawer_rooms")), th().drawer, QStringLiteral("drawer"));
}

TEST_P(ShellKeysThemed, ChipsSegmentsCardsAndSwitchesShowAFocusRing) {
  QWidget window;
  window.resize(400, 300);
  auto* chip = new QPushButton(QStringLiteral("North"), &window);
  chip->setObjectName(QStringLiteral("chip"));
  chip->setProperty("chip", true);
  chip->setCheckable(true);
  chip->setChecked(true);
  auto* segment = new QPushButton(QStringLiteral("Feet"), &window);
  segment->setObjectName(QStringLiteral("segment"));
  segment->setProperty("segment", true);
  auto* card = new CardButton(&window);
  card->setObjectName(QStringLiteral("card"));
  card->setMinimumSize(160, 60);
  auto* toggle = new HudSwitch(QStringLiteral("Switch"), &window);
  toggle->setObjectName(QStringLiteral("switch"));
  int y = 10;
  for (QWidget* w : std::initializer_list<QWidget*>{chip, segment, card, toggle}) {
    w->adjustSize();
    w->move(10, y);
    y += w->height() + 10;
  }
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (QWidget* w : std::initializer_list<QWidget*>{chip, segment, card, toggle}) {
    window.setFocus(Qt::OtherFocusReason);
    settle();
    const int before = edgePixels(shot(w, th().background), th().primary, 6);
    focusByKeyboard(w);
    const int after = edgePixels(shot(w, th().background), th().primary, 6);
    EXPECT_GE(after - before, w->width()) << w->objectName().toStdString();
  }
}

// ---------------------------------------------------------------------------------------------
// Keys of the rail and the drawer, and the window-wide tab shortcuts.

TEST_F(ShellKeys, EnterAndSpaceActivateArrowsMove) {
  auto shell = loadedShell(QSize(1000, 700));
  auto* rooms = child(*shell, QStringLiteral("rail_rooms"));
  rooms->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(rooms, Qt::Key_Return);
  settle();
  EXPECT_EQ(shell->currentTab(), 2);
  QTest::keyClick(rooms, Qt::Key_Down);
  settle();
  auto* entrance = child(*shell, QStringLiteral("rail_entrance"));
  ASSERT_TRUE(entrance->hasFocus());
  // Moved by the keyboard: the focus ring shows.
  EXPECT_TRUE(showsFocusRing(entrance));
  QTest::keyClick(entrance, Qt::Key_Space);
  settle();
  EXPECT_EQ(shell->currentTab(), 3);
  QTest::keyClick(entrance, Qt::Key_Enter);  // the keypad's Enter
  settle();
  EXPECT_EQ(shell->currentTab(), 3);
  for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_TRUE(child(*shell, QStringLiteral("rail_compass"))->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);  // the first stays
  EXPECT_TRUE(child(*shell, QStringLiteral("rail_compass"))->hasFocus());

  // The drawer: opened with the selected entry focused; arrows, Enter, and it closes.
  shell->resize(600, 700);
  settle();
  EXPECT_FALSE(rooms->isVisible());
  shell->openDrawer();
  settle();
  auto* drawerEntrance = child(*shell, QStringLiteral("drawer_entrance"));
  ASSERT_TRUE(drawerEntrance->hasFocus());
  QTest::keyClick(drawerEntrance, Qt::Key_Down);
  auto* plot = child(*shell, QStringLiteral("drawer_plot"));
  ASSERT_TRUE(plot->hasFocus());
  QTest::keyClick(plot, Qt::Key_Return);
  settle();
  EXPECT_EQ(shell->currentTab(), 4);
  EXPECT_FALSE(shell->isDrawerOpen());
  // Nothing hidden is a Tab stop: the closed drawer's and the hidden rail's entries.
  QWidget* first = QApplication::focusWidget();
  ASSERT_NE(first, nullptr);
  QWidget* w = first;
  for (int i = 0; i < 40; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_FALSE(w->objectName().startsWith(QStringLiteral("drawer_")));
    EXPECT_FALSE(w->objectName().startsWith(QStringLiteral("rail_")));
  }
}

TEST_F(ShellKeys, ControlDigitsReachEveryTab) {
  auto shell = loadedShell(QSize(1000, 700));
  const char* const expected[] = {"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6",
                                  "Ctrl+7", "Ctrl+8", "Ctrl+9", "Ctrl+0", "Ctrl+-", "Ctrl+="};
  for (int i = static_cast<int>(vaastuTabs.size()) - 1; i >= 0; --i) {
    EXPECT_EQ(HomeShell::tabShortcut(i).toString(), QString::fromLatin1(expected[i]));
    QTest::keySequence(shell.get(), HomeShell::tabShortcut(i));
    settle();
    EXPECT_EQ(shell->currentTab(), i) << expected[i];
  }
  // From inside a screen too, and with the drawer open, which closes.
  shell->resize(600, 700);
  settle();
  shell->openDrawer();
  settle();
  QTest::keySequence(QApplication::focusWidget(), HomeShell::tabShortcut(5));
  settle();
  EXPECT_EQ(shell->currentTab(), 5);
  EXPECT_FALSE(shell->isDrawerOpen());
  // Not under a page laid over the shell: the tab behind it stays.
  auto* page = new FullPage(QStringLiteral("Page"), shell.get());
  page->open();
  settle();
  QTest::keySequence(QApplication::focusWidget(), HomeShell::tabShortcut(0));
  settle();
  EXPECT_EQ(shell->currentTab(), 5);
  page->dismiss();
  settle();
  QTest::keySequence(shell.get(), HomeShell::tabShortcut(0));
  settle();
  EXPECT_EQ(shell->currentTab(), 0);
}

TEST_F(ShellKeys, ShortcutListNamesTheTabsInTheLanguageInUse) {
  ASSERT_TRUE(waitFor(setLang(QStringLiteral("ta"))));
  auto shell = loadedShell(QSize(1000, 700));
  QAction* keys = shell->overflowMenu()->findChild<QAction*>(QStringLiteral("shortcutsAction"));
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->text(), tq("Keyboard shortcuts"));
  EXPECT_NE(keys->text(), QStringLiteral("Keyboard shortcuts"));
  bool seen = false;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(w->objectName(), QStringLiteral("shortcutsDialog"));
    for (size_t i = 0; i < vaastuTabs.size(); ++i) {
      auto* name = w->findChild<QLabel*>(QStringLiteral("shortcutTab_") + qs(vaastuTabs[i].key));
      auto* seq = w->findChild<QLabel*>(QStringLiteral("shortcutKeys_") + qs(vaastuTabs[i].key));
      ASSERT_NE(name, nullptr);
      ASSERT_NE(seq, nullptr);
      EXPECT_EQ(name->text(), tq(vaastuTabs[i].label));
      EXPECT_NE(name->text(), qs(vaastuTabs[i].label)) << vaastuTabs[i].key;
      EXPECT_EQ(seq->text(),
                HomeShell::tabShortcut(static_cast<int>(i)).toString(QKeySequence::NativeText));
    }
    keepShot(w->grab().toImage(), QStringLiteral("shortcuts_ta"));
    seen = true;
    auto* close = w->findChild<QPushButton*>(QStringLiteral("shortcutsClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), tq("Close"));
    close->click();
  });
  keys->trigger();
  ASSERT_TRUE(waitUntil([&] { return seen && !QApplication::activeModalWidget(); }));
}

// ---------------------------------------------------------------------------------------------
// The narrow window: the drawer's scrim, the overflow menu's place and the title.

TEST_P(ShellKeysThemed, OpenDrawerDimsTheContentAndAClickThereClosesIt) {
  auto shell = loadedShell(QSize(600, 800));
  const QPoint outside(shell->width() - 30, shell->height() / 2);
  const QColor plain(shell->grab().toImage().pixel(outside));
  shell->openDrawer();
  settle();
  ASSERT_TRUE(shell->isDrawerOpen());
  const QImage open = shell->grab().toImage();
  keepShot(open, QStringLiteral("drawer_en_%1_narrow").arg(QLatin1String(themeName(GetParam()))));
  const QColor dimmed(open.pixel(outside));
  EXPECT_LT(dimmed.lightnessF(), plain.lightnessF() * 0.7)
      << plain.name().toStdString() << " -> " << dimmed.name().toStdString();
  auto* drawer = child<QWidget>(*shell, QStringLiteral("drawer"));
  QTest::mouseClick(drawer, Qt::LeftButton, {}, drawer->mapFrom(shell.get(), outside));
  settle();
  EXPECT_FALSE(shell->isDrawerOpen());
  // Escape closes it too, from the focused entry.
  shell->openDrawer();
  settle();
  ASSERT_TRUE(shell->isDrawerOpen());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  settle();
  EXPECT_FALSE(shell->isDrawerOpen());
  // A click on the panel itself leaves it open.
  shell->openDrawer();
  settle();
  QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(20, drawer->height() - 10));
  settle();
  EXPECT_TRUE(shell->isDrawerOpen());
}

TEST_P(ShellKeysThemed, OverflowMenuStaysInsideANarrowWindow) {
  // Sizes the (offscreen) screen holds: only the window's edges bound the menu.
  for (QSize size : {QSize(600, 500), QSize(420, 500), QSize(760, 500)}) {
    auto shell = loadedShell(size);
    shell->move(20, 20);
    settle();
    QTest::mouseClick(shell->overflowButton(), Qt::LeftButton);
    QMenu* menu = shell->overflowMenu();
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    settle();
    const QRect window(shell->mapToGlobal(QPoint(0, 0)), shell->size());
    const QRect button(shell->overflowButton()->mapToGlobal(QPoint(0, 0)),
                       shell->overflowButton()->size());
    EXPECT_TRUE(window.contains(menu->geometry())) << size.width();
    // Under the button, right edges aligned.
    EXPECT_EQ(menu->geometry().right(), button.right()) << size.width();
    EXPECT_GE(menu->geometry().top(), button.bottom()) << size.width();
    ASSERT_TRUE(shell->screen()->availableGeometry().contains(window));
    if (GetParam() == Brightness::Dark && size.width() == 600)
      keepShot(shell->screen()->grabWindow(0).copy(window).toImage(),
               QStringLiteral("overflow_menu_en_dark_narrow"));
    menu->hide();
    settle();
  }
}

TEST_F(ShellKeys, NarrowTitleKeepsTheTabNameWhereItFits) {
  for (const char* lang : {"en", "ta", "ml"}) {
    ASSERT_TRUE(waitFor(setLang(QString::fromLatin1(lang))));
    auto shell = loadedShell(QSize(600, 800));
    shell->setCurrentTab(1);
    settle();
    const QString expected = tq("Vaastu") + QStringLiteral(" · ") + tq("Analyzer");
    EXPECT_EQ(shell->titleText(), expected) << lang;
    auto* title = child<ElidedLabel>(*shell, QStringLiteral("titleText"));
    EXPECT_EQ(title->text(), expected);
    // All of it shows: the label is as wide as its text.
    EXPECT_GE(title->width(), title->sizeHint().width()) << lang;
  }
}

// Rail labels stay on one line: long ones are elided, their full text kept for tool tips and
// assistive technology, and the rail fits the window.
TEST_F(ShellKeys, RailLabelsTakeOneLineInEveryLanguage) {
  for (const char* lang : {"en", "ta", "ml", "or"}) {
    ASSERT_TRUE(waitFor(setLang(QString::fromLatin1(lang))));
    auto shell = loadedShell(QSize(1000, 900));
    int height = -1;
    for (const VaastuTab& tab : vaastuTabs) {
      auto* entry = child<NavEntry>(*shell, QStringLiteral("rail_") + qs(tab.key));
      EXPECT_EQ(entry->toolTip(), tq(tab.label));
      EXPECT_EQ(entry->accessibleName(), tq(tab.label));
      if (height < 0) height = entry->height();
      EXPECT_EQ(entry->height(), height) << lang << " " << tab.key;
      EXPECT_LE(entry->height(), 64) << lang << " " << tab.key;
    }
    auto* rail = child<QWidget>(*shell, QStringLiteral("sideRailArea"));
    EXPECT_LE(rail->geometry().bottom(), shell->height());
  }
}

// ---------------------------------------------------------------------------------------------
// The about box: version, build, licences, where the preferences are; a close icon that shows.

TEST_P(ShellKeysThemed, AboutNamesLicencesAndThePreferencesFile) {
  const QString html = HomeShell::aboutHtml();
  for (const char* part :
       {"Qt 6", "LGPL", "Material Design icon font", "Apache License 2.0", "libsodium", "ISC",
        "libarchive", "BSD 2-clause", "nlohmann/json", "MIT"})
    EXPECT_TRUE(html.contains(QString::fromUtf8(part))) << part;
  EXPECT_TRUE(html.contains(QDir::toNativeSeparators(platform::preferencesFile()).toHtmlEscaped()));
  EXPECT_TRUE(html.contains(QString::number(tavoBuild)));

  auto shell = loadedShell(QSize(1000, 800));
  bool seen = false;
  whenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), html);
    QAbstractButton* close = box->button(QMessageBox::Close);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), tq("Close"));
    // The icon's strokes stand out from the button's backdrop (the dialog's surface).
    const QImage glyph = close->icon().pixmap(18).toImage();
    qreal best = 1;
    for (int y = 0; y < glyph.height(); ++y)
      for (int x = 0; x < glyph.width(); ++x)
        if (qAlpha(glyph.pixel(x, y)) > 200)
          best = std::max(best, contrastRatio(QColor(glyph.pixel(x, y)), th().surface));
    EXPECT_GE(best, 3.0);
    keepShot(box->grab().toImage(),
             QStringLiteral("about_en_%1").arg(QLatin1String(themeName(GetParam()))));
    seen = true;
    close->click();
  });
  QAction* about = shell->overflowMenu()->findChild<QAction*>(QStringLiteral("aboutAction"));
  ASSERT_NE(about, nullptr);
  about->trigger();
  ASSERT_TRUE(waitUntil([&] { return seen && !QApplication::activeModalWidget(); }));
}

// ---------------------------------------------------------------------------------------------
// Chips and badges as drawn: the strongest text pixel reads at 4.5:1 on the chip's own fill,
// for every meaning and element colour, on the page and on a card, in both themes.

TEST_P(ShellKeysThemed, ChipAndBadgeTextReads) {
  const char* const qualities[] = {"Excellent", "Auspicious", "Very good",      "ideal",
                                   "Good",      "Mixed",      "Average",        "Neutral",
                                   "good",      "Adverse",    "Very adverse",   "Inauspicious",
                                   "Avoid",     "bad",        "Needs attention"};
  const QRgb elements[] = {hud::water, hud::fire, hud::earth, hud::air, hud::space, hud::accent};
  // Over the middle of the image, where the text is (not a ring's or a badge's outline).
  auto strongest = [](const QImage& image, const QColor& fill) {
    qreal best = 1;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
      for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
        best = std::max(best, contrastRatio(QColor(image.pixel(x, y)), fill));
    return best;
  };
  // All the quality chips in a row on a card, for a person to look at.
  QWidget row;
  int x = 8;
  for (const char* q : qualities) {
    auto* chip = new QualityChip(QString::fromLatin1(q), &row);
    chip->resize(chip->sizeHint());
    chip->move(x, 8);
    x += chip->width() + 6;
  }
  row.resize(x + 2, 40);
  keepShot(shot(&row, th().surface),
           QStringLiteral("quality_chips_%1").arg(QLatin1String(themeName(brightness()))));
  for (const QColor& backdrop : {th().background, th().surface}) {
    for (const char* q : qualities) {
      QualityChip chip(QString::fromLatin1(q));
      chip.ensurePolished();
      chip.resize(chip.sizeHint());
      const QColor fill = over(chip.colour(), chipTint, backdrop);
      EXPECT_GE(strongest(shot(&chip, backdrop), fill), 4.5) << q;
    }
    for (QRgb rgb : elements) {
      TintPill pill(QStringLiteral("Water"), QColor(rgb));
      pill.resize(pill.sizeHint());
      EXPECT_GE(strongest(shot(&pill, backdrop), over(QColor(rgb), chipTint, backdrop)), 4.5)
          << QColor(rgb).name().toStdString();
      ElementBadge badge(QStringLiteral("W"), QColor(rgb));
      EXPECT_GE(strongest(shot(&badge, backdrop), over(QColor(rgb), badgeTint, backdrop)), 4.5)
          << QColor(rgb).name().toStdString();
      CodeBadge code(QStringLiteral("NE"), QColor(rgb));
      EXPECT_GE(strongest(shot(&code, backdrop), over(QColor(rgb), badgeTint, backdrop)), 4.5)
          << QColor(rgb).name().toStdString();
    }
    for (int score : {20, 55, 90}) {
      ScoreRing ring(score, 120);
      ring.resize(120, 120);
      EXPECT_GE(strongest(shot(&ring, backdrop), backdrop), 4.5) << score;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, ShellKeysThemed,
                         ::testing::Values(Brightness::Dark, Brightness::Light),
                         [](const auto& info) {
                           return info.param == Brightness::Light ? "Light" : "Dark";
                         });

}  // namespace
}  // namespace vaastu
