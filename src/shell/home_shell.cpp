#include "shell/home_shell.h"

#include <QAbstractScrollArea>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEnterEvent>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "engine/build_info.h"
#include "i18n/i18n.h"
#include "platform/platform.h"
#include "screens/compare_sites_page.h"
#include "screens/site_report_pdf.h"
#include "screens/vaastu_tabs.h"
#include "shell/reset_undo.h"
#include "shell/shell_texts.h"
#include "shell/site_file_actions.h"
#include "shell/site_switcher.h"
#include "shell/tavo_apps_button.h"
#include "store/practice_store.h"
#include "store/site_store.h"
#include "store/vaastu_store.h"
#include "suite/tavo_jump.h"
#include "theme/theme.h"
#include "update_core/tavo_update.h"
#include "utils/when_done.h"
#include "widgets/full_page.h"
#include "widgets/hud_background.h"
#include "widgets/hud_divider.h"
#include "widgets/icons.h"
#include "widgets/paint_ahead.h"
#include "widgets/shown.h"
#include "widgets/tab_body.h"

namespace vaastu {

namespace {

constexpr int kIconButton = 40;

QToolButton* titleButton(const char* objectName, std::string_view iconName, const QString& tooltip,
                         QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(objectName));
  b->setIcon(icon(iconName, 22, currentHudTheme().onSurface));
  b->setIconSize(QSize(22, 22));
  b->setToolTip(tooltip);
  b->setAccessibleName(tooltip);
  b->setFixedSize(kIconButton, kIconButton);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

// The drawer: a scrim over the whole window and the panel sliding from the left edge.
class DrawerOverlay : public QWidget {
 public:
  explicit DrawerOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("drawer"));
    setFocusPolicy(Qt::StrongFocus);
  }
  QWidget* panel = nullptr;
  std::function<void()> onClose;
  static QColor scrimColour() {
    return currentHudTheme().isDark() ? QColor(0, 0, 0, 150) : QColor(11, 16, 32, 110);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The content behind the open drawer is dimmed; a click on it closes the drawer.
    QPainter p(this);
    p.fillRect(rect(), scrimColour());
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (panel && !panel->geometry().contains(e->position().toPoint())) dismiss();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape)
      dismiss();
    else
      QWidget::keyPressEvent(e);
  }
  void dismiss() {
    if (onClose)
      onClose();
    else
      hide();
  }
  void resizeEvent(QResizeEvent*) override {
    if (panel) panel->setGeometry(0, 0, std::min(304, std::max(200, width() - 56)), height());
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// ---------------------------------------------------------------------------------------------

HomeShell::HomeShell(VaastuStore* store, PracticeStore* practice, ThemeModeNotifier* themeMode,
                     SiteStore* sites, QWidget* parent)
    : QWidget(parent), _store(store), _practice(practice), _sites(sites), _themeMode(themeMode) {
  setObjectName(QStringLiteral("homeShell"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  _context.vaastu = store;
  _context.practice = practice;
  _context.sites = sites;
  _context.window = this;
  _context.showTab = [this](int index) {
    // Deferred: the request usually comes from a widget of the screen being replaced.
    QTimer::singleShot(0, this, [this, index] { setCurrentTab(index); });
  };
  _layout = new QVBoxLayout(this);
  _layout->setContentsMargins(0, 0, 0, 0);
  _layout->setSpacing(0);

  connect(store, &VaastuStore::changed, this, &HomeShell::_onStoreChanged);
  if (sites) connect(sites, &SiteStore::switched, this, &HomeShell::_onSiteSwitched);
  // Unsubscribed automatically when the shell goes away.
  connect(&tavoJump(), &TavoJumpNotifier::changed, this, &HomeShell::_onJump);
  // Ctrl+Q closes the window as its close button does (on every platform; the standard Quit
  // sequence is empty on Windows).
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  quit->setObjectName(QStringLiteral("homeShell.quit"));
  quit->setContext(Qt::ApplicationShortcut);
  connect(quit, &QShortcut::activated, this, &QWidget::close);

  // Ctrl+1 … Ctrl+9, Ctrl+0, Ctrl+- and Ctrl+= reach the twelve tabs from anywhere in the
  // window (the list is in the overflow menu's "Keyboard shortcuts").
  for (size_t i = 0; i < vaastuTabs.size(); ++i) {
    auto* tab = new QShortcut(tabShortcut(static_cast<int>(i)), this);
    tab->setObjectName(QStringLiteral("homeShell.tab_") + qs(vaastuTabs[i].key));
    connect(tab, &QShortcut::activated, this, [this, i] {
      // Not from under a page laid over the shell (the suite page, an audit being edited).
      const auto pages = findChildren<FullPage*>();
      for (const FullPage* page : pages)
        if (page->isVisible()) return;
      setCurrentTab(static_cast<int>(i));
      closeDrawer();
    });
  }

  // A window of its own opens at the default size; its paint buffer is made now and filled in
  // by a worker while the page is built, rather than page by page during the first frame.
  if (isWindow()) {
    resize(defaultSize);
    _bufferWarmer = std::make_unique<WindowBufferWarmer>(this);
  }
  _full = store->loaded();
  _buildPage();
}

QKeySequence HomeShell::tabShortcut(int index) {
  static constexpr std::array<Qt::Key, 12> kKeys = {
      Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,     Qt::Key_6,
      Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0, Qt::Key_Minus, Qt::Key_Equal};
  static_assert(kKeys.size() == vaastuTabs.size());
  if (index < 0 || index >= static_cast<int>(kKeys.size())) return {};
  return QKeySequence(Qt::CTRL | kKeys[static_cast<size_t>(index)]);
}

QString HomeShell::titleText() const {
  // The tab's name in every width; the title bar elides it only where it does not fit.
  return tq("Vaastu") + QStringLiteral(" · ") + tq(vaastuTabs[static_cast<size_t>(_current)].label);
}

QWidget* HomeShell::currentScreen() const {
  return _hud ? _screens[static_cast<size_t>(_current)].data() : nullptr;
}

void HomeShell::rebuild() {
  setWindowTitle(tq("Vaastu"));
  _buildPage();
}

void HomeShell::_buildPage() {
  setWindowTitle(tq("Vaastu"));
  QWidget* old = _page;
  QWidget* oldDrawer = _drawer;
  // The screens go with the old page; their scroll positions stay for the new one.
  for (size_t i = 0; i < _screens.size(); ++i)
    if (_screens[i]) _saveScrollPosition(static_cast<int>(i));
  _screens.fill(nullptr);
  _shown = nullptr;
  _titleBar = nullptr;
  _title = nullptr;
  _drawerButton = _langButton = _themeButton = _overflowButton = nullptr;
  _siteSwitcher = nullptr;
  _langMenu = _overflowMenu = nullptr;
  _railArea = nullptr;
  _railEntries.clear();
  _drawerEntries.clear();
  _hud = nullptr;

  _drawer = nullptr;  // built when first opened: wide windows never need it
  _page = _full ? _buildFullPage() : _buildProgressPage();
  _layout->addWidget(_page);
  if (_full) _applyLayoutMode();
  _settleLayouts();
  // The old widgets may be the sender of the signal that led here: delete them later.
  for (QWidget* w : {old, oldDrawer}) {
    if (!w) continue;
    w->hide();
    _layout->removeWidget(w);
    w->deleteLater();
  }
}

QWidget* HomeShell::_buildProgressPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("progressPage"));
  auto* layout = new QVBoxLayout(page);
  layout->addStretch(1);
  layout->addWidget(new CircularProgress(page), 0, Qt::AlignCenter);
  layout->addStretch(1);
  return page;
}

QWidget* HomeShell::_buildFullPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("fullShell"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(_buildTitleBar());

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  _railArea = _buildRail();
  body->addWidget(_railArea);
  _hud = new HudBackground(nullptr, page);
  body->addWidget(_hud, 1);
  column->addLayout(body, 1);
  _showScreen();
  return page;
}

QWidget* HomeShell::_buildTitleBar() {
  const HudTheme& th = currentHudTheme();
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("titleBar"));
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setFixedHeight(titleBarHeight);
  bar->installEventFilter(this);
  _titleBar = bar;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 0, 8, 1);
  row->setSpacing(4);

  // Toolkit text like the platform's own drawer button: stays English.
  _drawerButton = titleButton("drawerButton", "menu", QStringLiteral("Open navigation menu"), bar);
  connect(_drawerButton, &QToolButton::clicked, this, &HomeShell::openDrawer);
  row->addWidget(_drawerButton);

  auto* temple = iconLabel("temple_hindu", 26, QColor(hud::accent), bar);
  temple->setObjectName(QStringLiteral("titleIcon"));
  row->addSpacing(6);
  row->addWidget(temple);
  row->addSpacing(8);

  _title = new ElidedLabel(bar);
  _title->setObjectName(QStringLiteral("titleText"));
  _title->setFont(hudFont(19, 700, 1.2, tq("Vaastu")));
  row->addWidget(_title, 1);

  // The site in use, and the list of sites.
  if (_sites) {
    _siteSwitcher = new SiteSwitcher(_sites, this, bar);
    connect(_siteSwitcher, &SiteSwitcher::compareRequested, this, &HomeShell::openCompareSites);
    connect(_siteSwitcher, &SiteSwitcher::exportRequested, this,
            [this] { exportSiteWithDialog(this, _sites); });
    connect(_siteSwitcher, &SiteSwitcher::importRequested, this,
            [this] { importSiteWithDialog(this, _sites); });
    row->addWidget(_siteSwitcher);
    _title->setSizePolicy(QSizePolicy::Ignored, _title->sizePolicy().verticalPolicy());
  }

  // The suite apps button's place.
  auto* appsSlot = new QWidget(bar);
  appsSlot->setObjectName(QStringLiteral("appsButtonSlot"));
  auto* slotLayout = new QHBoxLayout(appsSlot);
  slotLayout->setContentsMargins(0, 0, 0, 0);
  slotLayout->addWidget(new TavoAppsButton(appsSlot));
  row->addWidget(appsSlot);

  // Language: translate icon plus the current language's short label.
  const QString code = appLang()->code();
  const Language* lang = findLanguage(code.toStdString());
  const QString shortLabel =
      lang && !lang->shortLabel.empty() ? qs(lang->shortLabel) : QStringLiteral("EN");
  _langButton = new QToolButton(bar);
  _langButton->setObjectName(QStringLiteral("languageButton"));
  _langButton->setToolTip(tq("Language"));
  _langButton->setAccessibleName(tq("Language"));
  _langButton->setIcon(icon("translate", 20, th.onSurface));
  _langButton->setIconSize(QSize(20, 20));
  _langButton->setText(shortLabel);
  _langButton->setFont(hudFont(12, 600));
  _langButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  _langButton->setPopupMode(QToolButton::InstantPopup);
  _langButton->setFixedHeight(kIconButton);
  _langButton->setCursor(Qt::PointingHandCursor);
  _langMenu = new QMenu(_langButton);
  _langMenu->setObjectName(QStringLiteral("languageMenu"));
  const QPixmap check = iconPixmap("check", 18, QColor(hud::accent));
  QPixmap blank(check.size());
  blank.setDevicePixelRatio(check.devicePixelRatio());
  blank.fill(Qt::transparent);
  for (const Language& l : languages()) {
    const QString lc = qs(l.code);
    QAction* a = _langMenu->addAction(QIcon(lc == code ? check : blank), qs(l.native));
    a->setObjectName(QStringLiteral("lang_") + lc);
    a->setData(lc);
    a->setCheckable(false);
    connect(a, &QAction::triggered, this, [lc] { setLang(lc); });
  }
  _langButton->setMenu(_langMenu);
  row->addWidget(_langButton);

  _themeButton = titleButton("themeToggle", "brightness_6", tq("Toggle theme"), bar);
  connect(_themeButton, &QToolButton::clicked, this, [this] { _themeMode->toggle(); });
  row->addWidget(_themeButton);

  _overflowButton = titleButton("overflowButton", "more_vert", QStringLiteral("Show menu"), bar);
  // Opened by the shell rather than the button, which would let it hang past a narrow
  // window's right edge.
  connect(_overflowButton, &QToolButton::clicked, this, &HomeShell::popupOverflowMenu);
  _overflowMenu = new QMenu(_overflowButton);
  _overflowMenu->setObjectName(QStringLiteral("overflowMenu"));
  QAction* reset = _overflowMenu->addAction(tq("Reset"));
  reset->setObjectName(QStringLiteral("resetAction"));
  reset->setEnabled(!_resetRunning);
  connect(reset, &QAction::triggered, this, &HomeShell::resetInputs);
  if (_sites) {
    // The site in use as a report: a PDF file, or on paper.
    _overflowMenu->addSeparator();
    auto onSite = [this](const char* text, const char* name, void (*act)(const Site&, QWidget*)) {
      QAction* a = _overflowMenu->addAction(tq(text));
      a->setObjectName(QLatin1String(name));
      connect(
          a, &QAction::triggered, this,
          [this, act] {
            if (const std::optional<Site> site = _sites->site(_sites->currentId()))
              act(*site, this);
          },
          Qt::QueuedConnection);
    };
    onSite("Export report…", "exportReportAction", exportSiteReportWithDialog);
    onSite("Print…", "printReportAction", printSiteReport);
    _overflowMenu->addSeparator();
  }
  QAction* keys = _overflowMenu->addAction(tq("Keyboard shortcuts"));
  keys->setObjectName(QStringLiteral("shortcutsAction"));
  connect(keys, &QAction::triggered, this, &HomeShell::showShortcuts, Qt::QueuedConnection);
  QAction* about = _overflowMenu->addAction(tq("About"));
  about->setObjectName(QStringLiteral("aboutAction"));
  // Queued: the about box runs its own event loop, which must not start inside the menu.
  connect(about, &QAction::triggered, this, &HomeShell::showAbout, Qt::QueuedConnection);
  row->addWidget(_overflowButton);
  return bar;
}

QWidget* HomeShell::_buildRail() {
  auto* area = new QWidget;
  area->setObjectName(QStringLiteral("sideRailArea"));
  auto* row = new QHBoxLayout(area);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  auto* scroll = new QScrollArea(area);
  scroll->setObjectName(QStringLiteral("sideRailScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setWidgetResizable(true);
  // Room for the rail and a scroll bar, so entries keep their width on short windows.
  scroll->setFixedWidth(NavEntry::railWidth + 12);

  auto* rail = new QWidget;
  rail->setObjectName(QStringLiteral("sideRail"));
  rail->setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(rail);
  column->setContentsMargins(2, 8, 0, 8);
  column->setSpacing(0);
  // Placed in the scroll area while still empty: placing it shows it, and a rail already
  // holding its entries would be polished and laid out then, before its real size is known.
  scroll->setWidget(rail);
  for (size_t i = 0; i < vaastuTabs.size(); ++i) {
    const VaastuTab& tab = vaastuTabs[i];
    auto* entry = new NavEntry(NavEntry::Kind::Rail, tab.icon, tq(tab.label), rail);
    entry->setFixedWidth(NavEntry::railWidth);
    entry->setObjectName(QStringLiteral("rail_") + qs(tab.key));
    const int index = static_cast<int>(i);
    connect(entry, &NavEntry::clicked, this, [this, index] { setCurrentTab(index); });
    column->addWidget(entry, 0, Qt::AlignLeft);
    _railEntries.append(entry);
  }
  column->addStretch(1);
  row->addWidget(scroll);

  auto* divider = new QWidget(area);
  divider->setObjectName(QStringLiteral("railDivider"));
  divider->setAttribute(Qt::WA_StyledBackground);
  divider->setFixedWidth(1);
  row->addWidget(divider);
  return area;
}

QWidget* HomeShell::_buildDrawer() {
  const HudTheme& th = currentHudTheme();
  auto* overlay = new DrawerOverlay(this);
  overlay->hide();
  overlay->onClose = [this] { closeDrawer(); };
  auto* panel = new QWidget(overlay);
  panel->setObjectName(QStringLiteral("drawerPanel"));
  panel->setAttribute(Qt::WA_StyledBackground);
  overlay->panel = panel;
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 12);
  column->setSpacing(0);

  auto* header = new QWidget(panel);
  header->setObjectName(QStringLiteral("drawerHeader"));
  auto* hl = new QVBoxLayout(header);
  hl->setContentsMargins(24, 28, 24, 18);
  hl->setSpacing(10);
  hl->addWidget(iconLabel("temple_hindu", 52, QColor(hud::accent), header));
  auto* name = new QLabel(tq("Vaastu"), header);
  name->setFont(hudFont(24, 800, 0.6, name->text()));
  hl->addWidget(name);
  column->addWidget(header);
  column->addWidget(hudDivider(Qt::Horizontal, panel));
  column->addSpacing(8);

  auto* scroll = new QScrollArea(panel);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  for (size_t i = 0; i < vaastuTabs.size(); ++i) {
    const VaastuTab& tab = vaastuTabs[i];
    auto* entry = new NavEntry(NavEntry::Kind::Drawer, tab.icon, tq(tab.label), list);
    entry->setObjectName(QStringLiteral("drawer_") + qs(tab.key));
    const int index = static_cast<int>(i);
    connect(entry, &NavEntry::clicked, this, [this, index] {
      setCurrentTab(index);
      closeDrawer();
    });
    rows->addWidget(entry);
    _drawerEntries.append(entry);
  }
  rows->addStretch(1);
  scroll->setWidget(list);
  column->addWidget(scroll, 1);
  Q_UNUSED(th);
  overlay->setGeometry(rect());
  return overlay;
}

namespace {

QAbstractScrollArea* scrollAreaOf(QWidget* screen) {
  return qobject_cast<QAbstractScrollArea*>(screen);
}

}  // namespace

void HomeShell::_saveScrollPosition(int tab) {
  QWidget* screen = _screens[static_cast<size_t>(tab)];
  if (QAbstractScrollArea* area = scrollAreaOf(screen))
    _scrollPositions[static_cast<size_t>(tab)] = area->verticalScrollBar()->value();
}

void HomeShell::_showScreen() {
  if (!_hud) return;
  const auto index = static_cast<size_t>(_current);
  QWidget* screen = _screens[index];
  const bool built = !screen;
  if (built) {
    screen = createScreen(_current, _context);
    if (!screen) screen = new TabBody;
    if (screen->objectName().isEmpty() || screen->objectName() == QLatin1String("tabBody"))
      screen->setObjectName(QStringLiteral("screen_") + qs(vaastuTabs[index].key));
    // Shown below, once the previous screen is hidden, and only then.
    screen->hide();
    _hud->layout()->addWidget(screen);
    _screens[index] = screen;
  }
  if (_shown && _shown != screen) {
    // Hidden before the next one shows, so that focus inside it moves on exactly as it did
    // when screens were replaced.
    // A kept screen looks as a new one would when its tab comes back: what it shows of its
    // own (a selection, expanded cards) and its scroll position start afresh.
    for (size_t i = 0; i < _screens.size(); ++i)
      if (_screens[i] == _shown) _scrollPositions[i] = 0;
    if (QAbstractScrollArea* area = scrollAreaOf(_shown)) area->verticalScrollBar()->setValue(0);
    if (_shown->metaObject()->indexOfMethod("resetView()") >= 0)
      QMetaObject::invokeMethod(_shown, "resetView");
    _shown->hide();
  }
  _shown = screen;
  screen->show();
  _updateSelection();
  _updateTitle();
  _settleLayouts();
  const int position = _scrollPositions[index];
  QAbstractScrollArea* area = scrollAreaOf(screen);
  if (built && area && position > 0) {
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(position);
    if (bar->value() != position) {
      // The column is measured later: follow the range until the position fits.
      auto once = std::make_shared<QMetaObject::Connection>();
      *once = connect(bar, &QScrollBar::rangeChanged, bar, [bar, position, once](int, int max) {
        bar->setValue(position);
        if (max >= position) QObject::disconnect(*once);
      });
    }
  }
}

void HomeShell::_forgetScreens() {
  for (QPointer<QWidget>& screen : _screens) {
    if (!screen) continue;
    screen->hide();
    _hud->layout()->removeWidget(screen);
    screen->deleteLater();
    screen = nullptr;
  }
  _shown = nullptr;
  _scrollPositions.fill(0);
}

void HomeShell::_settleLayouts() {
  // Building a page posts a layout request for every layout in it. Left in the queue they
  // run after the next paint, which then has to be done a second time over the new
  // geometry; run them now so the first paint is already the final one.
  if (!isVisible()) return;
  // Each layout that settles asks its parent's layout to settle in turn (a new posted
  // request, left for the next round), so this climbs the tree one level per round.
  for (int round = 0; round < 24; ++round)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // The geometry is final: the pictures the coming paint needs are started together now.
  startPaintingAhead(this);
}

void HomeShell::setCurrentTab(int index) {
  if (index < 0 || index >= static_cast<int>(vaastuTabs.size())) return;
  if (index == _current && (!_full || currentScreen())) {
    _updateSelection();  // a click on the selected entry must leave it checked
    return;
  }
  _current = index;
  _showScreen();
  emit currentTabChanged(_current);
}

void HomeShell::_updateSelection() {
  for (int i = 0; i < _railEntries.size(); ++i) _railEntries[i]->setChecked(i == _current);
  for (int i = 0; i < _drawerEntries.size(); ++i) _drawerEntries[i]->setChecked(i == _current);
}

void HomeShell::_updateTitle() {
  if (_title) _title->setText(titleText());
}

void HomeShell::_applyLayoutMode() {
  if (!_full) return;
  const bool wide = isWideLayout();
  setShown(_railArea, wide);
  setShown(_drawerButton, !wide);
  if (wide) closeDrawer();
  // Beside the site switcher, the title takes the room left over, and in the narrowest
  // windows none: the site in use matters more there, and the tab's name is in the drawer.
  if (_siteSwitcher) setShown(_title, width() >= narrowTitleWidth);
  _updateTitle();
}

bool HomeShell::isDrawerOpen() const {
  return _drawer && _drawer->isVisible();
}

void HomeShell::openDrawer() {
  if (!_full || isWideLayout()) return;
  if (!_drawer) {
    _drawer = _buildDrawer();
    _updateSelection();
  }
  _drawer->setGeometry(rect());
  _drawer->show();
  _drawer->raise();
  // The selected entry takes the focus, so that the arrow keys go on from it.
  if (_current >= 0 && _current < _drawerEntries.size())
    _drawerEntries[_current]->setFocus(Qt::OtherFocusReason);
  else
    _drawer->setFocus();
}

void HomeShell::closeDrawer() {
  if (!_drawer || !_drawer->isVisible()) return;
  const bool hadFocus = _drawer->isAncestorOf(QApplication::focusWidget()) || _drawer->hasFocus();
  _drawer->hide();
  if (hadFocus && _drawerButton && _drawerButton->isVisible())
    _drawerButton->setFocus(Qt::OtherFocusReason);
}

void HomeShell::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (_drawer) _drawer->setGeometry(rect());
  _applyLayoutMode();
}

void HomeShell::setVisible(bool visible) {
  const bool showing = visible && !isVisible();
  QWidget::setVisible(visible);
  if (!showing || !isWindow()) return;
  _settleLayouts();
  // Showing a window posts a repaint of all of it; when the window system's expose arrives
  // first, the whole window would be painted a second time right after the first frame.
  QCoreApplication::sendPostedEvents(this, QEvent::UpdateLater);
}

void HomeShell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), currentHudTheme().background);
  if (!_firstFrameSeen) {
    _firstFrameSeen = true;
    // A request that arrived during start-up is honoured once the first frame is up.
    QTimer::singleShot(0, this, &HomeShell::_onJump);
  }
}

bool HomeShell::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _titleBar && event->type() == QEvent::Paint && !_fullFramePainted) {
    _fullFramePainted = true;
    QTimer::singleShot(0, this, &HomeShell::firstFullFrame);
  }
  return QWidget::eventFilter(watched, event);
}

void HomeShell::_onStoreChanged() {
  if (_full || !_store->loaded()) return;
  _full = true;
  _buildPage();
}

CompareSitesPage* HomeShell::openCompareSites() {
  if (!_sites || !_full) return nullptr;
  auto* page = new CompareSitesPage(_sites, this);
  page->open();
  return page;
}

void HomeShell::_onSiteSwitched() {
  // The reset's way back held the previous site's inputs.
  if (_reset) _reset->forget();
  // Pages laid over the shell showed the previous site; the tab screens are started again
  // from the stores (the current one now, the others when next shown).
  const auto pages = findChildren<FullPage*>();
  for (FullPage* page : pages)
    if (page->isVisible()) page->dismiss();
  if (_full && _hud) {
    _forgetScreens();
    _showScreen();
  }
}

void HomeShell::_onJump() {
  const auto& jump = tavoJump().value();
  if (!jump) return;
  const std::optional<int> index = tabIndexOfKey(jump->tab.toStdString());
  if (!index) return;
  if (!_full) {
    _current = *index;  // shown as soon as the full shell appears
    return;
  }
  setCurrentTab(*index);
  closeDrawer();
}

void HomeShell::resetInputs() {
  if (!_reset) {
    // The same tab, started again from the stores; the others when next shown.
    _reset = new ResetUndo(
        _store, this,
        [this] {
          if (_full && _hud) {
            _forgetScreens();
            _showScreen();
          }
        },
        this);
    connect(_reset, &ResetUndo::runningChanged, this, [this](bool running) {
      _resetRunning = running;
      if (_overflowMenu)
        if (auto* a = _overflowMenu->findChild<QAction*>(QStringLiteral("resetAction")))
          a->setEnabled(!running);
    });
  }
  _reset->reset();
}

QPoint HomeShell::overflowMenuPosition() const {
  if (!_overflowMenu || !_overflowButton) return {};
  const QSize size = _overflowMenu->sizeHint();
  const QRect button(_overflowButton->mapToGlobal(QPoint(0, 0)), _overflowButton->size());
  QRect bounds(mapToGlobal(QPoint(0, 0)), this->size());
  if (const QScreen* s = screen()) {
    const QRect onScreen = bounds.intersected(s->availableGeometry());
    if (onScreen.width() >= size.width()) bounds = onScreen;
  }
  // Right-aligned under the button, moved in so that it stays within the window.
  const int x = std::clamp(button.right() + 1 - size.width(), bounds.left(),
                           std::max(bounds.left(), bounds.right() + 1 - size.width()));
  int y = button.bottom() + 1;
  if (y + size.height() > bounds.bottom() + 1)
    y = std::max(bounds.top(), bounds.bottom() + 1 - size.height());
  return {x, y};
}

void HomeShell::popupOverflowMenu() {
  if (!_overflowMenu) return;
  _overflowMenu->popup(overflowMenuPosition());
}

void HomeShell::showShortcuts() {
  if (!isVisible()) return;
  const HudTheme& th = currentHudTheme();
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("shortcutsDialog"));
  dialog.setWindowTitle(tq("Keyboard shortcuts"));
  auto* column = new QVBoxLayout(&dialog);
  column->setContentsMargins(24, 20, 24, 16);
  column->setSpacing(12);
  auto* heading = new QLabel(tq("Keyboard shortcuts"), &dialog);
  heading->setObjectName(QStringLiteral("shortcutsHeading"));
  heading->setFont(textFont(TextStyle::TitleMedium, heading->text()));
  column->addWidget(heading);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(24);
  grid->setVerticalSpacing(6);
  for (size_t i = 0; i < vaastuTabs.size(); ++i) {
    const int row = static_cast<int>(i);
    auto* keys =
        new QLabel(tabShortcut(row).toString(QKeySequence::NativeText).toHtmlEscaped(), &dialog);
    keys->setObjectName(QStringLiteral("shortcutKeys_") + qs(vaastuTabs[i].key));
    keys->setFont(hudFont(13, 700));
    QPalette pal = keys->palette();
    pal.setColor(QPalette::WindowText, th.primary);
    keys->setPalette(pal);
    auto* name = new QLabel(tq(vaastuTabs[i].label), &dialog);
    name->setObjectName(QStringLiteral("shortcutTab_") + qs(vaastuTabs[i].key));
    name->setFont(textFont(TextStyle::BodyMedium, name->text()));
    grid->addWidget(keys, row, 0);
    grid->addWidget(name, row, 1);
  }
  grid->setColumnStretch(1, 1);
  column->addLayout(grid);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* close = buttons->addButton(tq("Close"), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("shortcutsClose"));
  close->setIcon(icon("close", 18, th.primary));
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  column->addWidget(buttons);
  close->setFocus();
  dialog.exec();
}

QString HomeShell::aboutHtml() {
  auto esc = [](const QString& t) { return t.toHtmlEscaped(); };
  // What the program ships or links: the toolkit, the icon font compiled in, and the
  // libraries of the update and archive code and of the data files.
  static constexpr std::array<std::pair<const char*, const char*>, 5> kComponents = {{
      {"Qt 6", "GNU LGPL v3"},
      {"Material Design icon font", "Apache License 2.0"},
      {"libsodium", "ISC License"},
      {"libarchive", "BSD 2-clause License"},
      {"nlohmann/json", "MIT License"},
  }};
  QString components;
  for (const auto& [name, licence] : kComponents)
    components += QStringLiteral("<li>%1 — %2</li>")
                      .arg(esc(QString::fromUtf8(name)), esc(QString::fromUtf8(licence)));
  const QString facts =
      QStringLiteral("%1: %2<br>%3: %4<br>%5: %6")
          .arg(esc(tq("Version")), esc(QString::fromStdString(appVersion())), esc(tq("Build")),
               QString::number(tavoBuild), esc(tq("Build date")),
               esc(QString::fromStdString(tavoBuildDate(tavoBuild))));
  return QStringLiteral(
             "<h3>%1</h3><p>%2</p><p>%3</p><p><b>%4</b></p><ul>%5</ul>"
             "<p><b>%6</b><br>%7</p>")
      .arg(esc(tq("Vaastu")), esc(tq(aboutText)), facts, esc(tq("Licences")), components,
           esc(tq("Preferences file")), esc(QDir::toNativeSeparators(platform::preferencesFile())));
}

void HomeShell::showAbout() {
  if (!isVisible()) return;
  QMessageBox box(this);
  box.setObjectName(QStringLiteral("aboutBox"));
  box.setWindowTitle(tq("About"));
  box.setIconPixmap(iconPixmap("temple_hindu", 56, QColor(hud::accent)));
  box.setTextFormat(Qt::RichText);
  box.setText(aboutHtml());
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.setStandardButtons(QMessageBox::Close);
  if (QAbstractButton* close = box.button(QMessageBox::Close)) {
    close->setObjectName(QStringLiteral("aboutClose"));
    close->setText(tq("Close"));
    // The toolkit's own close icon is dark: drawn again in the button's text colour.
    close->setIcon(icon("close", 18, currentHudTheme().primary));
  }
  box.exec();
}

}  // namespace vaastu
