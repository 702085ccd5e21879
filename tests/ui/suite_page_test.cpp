// The suite apps button, the suite page and the floor-plan card, driven through their widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "engine/tavo_suite.h"
#include "screens/plot_screen.h"
#include "screens/zarvel_card.h"
#include "screens_support.h"
#include "shell/home_shell.h"
#include "shell/tavo_apps_button.h"
#include "shell/tavo_apps_page.h"
#include "store/practice_store.h"
#include "suite/tavo_profile_access.h"
#include "suite/tavo_registry.h"
#include "support/recording_opener.h"
#include "theme/theme.h"
#include "update/tavo_suite_updates.h"
#include "widgets/card_button.h"
#include "widgets/floating_message.h"

namespace vaastu {
namespace {

using screentest::LanguageScope;
using screentest::ScreenTest;
using uitest::settle;
using uitest::waitFor;
using uitest::waitUntil;

// Returns a future that already holds `value` and is finished, so code waiting on it or chaining
// on it gets the result without any thread. start() has to come before addResult() and finish()
// after it. The returned future shares the promise's state, so it outlives the local promise.
template <typename T>
QFuture<T> readyFuture(T value) {
  QPromise<T> promise;
  promise.start();
  promise.addResult(std::move(value));
  promise.finish();
  return promise.future();
}

// A check of the updates card that the test finishes when it wants to.
struct PendingCheck {
  // Shared so the copy kept in `held` and the future handed to the page refer to one promise.
  // finish() adds the result first and then marks it finished, which is the order QPromise needs.
  std::shared_ptr<QPromise<TavoUpdatesFound>> promise;
  void finish(TavoUpdatesFound found = {}) {
    promise->addResult(std::move(found));
    promise->finish();
  }
};

class SuitePageTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    qputenv("TAVO_SERVER_URL", "http://127.0.0.1:1");
    TavoRegistry::instance().resetForTesting();
    tavoUpdateCount().setValue(0);
    setTavoProfileAccess({});
    // Updates: the test decides, nothing reaches the network.
    setTavoUpdateChecker([this] {
      ++checks;
      if (holdChecks) {
        PendingCheck pending{std::make_shared<QPromise<TavoUpdatesFound>>()};
        pending.promise->start();
        held.push_back(pending);
        return pending.promise->future();
      }
      return readyFuture(found);
    });
  }
  void TearDown() override {
    // Any held check still open is finished first, so the page's waiting code gets a result during
    // settle() before the globals below are reset.
    for (PendingCheck& pending : held)
      if (!pending.promise->future().isFinished()) pending.finish();
    settle();
    setTavoUpdateChecker({});
    setTavoProfileAccess({});
    tavoUpdateCount().setValue(0);
    TavoRegistry::instance().resetForTesting();
    ScreenTest::TearDown();
  }

  // The page over a window of `size`, loaded.
  TavoAppsPage* openPage(QSize size = QSize(900, 1000)) {
    // The fixture owns the window, and the page is its child. window.reset() therefore deletes the
    // page too, which the loops rely on between sizes and themes.
    window = std::make_unique<QWidget>();
    window->resize(size);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* page = new TavoAppsPage(window.get());
    page->open();
    // The page loads asynchronously after open(); the page is handed back only once isLoaded() is
    // true.
    EXPECT_TRUE(waitUntil([&] { return page->isLoaded(); }));
    settle();
    return page;
  }

  // What this application offers once the store is hooked up: its plot size and facing.
  void hookUp() {
    TavoProfileAccess access;
    // offered reads the store on every call, so changes made after hookUp(), such as setEntrance,
    // show up. With the store defaults this gives plot_l "40" and plot_b "30". facing is added
    // only when an entrance is set.
    access.offered = [this] {
      TavoProfile own;
      own.insert(QStringLiteral("plot_l"), qs(tavoNumber(store->aayadiLength())));
      own.insert(QStringLiteral("plot_b"), qs(tavoNumber(store->aayadiBreadth())));
      if (!store->entranceFacing().empty())
        own.insert(QStringLiteral("facing"), qs(store->entranceFacing()));
      return own;
    };
    // load hands out whatever `fileProfile` holds when it is called. share records each profile it
    // is given and answers with `shareResult` as the count.
    access.load = [this] { return readyFuture(fileProfile); };
    access.share = [this](const TavoProfile& profile) {
      shared.push_back(profile);
      return readyFuture(shareResult);
    };
    setTavoProfileAccess(access);
  }

  static QStringList chipTexts(TavoAppsPage* page) {
    QStringList texts;
    // Only visible labels whose name carries the chip prefix count, in findChildren order, which
    // the order tests compare against.
    for (QLabel* chip : page->findChildren<QLabel*>())
      if (chip->objectName().startsWith(QStringLiteral("tavoAppsPage.chip.")) && chip->isVisible())
        texts << chip->text();
    return texts;
  }

  static QString snack(QWidget* w) {
    // The message label is searched from the top-level window, since that is where it is looked up
    // rather than inside the widget. An empty string means no message is shown.
    auto* label = w->window()->findChild<QLabel*>(QStringLiteral("snackBar"));
    return label ? label->text() : QString();
  }

  // The message on screen shows its whole text: the room inside its padding holds every
  // wrapped line of it.
  static void expectWholeMessage(QWidget* w) {
    settle();
    auto* label = w->window()->findChild<QLabel*>(QStringLiteral("snackBar"));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isVisible());
    const QRect room = label->contentsRect();
    // The text is measured at the label's inner width with a height of 10000, so wrapping, not the
    // measuring box, decides the height. Example: three wrapped lines need three line heights. The
    // room must hold them, and the label must be at least 16 px taller as padding.
    const QRect text = QFontMetrics(label->font())
                           .boundingRect(QRect(0, 0, room.width(), 10000),
                                         Qt::AlignCenter | Qt::TextWordWrap, label->text());
    EXPECT_GE(room.height(), text.height()) << label->text().toStdString();
    EXPECT_GE(label->height(), text.height() + 16) << "no padding around the text";
    // The message may not run past the bottom of the window.
    EXPECT_LE(label->geometry().bottom(), w->window()->height());
  }

  // What a check that is not held returns; empty by default, meaning no updates.
  TavoUpdatesFound found;
  bool holdChecks = false;
  // Checks handed out while `holdChecks` was set, in order; back() is the newest.
  std::vector<PendingCheck> held;
  int checks = 0;
  // What load() returns as the profile file's contents; empty unless a test fills it.
  TavoProfile fileProfile;
  // The count share() reports; 0 unless a test sets it.
  int shareResult = 0;
  std::vector<TavoProfile> shared;
};

TEST_F(SuitePageTest, WithNothingToShareTheConnectButtonIsDisabled) {
  // Without hookUp() no profile access is set, so the page has nothing to offer and shows no
  // chips.
  TavoAppsPage* page = openPage();
  EXPECT_EQ(page->title(), QStringLiteral("TAVO apps"));
  auto* empty = page->findChild<QLabel*>(QStringLiteral("tavoAppsPage.nothingToShare"));
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->isVisible());
  EXPECT_EQ(empty->text(),
            QStringLiteral("Nothing to share yet — fill in your details in this app first."));
  EXPECT_TRUE(chipTexts(page).isEmpty());
  ASSERT_NE(page->connectButton(), nullptr);
  EXPECT_FALSE(page->connectButton()->isEnabled());
}

TEST_F(SuitePageTest, OnceHookedUpTheStoreDefaultsGiveTwoChips) {
  hookUp();
  TavoAppsPage* page = openPage();
  // Only the two store defaults, 40 by 30, are non-blank, so exactly two chips show and the
  // connect button is enabled.
  EXPECT_EQ(chipTexts(page), (QStringList{QStringLiteral("Plot length (ft): 40"),
                                          QStringLiteral("Plot breadth (ft): 30")}));
  EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("tavoAppsPage.nothingToShare")), nullptr);
  EXPECT_TRUE(page->connectButton()->isEnabled());
}

TEST_F(SuitePageTest, OwnNonBlankValuesWinOverTheFileInTheFixedOrder) {
  hookUp();
  // The file's plot_l 55 and facing S are replaced by the store's 40 and NE. The name exists only
  // in the file, so it is kept and placed first. The expected list is in the page's fixed order,
  // not the order of insertion.
  store->setEntrance("NE");
  fileProfile = {{QStringLiteral("plot_l"), QStringLiteral("55")},
                 {QStringLiteral("facing"), QStringLiteral("S")},
                 {QStringLiteral("name"), QStringLiteral("Asha")},
                 {QStringLiteral("shoe_size"), QStringLiteral("7")}};
  TavoAppsPage* page = openPage();
  EXPECT_EQ(chipTexts(page),
            (QStringList{QStringLiteral("Name: Asha"), QStringLiteral("Plot length (ft): 40"),
                         QStringLiteral("Plot breadth (ft): 30"), QStringLiteral("Facing: NE")}));
  // Keys outside the list stay in the profile that is shared, the sharing drops them.
  EXPECT_EQ(page->profile().value(QStringLiteral("shoe_size")), QStringLiteral("7"));
}

TEST_F(SuitePageTest, ChipLabelsFollowTheSuiteTexts) {
  hookUp();
  // The language stays Hindi until the scope ends with the test, so the page is built with Hindi
  // texts.
  LanguageScope hindi("hi");
  TavoAppsPage* page = openPage();
  EXPECT_EQ(page->title(), QStringLiteral("TAVO ऐप्स"));
  EXPECT_TRUE(chipTexts(page).contains(QStringLiteral("भूखंड लंबाई (फ़ुट): 40")));
  EXPECT_EQ(page->connectButton()->text(), QStringLiteral("जोड़ें"));
}

struct ConnectCase {
  const char* name;
  // The page cannot tell a failed write from a count of 0, which is why two cases expect the same
  // message.
  int count;  // what writing the profile gives (0 also when the write failed)
  const char* message;
};

class SuitePageConnect : public SuitePageTest, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(SuitePageConnect, SharesTheProfileAndSaysWhatHappened) {
  hookUp();
  shareResult = GetParam().count;
  TavoAppsPage* page = openPage();
  // connectFinished is spied on before the click so the signal cannot be missed.
  QSignalSpy done(page, &TavoAppsPage::connectFinished);
  QTest::mouseClick(page->connectButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
  ASSERT_EQ(shared.size(), 1u);
  // The profile passed to share carries the store's own length, 40.
  EXPECT_EQ(shared[0].value(QStringLiteral("plot_l")), QStringLiteral("40"));
  EXPECT_EQ(snack(page), QString::fromUtf8(GetParam().message));
  expectWholeMessage(page);
  EXPECT_FALSE(page->isConnecting());
  // After the share finishes, the page leaves its connecting state and the button can be pressed
  // again.
  EXPECT_TRUE(page->connectButton()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SuitePageConnect,
    ::testing::Values(ConnectCase{"OtherApps", 15,
                                  "Connected — your other TAVO apps now have these details."},
                      ConnectCase{"NoOtherApp", 0, "No other TAVO app to connect yet."},
                      ConnectCase{"WriteFailed", 0, "No other TAVO app to connect yet."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SuitePageTest, AMessageOfAnyLengthOrLanguageShowsWhole) {
  // The texts run from one word to a long English paragraph and a non-Latin one, and each is
  // checked at a wide and a narrow window.
  const char* const texts[] = {
      "Done.",
      "No other TAVO app to connect yet.",
      "Connected — your other TAVO apps now have these details. They will show them the next time "
      "you open them, and each of them can change them again without touching the others.",
      "வாஸ்து மதிப்பெண்ணைக் காண குறைந்தது ஒரு அறையையாவது அமைக்கவும். இணைக்க வேறு TAVO "
      "பயன்பாடு இன்னும் இல்லை.",
  };
  for (QSize size : {QSize(1280, 800), QSize(600, 900)}) {
    TavoAppsPage* page = openPage(size);
    for (const char* text : texts) {
      showFloatingMessage(page, QString::fromUtf8(text));
      expectWholeMessage(page);
    }
    // Deleting the window also deletes the page, so the next size starts with a fresh page.
    window.reset();
    settle();
  }
}

TEST_F(SuitePageTest, ConnectShowsProgressUntilTheProfileIsWritten) {
  TavoProfileAccess access;
  access.offered = [] { return TavoProfile{{QStringLiteral("plot_l"), QStringLiteral("40")}}; };
  // The share future is left unfinished, so the page stays in its connecting state until the test
  // finishes it.
  auto promise = std::make_shared<QPromise<int>>();
  promise->start();
  access.share = [promise](const TavoProfile&) { return promise->future(); };
  setTavoProfileAccess(access);
  TavoAppsPage* page = openPage();
  page->connectButton()->setFocus();
  // Space on the focused button has to act like a click.
  QTest::keyClick(page->connectButton(), Qt::Key_Space);
  settle();
  EXPECT_TRUE(page->isConnecting());
  EXPECT_FALSE(page->connectButton()->isEnabled());
  // Finishing with a count of 3 ends the connecting state. The wait is needed because the page
  // reacts to the future through the event loop.
  promise->addResult(3);
  promise->finish();
  ASSERT_TRUE(waitUntil([&] { return !page->isConnecting(); }));
  EXPECT_TRUE(page->connectButton()->isEnabled());
}

TEST_F(SuitePageTest, ListsEveryOtherAppAndOpensItsWebPage) {
  // The opener records the addresses it is given. This test expects no desktop step.
  testing::RecordingOpener opener;
  TavoAppsPage* page = openPage();
  const QList<CardButton*> tiles = page->tiles();
  // The full catalogue gives 15 tiles, starting with the floor-plan app. This app's own entry is
  // left out.
  ASSERT_EQ(tiles.size(), 15);
  EXPECT_EQ(tiles[0]->objectName(), QStringLiteral("tavoAppsPage.tile.zarvel"));
  for (CardButton* tile : tiles)
    EXPECT_NE(tile->objectName(), QStringLiteral("tavoAppsPage.tile.vaastu"));
  QSignalSpy opened(page, &TavoAppsPage::appOpened);
  tiles[1]->setFocus();
  QTest::keyClick(tiles[1], Qt::Key_Return);  // the keyboard does what a click does
  ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
  ASSERT_EQ(opener.count(), 1);
  // The address is the server base, then /static/ and the app's id, then do=home and the app this
  // came from.
  EXPECT_EQ(opener.last().toString(QUrl::FullyEncoded),
            QStringLiteral("http://127.0.0.1:1/static/muhurat/?do=home&from=vaastu"));
  EXPECT_TRUE(snack(page).isEmpty());
}

// In the light look the darkest pixel of the label is found, and in the dark look the lightest.
// That pixel is the text ink, and its lightness must be within 24 of the theme's onSurface.
TEST_F(SuitePageTest, TileNamesReadAsMainText) {
  // Texts inside a whole-card button read like the texts of any other card, in both looks.
  for (Brightness b : {Brightness::Light, Brightness::Dark}) {
    applyHudTheme(b);
    TavoAppsPage* page = openPage();
    for (const char* name : {"tavoAppsPage.tile.name", "zarvelLink.title"}) {
      QWidget* host = page;
      std::unique_ptr<ZarvelCard> card;
      // The floor-plan card's title is not on the page, so a card is built on its own to look it
      // up.
      if (std::string(name) == "zarvelLink.title") {
        card = std::make_unique<ZarvelCard>(store.get());
        card->resize(600, 100);
        host = card.get();
      }
      auto* label = host->findChild<QLabel*>(QString::fromLatin1(name));
      ASSERT_NE(label, nullptr) << name;
      const QImage image = label->grab().toImage();
      int best = b == Brightness::Light ? 255 : 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const int l = image.pixelColor(x, y).lightness();
          best = b == Brightness::Light ? std::min(best, l) : std::max(best, l);
        }
      EXPECT_NEAR(best, currentHudTheme().onSurface.lightness(), 24) << name;
    }
    window.reset();
    settle();
  }
  // The theme is global, so the dark look is put back for the tests that follow.
  applyHudTheme(Brightness::Dark);
}

TEST_F(SuitePageTest, ATileThatCannotBeOpenedSaysSo) {
  TavoApp hostile =
      TavoApp::fromJson(Json::parse(R"({"id":"evil","name":"Evil","web":"../../x"})"));
  // The list holds this app, one catalogue app and one whose web path climbs out with "../..".
  // This app is not listed, so two tiles remain.
  setTavoApps({tavoSelfApp(), tavoCatalogue()[1], hostile});
  // The opener refuses every address, as a desktop that cannot open it would.
  testing::RecordingOpener opener(false);
  TavoAppsPage* page = openPage();
  ASSERT_EQ(page->tiles().size(), 2);
  QSignalSpy opened(page, &TavoAppsPage::appOpened);
  // tiles[1] is the app with the "../.." path. It is refused before any address reaches the
  // opener, yet appOpened still fires and the message shows.
  QTest::mouseClick(page->tiles()[1], Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
  EXPECT_EQ(snack(page), QStringLiteral("Could not open it."));
  EXPECT_EQ(opener.count(), 0);  // never handed to the desktop
  // The desktop refusing an address gives the same message.
  QTest::mouseClick(page->tiles()[0], Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return opened.count() == 2; }));
  EXPECT_EQ(opener.count(), 1);
  EXPECT_EQ(snack(page), QStringLiteral("Could not open it."));
}

TEST_F(SuitePageTest, ARegistryChangeRedrawsTheTiles) {
  TavoAppsPage* page = openPage();
  ASSERT_EQ(page->tiles().size(), 15);
  setTavoApps({tavoCatalogue()[2], tavoCatalogue()[3], tavoSelfApp()});
  // Changing the registry alone does not redraw the page. Raising the version number tells it to
  // rebuild. Two tiles remain because this app's own entry is not shown.
  tavoRegistryVersion().setValue(tavoRegistryVersion().value() + 1);
  settle();
  ASSERT_EQ(page->tiles().size(), 2);
  EXPECT_EQ(page->tiles()[0]->objectName(), QStringLiteral("tavoAppsPage.tile.muhurat"));
}

TEST_F(SuitePageTest, WithoutUpdatesTheCardSaysAllIsUpToDate) {
  TavoAppsPage* page = openPage();
  ASSERT_TRUE(waitUntil([&] { return !page->isChecking(); }));
  settle();
  // Opening the page starts exactly one check. With `found` empty, this app's row reads up to date
  // and the shared update count stays 0.
  EXPECT_EQ(checks, 1);
  auto* status = page->findChild<QLabel*>(QStringLiteral("tavoAppsPage.update.self.status"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), QStringLiteral("Up to date"));
  EXPECT_NE(page->findChild<QLabel*>(QStringLiteral("tavoAppsPage.allUpToDate")), nullptr);
  EXPECT_EQ(tavoUpdateCount().value(), 0);
  EXPECT_EQ(page->checkAgainButton()->toolTip(), QStringLiteral("Check again"));
}

TEST_F(SuitePageTest, UpdatesAreCountedOnTheButtonAndListed) {
  window = std::make_unique<QWidget>();
  // The button is tested in its own window; clicking it creates the page, which button->page()
  // returns once it exists.
  auto* button = new TavoAppsButton(window.get());
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  EXPECT_EQ(button->toolTip(), QStringLiteral("TAVO apps"));
  EXPECT_EQ(button->badgeCount(), 0);

  int ran = 0;
  // An update for this app, with a callback that counts its runs so the update button's effect can
  // be seen.
  found.self = TavoUpdateRow{QStringLiteral("vaastu"),
                             QStringLiteral("Vaastu"),
                             QStringLiteral("🧭"),
                             QStringLiteral("12 Jan 2026"),
                             false,
                             [&](QWidget*) { ++ran; }};
  // The true flag marks an install of an app not yet present. It is neither counted on the badge
  // nor listed as an update row.
  found.others = {TavoUpdateRow{QStringLiteral("anka"),
                                QStringLiteral("Anka"),
                                QStringLiteral("🔢"),
                                QStringLiteral("3 Feb 2026"),
                                true,
                                {}}};  // an install: not counted
  button->click();
  ASSERT_TRUE(waitUntil([&] { return button->page() && button->page()->isLoaded(); }));
  TavoAppsPage* page = button->page();
  // Only this app's update counts, so the badge is waited for at 1.
  ASSERT_TRUE(waitUntil([&] { return !page->isChecking() && tavoUpdateCount().value() == 1; }));
  settle();
  EXPECT_EQ(button->badgeCount(), 1);
  EXPECT_EQ(button->toolTip(), QStringLiteral("TAVO apps · Update available"));
  auto* status = page->findChild<QLabel*>(QStringLiteral("tavoAppsPage.update.self.status"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), QStringLiteral("Released 12 Jan 2026"));
  EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("tavoAppsPage.update.anka")), nullptr);
  EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("tavoAppsPage.allUpToDate")), nullptr);
  auto* update = page->findChild<QPushButton*>(QStringLiteral("tavoAppsPage.update.self.update"));
  ASSERT_NE(update, nullptr);
  // Clicking this app's update button runs the row's callback once, synchronously.
  update->click();
  EXPECT_EQ(ran, 1);

  LanguageScope tamil("ta");
  // The count is already 1. Dropping it to 0 first makes the next set a real change, so the button
  // rebuilds its tooltip in Tamil.
  tavoUpdateCount().setValue(0);
  tavoUpdateCount().setValue(1);
  EXPECT_EQ(button->toolTip(), QStringLiteral("TAVO செயலிகள் · புதுப்பிப்பு உள்ளது"));
}

TEST_F(SuitePageTest, ReturningToTheApplicationChecksAgainUnlessACheckRuns) {
  // Checks are held, so the first one stays running and the effect of a return while it runs can
  // be seen.
  holdChecks = true;
  TavoAppsPage* page = openPage();
  ASSERT_EQ(checks, 1);
  EXPECT_TRUE(page->isChecking());
  // Becoming active while a check runs must not start a second one.
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  settle();
  EXPECT_EQ(checks, 1);  // one is running
  held.back().finish();
  ASSERT_TRUE(waitUntil([&] { return !page->isChecking(); }));
  // Going inactive starts nothing. The next return to active starts the second check.
  emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  settle();
  EXPECT_EQ(checks, 1);
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  settle();
  EXPECT_EQ(checks, 2);
  held.back().finish();
  ASSERT_TRUE(waitUntil([&] { return !page->isChecking(); }));
  // "Check again" does the same.
  page->checkAgainButton()->click();
  EXPECT_EQ(checks, 3);
}

TEST_F(SuitePageTest, EscAndAltLeftGoBack) {
  // Both keys are sent to the focused back button and must leave the page.
  for (auto key :
       {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_Left, Qt::AltModifier}}) {
    TavoAppsPage* page = openPage();
    // Going back may delete the page or only dismiss and hide it. QPointer becomes null on
    // deletion, so both outcomes pass.
    QPointer<TavoAppsPage> alive(page);
    QApplication::setActiveWindow(window.get());
    page->backButton()->setFocus();
    QTest::keyClick(page->backButton(), key.first, key.second);
    settle();
    EXPECT_TRUE(alive.isNull() || alive->isDismissed());
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
  }
}

// ---------------------------------------------------------------------------------------------

class ZarvelCardTest : public SuitePageTest {};

TEST_F(ZarvelCardTest, OpensTheFloorPlanAppWithTheStoredPlot) {
  testing::RecordingOpener opener;
  // A cut NE corner and an extended SW corner appear in the address as ne=cut and sw=extended. The
  // card's second argument goes out as biz=clinic.
  store->setPlot({.cut = "NE", .ext = "SW"});
  auto* card = host(new ZarvelCard(store.get(), QStringLiteral("clinic")));
  EXPECT_TRUE(card->isAvailable());
  QSignalSpy opened(card, &ZarvelCard::opened);
  card->setFocus();
  QTest::keyClick(card, Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
  // The opened signal carries true when the address was handed over.
  EXPECT_TRUE(opened.at(0).at(0).toBool());
  ASSERT_EQ(opener.count(), 1);
  EXPECT_EQ(opener.last().toString(QUrl::FullyEncoded),
            QStringLiteral("http://127.0.0.1:1/static/zarvel/"
                           "?do=plan&l=40&b=30&ne=cut&sw=extended&biz=clinic&from=vaastu"));
}

TEST_F(ZarvelCardTest, SaysSoWhenTheAppCannotBeLaunched) {
  testing::RecordingOpener opener(false);
  auto* card = host(new ZarvelCard(store.get()));
  QSignalSpy opened(card, &ZarvelCard::opened);
  // The opener refuses, so the card reports the failure but stays enabled for another try.
  QTest::mouseClick(card, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
  EXPECT_EQ(snack(card), QStringLiteral("Could not open Vaastu Zarvel."));
  EXPECT_TRUE(card->isEnabled());  // stays usable
  // With no corners set, only the plan, the sizes and the source app appear in the query.
  EXPECT_EQ(opener.last().query(), QStringLiteral("do=plan&l=40&b=30&from=vaastu"));
}

TEST_F(ZarvelCardTest, IsDisabledWithAReasonWhenTheSuiteHasNoFloorPlanApp) {
  auto* card = host(new ZarvelCard(store.get()));
  // Only this app and catalogue entry 2 remain, so no floor-plan app is listed and the card gives
  // its reason in the tooltip.
  setTavoApps({tavoSelfApp(), tavoCatalogue()[2]});
  tavoRegistryVersion().setValue(tavoRegistryVersion().value() + 1);
  settle();
  EXPECT_FALSE(card->isAvailable());
  EXPECT_EQ(card->toolTip(), QStringLiteral("The floor-plan app is not available."));
  setTavoApps(tavoCatalogue());
  // No settle() follows here, so the card has to react to the version change at once.
  tavoRegistryVersion().setValue(tavoRegistryVersion().value() + 1);
  EXPECT_TRUE(card->isAvailable());
  EXPECT_TRUE(card->toolTip().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Renders the suite page, the apps button and the floor-plan card in the looks a user meets;
// with VAASTU_SHOTS_DIR set the pictures are kept there for a person to look at.

class SuiteShots : public SuitePageTest {
 protected:
  void TearDown() override {
    // The shots switch themes, so the dark look is put back before the base TearDown.
    applyHudTheme(Brightness::Dark);
    SuitePageTest::TearDown();
  }
  void keep(QWidget* w, const QString& name) {
    // The grab is checked on every run. A file is written only when VAASTU_SHOTS_DIR names a
    // directory, as <name>.png.
    const QImage shot = w->grab().toImage();
    EXPECT_FALSE(shot.isNull()) << name.toStdString();
    const QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR");
    if (!dir.isEmpty()) shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
  }
};

TEST_F(SuiteShots, SuitePageInThreeLanguagesTwoThemesTwoWidths) {
  hookUp();
  // Profile values that only the file has, so the page shows chips beyond the plot size.
  fileProfile = {{QStringLiteral("name"), QStringLiteral("Asha Rao")},
                 {QStringLiteral("dob"), QStringLiteral("1990-04-12")},
                 {QStringLiteral("mobile"), QStringLiteral("98450 12345")}};
  // One update for another app, listed on the page but not counted on the badge as this app's own.
  found.others = {TavoUpdateRow{QStringLiteral("muhurat"),
                                QStringLiteral("Muhurat"),
                                QStringLiteral("🪔"),
                                QStringLiteral("3 Feb 2026"),
                                false,
                                {}}};
  for (const char* lang : {"en", "hi", "ta"}) {
    LanguageScope scope(lang);
    for (Brightness b : {Brightness::Dark, Brightness::Light}) {
      applyHudTheme(b);
      for (QSize size : {QSize(1280, 800), QSize(600, 900)}) {
        TavoAppsPage* page = openPage(size);
        ASSERT_TRUE(waitUntil([&] { return !page->isChecking(); }));
        settle();
        keep(window.get(),
             QStringLiteral("suite_page_%1_%2_%3")
                 .arg(QString::fromLatin1(lang),
                      b == Brightness::Dark ? QStringLiteral("dark") : QStringLiteral("light"),
                      size.width() > 800 ? QStringLiteral("wide") : QStringLiteral("narrow")));
        // For one of the twelve combinations, the list is scrolled to its end for a second picture
        // of the tiles.
        if (std::string(lang) == "en" && b == Brightness::Dark && size.width() > 800) {
          // The lower half: the tiles.
          auto* list = page->findChild<QScrollArea*>(QStringLiteral("tavoAppsPage.list"));
          ASSERT_NE(list, nullptr);
          list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
          settle();
          keep(window.get(), QStringLiteral("suite_page_en_dark_wide_end"));
        }
        window.reset();
        settle();
      }
    }
  }
}

TEST_F(SuiteShots, TheMessageAfterConnect) {
  hookUp();
  for (const char* lang : {"en", "ta"}) {
    LanguageScope scope(lang);
    for (QSize size : {QSize(1280, 800), QSize(600, 900)}) {
      TavoAppsPage* page = openPage(size);
      QSignalSpy done(page, &TavoAppsPage::connectFinished);
      QTest::mouseClick(page->connectButton(), Qt::LeftButton);
      ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
      expectWholeMessage(page);
      keep(window.get(),
           QStringLiteral("suite_page_connected_%1_%2")
               .arg(QString::fromLatin1(lang),
                    size.width() > 800 ? QStringLiteral("wide") : QStringLiteral("narrow")));
      window.reset();
      settle();
    }
  }
}

// The shell is built with its practice store and theme mode notifier. The wide shot is given an
// update count of 1 so the badge shows; the narrow shot has 0.
TEST_F(SuiteShots, TheTitleBarHoldsTheAppsButton) {
  PracticeStore practice;
  ThemeModeNotifier mode;
  applyHudTheme(Brightness::Dark);
  for (QSize size : {QSize(1280, 800), QSize(600, 900)}) {
    tavoUpdateCount().setValue(size.width() > 800 ? 1 : 0);
    auto shell = std::make_unique<HomeShell>(store.get(), &practice, &mode);
    shell->resize(size);
    shell->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    settle();
    auto* button = shell->findChild<TavoAppsButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    keep(shell.get(),
         QStringLiteral("shell_%1")
             .arg(size.width() > 800 ? QStringLiteral("wide_badge") : QStringLiteral("narrow")));
  }
  // The count is global, so it is reset for later tests.
  tavoUpdateCount().setValue(0);
}

TEST_F(SuiteShots, AppsButtonWithAndWithoutBadgeAndTheFloorPlanCard) {
  for (Brightness b : {Brightness::Dark, Brightness::Light}) {
    applyHudTheme(b);
    const QString theme = b == Brightness::Dark ? QStringLiteral("dark") : QStringLiteral("light");
    window = std::make_unique<QWidget>();
    // WA_StyledBackground lets the style sheet paint this plain QWidget's background. The name
    // lets rules written for the title bar apply, so the button is seen on the backdrop it has in
    // the shell.
    window->setObjectName(QStringLiteral("titleBar"));
    window->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(window.get());
    auto* plain = new TavoAppsButton;
    row->addWidget(plain);
    window->resize(160, 56);
    window->show();
    settle();
    keep(window.get(), QStringLiteral("apps_button_%1").arg(theme));
    // Two pending updates put a badge on the same button for the second picture.
    tavoUpdateCount().setValue(2);
    settle();
    keep(window.get(), QStringLiteral("apps_button_badge_%1").arg(theme));
    tavoUpdateCount().setValue(0);
    window.reset();

    for (const char* lang : {"en", "hi"}) {
      LanguageScope scope(lang);
      for (QSize size : {QSize(760, 140), QSize(420, 180)}) {
        host(new ZarvelCard(store.get()), size);
        keep(window.get(),
             QStringLiteral("zarvel_card_%1_%2_%3")
                 .arg(QString::fromLatin1(lang), theme,
                      size.width() > 600 ? QStringLiteral("wide") : QStringLiteral("narrow")));
        window.reset();
      }
    }
    // The card is built first and the floor-plan app is removed afterwards, so the picture shows a
    // card that became unavailable.
    auto* disabled = host(new ZarvelCard(store.get()), QSize(760, 140));
    setTavoApps({tavoSelfApp(), tavoCatalogue()[2]});
    tavoRegistryVersion().setValue(tavoRegistryVersion().value() + 1);
    settle();
    EXPECT_FALSE(disabled->isEnabled());
    keep(window.get(), QStringLiteral("zarvel_card_unavailable_%1").arg(theme));
    // The full catalogue is put back before the next look is rendered.
    setTavoApps(tavoCatalogue());
    window.reset();

    // At the bottom of the Plot screen.
    for (QSize size : {QSize(1280, 800), QSize(600, 900)}) {
      auto* plot = host(new PlotScreen(store.get()), size);
      ASSERT_NE(plot->findChild<ZarvelCard*>(), nullptr);
      // The Plot screen scrolls, and the floor-plan card sits at its end, so the shot is taken at
      // the maximum scroll position.
      plot->verticalScrollBar()->setValue(plot->verticalScrollBar()->maximum());
      settle();
      keep(window.get(),
           QStringLiteral("plot_screen_end_%1_%2")
               .arg(theme, size.width() > 800 ? QStringLiteral("wide") : QStringLiteral("narrow")));
      window.reset();
    }
  }
}

}  // namespace
}  // namespace vaastu
