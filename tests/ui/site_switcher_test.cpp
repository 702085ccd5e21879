// The title bar's site switcher, worked as a user does: the menu opened from the keyboard, a
// site picked, the dialogs filled in by typing, a copy made, a site deleted after the question.
#include "shell/site_switcher.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimeZone>

#include "engine/i18n.h"
#include "practice_support.h"
#include "screens_support.h"
#include "shell/home_shell.h"
#include "store/site_store.h"
#include "theme/theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/hud_background.h"
#include "widgets/icons.h"

namespace vaastu {
namespace {

using namespace screentest;

// Fixture that puts a SiteStore over the base fixture's store and builds a title-bar-like window
// around a SiteSwitcher. The tests rely on a fresh store holding exactly one site, "My home" of
// kind "home", which is also the site in use.
class SiteSwitcherTest : public ScreenTest {
 protected:
  // The base SetUp runs first because the SiteStore is built on its store. The ASSERT stops the
  // test when init does not finish.
  void SetUp() override {
    ScreenTest::SetUp();
    sites = std::make_unique<SiteStore>(store.get());
    ASSERT_TRUE(waitFor(sites->init()));
  }
  // Order matters here. Visible dialogs are closed and events settled first. Then the window,
  // which owns the switcher through the bar, is destroyed before the SiteStore the switcher was
  // given a pointer to. The base teardown runs last because the SiteStore sits on its store.
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QDialog*>(w) && w->isVisible()) w->close();
    settle();
    window.reset();
    settle();
    sites.reset();
    ScreenTest::TearDown();
  }

  // The switcher in a strip like the title bar, over a window of `size`.
  SiteSwitcher* showSwitcher(QSize size = QSize(720, 420)) {
    // Each call replaces the window. Resetting the unique_ptr deletes any previous window and with
    // it the previous switcher, so `switcher` always points at the newest one.
    window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("titleBar"));
    // A plain QWidget paints a style-sheet background only with WA_StyledBackground, so rules
    // aimed at the "titleBar" name can colour the strip.
    bar->setAttribute(Qt::WA_StyledBackground);
    // The fixed height is the same constant the screenshot test uses to grab just this strip.
    bar->setFixedHeight(HomeShell::titleBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 1);
    row->setSpacing(4);
    row->addSpacing(6);
    row->addWidget(iconLabel("temple_hindu", 26, QColor(hud::accent), bar));
    row->addSpacing(8);
    auto* title = new QLabel(tq("Vaastu"), bar);
    title->setFont(hudFont(19, 700, 1.2, title->text()));
    row->addWidget(title);
    row->addSpacing(12);
    // The switcher is given the window as well as the bar. message() later finds the "snackBar"
    // label among the window's children.
    switcher = new SiteSwitcher(sites.get(), window.get(), bar);
    row->addWidget(switcher);
    // The stretch after the switcher keeps it at its size hint rather than widening it. The
    // long-name test measures that hint.
    row->addStretch(1);
    row->addWidget(iconLabel("more_vert", 22, currentHudTheme().onSurface, bar));
    column->addWidget(bar);
    // The background takes all height below the bar (stretch 1), so the window has a body for the
    // menu to open over in the screenshots.
    column->addWidget(new HudBackground(nullptr, window.get()), 1);
    window->resize(size);
    window->show();
    // Key clicks and grabs need the window mapped on screen, so this waits for exposure before
    // settling.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    settle();
    return switcher;
  }

  // Focus is set first so the key event reaches the switcher. siteMenu() hands back the menu
  // object even when it is hidden, and it is returned even if it never became visible. That
  // failure is only recorded by the EXPECT, so callers ASSERT only against null.
  QMenu* openWithKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    switcher->setFocus();
    QTest::keyClick(switcher, Qt::Key(key), modifiers);
    QMenu* menu = switcher->siteMenu();
    EXPECT_TRUE(menu && waitUntil([menu] { return menu->isVisible(); }));
    return menu;
  }

  static QAction* action(QMenu* menu, const char* name) {
    // A null menu yields null rather than crashing. findChild looks up the action by its object
    // name.
    return menu ? menu->findChild<QAction*>(QLatin1String(name)) : nullptr;
  }

  // The site rows of the menu, in order.
  static QList<QAction*> siteRows(QMenu* menu) {
    // Only actions named with the "site_" prefix count, so commands and separators are skipped.
    // The order is the menu's own order.
    QList<QAction*> out;
    for (QAction* a : menu->actions())
      if (a->objectName().startsWith(QStringLiteral("site_"))) out << a;
    return out;
  }

  template <typename D>
  static D* shownDialog() {
    // Polls the top-level widgets for up to 2000 ms. When several matching dialogs are visible,
    // the last one in the list wins. It returns null on timeout.
    D* found = nullptr;
    waitUntil(
        [&] {
          for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<D*>(w); d && d->isVisible()) found = d;
          return found != nullptr;
        },
        2000);
    return found;
  }

  QString message() const {
    auto* label = window ? window->findChild<QLabel*>(QStringLiteral("snackBar")) : nullptr;
    // A missing or hidden snack bar reads as an empty string, which is why callers wait until the
    // text is non-empty.
    return label && label->isVisible() ? label->text() : QString();
  }

  // Dereferences the optional from site() without a check, so it assumes the current id names an
  // existing site.
  std::string currentName() const { return sites->site(sites->currentId())->name; }

  // On failure the id stays empty and only an EXPECT failure is recorded; the test carries on.
  std::string addSite(const char* name, const char* kind) {
    std::string id;
    EXPECT_TRUE(waitFor(sites->create(name, kind, &id)));
    return id;
  }

  std::unique_ptr<SiteStore> sites;
  SiteSwitcher* switcher = nullptr;
};

// Three sites are made in order home, shop, plot, and the shop is put in use. The menu must list
// them in that order for every opening key. Only the site in use is checked and highlighted.
TEST_F(SiteSwitcherTest, EachKeyOpensTheMenuWithTheSitesInOrderAndTheOneInUseMarked) {
  const std::string home = sites->currentId();
  const std::string shop = addSite("Shop 3", "commercial");
  const std::string plot = addSite("Plot 7", "plot");
  ASSERT_TRUE(waitFor(sites->switchTo(shop)));
  showSwitcher();
  struct Key {
    int key;
    Qt::KeyboardModifiers modifiers;
  };
  // Keypad Enter arrives with KeypadModifier. Down opens the menu only together with Alt, as the
  // last check after the loop shows.
  for (const Key k : {Key{Qt::Key_Return, {}}, Key{Qt::Key_Enter, Qt::KeypadModifier},
                      Key{Qt::Key_Space, {}}, Key{Qt::Key_Down, Qt::AltModifier}}) {
    SCOPED_TRACE(k.key);
    QMenu* menu = openWithKey(k.key, k.modifiers);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> rows = siteRows(menu);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->data().toString(), qs(home));
    EXPECT_EQ(rows[1]->data().toString(), qs(shop));
    EXPECT_EQ(rows[2]->data().toString(), qs(plot));
    // A row's text is the name, then a tab, then the changed time. The part before the tab is the
    // first column.
    EXPECT_TRUE(rows[0]->text().startsWith(QStringLiteral("My home\t")));
    // The second column: when it last changed (made a moment ago).
    EXPECT_TRUE(rows[2]->text().section(QLatin1Char('\t'), 1).startsWith(QStringLiteral("Today, ")))
        << rows[2]->text().toStdString();
    // Exactly one row is checked, the shop at index 1, and the menu's active action starts there
    // too.
    for (QAction* row : rows) EXPECT_EQ(row->isChecked(), row == rows[1]);
    EXPECT_EQ(menu->activeAction(), rows[1]);
    // The menu is closed and events settled before the next key, so the next openWithKey waits for
    // a fresh showing.
    menu->close();
    settle();
  }
  // Plain Down does not open it.
  QTest::keyClick(switcher, Qt::Key_Down);
  settle();
  EXPECT_FALSE(switcher->siteMenu()->isVisible());
}

// addSite puts the new site in use, so the button already shows "Shop 3" (row 1). Up then moves
// the highlight to "My home" (row 0) and Return picks it.
TEST_F(SiteSwitcherTest, PickingASiteWithTheKeyboardPutsItInUseAndTheButtonFollows) {
  const std::string home = sites->currentId();
  addSite("Shop 3", "commercial");
  showSwitcher();
  EXPECT_EQ(switcher->fullName(), QStringLiteral("Shop 3"));
  EXPECT_EQ(switcher->kind(), QStringLiteral("commercial"));
  // The spy is made after the create, so it counts only the switches made from the menu.
  QSignalSpy switched(sites.get(), &SiteStore::switched);
  QMenu* menu = openWithKey(Qt::Key_Return);
  ASSERT_NE(menu, nullptr);
  QTest::keyClick(menu, Qt::Key_Up);  // from the site in use to the one above
  QTest::keyClick(menu, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return sites->currentId() == home; }));
  EXPECT_EQ(switched.count(), 1);
  settle();
  EXPECT_EQ(switcher->fullName(), QStringLiteral("My home"));
  EXPECT_EQ(switcher->kind(), QStringLiteral("home"));
  EXPECT_EQ(switcher->accessibleDescription(), QStringLiteral("My home"));
  EXPECT_EQ(switcher->toolTip(), QStringLiteral("My home"));

  // Picking the site in use again changes nothing.
  menu = openWithKey(Qt::Key_Return);
  QTest::keyClick(menu, Qt::Key_Return);
  settle();
  EXPECT_EQ(sites->currentId(), home);
  EXPECT_EQ(switched.count(), 1);
  EXPECT_TRUE(siteRows(switcher->siteMenu())[0]->isChecked());

  // A screen reader presses the other row.
  menu = openWithKey(Qt::Key_Return);
  // Row 1 is "Shop 3". Pressing it through the accessibility action interface must switch sites
  // and close the menu, bringing the count to 2.
  QAccessibleInterface* row = QAccessible::queryAccessibleInterface(siteRows(menu)[1]);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Shop 3"));
  row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(waitUntil([&] { return sites->currentId() != home; }));
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(switched.count(), 2);
}

// With one site the suggested name is "Site 2". It is selected, so the typed "  Plot 7 " replaces
// it, and the site is stored trimmed as "Plot 7". The new-site dialog has no client field.
TEST_F(SiteSwitcherTest, ANewSiteIsTypedInTheDialogAndPutInUse) {
  showSwitcher();
  QMenu* menu = openWithKey(Qt::Key_Return);
  QAction* add = action(menu, "newSiteAction");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->text(), QStringLiteral("New site…"));
  menu->setActiveAction(add);
  QTest::keyClick(menu, Qt::Key_Return);
  auto* dialog = shownDialog<SiteDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->objectName(), QStringLiteral("newSiteDialog"));
  // A name no site has, selected so that typing replaces it.
  EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Site 2"));
  EXPECT_TRUE(dialog->nameField()->hasSelectedText());
  EXPECT_TRUE(dialog->kindButton("home")->isChecked());
  EXPECT_EQ(dialog->clientField(), nullptr);

  QTest::keyClicks(dialog->nameField(), QStringLiteral("  Plot 7 "));
  QTest::mouseClick(dialog->kindButton("plot"), Qt::LeftButton);
  EXPECT_TRUE(dialog->kindButton("plot")->isChecked());
  EXPECT_FALSE(dialog->kindButton("home")->isChecked());
  // The QPointer lets the check accept either a deleted dialog or one that is merely hidden after
  // Return accepts it.
  QPointer<SiteDialog> gone(dialog);
  QTest::keyClick(dialog->nameField(), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return sites->count() == 2; }));
  ASSERT_TRUE(waitUntil([&] { return currentName() == "Plot 7"; }));
  EXPECT_EQ(sites->site(sites->currentId())->kind, "plot");
  settle();
  EXPECT_EQ(switcher->fullName(), QStringLiteral("Plot 7"));
  EXPECT_EQ(switcher->kind(), QStringLiteral("plot"));
  EXPECT_TRUE(gone.isNull() || !gone->isVisible());

  // The next suggestion skips the names taken, whatever their case.
  addSite("site 3", "home");
  dialog = switcher->newSite();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Site 4"));
  // Cancel must add nothing, so the count stays at the three sites made so far.
  QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(sites->count(), 3);
}

TEST_F(SiteSwitcherTest, BlankNamesAreRefusedAndLongOnesCut) {
  showSwitcher();
  // true runs the new-site dialog, false the details dialog of the site in use; both follow the
  // same rules.
  for (const bool create : {true, false}) {
    SCOPED_TRACE(create);
    SiteDialog* dialog = create ? switcher->newSite() : switcher->editSite();
    ASSERT_NE(dialog, nullptr);
    QLineEdit* name = dialog->nameField();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    // A name of only spaces counts as blank, and OK stays disabled.
    QTest::keyClicks(name, QStringLiteral("   "));
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    // Enter in the empty field does nothing either.
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_TRUE(dialog->isVisible());
    // Worked case: the field already holds three spaces, so with a cap of N it takes N-3 of the
    // 120 x's. values() trims the spaces, leaving exactly N-3 x's.
    QTest::keyClicks(name, QString(120, QLatin1Char('x')));
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    EXPECT_EQ(name->text().size(), SiteDialog::maxNameLength);
    EXPECT_EQ(dialog->values().name, QString(SiteDialog::maxNameLength - 3, QLatin1Char('x')));
    QPointer<SiteDialog> gone(dialog);
    // Escape closes without saving. After both passes there is still one site with its old name.
    QTest::keyClick(name, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(gone.isNull() || !gone->isVisible());
  }
  EXPECT_EQ(sites->count(), 1);
  EXPECT_EQ(currentName(), "My home");
}

// Details are seeded with a client and an empty address. The rename dialog must show them, and
// then save a trimmed name ("Lake view flat "), the new kind, the new client and a trimmed
// address, keeping the same site in use.
TEST_F(SiteSwitcherTest, RenameChangesTheNameAndDetailsOfTheSiteInUse) {
  const std::string home = sites->currentId();
  ASSERT_TRUE(waitFor(sites->setDetails(home, "home", "A. Rao", "")));
  showSwitcher();
  QMenu* menu = openWithKey(Qt::Key_Return);
  QAction* rename = action(menu, "renameSiteAction");
  ASSERT_NE(rename, nullptr);
  rename->trigger();
  auto* dialog = shownDialog<SiteDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->objectName(), QStringLiteral("siteDetailsDialog"));
  EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("My home"));
  ASSERT_NE(dialog->clientField(), nullptr);
  EXPECT_EQ(dialog->clientField()->text(), QStringLiteral("A. Rao"));
  dialog->nameField()->selectAll();
  QTest::keyClicks(dialog->nameField(), QStringLiteral("Lake view flat "));
  QTest::mouseClick(dialog->kindButton("commercial"), Qt::LeftButton);
  dialog->clientField()->clear();
  QTest::keyClicks(dialog->clientField(), QStringLiteral("Anita Mehta"));
  // The address field starts empty here, so the typed text with its leading space is all it holds
  // before trimming.
  QTest::keyClicks(dialog->addressField(), QStringLiteral(" 12 Lake Road, Pune"));
  QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return currentName() == "Lake view flat"; }));
  // The name and the address are waited on separately, since each check polls until its own value
  // appears.
  ASSERT_TRUE(waitUntil([&] { return sites->site(home)->address == "12 Lake Road, Pune"; }));
  const Site site = *sites->site(home);
  EXPECT_EQ(site.kind, "commercial");
  EXPECT_EQ(site.client, "Anita Mehta");
  EXPECT_EQ(sites->currentId(), home);
  settle();
  EXPECT_EQ(switcher->fullName(), QStringLiteral("Lake view flat"));
  EXPECT_EQ(switcher->kind(), QStringLiteral("commercial"));
}

// The entrance set on the store's working inputs must be carried into the copy. The copy is
// appended at index 1, while the site in use and the button stay on "My home". A snack-bar message
// says so.
TEST_F(SiteSwitcherTest, ADuplicateIsAddedWithoutBeingPutInUse) {
  const std::string home = sites->currentId();
  store->setEntrance("NE");
  showSwitcher();
  QMenu* menu = openWithKey(Qt::Key_Return);
  action(menu, "duplicateSiteAction")->trigger();
  ASSERT_TRUE(waitUntil([&] { return sites->count() == 2; }));
  const std::vector<SiteEntry> list = sites->sites();
  EXPECT_EQ(list[1].site.name, "My home (copy)");
  EXPECT_EQ(list[1].site.inputs.entranceFacing, "NE");
  EXPECT_EQ(sites->currentId(), home);
  ASSERT_TRUE(waitUntil([&] { return !message().isEmpty(); }));
  EXPECT_EQ(message(),
            QStringLiteral("“My home (copy)” added to your sites; you are still working on "
                           "“My home”."));
  EXPECT_EQ(switcher->fullName(), QStringLiteral("My home"));
}

TEST_F(SiteSwitcherTest, CopyNamesStayWithinTheLongestName) {
  // A short name just gets the " (copy)" suffix.
  EXPECT_EQ(copyName(QStringLiteral("Shop")), QStringLiteral("Shop (copy)"));
  const QString longName(SiteDialog::maxNameLength, QLatin1Char('a'));
  // A name already at the limit is cut and given an ellipsis, so that name plus suffix is no
  // longer than maxNameLength.
  const QString copy = copyName(longName);
  EXPECT_LE(copy.size(), SiteDialog::maxNameLength);
  EXPECT_TRUE(copy.endsWith(QStringLiteral("… (copy)"))) << copy.toStdString();
  // The suffix is translated while the Hindi scope is active.
  LanguageScope hindi("hi");
  EXPECT_EQ(copyName(QStringLiteral("Shop")), QStringLiteral("Shop (प्रति)"));
}

// "Shop 3" is in use after addSite, so the confirmation names it. Escape keeps the site; the
// confirming button deletes it and leaves "My home" in use. With one site left, the command is
// disabled with a tooltip, and a direct call returns null and only shows the message.
TEST_F(SiteSwitcherTest, DeletingAsksFirstAndTheLastSiteStays) {
  const std::string home = sites->currentId();
  const std::string shop = addSite("Shop 3", "commercial");
  showSwitcher();
  QMenu* menu = openWithKey(Qt::Key_Return);
  QAction* del = action(menu, "deleteSiteAction");
  ASSERT_NE(del, nullptr);
  EXPECT_TRUE(del->isEnabled());
  EXPECT_EQ(del->text(), QStringLiteral("Delete…"));

  // Back keeps the site.
  del->trigger();
  ConfirmDialog* confirm = shownConfirmDialog();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->windowTitle(), QStringLiteral("Delete “Shop 3”?"));
  QTest::keyClick(confirm, Qt::Key_Escape);
  settle();
  EXPECT_EQ(sites->count(), 2);

  // The confirming button deletes it, and the other site is in use.
  switcher->deleteSite();
  confirm = shownConfirmDialog();
  ASSERT_NE(confirm, nullptr);
  QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return sites->count() == 1; }));
  EXPECT_EQ(sites->currentId(), home);
  EXPECT_FALSE(sites->site(shop).has_value());
  settle();
  EXPECT_EQ(switcher->fullName(), QStringLiteral("My home"));

  // The last one: the command is off and says why; called anyway, it only explains.
  menu = openWithKey(Qt::Key_Return);
  del = action(menu, "deleteSiteAction");
  EXPECT_FALSE(del->isEnabled());
  EXPECT_EQ(del->toolTip(), QStringLiteral("The last site cannot be deleted."));
  menu->close();
  EXPECT_EQ(switcher->deleteSite(), nullptr);
  EXPECT_EQ(message(), QStringLiteral("The last site cannot be deleted."));
  settle();
  EXPECT_EQ(sites->count(), 1);
}

// With one site, Compare is disabled and its tooltip says why. Export and Import only emit their
// signals. Once a second site exists, Compare can be activated from the keyboard and emits once.
TEST_F(SiteSwitcherTest, CompareExportAndImportAreHandedOn) {
  showSwitcher();
  QSignalSpy compare(switcher, &SiteSwitcher::compareRequested);
  QSignalSpy exports(switcher, &SiteSwitcher::exportRequested);
  QSignalSpy imports(switcher, &SiteSwitcher::importRequested);
  QMenu* menu = openWithKey(Qt::Key_Return);
  EXPECT_FALSE(action(menu, "compareSitesAction")->isEnabled());
  EXPECT_EQ(action(menu, "compareSitesAction")->toolTip(),
            QStringLiteral("Add a second site to compare."));
  action(menu, "exportSiteAction")->trigger();
  action(menu, "importSiteAction")->trigger();
  menu->close();
  settle();
  // The counts are read after the menu closes and events settle, so queued emissions are included.
  EXPECT_EQ(exports.count(), 1);
  EXPECT_EQ(imports.count(), 1);

  addSite("Shop 3", "commercial");
  menu = openWithKey(Qt::Key_Return);
  QAction* c = action(menu, "compareSitesAction");
  ASSERT_TRUE(c->isEnabled());
  menu->setActiveAction(c);
  QTest::keyClick(menu, Qt::Key_Return);
  settle();
  EXPECT_EQ(compare.count(), 1);
}

TEST_F(SiteSwitcherTest, EveryControlHasItsNames) {
  showSwitcher();
  EXPECT_EQ(switcher->objectName(), QStringLiteral("siteSwitcher"));
  EXPECT_EQ(switcher->accessibleName(), QStringLiteral("Site"));
  EXPECT_EQ(switcher->accessibleDescription(), QStringLiteral("My home"));
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(switcher);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Site"));
  EXPECT_EQ(button->text(QAccessible::Description), QStringLiteral("My home"));
  EXPECT_EQ(button->role(), QAccessible::Button);

  QMenu* menu = openWithKey(Qt::Key_Return);
  // Each command has its visible text and a separate spoken name. The spoken name drops the
  // ellipsis and in some cases adds "site".
  const struct {
    const char* object;
    const char* text;
    const char* spoken;
  } commands[] = {
      {"newSiteAction", "New site…", "New site"},
      {"renameSiteAction", "Rename…", "Rename site"},
      {"duplicateSiteAction", "Duplicate", "Duplicate site"},
      {"deleteSiteAction", "Delete…", "Delete site"},
      {"compareSitesAction", "Compare sites", "Compare sites"},
      {"exportSiteAction", "Export site…", "Export site"},
      {"importSiteAction", "Import site…", "Import site"},
  };
  // What a screen reader finds in the open menu.
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
  ASSERT_NE(list, nullptr);
  // Finds the accessible child of the menu whose object is the given action, or null if it is
  // absent.
  auto spoken = [list](QAction* a) -> QAccessibleInterface* {
    for (int i = 0; i < list->childCount(); ++i)
      if (QAccessibleInterface* item = list->child(i); item && item->object() == a) return item;
    return nullptr;
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.object);
    QAction* a = action(menu, c.object);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QString::fromUtf8(c.text));
    QAccessibleInterface* item = spoken(a);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf8(c.spoken));
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    // The accessible index must equal the action's index in menu->actions(), separators and site
    // rows included, so the reader's order follows the menu.
    EXPECT_EQ(list->indexOfChild(item), menu->actions().indexOf(a));
    EXPECT_EQ(item->parent()->object(), menu);
  }
  // Off, with the reason; and the command that opens a dialog, pressed as a screen reader does.
  QAccessibleInterface* del = spoken(action(menu, "deleteSiteAction"));
  // The disabled delete exposes its reason as the accessible description, while an enabled command
  // such as New site has none.
  EXPECT_TRUE(del->state().disabled);
  EXPECT_EQ(del->text(QAccessible::Description),
            QStringLiteral("The last site cannot be deleted."));
  EXPECT_TRUE(spoken(action(menu, "newSiteAction"))->text(QAccessible::Description).isEmpty());
  // A site row: its name, then when it changed; the one in use checked.
  QAccessibleInterface* row = spoken(siteRows(menu)[0]);
  ASSERT_NE(row, nullptr);
  // A site row's accessible name is only the site name; the changed time moves into the
  // description.
  EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("My home"));
  EXPECT_TRUE(row->text(QAccessible::Description).startsWith(QStringLiteral("Today, ")));
  EXPECT_TRUE(row->state().checkable);
  EXPECT_TRUE(row->state().checked);
  QAccessibleActionInterface* press = spoken(action(menu, "newSiteAction"))->actionInterface();
  ASSERT_NE(press, nullptr);
  // Pressing a dialog-opening command through accessibility must close the menu and show the
  // new-site dialog.
  press->doAction(QAccessibleActionInterface::pressAction());
  QPointer<SiteDialog> opened = shownDialog<SiteDialog>();
  ASSERT_FALSE(opened.isNull());
  EXPECT_EQ(opened->objectName(), QStringLiteral("newSiteDialog"));
  EXPECT_FALSE(menu->isVisible());
  opened->reject();
  settle();

  SiteDialog* dialog = switcher->editSite();
  ASSERT_NE(dialog, nullptr);
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    // Widgets with NoFocus (value 0) or hidden inside the dialog are skipped; only reachable
    // controls are checked.
    if (!w->focusPolicy() || !w->isVisibleTo(dialog)) continue;
    if (w->objectName().startsWith(QStringLiteral("qt_"))) continue;  // the fields' clear button
    EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
    // Push buttons may lack an accessible name because their text is read instead; every other
    // focusable control needs one.
    EXPECT_FALSE(w->accessibleName().isEmpty() && !qobject_cast<QPushButton*>(w))
        << w->objectName().toStdString();
  }
  EXPECT_EQ(dialog->nameField()->accessibleName(), QStringLiteral("Name"));
  EXPECT_EQ(dialog->kindButton("plot")->accessibleName(), QStringLiteral("Kind: Plot"));
  dialog->reject();
}

TEST_F(SiteSwitcherTest, LongNamesAreCutOnTheButtonAndWholeInItsTooltip) {
  // Seventy W's is a wide name. The button must show it cut with an ellipsis and keep its size
  // hint within maxNameWidth plus 80, while the tooltip and description carry it whole.
  const QString name(70, QLatin1Char('W'));
  ASSERT_TRUE(waitFor(sites->rename(sites->currentId(), name.toStdString())));
  showSwitcher();
  EXPECT_TRUE(switcher->shownName().endsWith(QStringLiteral("…")));
  EXPECT_LE(switcher->sizeHint().width(), SiteSwitcher::maxNameWidth + 80);
  EXPECT_EQ(switcher->toolTip(), name);
  EXPECT_EQ(switcher->accessibleDescription(), name);

  // Names are shown as typed, also those that look like markup or carry a "&".
  for (const QString& odd : {QStringLiteral("<b>Shop</b> & co"), QStringLiteral("R & D lab")}) {
    ASSERT_TRUE(waitFor(sites->rename(sites->currentId(), odd.toStdString())));
    settle();
    EXPECT_EQ(switcher->fullName(), odd);
    QTextDocument shown;
    // The tooltip is rendered the way Qt decides between rich and plain text. Reading it back must
    // give the name unchanged, so markup in a name is never interpreted.
    shown.setHtml(Qt::mightBeRichText(switcher->toolTip()) ? switcher->toolTip()
                                                           : switcher->toolTip().toHtmlEscaped());
    EXPECT_EQ(shown.toPlainText(), odd);
    QMenu* menu = openWithKey(Qt::Key_Return);
    // QAction text treats a single "&" as a mnemonic marker, so the row text must carry each "&"
    // doubled to show it literally.
    EXPECT_EQ(siteRows(menu)[0]->text().section(QLatin1Char('\t'), 0, 0),
              QString(odd).replace(QLatin1Char('&'), QStringLiteral("&&")));
    menu->close();
  }
  // The current site is now "R & D lab". A second site is added, which puts it in use, then the
  // first site is switched back so deleteSite confirms the renamed one.
  addSite("Shop 3", "commercial");
  ASSERT_TRUE(waitFor(sites->switchTo(sites->sites()[0].id)));
  switcher->deleteSite();
  ConfirmDialog* confirm = shownConfirmDialog();
  ASSERT_NE(confirm, nullptr);
  auto* title = confirm->findChild<QLabel*>(QStringLiteral("confirmDialog.title"));
  ASSERT_NE(title, nullptr);
  // The title label is plain text, so the "&" and any markup in the name appear literally.
  EXPECT_EQ(title->textFormat(), Qt::PlainText);
  EXPECT_EQ(title->text(), QStringLiteral("Delete “R & D lab”?"));
  confirm->reject();
}

// Times are built in the local zone and passed as UTC ISO strings, so the day comparison happens
// in local time against a fixed reference moment. Earlier the same day gives "Today" with the
// time, the day before gives "Yesterday", an earlier day that year gives day and month with the
// time, and another year gives the date with the year and no time. Empty or unparsable input gives
// an empty string.
TEST(SiteChangedText, ShowsTheDayAsPeopleSayIt) {
  const QTimeZone zone = QTimeZone::systemTimeZone();
  const QDateTime now(QDate(2026, 12, 16), QTime(10, 0), zone);
  auto iso = [&](QDate day, QTime time) {
    return QDateTime(day, time, zone).toUTC().toString(Qt::ISODate).toStdString();
  };
  const struct {
    std::string iso;
    const char* en;
    const char* hi;
  } cases[] = {
      {iso(QDate(2026, 12, 16), QTime(9, 12)), "Today, 09:12", "आज, 09:12"},
      {iso(QDate(2026, 12, 15), QTime(18, 40)), "Yesterday, 18:40", "कल, 18:40"},
      {iso(QDate(2026, 3, 7), QTime(7, 5)), "7 Mar, 07:05", "7 मार्च, 07:05"},
      {iso(QDate(2025, 12, 16), QTime(9, 12)), "16 Dec 2025", "16 दिस॰ 2025"},
      {"", "", ""},
      {"not a time", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iso);
    EXPECT_EQ(siteChangedText(c.iso, now), QString::fromUtf8(c.en));
    // The Hindi scope lasts only for the rest of this pass. The test relies on the next pass's
    // English check running in English again.
    LanguageScope hindi("hi");
    EXPECT_EQ(siteChangedText(c.iso, now), QString::fromUtf8(c.hi));
  }
}

// English is skipped as the source language. Every other language needs a translation for each key
// the switcher lists, and all gaps are collected so one failure reports them all.
TEST(SiteSwitcherTexts, EveryTextIsTranslatedIntoEveryLanguage) {
  std::vector<std::string> missing;
  for (const Language& lang : languages()) {
    if (lang.code == "en") continue;
    for (std::string_view key : SiteSwitcher::texts())
      if (!hasTranslation(lang.code, key))
        missing.push_back(std::string(lang.code) + ": " + std::string(key));
  }
  // The lambda is called immediately and joins the missing entries one per line for the failure
  // message.
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string all;
    for (const auto& m : missing) all += m + "\n";
    return all;
  }();
}

// Pictures for looking at by eye: the button in a title bar, the open menu over the window and
// the two dialogs, in both themes and in English and Hindi. Saved when VAASTU_SHOTS_DIR names a
// folder.
TEST_F(SiteSwitcherTest, Screenshots) {
  // The grabs run and are checked as non-null even without the variable; files are written only
  // when it is set.
  const QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR");
  if (!dir.isEmpty()) QDir().mkpath(dir);
  auto save = [&](const QPixmap& shot, const QString& name) {
    EXPECT_FALSE(shot.isNull());
    if (!dir.isEmpty()) shot.save(QDir(dir).filePath(QStringLiteral("site-switcher-") + name));
  };
  const std::string home = sites->currentId();
  ASSERT_TRUE(waitFor(sites->setDetails(home, "home", "Anita Mehta", "12 Lake Road, Pune")));
  addSite("Shop 3, Market Road", "commercial");
  const std::string plot = addSite("Corner plot by the old temple on Station Road, Pune", "plot");
  ASSERT_TRUE(waitFor(sites->switchTo(home)));

  const struct {
    const char* lang;
    Brightness brightness;
    const char* tag;
  } variants[] = {
      {"en", Brightness::Dark, "en-dark"},
      {"en", Brightness::Light, "en-light"},
      {"hi", Brightness::Dark, "hi-dark"},
      {"hi", Brightness::Light, "hi-light"},
  };
  for (const auto& v : variants) {
    const QString tag = QString::fromLatin1(v.tag);
    LanguageScope lang(v.lang);
    applyHudTheme(v.brightness);
    showSwitcher();
    // The switcher is rebuilt inside each variant, after the language and theme are applied, so it
    // is drawn with both.
    settle(3);
    save(window->grab(QRect(0, 0, window->width(), HomeShell::titleBarHeight)),
         tag + QStringLiteral("-button.png"));

    // The open menu, drawn over the window where it opens.
    QMenu* menu = openWithKey(Qt::Key_Return);
    ASSERT_NE(menu, nullptr);
    // Down moves the highlight off the site in use, so the picture shows a highlighted row.
    QTest::keyClick(menu, Qt::Key_Down);
    settle(3);
    QPixmap scene = window->grab();
    {
      QPainter p(&scene);
      p.drawPixmap(window->mapFromGlobal(menu->pos()), menu->grab());
    }
    save(scene, tag + QStringLiteral("-menu.png"));
    menu->close();
    settle();

    SiteDialog* dialog = switcher->newSite();
    settle(3);
    save(dialog->grab(), tag + QStringLiteral("-new.png"));
    dialog->reject();
    dialog = switcher->editSite();
    settle(3);
    save(dialog->grab(), tag + QStringLiteral("-details.png"));
    dialog->reject();
    switcher->deleteSite();
    // With three sites the confirmation is expected. The `if` skips the shot rather than crashing
    // when it does not appear.
    if (ConfirmDialog* confirm = shownConfirmDialog()) {
      settle(3);
      save(confirm->grab(), tag + QStringLiteral("-delete.png"));
      confirm->reject();
    }
    // A long name, cut, with the keyboard's focus ring.
    ASSERT_TRUE(waitFor(sites->switchTo(plot)));
    // The attribute together with TabFocusReason makes the focus appear to come from the keyboard,
    // so the style draws its focus ring.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    switcher->setFocus(Qt::TabFocusReason);
    settle(3);
    save(window->grab(QRect(0, 0, window->width(), HomeShell::titleBarHeight)),
         tag + QStringLiteral("-long.png"));
    ASSERT_TRUE(waitFor(sites->switchTo(home)));
    settle();
    // The window is dropped at the end of each pass, so the next variant builds a fresh one.
    window.reset();
    settle();
  }
  // The loop leaves the last variant's light theme applied, so the dark theme is restored here.
  applyHudTheme(Brightness::Dark);
}

}  // namespace
}  // namespace vaastu
