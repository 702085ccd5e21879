#pragma once
// The application root: owns the two stores and the theme mode for the life of the process,
// starts their loading, and rebuilds the shell when the language or the theme changes.
#include <QObject>
#include <QPointer>

#include "theme/theme.h"

namespace vaastu {

class HomeShell;
class PracticeStore;
class SiteStore;
class ThemeModeNotifier;
class VaastuStore;

class VaastuApp : public QObject {
  Q_OBJECT
 public:
  explicit VaastuApp(QObject* parent = nullptr);
  ~VaastuApp() override;

  // Starts loading both stores (VaastuStore first, PracticeStore at once without waiting),
  // then creates the shell. `show` false keeps the window hidden (tests).
  void start(bool show = true);

  VaastuStore* vaastuStore() const { return _vaastu; }
  PracticeStore* practiceStore() const { return _practice; }
  SiteStore* siteStore() const { return _sites; }
  ThemeModeNotifier* themeMode() const { return _themeMode; }
  HomeShell* shell() const { return _shell; }

  static constexpr int themeFadeMs = 200;

  // The start-up profile and link have been applied and their changes saved.
  bool suiteLinkApplied() const { return _suiteLinkApplied; }

 signals:
  void firstFullFrame();
  void suiteLinkReady();

 private:
  void _onThemeChanged();
  void _onLanguageChanged();
  void _onSavingChanged(bool ok);

  VaastuStore* _vaastu;
  PracticeStore* _practice;
  SiteStore* _sites;
  ThemeModeNotifier* _themeMode;
  QPointer<HomeShell> _shell;
  bool _suiteLinkApplied = false;
  QPointer<QWidget> _savingMessage;  // the lasting "not being saved" message while it shows
};

}  // namespace vaastu
