#include "screens/audit_pdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

#include "engine/build_info.h"
#include "engine/practice_audit.h"
#include "engine/practice_reports.h"
#include "i18n/i18n.h"
#include "net/http.h"
#include "platform/platform.h"
#include "screens/audit_widgets.h"
#include "utils/when_done.h"
#include "widgets/floating_message.h"

namespace vaastu {

namespace {

constexpr int kDefaultTimeoutMs = 60000;
int gTimeoutMs = kDefaultTimeoutMs;

struct Job {
  QPointer<QWidget> context;
  std::function<void(AuditPdfOutcome, const QString&)> done;
  QString path;
  bool finished = false;

  void say(const QString& text) const {
    if (context) showFloatingMessage(context, text);
  }
  void finish(AuditPdfOutcome outcome) {
    if (finished) return;
    finished = true;
    switch (outcome) {
      case AuditPdfOutcome::Opened:
        break;
      case AuditPdfOutcome::Saved:
        say(tq("Saved") + QStringLiteral(": ") + platform::nativePath(path));
        break;
      case AuditPdfOutcome::NotAPdf:
        say(tq("Could not make the PDF. Please try again."));
        break;
      case AuditPdfOutcome::Unreachable:
        say(tq("Could not reach TAVO — check your internet connection."));
        break;
    }
    if (done) done(outcome, path);
  }
};

// Continuations need an object that lives as long as the request, whatever happens to the
// screen that asked; the application object does.
QObject* anchor() {
  return QCoreApplication::instance();
}

}  // namespace

void setAuditPdfTimeoutForTesting(int milliseconds) {
  gTimeoutMs = milliseconds > 0 ? milliseconds : kDefaultTimeoutMs;
}

void downloadAuditPdf(QWidget* context, const PracticeData& data, const Audit& audit,
                      const Placements& analyzer,
                      std::function<void(AuditPdfOutcome, const QString& path)> done) {
  auto job = std::make_shared<Job>();
  job->context = context;
  job->done = std::move(done);
  if (context) showFloatingMessage(context, tq("Preparing the PDF…"), 2000);

  // The file name is fixed now, so a later change of the audit cannot redirect this request.
  const QString fileName = qs(auditPdfFileName(audit, istToday()));
  net::HttpRequest request;
  request.url = QUrl(qs(serverBaseUrl() + std::string(kAuditPdfPath)));
  request.method = "POST";
  request.contentType = "application/json";
  request.body = QByteArray::fromStdString(dumpJson(auditPayload(data, audit, analyzer)));
  request.headerTimeoutMs = gTimeoutMs;
  request.chunkTimeoutMs = gTimeoutMs;

  std::shared_ptr<net::HttpCall> call;
  const QFuture<net::HttpResult> reply = net::send(request, &call);
  // The whole answer must arrive within the time-out, not only each part of it.
  auto* deadline = new QTimer(anchor());
  deadline->setSingleShot(true);
  QObject::connect(deadline, &QTimer::timeout, deadline, [call, deadline] {
    if (call) call->cancel();
    deadline->deleteLater();
  });
  deadline->start(gTimeoutMs);
  QPointer<QTimer> deadlineGuard(deadline);

  whenDone(reply, anchor(), [job, reply, fileName, deadlineGuard] {
    if (deadlineGuard) deadlineGuard->deleteLater();
    const net::HttpResult r = reply.result();
    const bool answered =
        r.error == net::HttpResult::Error::None || r.error == net::HttpResult::Error::Http;
    if (answered && (r.status != 200 || !r.contentType.toLower().contains("pdf")))
      return job->finish(AuditPdfOutcome::NotAPdf);
    if (!answered) return job->finish(AuditPdfOutcome::Unreachable);

    const QString folder = platform::joinPath(platform::downloadsDir(), qs(kAuditPdfFolder));
    job->path = platform::joinPath(folder, fileName);
    const QByteArray bytes = r.body;
    const QString path = job->path;
    // Written off the UI thread, atomically: a failed write leaves no partial file and keeps
    // an earlier PDF of the same name.
    QFuture<bool> written =
        QtConcurrent::run([path, bytes] { return platform::writeFileAtomic(path, bytes); });
    whenDone(written, anchor(), [job, written] {
      if (!written.result()) return job->finish(AuditPdfOutcome::Unreachable);
      const bool opened = platform::openFile(job->path);
      job->finish(opened ? AuditPdfOutcome::Opened : AuditPdfOutcome::Saved);
    });
  });
}

}  // namespace vaastu
