#pragma once
// The title bar's site switcher: a button with the kind icon and name of the site in use that
// opens the list of sites (each with the time it last changed) and what can be done with them:
// a new site, renaming, duplicating and deleting the one in use, and comparing, exporting and
// importing, which the window handles.
#include <QDateTime>
#include <QDialog>
#include <QFuture>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/site_kind.h"

class QButtonGroup;
class QLineEdit;
class QMenu;
class QPushButton;

namespace vaastu {

class SiteStore;

// When a site last changed, for the site list, in the current language and local time:
// "Today, 09:12", "Yesterday, 18:40", "16 Dec, 09:12", or "3 Mar 2025" in another year. Empty
// for a missing or unreadable time. `now` is local time.
QString siteChangedText(const std::string& isoUtc, const QDateTime& now);

// The name of a copy, "<name> (copy)" in the current language, kept within the longest name.
QString copyName(const QString& name);

// The dialog of a new site (name and kind) or of the site in use (also client and address).
// OK stays off while the name is blank; names are trimmed and at most maxNameLength long.
class SiteDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int maxNameLength = 80;
  enum class Mode { Create, Edit };
  struct Values {
    QString name;
    QString kind = QStringLiteral("home");
    QString client;
    QString address;
  };

  SiteDialog(Mode mode, const Values& initial, QWidget* parent);

  // What the fields hold now, the texts trimmed.
  Values values() const;

  QLineEdit* nameField() const { return _name; }
  QLineEdit* clientField() const { return _client; }
  QLineEdit* addressField() const { return _address; }
  QPushButton* kindButton(std::string_view kind) const;
  QPushButton* okButton() const { return _ok; }
  QPushButton* cancelButton() const { return _cancel; }

 private:
  void _refreshOk();

  QLineEdit* _name = nullptr;
  QLineEdit* _client = nullptr;
  QLineEdit* _address = nullptr;
  QButtonGroup* _kinds = nullptr;
  std::array<QPushButton*, 3> _kindButtons{};
  QPushButton* _ok = nullptr;
  QPushButton* _cancel = nullptr;
};

class SiteSwitcher : public QToolButton {
  Q_OBJECT
 public:
  // The name shown on the button is cut with an ellipsis beyond this width.
  static constexpr int maxNameWidth = 220;

  // Every text the switcher and its dialogs look up, for the translation check.
  static const std::vector<std::string_view>& texts();

  // `sites` must outlive the switcher; `window` hosts its dialogs and messages.
  SiteSwitcher(SiteStore* sites, QWidget* window, QWidget* parent = nullptr);

  // The drop-down, built afresh each time it opens (null before the first time).
  QMenu* siteMenu() const { return _menu; }
  // Opens the drop-down under the button, kept within the window.
  void openMenu();

  // The menu's commands, also callable directly. Each dialog is returned (null when none opens)
  // and deletes itself after it closes.
  SiteDialog* newSite();
  SiteDialog* editSite();
  void duplicateSite();
  // Asks before deleting the site in use; with one site left, only says why it cannot go.
  QDialog* deleteSite();

  // The name on the button, cut to fit (empty before the store has loaded).
  QString shownName() const { return _shown; }
  QString fullName() const { return _name; }
  QString kind() const { return _kind; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void compareRequested();
  void exportRequested();
  void importRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void _refresh();
  void _buildMenu();
  QPoint _menuPosition() const;
  // A name no site has: "Site 2", "Site 3", …
  QString _suggestedName() const;
  // Reports a change that did not happen.
  void _whenMade(const QFuture<bool>& change, std::function<void()> then = {});

  SiteStore* _sites;
  QPointer<QWidget> _window;
  QMenu* _menu = nullptr;
  QString _name;
  QString _shown;
  QString _kind;
};

}  // namespace vaastu
