#include "shell/vaastu_app.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPromise>
#include <QUrl>
#include <QVariantAnimation>

#include "i18n/i18n.h"
#include "platform/platform.h"
#include "screens/screen_table.h"
#include "shell/home_shell.h"
#include "shell/tavo_update_flow.h"
#include "store/practice_store.h"
#include "store/preferences.h"
#include "store/site_store.h"
#include "store/vaastu_store.h"
#include "suite/tavo_content.h"
#include "suite/tavo_hookup.h"
#include "suite/tavo_link.h"
#include "suite/tavo_profile_access.h"
#include "suite/tavo_registry.h"
#include "utils/practice_content.h"
#include "utils/when_done.h"
#include "widgets/floating_message.h"
#include "widgets/icons.h"
#include "widgets/share_dialog.h"

namespace vaastu {

namespace {

// A picture of the window before a theme change, fading out over the rebuilt window.
class FadeOverlay : public QWidget {
 public:
  FadeOverlay(const QPixmap& shot, QWidget* parent) : QWidget(parent), _shot(shot) {
    setObjectName(QStringLiteral("themeFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(parent->rect());
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(1.0);
    anim->setEndValue(0.0);
    anim->setDuration(VaastuApp::themeFadeMs);
    anim->setEasingCurve(QEasingCurve::InOutQuad);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      _opacity = v.toReal();
      update();
    });
    connect(anim, &QVariantAnimation::finished, this, &QObject::deleteLater);
    show();
    raise();
    anim->start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setOpacity(_opacity);
    p.drawPixmap(0, 0, _shot);
  }

 private:
  QPixmap _shot;
  qreal _opacity = 1.0;
};

}  // namespace

VaastuApp::VaastuApp(QObject* parent)
    : QObject(parent),
      _vaastu(new VaastuStore(this)),
      _practice(new PracticeStore(this)),
      _sites(new SiteStore(_vaastu, this)),
      _themeMode(new ThemeModeNotifier(this)) {
  // Every start is dark, whatever was shown last time.
  applyHudTheme(Brightness::Dark);
  // Reports shared from the practice tabs open the share dialog.
  installShareDialog();
  // The suite page reaches the shared profile, and the registry's first load starts the
  // content refresh, through these hooks of the core layer.
  setTavoProfileAccess({loadTavoProfile, [] { return tavoProfileOf(); }, shareTavoProfile});
  setTavoAppCount([] { return static_cast<int>(tavoApps().size()); });
  TavoRegistry::setFirstLoadHook([] { refreshTavoContent(); });
  // The apps button's start-up check and the suite page's check find, download and install
  // this application's updates.
  installTavoSelfUpdate();
  // Queued: both changes are triggered from inside the shell's own menus and buttons, which
  // the rebuild replaces.
  connect(_themeMode, &ThemeModeNotifier::changed, this, &VaastuApp::_onThemeChanged,
          Qt::QueuedConnection);
  connect(appLang(), &AppLang::changed, this, &VaastuApp::_onLanguageChanged, Qt::QueuedConnection);
}

VaastuApp::~VaastuApp() {
  delete _shell.data();
}

void VaastuApp::start(bool show) {
  VaastuStore* store = _vaastu;
  // The run's practice content is the newest usable one once the preferences are read; every
  // practice tab waits for it, whichever is opened first, and a refresh later in the run
  // counts from the next start on.
  auto practiceText = std::make_shared<QPromise<std::string>>();
  practiceText->start();
  setPracticeContentSource(practiceText->future());
  // The suite hook-up waits for this load only, and runs after a failed load as well.
  whenDone(_vaastu->init(), this, [this, store, practiceText] {
    practiceText->addResult(tavoContentText());
    practiceText->finish();
    whenDone(hookUpTavo(*store), this, [this] {
      _suiteLinkApplied = true;
      emit suiteLinkReady();
    });
  });
  _practice->init();
  _sites->init();
  QFuture<Preferences*> prefs = Preferences::instance();
  whenDone(prefs, this, [this, prefs] {
    connect(prefs.result(), &Preferences::savingChanged, this, &VaastuApp::_onSavingChanged);
    if (!prefs.result()->savingOk()) _onSavingChanged(false);
  });

  _shell = new HomeShell(_vaastu, _practice, _themeMode, _sites);
  _shell->setAttribute(Qt::WA_DeleteOnClose, false);
  _shell->setWindowIcon(QIcon(iconPixmap("temple_hindu", 64, QColor(hud::accent))));
  _shell->setMinimumSize(360, 420);
  connect(_shell, &HomeShell::firstFullFrame, this, &VaastuApp::firstFullFrame);
  if (show) _shell->show();
}

void VaastuApp::_onThemeChanged() {
  const Brightness mode = _themeMode->value();
  if (currentHudTheme().brightness == mode) return;
  QPixmap before;
  if (_shell && _shell->isVisible()) before = _shell->grab();
  applyHudTheme(mode);
  if (!_shell) return;
  _shell->rebuild();
  if (!before.isNull()) new FadeOverlay(before, _shell);
}

// Told once per failure, in a message that stays until saving works again or the user closes
// it; nothing changed meanwhile is lost (the store keeps it and writes it when it can).
void VaastuApp::_onSavingChanged(bool ok) {
  if (!_shell) return;
  QFuture<Preferences*> prefs = Preferences::instance();
  const QString folder =
      prefs.isFinished() ? QFileInfo(prefs.result()->filePath()).absolutePath() : QString();
  if (!ok) {
    if (_savingMessage) return;
    _savingMessage = showActionMessage(
        _shell,
        tq("Changes are not being saved: cannot write to %1").arg(QDir::toNativeSeparators(folder)),
        tq("Open folder"), [folder] { platform::openUrl(QUrl::fromLocalFile(folder)); }, 0, true);
    return;
  }
  if (_savingMessage) {
    _savingMessage->close();
    _savingMessage = nullptr;
    showFloatingMessage(_shell, tq("Changes are being saved again."));
  }
}

void VaastuApp::_onLanguageChanged() {
  if (_shell) _shell->rebuild();
}

}  // namespace vaastu
