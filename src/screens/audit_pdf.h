#pragma once
// The audit PDF: the suite server makes it from the audit's payload; the application saves it
// under Downloads (or documents) in "TAVO Vaastu" and opens it with the desktop's opener,
// reporting through snack bars over the screen that asked.
#include <QString>
#include <functional>

#include "engine/practice.h"
#include "engine/practice_records.h"
#include "engine/vaastu.h"

class QWidget;

namespace vaastu {

enum class AuditPdfOutcome {
  Opened,       // saved and handed to the opener
  Saved,        // saved; the opener did not report success
  NotAPdf,      // the server answered, but not with a PDF
  Unreachable,  // no answer in time, a cut-off answer, or the file could not be written
};

// Requests, saves and opens the PDF of `audit`. Returns at once; `done` (optional) runs on the
// UI thread with the outcome and the saved path once everything has settled. Messages go to
// `context`'s window while it exists.
void downloadAuditPdf(QWidget* context, const PracticeData& data, const Audit& audit,
                      const Placements& analyzer,
                      std::function<void(AuditPdfOutcome, const QString& path)> done = {});

// The whole request may take this long (60 s); tests shorten it. 0 or less restores it.
void setAuditPdfTimeoutForTesting(int milliseconds);

}  // namespace vaastu
