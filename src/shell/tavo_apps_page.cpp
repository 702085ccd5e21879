/*
 * Builds the suite page in two stages: a centred progress circle stays up until the installed app
 * ids and the shared profile have arrived, then one list with a connect card, an updates card and
 * tiles for the other apps replaces it. Each card's contents sit in a host layout that a _fill
 * method clears and refills from the page's state (_profile, _connecting, _checking, _selfUpdate,
 * _otherUpdates), so each state change calls only its matching fill. The asynchronous steps
 * (loading, checking for updates, sharing, opening an app) chain futures through whenDone and
 * report through signals. A null _list marks the time before the list exists.
 */
#include "shell/tavo_apps_page.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/tavo_texts.h"
#include "i18n/i18n.h"
#include "shell/home_shell.h"
#include "suite/tavo_apps.h"
#include "suite/tavo_link_text.h"
#include "suite/tavo_registry.h"
#include "theme/theme.h"
#include "utils/when_done.h"
#include "widgets/card_button.h"
#include "widgets/clear_layout.h"
#include "widgets/emoji_label.h"
#include "widgets/floating_message.h"
#include "widgets/flow_layout.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"

namespace vaastu {
namespace {

// A compact "Label: value" chip of the connect card.
class ProfileChip : public QLabel {
 public:
  ProfileChip(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // The font is chosen with the chip's own text passed in, and the 10 px side margins keep the
    // text clear of the rounded ends.
    setFont(textFont(TextStyle::BodySmall, text));
    setContentsMargins(10, 4, 10, 4);
    setAccessibleName(text);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const HudTheme& th = currentHudTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px pen on pixel centres, so the outline is neither blurred
    // nor clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(withOpacity(th.primary, 0.40), 1));
    p.setBrush(th.chipFill);
    // A corner radius of half the height turns both ends into half circles, giving a pill shape at
    // any height.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.end();
    // The base class paints last, so the label's text lands on top of the pill drawn above.
    QLabel::paintEvent(event);
  }
};

// Removes every widget of `layout`; they are deleted later, never inside their own signal.
void clearLayout(QVBoxLayout* layout) {
  // takeAt(0) is repeated until it returns null, which empties the layout whatever its size;
  // deleting the item frees only the layout item, not its widget.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Hiding first removes the widget from view at once, because deleteLater only frees it once
      // control returns to the event loop.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
}

QLabel* emojiLabel(const QString& emoji, int size, QWidget* parent = nullptr) {
  auto* label = new EmojiLabel(emoji, size, parent);
  // The fixed width (24 px emoji gives 36 px) keeps the text columns of stacked rows aligned
  // whatever the glyph's own width.
  label->setFixedWidth(size + 12);
  return label;
}

}  // namespace

TavoAppsPage::TavoAppsPage(QWidget* window) : FullPage(rtq("TAVO apps"), window) {
  setObjectName(QStringLiteral("tavoAppsPage"));
  auto* waiting = new QWidget;
  waiting->setObjectName(QStringLiteral("tavoAppsPage.progress"));
  auto* centre = new QVBoxLayout(waiting);
  auto* spinner = new CircularProgress(waiting);
  centre->addStretch();
  centre->addWidget(spinner, 0, Qt::AlignCenter);
  centre->addStretch();
  setBody(waiting);

  // Only the tiles are redrawn on a registry change, and only after loading, because _tilesHost is
  // created in _buildList in the same callback that fills _installed.
  connect(&tavoRegistryVersion(), &IntNotifier::changed, this, [this] {
    if (isLoaded()) _fillTiles();
  });
  // Returning to the foreground triggers a fresh update check through _onApplicationState.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          &TavoAppsPage::_onApplicationState);
  _load();
}

QList<CardButton*> TavoAppsPage::tiles() const {
  QList<CardButton*> out;
  // Before the list is built there is no host, so callers get an empty list.
  if (!_tilesHost) return out;
  for (int i = 0; i < _tilesHost->count(); ++i)
    if (auto* tile = qobject_cast<CardButton*>(_tilesHost->itemAt(i)->widget())) out.append(tile);
  return out;
}

void TavoAppsPage::_onApplicationState(Qt::ApplicationState state) {
  // A check already running is not doubled, and a dismissed page never starts one.
  if (state == Qt::ApplicationActive && !_checking && !isDismissed()) _checkUpdates();
}

void TavoAppsPage::_load() {
  QFuture<QSet<QString>> installed = installedTavoApps();
  // The profile is requested only after the installed ids have arrived; both futures are captured
  // so their results can be read in the innermost callback.
  whenDone(installed, this, [this, installed] {
    QFuture<TavoProfile> profile = loadTavoProfileForPage();
    whenDone(profile, this, [this, installed, profile] {
      // Once dismissed, nothing is stored, so the page never counts as loaded and never emits
      // loaded().
      if (isDismissed()) return;
      // A future that ended without a result gives an empty set, which still makes isLoaded() true
      // because the optional now holds a value.
      _installed = installed.resultCount() > 0 ? installed.result() : QSet<QString>{};
      _profile = profile.resultCount() > 0 ? profile.result() : TavoProfile{};
      // This application's own details win over what the file holds.
      const TavoProfile own = tavoProfileOffered();
      // Blank own values never erase what the file holds: with "Asha" on file and a blank own
      // name, "Asha" stays.
      for (auto it = own.begin(); it != own.end(); ++it)
        if (!it.value().trimmed().isEmpty()) _profile.insert(it.key(), it.value());
      // The list is built before loaded() is emitted so listeners find the controls, and the check
      // starts after it so _fillUpdates has a list to draw into.
      _buildList();
      emit loaded();
      _checkUpdates();
    });
  });
}

void TavoAppsPage::_buildList() {
  const HudTheme& th = currentHudTheme();
  _list = new TabBody;
  _list->setObjectName(QStringLiteral("tavoAppsPage.list"));

  // The connect card.
  auto* connectBody = new QWidget;
  auto* connectColumn = new QVBoxLayout(connectBody);
  connectColumn->setContentsMargins(0, 0, 0, 0);
  connectColumn->setSpacing(12);
  const QString intro =
      rtq("Shares these details with every TAVO app on this device, so you enter them once.");
  auto* introLabel = hudLabel(intro, TextStyle::BodySmall, "secondary");
  introLabel->setObjectName(QStringLiteral("tavoAppsPage.connectIntro"));
  introLabel->setWordWrap(true);
  connectColumn->addWidget(introLabel);
  // _chipsArea is an empty frame here; _fillConnect puts the chips or the empty hint into it.
  _chipsArea = new QWidget;
  _chipsHost = new QVBoxLayout(_chipsArea);
  _chipsHost->setContentsMargins(0, 0, 0, 0);
  connectColumn->addWidget(_chipsArea);
  _connectButton = new QPushButton(rtq("Connect"));
  _connectButton->setObjectName(QStringLiteral("tavoAppsPage.connect"));
  _connectButton->setProperty("variant", QStringLiteral("filled"));
  _connectButton->setAccessibleName(rtq("Connect"));
  _connectButton->setIconSize(QSize(18, 18));
  _connectButton->setCursor(Qt::PointingHandCursor);
  _connectButton->setDefault(true);
  // The spinner is a hidden child of the button itself; _fillConnect positions and shows it while
  // sharing runs.
  auto* spinner = new CircularProgress(_connectButton);
  spinner->setFixedSize(18, 18);
  spinner->hide();
  _connectSpinner = spinner;
  connect(_connectButton, &QPushButton::clicked, this, &TavoAppsPage::_connect);
  connectColumn->addWidget(_connectButton, 0, Qt::AlignLeft);
  auto* connectCard = new SectionCard(rtq("Connect my TAVO apps"), "hub", connectBody);
  connectCard->setObjectName(QStringLiteral("tavoAppsPage.connectCard"));
  _list->addWidget(connectCard);

  // The updates card.
  _checkSlot = new QStackedWidget;
  _checkSlot->setFixedSize(40, 40);
  _checkAgain = new QToolButton;
  _checkAgain->setObjectName(QStringLiteral("tavoAppsPage.checkAgain"));
  _checkAgain->setIcon(icon("refresh", 22, th.onSurface));
  _checkAgain->setIconSize(QSize(22, 22));
  _checkAgain->setToolTip(rtq("Check again"));
  _checkAgain->setAccessibleName(rtq("Check again"));
  _checkAgain->setFixedSize(40, 40);
  _checkAgain->setCursor(Qt::PointingHandCursor);
  connect(_checkAgain, &QToolButton::clicked, this, [this] {
    // Clicks during a running check are dropped instead of starting a second one.
    if (!_checking) _checkUpdates();
  });
  auto* checking = new QWidget;
  auto* checkingRow = new QHBoxLayout(checking);
  checkingRow->setContentsMargins(0, 0, 0, 0);
  auto* checkingSpinner = new CircularProgress;
  checkingSpinner->setFixedSize(22, 22);
  checkingRow->addWidget(checkingSpinner, 0, Qt::AlignCenter);
  _checkSlot->addWidget(_checkAgain);
  _checkSlot->addWidget(checking);
  auto* updatesBody = new QWidget;
  _updatesHost = new QVBoxLayout(updatesBody);
  _updatesHost->setContentsMargins(0, 0, 0, 0);
  _updatesHost->setSpacing(10);
  auto* updatesCard = new SectionCard(rtq("Updates"), "system_update", updatesBody, _checkSlot);
  updatesCard->setObjectName(QStringLiteral("tavoAppsPage.updatesCard"));
  _list->addWidget(updatesCard);

  // The other apps.
  auto* tiles = new QWidget;
  tiles->setObjectName(QStringLiteral("tavoAppsPage.tiles"));
  _tilesHost = new QVBoxLayout(tiles);
  // Using SectionCard::glowMargin() on both sides gives the tiles the same side inset as the
  // cards.
  _tilesHost->setContentsMargins(SectionCard::glowMargin(), 4, SectionCard::glowMargin(), 4);
  _tilesHost->setSpacing(10);
  _list->addWidget(tiles);

  // The fills run only once every host exists, and setBody comes last so the progress widget is
  // replaced by a finished list.
  _fillConnect();
  _fillUpdates();
  _fillTiles();
  setBody(_list);
}

void TavoAppsPage::_fillConnect() {
  clearLayout(_chipsHost);
  // A new chips container is built on every call; it joins the layout only when it holds at least
  // one chip.
  auto* chips = new QWidget;
  chips->setObjectName(QStringLiteral("tavoAppsPage.chips"));
  auto* flow = new FlowLayout(8, 8, chips);
  flow->setContentsMargins(0, 0, 0, 0);
  int shown = 0;
  // Chips follow the order of kTavoProfileFields, and empty values are skipped: with only name and
  // city filled, two chips appear.
  for (const TavoProfileField& field : kTavoProfileFields) {
    const QString value = _profile.value(QString::fromLatin1(field.key));
    if (value.isEmpty()) continue;
    auto* chip = new ProfileChip(rtq(field.label) + QStringLiteral(": ") + value, chips);
    chip->setObjectName(QStringLiteral("tavoAppsPage.chip.") + QString::fromLatin1(field.key));
    flow->addWidget(chip);
    ++shown;
  }
  if (shown > 0) {
    _chipsHost->addWidget(chips);
  } else {
    // The unused container was never added to a layout, so it is deleted at once together with its
    // children.
    delete chips;
    auto* empty = hudLabel(rtq("Nothing to share yet — fill in your details in this app first."),
                           TextStyle::BodySmall, "secondary");
    empty->setObjectName(QStringLiteral("tavoAppsPage.nothingToShare"));
    empty->setWordWrap(true);
    _chipsHost->addWidget(empty);
  }
  // The button is enabled only when no share is running and at least one chip was shown.
  _connectButton->setEnabled(!_connecting && shown > 0);
  if (_connecting) {
    _connectButton->setIcon(QIcon());
    // The progress circle stands where the icon was.
    _connectSpinner->move(14, (_connectButton->sizeHint().height() - 18) / 2);
    _connectSpinner->show();
    // The leading spaces shift the label right so it does not overlap the spinner, which replaces
    // the icon.
    _connectButton->setText(QStringLiteral("     ") + rtq("Connect"));
  } else {
    _connectSpinner->hide();
    _connectButton->setIcon(icon("link", 18, currentHudTheme().onPrimary));
    _connectButton->setText(rtq("Connect"));
  }
}

void TavoAppsPage::_fillUpdates() {
  const HudTheme& th = currentHudTheme();
  clearLayout(_updatesHost);
  // The header slot shows the spinner while _checking is set and the refresh button otherwise.
  _checkSlot->setCurrentIndex(_checking ? 1 : 0);

  auto addRow = [&](const QString& objectName, const QString& emoji, const QString& title,
                    const std::optional<TavoUpdateRow>& update) {
    auto* row = new QWidget;
    row->setObjectName(objectName);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(emojiLabel(emoji, 24), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* titleLabel = hudLabel(title, TextStyle::BodyMedium);
    titleLabel->setFont(hudFont(14, 600, 0, title));
    texts->addWidget(titleLabel);
    // A row with an update shows "Released" and its build date; a row without one shows "Up to
    // date" and a check mark.
    const QString subtitle =
        update ? rtq("Released") + QLatin1Char(' ') + update->buildDate : rtq("Up to date");
    auto* subtitleLabel = hudLabel(subtitle, TextStyle::BodySmall, "secondary");
    subtitleLabel->setObjectName(objectName + QStringLiteral(".status"));
    texts->addWidget(subtitleLabel);
    line->addLayout(texts, 1);
    if (update) {
      auto* button = new QPushButton(rtq("Update"));
      button->setObjectName(objectName + QStringLiteral(".update"));
      button->setProperty("variant", QStringLiteral("filled"));
      button->setAccessibleName(rtq("Update") + QStringLiteral(" · ") + title);
      button->setCursor(Qt::PointingHandCursor);
      // run is copied into the click handler, so the button keeps working after _otherUpdates is
      // replaced by a later check.
      const auto run = update->run;
      connect(button, &QPushButton::clicked, this, [this, run] {
        // An empty run function makes the click do nothing.
        if (run) run(this);
      });
      line->addWidget(button, 0, Qt::AlignVCenter);
    } else {
      auto* check = iconLabel("check_circle", 22, th.good);
      check->setAccessibleName(rtq("Up to date"));
      line->addWidget(check, 0, Qt::AlignVCenter);
    }
    _updatesHost->addWidget(row);
  };

  const TavoApp& self = tavoSelfApp();
  // The row for this app is always drawn, even during a check, using the last known _selfUpdate.
  addRow(QStringLiteral("tavoAppsPage.update.self"), QString::fromStdString(self.emoji),
         rtq("This app"), _selfUpdate);
  int others = 0;
  for (const TavoUpdateRow& update : _otherUpdates) {
    // Entries with install set get no row here and are not counted in others.
    if (update.install) continue;
    addRow(QStringLiteral("tavoAppsPage.update.") + update.appId, update.emoji, update.name,
           update);
    ++others;
  }
  // The "all up to date" line appears only after a check has finished and neither this app nor any
  // other app has an update to show.
  if (!_checking && !_selfUpdate && others == 0) {
    auto* done =
        hudLabel(rtq("All your TAVO apps are up to date."), TextStyle::BodySmall, "secondary");
    done->setObjectName(QStringLiteral("tavoAppsPage.allUpToDate"));
    done->setWordWrap(true);
    _updatesHost->addWidget(done);
  }
}

void TavoAppsPage::_fillTiles() {
  const HudTheme& th = currentHudTheme();
  clearLayout(_tilesHost);
  for (const TavoApp& app : tavoApps()) {
    // This app is left out of the tiles; every other registry app gets one.
    if (app.id == kTavoSelfId) continue;
    const QString id = QString::fromStdString(app.id);
    const QString name = QString::fromStdString(app.name);
    const QString about = QString::fromStdString(tavoAbout(app));
    auto* tile = new CardButton;
    tile->setObjectName(QStringLiteral("tavoAppsPage.tile.") + id);
    tile->setAccessibleName(name);
    tile->setAccessibleDescription(about);
    tile->addToRow(emojiLabel(QString::fromStdString(app.emoji), 30), 0, Qt::AlignVCenter);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* nameLabel = hudLabel(name, TextStyle::TitleSmall);
    nameLabel->setObjectName(QStringLiteral("tavoAppsPage.tile.name"));
    nameLabel->setWordWrap(true);
    auto* aboutLabel = hudLabel(about, TextStyle::BodySmall, "secondary");
    aboutLabel->setObjectName(QStringLiteral("tavoAppsPage.tile.about"));
    aboutLabel->setWordWrap(true);
    column->addWidget(nameLabel);
    column->addWidget(aboutLabel);
    tile->addToRow(texts, 1, Qt::AlignVCenter);
    tile->addToRow(iconLabel("open_in_new", 20, th.onSurfaceVariant), 0, Qt::AlignVCenter);
    // The app is captured by value, so a click opens the app as it was when the tile was built.
    connect(tile, &QAbstractButton::clicked, this, [this, app] { _openApp(app); });
    _tilesHost->addWidget(tile);
  }
}

void TavoAppsPage::_openApp(const TavoApp& app) {
  QFuture<bool> opened = openTavoApp(app);
  const QString id = QString::fromStdString(app.id);
  whenDone(opened, this, [this, opened, id] {
    // A future without a result counts as a failure.
    const bool ok = opened.resultCount() > 0 && opened.result();
    // The error message needs a live page, but appOpened is emitted either way.
    if (!ok && !isDismissed()) showFloatingMessage(this, rtq("Could not open it."));
    emit appOpened(id, ok);
  });
}

void TavoAppsPage::_checkUpdates() {
  if (isDismissed()) return;
  // The flag is set and the card redrawn first so the spinner shows at once; before the list
  // exists only the flag changes.
  _checking = true;
  if (_list) _fillUpdates();
  QFuture<TavoUpdatesFound> found = checkTavoUpdates();
  whenDone(found, this, [this, found] {
    // The installed ids are read again after the check, so the page follows apps installed in the
    // meantime.
    QFuture<QSet<QString>> installed = installedTavoApps();
    whenDone(installed, this, [this, found, installed] {
      if (isDismissed()) return;
      const TavoUpdatesFound result = found.resultCount() > 0 ? found.result() : TavoUpdatesFound{};
      // The count is this app's update (0 or 1) plus other rows without install: a self update and
      // two other rows, one with install, give 2.
      int count = result.self ? 1 : 0;
      for (const TavoUpdateRow& row : result.others)
        if (!row.install) ++count;
      // tavoUpdateCount() is the counter that is shared outside this page and is also set by the
      // start-up check.
      tavoUpdateCount().setValue(count);
      _selfUpdate = result.self;
      _otherUpdates = result.others;
      // Without a result the previous installed set is kept.
      if (installed.resultCount() > 0) _installed = installed.result();
      _checking = false;
      if (_list) _fillUpdates();
      emit checkFinished();
    });
  });
}

void TavoAppsPage::_connect() {
  // A second click while sharing is ignored.
  if (_connecting) return;
  _connecting = true;
  // Redrawing with _connecting set disables the button and shows its spinner before the share
  // begins.
  _fillConnect();
  QFuture<int> shared = shareTavoProfileFromPage(_profile);
  whenDone(shared, this, [this, shared] {
    if (isDismissed()) return;
    // A failed share counts as 0, which leads to the "No other TAVO app" message.
    const int count = shared.resultCount() > 0 ? shared.result() : 0;
    _connecting = false;
    _fillConnect();
    showFloatingMessage(
        this, count < 1 ? rtq("No other TAVO app to connect yet.")
                        : rtq("Connected — your other TAVO apps now have these details."));
    emit connectFinished(count);
  });
}

}  // namespace vaastu
