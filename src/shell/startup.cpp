#include "shell/startup.h"

#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QPromise>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "i18n/i18n.h"
#include "i18n/qt_translations.h"
#include "platform/platform.h"
#include "platform/single_instance.h"
#include "shell/home_shell.h"
#include "shell/report_command.h"
#include "shell/vaastu_app.h"
#include "store/preferences.h"
#include "suite/tavo_jump.h"
#include "suite/tavo_link.h"
#include "theme/hud_style.h"
#include "theme/theme.h"
#include "update/tavo_self_update.h"
#include "utils/when_done.h"
#include "widgets/icons.h"

namespace vaastu {

StartOptions parseStartOptions(const QStringList& args) {
  StartOptions o;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--smoke")) {
      o.smoke = true;
    } else if (a == QLatin1String("--screenshot") && hasValue) {
      o.screenshot = args[++i];
    } else if (a == QLatin1String("--size") && hasValue) {
      const QStringList wh = args[++i].split(QLatin1Char('x'));
      if (wh.size() == 2) o.size = QSize(wh[0].toInt(), wh[1].toInt());
    } else if (a == QLatin1String("--lang") && hasValue) {
      o.lang = args[++i];
    } else if (a == QLatin1String("--light")) {
      o.light = true;
    } else if (a == QLatin1String("--tab") && hasValue) {
      o.tab = args[++i];
    } else if (a == QLatin1String("--drawer")) {
      o.drawer = true;
    } else if (a == QLatin1String("--menu") && hasValue) {
      o.menu = args[++i];
    } else if (a == QLatin1String("--report")) {
      // A report run even without its file: it ends with a message rather than a window.
      o.reportRun = true;
      if (hasValue) o.report = args[++i];
    } else if (a == QLatin1String("--out") && hasValue) {
      o.out = args[++i];
    }
  }
  return o;
}

namespace {

// The raw text of the first argument that is a link of this application (empty when none).
QString linkArgument(const QStringList& args) {
  for (qsizetype i = 1; i < args.size(); ++i)
    if (parseTavoLink(args[i])) return args[i];
  return {};
}

// Brings the window to the front, restored when it was minimised.
void bringToFront(QWidget* window) {
  if (!window) return;
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

void beforeApplication(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--report") == 0) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      quietenForReport();
    }
  // Decoding the large catalogue and reading the font configuration take a while: workers do
  // them while the toolkit connects to the window system.
  prefetchCatalogue();
  platform::loadFontConfigEarly();
  QApplication::setApplicationName(QStringLiteral("Vaastu"));
  QApplication::setOrganizationName(QStringLiteral("TAVO"));
  // Names the installed desktop entry, so the desktop shows its name and icon for the window
  // (Wayland's application id too).
  QGuiApplication::setDesktopFileName(QStringLiteral("app.tavo.Vaastu"));
}

int runApplication(QApplication& app) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // Started now so that the saved language is read while the style and fonts are set up.
  QFuture<void> i18nReady = initI18n();
  // The screen-reader bridge's bus connection, which the event loop's first run waits for, is
  // made meanwhile too.
  platform::connectSessionBusEarly();
  installQtTranslations(&app);
  installHudStyle();
  platform::waitForFontConfig();
  // The icon font first: adding a font to the database empties the font cache, which would
  // throw away the text font about to be measured below.
  loadIconFont();
  QFont base = app.font();
  base.setPixelSize(14);
  // Debian's Noto Sans Oriya misplaces the u-sign after a conjunct (ନ୍ତୁ); Lohit Odia shapes it
  // right, so it is tried before the system fallback. Elsewhere the list changes nothing.
  // The first family must be the real one behind the generic default ("Sans Serif" is only
  // a fontconfig alias): otherwise Lohit Odia becomes the primary font, whose metrics then
  // size every line and which lacks Latin, sending each letter through the fallback search.
  base.setFamilies({QFontInfo(base).family(), QStringLiteral("Lohit Odia")});
  app.setFont(base);
  // Lohit Odia's narrow word space is made up for while the language is Odia (see
  // wordSpacingFor); connected before any screen listens, so rebuilt screens see it.
  auto spaceWords = [] {
    QFont f = QApplication::font();
    const qreal spacing = wordSpacingFor(f.pixelSize());
    if (f.wordSpacing() == spacing) return;
    f.setWordSpacing(spacing);
    QApplication::setFont(f);
  };
  QObject::connect(appLang(), &AppLang::changed, &app, spaceWords);
  spaceWords();

  const StartOptions opt = parseStartOptions(app.arguments());
  if (opt.reportRun) {
    // A report run: no window, no single-instance link, nothing saved but the PDF.
    whenDone(i18nReady, &app, [&opt] { QCoreApplication::exit(runReportCommand(opt)); });
    return app.exec();
  }
  std::unique_ptr<VaastuApp> root;

  // One optional argument is a link of this application ("davuzazizo://plot?l=60&b=40"); when
  // the application already runs, the link goes to the running window and this start ends.
  // Developer runs (smoke test, screenshots) stay apart from a running window.
  const bool devRun = opt.smoke || !opt.screenshot.isEmpty();
  platform::SingleInstance instance;
  if (!devRun) {
    using Sent = platform::SingleInstance::Sent;
    const QString name = platform::SingleInstance::defaultName();
    const QByteArray link = linkArgument(app.arguments()).toUtf8();
    // Refused here rather than by the running window, which would take it for no window at
    // all and let this start become a second one.
    if (!platform::SingleInstance::isSendable(link)) {
      std::fputs("vaastu: the link is too long or holds a line break\n", stderr);
      return 2;
    }
    // Two tries: another start may take the socket between this one's try and its listen.
    for (int attempt = 0;; ++attempt) {
      const Sent sent = platform::SingleInstance::send(name, link);
      if (sent == Sent::Delivered) return 0;
      if (sent == Sent::Refused) {
        std::fputs("vaastu: the running window refused the link\n", stderr);
        return 2;
      }
      if (sent == Sent::Unanswered) {
        std::fputs("vaastu: the running window did not confirm the link\n", stderr);
        return 1;
      }
      if (instance.listen(name)) break;
      if (attempt > 0) {
        std::fputs("vaastu: another start holds the link socket\n", stderr);
        return 1;
      }
    }
    // A later start's link is confirmed once what it changed is saved: a crash in between
    // loses nothing the sender was told was kept.
    instance.setHandler([&root](const QByteArray& message) -> QFuture<bool> {
      if (root) bringToFront(root->shell());
      if (message.isEmpty()) return QtFuture::makeReadyFuture(true);
      const auto parsed = parseTavoLink(QString::fromUtf8(message));
      if (!parsed) return QtFuture::makeReadyFuture(false);
      auto promise = std::make_shared<QPromise<bool>>();
      promise->start();
      QFuture<void> taken = deliverTavoLink(*parsed);
      whenDone(taken, qApp, [promise] {
        QFuture<Preferences*> prefs = Preferences::instance();
        whenDone(prefs, qApp, [prefs, promise] {
          QFuture<bool> saved = prefs.result()->flush();
          whenDone(saved, qApp, [saved, promise] {
            promise->addResult(saved.result());
            promise->finish();
          });
        });
      });
      return promise->future();
    });
  }

  if (opt.smoke) {
    QTimer::singleShot(10000, &app, [] {
      std::fputs("vaastu --smoke: the shell did not paint within 10 s\n", stderr);
      QCoreApplication::exit(1);
    });
  }

  whenDone(i18nReady, &app, [&] {
    if (!opt.lang.isEmpty()) setLang(opt.lang);
    root = std::make_unique<VaastuApp>();
    if (opt.light) root->themeMode()->setValue(Brightness::Light);
    if (!opt.tab.isEmpty()) jumpTo(opt.tab);
    if (opt.smoke) {
      // Done once the first frame is painted and the start-up link and profile are saved.
      auto painted = std::make_shared<bool>(false);
      auto finishSmoke = [&root, painted] {
        if (*painted && root->suiteLinkApplied())
          QTimer::singleShot(0, qApp, [] {
            // Success means saved: a run whose changes could not be written fails.
            const QFuture<Preferences*> prefs = Preferences::instance();
            const bool saved = prefs.isFinished() && prefs.result()->savingOk();
            if (!saved) std::fputs("vaastu --smoke: the preferences could not be saved\n", stderr);
            QCoreApplication::exit(saved ? 0 : 1);
          });
      };
      QObject::connect(root.get(), &VaastuApp::firstFullFrame, &app, [painted, finishSmoke] {
        *painted = true;
        finishSmoke();
      });
      QObject::connect(root.get(), &VaastuApp::suiteLinkReady, &app, finishSmoke);
    }
    QObject::connect(root.get(), &VaastuApp::firstFullFrame, &app, [&] {
      // The main window carries its own icon; the application's, for the windows opened
      // later, is set a second after the window is up, so the start does not load the SVG
      // renderer and its plug-in (the window system would otherwise be handed it at every
      // size first), nor the moments right after the first frame.
      QTimer::singleShot(appIconDelayMs, &app, [] {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/icons/vaastu.svg")));
      });
      if (opt.drawer) root->shell()->openDrawer();
      if (!opt.screenshot.isEmpty()) {
        // Give queued rebuilds (language, theme) and the fade time to settle.
        QTimer::singleShot(VaastuApp::themeFadeMs + 400, &app, [&] {
          HomeShell* shell = root->shell();
          QMenu* menu = opt.menu == QLatin1String("language")   ? shell->languageMenu()
                        : opt.menu == QLatin1String("overflow") ? shell->overflowMenu()
                                                                : nullptr;
          if (!menu) {
            QCoreApplication::exit(shell->grab().save(opt.screenshot) ? 0 : 2);
            return;
          }
          if (menu == shell->overflowMenu()) {
            shell->popupOverflowMenu();
          } else {
            QWidget* button = menu->parentWidget();
            menu->popup(button->mapToGlobal(
                QPoint(button->width() - menu->sizeHint().width(), button->height())));
          }
          QTimer::singleShot(300, &app, [&opt, shell] {
            const QPixmap screen = shell->screen()->grabWindow(0);
            QCoreApplication::exit(screen.copy(shell->frameGeometry()).save(opt.screenshot) ? 0
                                                                                            : 2);
          });
        });
      }
    });
    root->start(false);
    if (opt.size.isValid()) root->shell()->resize(opt.size);
    root->shell()->show();
  });

  // A request to end from the system closes the window as the user would, so the application
  // ends the usual way (and a downloaded update is installed).
  platform::onTerminationRequest([&root] {
    if (root && root->shell()) root->shell()->close();
    QCoreApplication::quit();
  });
  // Whatever ends the application (window closed, Ctrl+Q, a termination request): an armed
  // update is installed now.
  QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { tavoupdate::runExitHook(); });

  const int rc = app.exec();
  root.reset();
  return rc;
}

}  // namespace vaastu
