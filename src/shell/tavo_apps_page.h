#pragma once
// The suite page: share the user's details with the other TAVO apps, see and install updates,
// and open the other apps of the suite in the browser. A full-window page over the shell.
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "suite/tavo_profile_access.h"
#include "update/tavo_suite_updates.h"
#include "widgets/full_page.h"

class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace vaastu {

class CardButton;
class TabBody;

class TavoAppsPage : public FullPage {
  Q_OBJECT
 public:
  explicit TavoAppsPage(QWidget* window);

  // The installed ids have arrived and the list is shown (before: a progress indicator).
  bool isLoaded() const { return _installed.has_value(); }
  bool isChecking() const { return _checking; }
  bool isConnecting() const { return _connecting; }
  const TavoProfile& profile() const { return _profile; }

  // Controls, for tests and accessibility tools (null until loaded).
  QPushButton* connectButton() const { return _connectButton; }
  QToolButton* checkAgainButton() const { return _checkAgain; }
  QList<CardButton*> tiles() const;

 signals:
  void loaded();
  void checkFinished();
  void connectFinished(int count);
  // A tile's app was asked to open; ok is the answer.
  void appOpened(const QString& id, bool ok);

 private:
  void _load();
  void _checkUpdates();
  void _connect();
  void _buildList();
  void _fillConnect();
  void _fillUpdates();
  void _fillTiles();
  void _openApp(const TavoApp& app);
  void _onApplicationState(Qt::ApplicationState state);

  std::optional<QSet<QString>> _installed;
  TavoProfile _profile;
  bool _connecting = false;
  bool _checking = false;
  std::optional<TavoUpdateRow> _selfUpdate;
  QList<TavoUpdateRow> _otherUpdates;

  TabBody* _list = nullptr;
  QWidget* _chipsArea = nullptr;
  QVBoxLayout* _chipsHost = nullptr;
  QPushButton* _connectButton = nullptr;
  QWidget* _connectSpinner = nullptr;
  QStackedWidget* _checkSlot = nullptr;
  QToolButton* _checkAgain = nullptr;
  QVBoxLayout* _updatesHost = nullptr;
  QVBoxLayout* _tilesHost = nullptr;
};

}  // namespace vaastu
