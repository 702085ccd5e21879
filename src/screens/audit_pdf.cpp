/*
 * Turns the outcome of an audit PDF request into a short floating message and then runs the
 * caller's callback. downloadAuditPdf shows a preparing notice, starts requestAuditPdf and waits
 * on its future with the application object as context. auditPdfMessage picks the text, and an
 * empty result means the PDF was opened, so nothing is shown.
 */
#include "screens/audit_pdf.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "i18n/i18n.h"
#include "platform/platform.h"
#include "utils/when_done.h"
#include "widgets/floating_message.h"

namespace vaastu {

QString auditPdfMessage(const AuditPdfResult& result) {
  using Failure = AuditPdfResult::Failure;
  switch (result.failure) {
    case Failure::None:
      if (result.opened) return {};
      return tq("Saved") + QStringLiteral(": ") + platform::nativePath(result.path);
    case Failure::NotAPdf:
    case Failure::TooLarge:
      // The server answered with something that is not a report this application takes.
      return tq("Could not make the PDF. Please try again.");
    case Failure::TimedOut:
    case Failure::Unreachable:
    // A timeout, an unreachable server and a failed save all fall through to the connection
    // message below.
    case Failure::NotSaved:
      break;
  }
  return tq("Could not reach TAVO — check your internet connection.");
}

void downloadAuditPdf(QWidget* context, const PracticeData& data, const Audit& audit,
                      const Placements& analyzer, std::function<void(const AuditPdfResult&)> done) {
  if (context) showFloatingMessage(context, tq("Preparing the PDF…"), 2000);
  // Watched so that the result message is skipped if the asking screen was destroyed while the
  // request ran; `done` still runs.
  QPointer<QWidget> view(context);
  const QFuture<AuditPdfResult> result = requestAuditPdf(data, audit, analyzer);
  // The application object outlives the request; the screen may not.
  whenDone(result, QCoreApplication::instance(), [result, view, done = std::move(done)] {
    const AuditPdfResult r = result.result();
    const QString message = auditPdfMessage(r);
    if (view && !message.isEmpty()) showFloatingMessage(view, message);
    if (done) done(r);
  });
}

}  // namespace vaastu
