#pragma once
// The main window's frame: title bar, side rail (wide) or drawer (narrow), and the tab screens
// on the HUD backdrop. Shows only a progress indicator until VaastuStore has loaded.
#include <QAbstractButton>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "screens/screen_table.h"
#include "screens/vaastu_tabs.h"
#include "shell/nav_entry.h"
#include "theme/theme.h"
#include "theme/theme_mode.h"
#include "widgets/circular_progress.h"
#include "widgets/elided_label.h"
#include "widgets/warm_window_buffer.h"

class QMenu;
class QToolButton;
class QScrollArea;
class QVBoxLayout;

namespace vaastu {

class HudBackground;
class ResetUndo;
class VaastuStore;
class PracticeStore;
class CompareSitesPage;
class SiteStore;
class SiteSwitcher;

class HomeShell : public QWidget {
  Q_OBJECT
 public:
  static constexpr int wideBreakpoint = 800;
  static constexpr int titleBarHeight = 56;
  // Narrower windows show the site switcher without the title beside it.
  static constexpr int narrowTitleWidth = 560;
  // The size a new window opens at.
  static constexpr QSize defaultSize{1280, 800};

  // `sites` may be null (no site list: the tabs show the one set of inputs).
  HomeShell(VaastuStore* store, PracticeStore* practice, ThemeModeNotifier* themeMode,
            SiteStore* sites = nullptr, QWidget* parent = nullptr);

  int currentTab() const { return _current; }
  // Makes `index` the current tab (ignored outside 0..11). A tab's screen is built the first
  // time the tab is shown and kept, hidden, while other tabs are current, so showing it again
  // costs only the showing; it follows the stores meanwhile like any other listener.
  void setCurrentTab(int index);
  // True once the progress page has given way to the full shell.
  bool isFullShell() const { return _full; }
  bool isWideLayout() const { return width() >= wideBreakpoint; }
  QString titleText() const;
  QWidget* currentScreen() const;

  // Builds every text and colour again (after a change of language or theme). The current
  // tab survives; its screen is created anew, the other tabs' screens when next shown. Each
  // tab's scroll position is carried over.
  void rebuild();

  // Shows the window with its layouts settled and its first repaint already scheduled, so
  // that the first frame is painted once, over the final geometry.
  void setVisible(bool visible) override;

  bool isDrawerOpen() const;
  void openDrawer();
  void closeDrawer();

  // Title bar controls, for tests and accessibility tools (null on the progress page).
  QToolButton* languageButton() const { return _langButton; }
  QToolButton* themeButton() const { return _themeButton; }
  QToolButton* overflowButton() const { return _overflowButton; }
  QToolButton* drawerButton() const { return _drawerButton; }
  QMenu* languageMenu() const { return _langMenu; }
  // The site switcher (null without a site list, and on the progress page).
  SiteSwitcher* siteSwitcher() const { return _siteSwitcher; }
  // Opens the comparison of the sites over the window.
  CompareSitesPage* openCompareSites();
  QMenu* overflowMenu() const { return _overflowMenu; }

  // Runs "Reset": every Vaastu input back to its default (awaited), practice records kept;
  // a message offers "Undo" for a while.
  void resetInputs();
  // The reset in progress or last done (null before the first).
  ResetUndo* lastReset() const { return _reset; }
  // Opens the about box (only while the shell is on screen).
  void showAbout();
  // Opens the list of keyboard shortcuts (only while the shell is on screen).
  void showShortcuts();
  // Opens the overflow menu under its button, its right edge on the button's right edge and
  // the whole menu inside the window (and the screen).
  void popupOverflowMenu();
  // The about box's text: name, description, version, build, licences, preferences file.
  static QString aboutHtml();
  QPoint overflowMenuPosition() const;

  // The window-wide shortcut of tab `index`: Ctrl+1 … Ctrl+9, Ctrl+0, Ctrl+- and Ctrl+=.
  static QKeySequence tabShortcut(int index);

 signals:
  // The full shell (not the progress page) has painted its first frame.
  void firstFullFrame();
  void currentTabChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _buildPage();
  QWidget* _buildProgressPage();
  QWidget* _buildFullPage();
  QWidget* _buildTitleBar();
  QWidget* _buildRail();
  QWidget* _buildDrawer();
  void _onStoreChanged();
  void _onSiteSwitched();
  void _onJump();
  void _applyLayoutMode();
  void _updateTitle();
  void _updateSelection();
  void _showScreen();
  void _forgetScreens();
  void _saveScrollPosition(int tab);
  void _settleLayouts();

  VaastuStore* _store;
  PracticeStore* _practice;
  SiteStore* _sites;
  ThemeModeNotifier* _themeMode;
  ScreenContext _context;
  int _current = 0;
  bool _full = false;
  bool _firstFrameSeen = false;
  bool _fullFramePainted = false;
  bool _resetRunning = false;
  ResetUndo* _reset = nullptr;
  // Touches the new window's paint buffer while the first page is built.
  std::unique_ptr<WindowBufferWarmer> _bufferWarmer;

  QVBoxLayout* _layout = nullptr;
  QPointer<QWidget> _page;
  QPointer<QWidget> _drawer;
  QWidget* _titleBar = nullptr;
  ElidedLabel* _title = nullptr;
  QToolButton* _drawerButton = nullptr;
  QToolButton* _langButton = nullptr;
  QToolButton* _themeButton = nullptr;
  QToolButton* _overflowButton = nullptr;
  SiteSwitcher* _siteSwitcher = nullptr;
  QMenu* _langMenu = nullptr;
  QMenu* _overflowMenu = nullptr;
  QWidget* _railArea = nullptr;
  QList<NavEntry*> _railEntries;
  QList<NavEntry*> _drawerEntries;
  HudBackground* _hud = nullptr;
  // The screens built on this page, by tab; all hidden but the current one.
  std::array<QPointer<QWidget>, vaastuTabs.size()> _screens;
  QPointer<QWidget> _shown;
  // Vertical scroll position of each tab, for screens built again after a rebuild.
  std::array<int, vaastuTabs.size()> _scrollPositions{};
};

}  // namespace vaastu
