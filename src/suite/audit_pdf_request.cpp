#include "suite/audit_pdf_request.h"

#include <QCoreApplication>
#include <QPromise>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

#include "engine/build_info.h"
#include "engine/practice_audit.h"
#include "engine/practice_reports.h"
#include "i18n/i18n.h"
#include "net/http.h"
#include "platform/platform.h"
#include "utils/when_done.h"

namespace vaastu {

namespace {

using Failure = AuditPdfResult::Failure;

Failure failureOf(const net::HttpResult& r) {
  switch (r.error) {
    case net::HttpResult::Error::None:
    case net::HttpResult::Error::Http:
      return r.status == 200 && r.contentType.toLower().contains("pdf") ? Failure::None
                                                                        : Failure::NotAPdf;
    case net::HttpResult::Error::Timeout:
      return Failure::TimedOut;
    case net::HttpResult::Error::TooLarge:
      return Failure::TooLarge;
    case net::HttpResult::Error::Network:
    case net::HttpResult::Error::Cancelled:
    case net::HttpResult::Error::File:
      break;
  }
  return Failure::Unreachable;
}

}  // namespace

const char* auditPdfFailureName(Failure failure) {
  switch (failure) {
    case Failure::None:
      return "none";
    case Failure::NotAPdf:
      return "not a pdf";
    case Failure::TooLarge:
      return "too large";
    case Failure::TimedOut:
      return "timed out";
    case Failure::Unreachable:
      return "unreachable";
    case Failure::NotSaved:
      return "not saved";
  }
  return "?";
}

QFuture<AuditPdfResult> requestAuditPdf(const PracticeData& data, const Audit& audit,
                                        const Placements& analyzer, const AuditPdfLimits& limits) {
  // Continuations need an object that lives as long as the request, whatever happens to the
  // screen that asked; the application object does.
  QObject* anchor = QCoreApplication::instance();
  if (!anchor) return QtFuture::makeReadyFuture(AuditPdfResult{Failure::Unreachable, {}, false});

  // The file name is fixed now, so a later change of the audit cannot redirect this request.
  const QString fileName = qs(auditPdfFileName(audit, istToday()));
  net::HttpRequest request;
  request.url = QUrl(qs(serverBaseUrl() + std::string(kAuditPdfPath)));
  request.method = "POST";
  request.contentType = "application/json";
  request.body = QByteArray::fromStdString(dumpJson(auditPayload(data, audit, analyzer)));
  // The server lays out the whole PDF before it answers, so the headers may take as long as
  // the whole request is allowed to.
  request.headerTimeoutMs = limits.deadlineMs;
  request.chunkTimeoutMs = 20000;
  request.deadlineMs = limits.deadlineMs;
  request.maxBytes = limits.maxBytes;

  auto promise = std::make_shared<QPromise<AuditPdfResult>>();
  promise->start();
  auto settle = [promise](AuditPdfResult result) {
    promise->addResult(std::move(result));
    promise->finish();
  };

  const QFuture<net::HttpResult> reply = net::send(request);
  whenDone(reply, anchor, [reply, fileName, settle, anchor] {
    const net::HttpResult r = reply.result();
    if (const Failure failure = failureOf(r); failure != Failure::None)
      return settle({failure, {}, false});

    const QString folder = platform::joinPath(platform::downloadsDir(), qs(kAuditPdfFolder));
    const QString path = platform::joinPath(folder, fileName);
    const QByteArray bytes = r.body;
    // Written off the UI thread, atomically: a failed write leaves no partial file and keeps
    // an earlier PDF of the same name.
    QFuture<bool> written =
        QtConcurrent::run([path, bytes] { return platform::writeFileAtomic(path, bytes); });
    whenDone(written, anchor, [written, path, settle] {
      if (!written.result()) return settle({Failure::NotSaved, {}, false});
      settle({Failure::None, path, platform::openFile(path)});
    });
  });
  return promise->future();
}

}  // namespace vaastu
