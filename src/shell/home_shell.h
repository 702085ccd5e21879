#pragma once
// The main window's frame: title bar, side rail (wide) or drawer (narrow), and the one live
// tab screen on the HUD backdrop. Shows only a progress indicator until VaastuStore has loaded.
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include "screens/screen_registry.h"
#include "theme.h"

class QMenu;
class QToolButton;
class QScrollArea;
class QVBoxLayout;

namespace vaastu {

class HudBackground;
class VaastuStore;
class PracticeStore;

// The theme mode of the running application: dark at every start, never persisted.
class ThemeModeNotifier : public QObject {
  Q_OBJECT
 public:
  explicit ThemeModeNotifier(QObject* parent = nullptr) : QObject(parent) {}
  Brightness value() const { return _value; }
  void setValue(Brightness value);
  // Light when dark, dark otherwise.
  void toggle();

 signals:
  void changed(vaastu::Brightness value);

 private:
  Brightness _value = Brightness::Dark;
};

// A text cut with an ellipsis when it does not fit.
class ElidedLabel : public QWidget {
  Q_OBJECT
 public:
  explicit ElidedLabel(QWidget* parent = nullptr);
  void setText(const QString& text);
  QString text() const { return _text; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString _text;
  mutable int _textWidth = -1;  // measured on demand, forgotten when the text or font changes
};

// An indeterminate circular progress indicator in the accent.
class CircularProgress : public QWidget {
  Q_OBJECT
 public:
  explicit CircularProgress(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  int _timer = 0;
  int _phase = 0;
};

// One entry of the side rail (icon over a small label) or of the drawer (icon beside label).
class NavEntry : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Kind { Rail, Drawer };
  NavEntry(Kind kind, std::string_view icon, const QString& label, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  bool hasHeightForWidth() const override { return false; }

  static constexpr int railWidth = 96;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The rail label's font (shrunk until its longest word fits) and its box (at most 2 lines).
  QFont _railFont(bool selected) const;
  QRect _labelRect() const;
  // Both are measured once per label text and font: layouts ask for the size hint many times
  // and every paint needs the font, and each measuring shapes the label's words again.
  void _measure() const;
  Kind _kind;
  std::string_view _icon;
  bool _hover = false;
  mutable QString _measuredText;
  mutable QFont _measuredFont;
  mutable QFont _fontOn, _fontOff;
  mutable QRect _labelBox;
  mutable bool _measured = false;
};

class HomeShell : public QWidget {
  Q_OBJECT
 public:
  static constexpr int wideBreakpoint = 800;
  static constexpr int titleBarHeight = 56;

  HomeShell(VaastuStore* store, PracticeStore* practice, ThemeModeNotifier* themeMode,
            QWidget* parent = nullptr);

  int currentTab() const { return _current; }
  // Makes `index` the current tab (ignored outside 0..11). The screen of the previous tab is
  // discarded; the new one starts from the stored inputs.
  void setCurrentTab(int index);
  // True once the progress page has given way to the full shell.
  bool isFullShell() const { return _full; }
  bool isWideLayout() const { return width() >= wideBreakpoint; }
  QString titleText() const;
  QWidget* currentScreen() const;

  // Builds every text and colour again (after a change of language or theme). The current
  // tab survives; its screen is created anew.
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
  QMenu* overflowMenu() const { return _overflowMenu; }

  // Runs "Reset": every Vaastu input back to its default (awaited), practice records kept.
  void resetInputs();
  // Opens the about box (only while the shell is on screen).
  void showAbout();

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
  void _onJump();
  void _applyLayoutMode();
  void _updateTitle();
  void _updateSelection();
  void _showScreen();
  void _settleLayouts();

  VaastuStore* _store;
  PracticeStore* _practice;
  ThemeModeNotifier* _themeMode;
  ScreenContext _context;
  int _current = 0;
  bool _full = false;
  bool _firstFrameSeen = false;
  bool _fullFramePainted = false;
  bool _resetRunning = false;

  QVBoxLayout* _layout = nullptr;
  QPointer<QWidget> _page;
  QPointer<QWidget> _drawer;
  QWidget* _titleBar = nullptr;
  ElidedLabel* _title = nullptr;
  QToolButton* _drawerButton = nullptr;
  QToolButton* _langButton = nullptr;
  QToolButton* _themeButton = nullptr;
  QToolButton* _overflowButton = nullptr;
  QMenu* _langMenu = nullptr;
  QMenu* _overflowMenu = nullptr;
  QWidget* _railArea = nullptr;
  QList<NavEntry*> _railEntries;
  QList<NavEntry*> _drawerEntries;
  HudBackground* _hud = nullptr;
};

}  // namespace vaastu
