#pragma once
// The audit PDF as the user meets it: the request, the saving and the opening are a core call
// (suite/audit_pdf_request.h); this only reports through transient messages over the screen
// that asked.
#include <QString>
#include <functional>

#include "suite/audit_pdf_request.h"

class QWidget;

namespace vaastu {

// Requests, saves and opens the PDF of `audit`. Returns at once; `done` (optional) runs on the
// UI thread with the result once everything has settled. Messages go to `context`'s window
// while it exists.
void downloadAuditPdf(QWidget* context, const PracticeData& data, const Audit& audit,
                      const Placements& analyzer,
                      std::function<void(const AuditPdfResult&)> done = {});

// The message a result gives; empty when the PDF was opened.
QString auditPdfMessage(const AuditPdfResult& result);

}  // namespace vaastu
