/*
 * Turns the update functions of the update layer into what the user sees. tavoCheckForUpdates
 * chains reading the preferences, installing a pending update, looking up this app's update and
 * the other apps' updates, publishing the count to tavoUpdateCount, then a silent download that is
 * kept for exit and offered as "Restart now". installPendingUpdate checks an archive from an
 * earlier run again on a worker thread and starts it after gPendingDelayMs. runTavoUpdate
 * downloads behind a dialog that cannot be dismissed and then installs; the rows built by
 * checkWithSelfUpdate call it. Callbacks hang off the application object and widgets are held in
 * QPointer, so a closed window only skips the visible steps.
 */
#include "shell/tavo_update_flow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPromise>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <memory>

#include "engine/build_info.h"
#include "store/pref_keys.h"
#include "store/preferences.h"
#include "suite/tavo_link_text.h"
#include "theme/theme.h"
#include "update/tavo_self_update.h"
#include "update/tavo_suite_updates.h"
#include "utils/when_done.h"
#include "widgets/floating_message.h"

namespace vaastu {

namespace {

// Pause in milliseconds before a pending installation starts; setTavoPendingDelayForTesting
// changes it.
int gPendingDelayMs = 1500;

// The download dialog of the suite page: it closes when the download ends, never by the user.
class UpdateProgressDialog : public QDialog {
 public:
  UpdateProgressDialog(const TavoUpdate& update, QWidget* parent)
      : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("tavoUpdateDialog"));
    setModal(true);
    const QString title = QString::fromStdString(update.app.emoji) + QLatin1Char(' ') +
                          QString::fromStdString(update.app.name);
    setWindowTitle(title);
    setAccessibleName(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(14);
    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("tavoUpdateDialog.title"));
    heading->setFont(textFont(TextStyle::TitleMedium, title));
    layout->addWidget(heading);
    _text = new QLabel(rtq("Downloading…"));
    _text->setObjectName(QStringLiteral("tavoUpdateDialog.text"));
    _text->setFont(textFont(TextStyle::BodyMedium, _text->text()));
    layout->addWidget(_text);
    _bar = new QProgressBar;
    _bar->setObjectName(QStringLiteral("tavoUpdateDialog.progress"));
    _bar->setAccessibleName(rtq("Downloading…"));
    _bar->setTextVisible(false);
    _bar->setFixedHeight(6);
    _bar->setRange(0, 0);  // indeterminate until a fraction is known
    layout->addWidget(_bar);
    setMinimumWidth(340);
  }

  void setFraction(double fraction) {
    // Out-of-range input is clamped before rounding: 0.456 gives 46 and 1.3 gives 100.
    const int percent = static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 100));
    _text->setText(rtq("Downloading…") + QStringLiteral("  ") + QString::number(percent) +
                   QLatin1Char('%'));
    // The first known fraction switches the bar from busy to a 0–100 scale.
    if (_bar->maximum() != 100) _bar->setRange(0, 100);
    _bar->setValue(percent);
    // The accessible name follows the visible text, so assistive tools read the current
    // percentage.
    _bar->setAccessibleName(_text->text());
  }

  // Only finish() closes it.
  void finish() {
    _finished = true;
    accept();
  }

 protected:
  void reject() override {
    // Escape and other rejections do nothing until finish() has set _finished.
    if (_finished) QDialog::reject();
  }
  void closeEvent(QCloseEvent* event) override {
    // Window close requests are refused until the download has ended.
    if (!_finished) event->ignore();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
  }

 private:
  QLabel* _text = nullptr;
  QProgressBar* _bar = nullptr;
  bool _finished = false;
};

void showDownloadFailed(QWidget* context) {
  // A null context means no message is shown.
  if (context)
    showFloatingMessage(context, rtq("Could not download — check your internet connection."));
}

// The suite page's check: the registry fetched again (forced) and the update rows.
QFuture<TavoUpdatesFound> checkWithSelfUpdate() {
  auto* app = QCoreApplication::instance();
  // The promise lives in a shared_ptr so the nested callbacks keep it alive after this function
  // returns.
  auto promise = std::make_shared<QPromise<TavoUpdatesFound>>();
  promise->start();
  QFuture<std::optional<TavoUpdate>> self = tavoSelfUpdate(true);
  whenDone(self, app, [promise, self, app] {
    QFuture<QList<TavoUpdate>> others = tavoOtherUpdates();
    whenDone(others, app, [promise, self, others] {
      auto rowOf = [](const TavoUpdate& update) {
        TavoUpdateRow row;
        row.appId = QString::fromStdString(update.app.id);
        row.name = QString::fromStdString(update.app.name);
        row.emoji = QString::fromStdString(update.app.emoji);
        row.buildDate = QString::fromStdString(tavoBuildDate(update.build));
        row.install = update.install;
        // The row's run captures the update by value; runTavoUpdate returns false for updates that
        // are not this app's.
        row.run = [update](QWidget* page) { runTavoUpdate(page, update); };
        return row;
      };
      TavoUpdatesFound found;
      // A self row is added only when the future has a result and that result holds an update.
      if (self.resultCount() > 0 && self.result()) found.self = rowOf(*self.result());
      if (others.resultCount() > 0)
        for (const TavoUpdate& update : others.result()) found.others.append(rowOf(update));
      // The promise always ends with a result, empty when both lookups failed, so the page's check
      // always finishes.
      promise->addResult(found);
      promise->finish();
    });
  });
  return promise->future();
}

}  // namespace

void setTavoPendingDelayForTesting(int ms) {
  gPendingDelayMs = ms;
}

QFuture<bool> installPendingUpdate(QWidget* context, Preferences* prefs) {
  // Without preferences, or when the pending action is not Install, the answer is false at once.
  if (!prefs) return QtFuture::makeReadyFuture(false);
  const tavoupdate::Pending pending = tavoupdate::pendingUpdate(*prefs);
  if (pending.action != tavoupdate::Pending::Action::Install)
    return QtFuture::makeReadyFuture(false);
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  QFuture<bool> out = promise->future();
  // The archive waited on disk since an earlier run: it is checked again, exactly as a fresh
  // download is, before anything of it is used.
  QFuture<QString> checked =
      QtConcurrent::run([pending] { return tavoupdate::verifyPending(pending); });
  // The window and the preferences may be gone by the time the check ends, so both are guarded.
  QPointer<QWidget> view(context);
  QPointer<Preferences> guardedPrefs(prefs);
  whenDone(checked, QCoreApplication::instance(), [checked, promise, pending, view, guardedPrefs] {
    if (!checked.result().isEmpty()) {
      // A failed archive has its kTavoUpdateReady entry removed, so later starts do not try it
      // again.
      if (guardedPrefs) guardedPrefs->remove(prefkey::kTavoUpdateReady.qkey());
      promise->addResult(false);
      promise->finish();
      return;
    }
    if (view)
      showFloatingMessage(view, rtq("Updating to the new version…"), gPendingDelayMs + 4000);
    QTimer::singleShot(gPendingDelayMs, QCoreApplication::instance(), [promise, pending] {
      promise->addResult(tavoupdate::startInstall(pending.path, pending.build, true));
      promise->finish();
    });
  });
  return out;
}

void tavoCheckForUpdates(QWidget* context) {
  auto* app = QCoreApplication::instance();
  // Without an application object nothing is scheduled.
  if (!app) return;
  QPointer<QWidget> view(context);
  QFuture<Preferences*> prefsFuture = Preferences::instance();
  whenDone(prefsFuture, app, [view, prefsFuture, app] {
    // If the window closed while the preferences loaded, the whole check is dropped.
    if (!view) return;
    Preferences* prefs = prefsFuture.result();
    QFuture<bool> pending = installPendingUpdate(view, prefs);
    whenDone(pending, app, [view, pending, prefs, app] {
      if (pending.result()) return;  // the application is ending
      // false asks for a lookup that is not forced, unlike the suite page's check.
      QFuture<std::optional<TavoUpdate>> self = tavoSelfUpdate(false);
      whenDone(self, app, [view, self, prefs, app] {
        QFuture<QList<TavoUpdate>> others = tavoOtherUpdates();
        whenDone(others, app, [view, self, others, prefs, app] {
          const std::optional<TavoUpdate> update = self.result();
          // The count is this app's update plus other updates without install, published even when
          // nothing is downloaded.
          int count = update ? 1 : 0;
          for (const TavoUpdate& other : others.result())
            if (!other.install) ++count;
          tavoUpdateCount().setValue(count);
          if (!update || !view) return;
          QFuture<tavoupdate::Download> download = tavoupdate::download(*update);
          whenDone(download, app, [view, download, update, prefs] {
            const tavoupdate::Download d = download.result();
            if (!d.ok()) return;  // quietly: the next start tries again
            // The download is kept for installation at exit before the window is checked, so it
            // still installs after the window has closed.
            tavoupdate::keepForExit(*prefs, d.file, *update);
            if (!view) return;
            const QString file = d.file;
            const long long build = update->build;
            showActionMessage(
                view, rtq("Update downloaded — it installs when you close the app."),
                rtq("Restart now"), [file, build] { tavoupdate::startInstall(file, build, true); },
                12000, true);
          });
        });
      });
    });
  });
}

QFuture<bool> runTavoUpdate(QWidget* context, const TavoUpdate& update) {
  // Updates of other apps are refused at once, with no dialog.
  if (!update.isSelf()) return QtFuture::makeReadyFuture(false);
  auto* app = QCoreApplication::instance();
  QPointer<QWidget> view(context);
  // The dialog deletes itself on close, so it is held in a QPointer that becomes null after
  // finish().
  QPointer<UpdateProgressDialog> dialog =
      new UpdateProgressDialog(update, context ? context->window() : nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  QFuture<tavoupdate::Download> download = tavoupdate::download(update, [dialog](double fraction) {
    if (dialog) dialog->setFraction(fraction);
  });
  whenDone(download, app, [download, dialog, view, update, promise] {
    // The dialog is closed before installing so it is never left up, whether the install starts or
    // fails.
    if (dialog) dialog->finish();
    const tavoupdate::Download d = download.result();
    // The installation starts only after a successful download; any failure shows the download
    // message.
    bool started = d.ok() && tavoupdate::startInstall(d.file, update.build, true);
    if (!started) showDownloadFailed(view);
    promise->addResult(started);
    promise->finish();
  });
  return promise->future();
}

void installTavoSelfUpdate() {
  // Registers the start-up check and the suite page's checker as hooks that other code calls.
  setTavoStartupCheck([](QWidget* context) { tavoCheckForUpdates(context); });
  setTavoUpdateChecker(checkWithSelfUpdate);
}

}  // namespace vaastu
