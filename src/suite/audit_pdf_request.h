#pragma once
// The audit PDF as a core call: the suite server makes the PDF from the audit's payload; the
// call saves it under Downloads (or documents) in "TAVO Vaastu", hands it to the desktop's
// opener and tells what happened. Screens only turn the result into a message.
#include <QFuture>
#include <QString>

#include "engine/practice.h"
#include "engine/practice_records.h"
#include "engine/vaastu.h"

namespace vaastu {

// The whole request, from sending the payload to the last byte of the PDF.
inline constexpr int kAuditPdfDeadlineMs = 60000;
// A report is text pages with subsets of the fonts: about 45 KB with one finding, 230 KB with
// 300 findings on 69 pages. The cap only keeps a runaway answer from filling the memory (the
// body is held until it is written), so it sits hundreds of times above any real report, and
// above the front end's 16 MiB default, so that a long report never fails as if the network
// had.
inline constexpr qint64 kAuditPdfMaxBytes = 64LL * 1024 * 1024;

struct AuditPdfResult {
  enum class Failure {
    None,
    NotAPdf,      // the server answered, but not with a PDF (another status or type)
    TooLarge,     // a body above the cap
    TimedOut,     // no complete answer within the deadline
    Unreachable,  // no connection, or an answer cut off
    NotSaved,     // the file could not be written
  };
  Failure failure = Failure::None;
  QString path;         // the saved file; empty unless saved
  bool opened = false;  // the desktop's opener reported success
  bool saved() const { return failure == Failure::None; }
};

struct AuditPdfLimits {
  int deadlineMs = kAuditPdfDeadlineMs;
  qint64 maxBytes = kAuditPdfMaxBytes;
};

// Requests the PDF of `audit`, saves it atomically (a failure keeps an earlier PDF of the same
// name and leaves no partial file) and opens it. The file name is fixed when the call is made.
// Always settles, on the UI thread; call it from the UI thread.
QFuture<AuditPdfResult> requestAuditPdf(const PracticeData& data, const Audit& audit,
                                        const Placements& analyzer,
                                        const AuditPdfLimits& limits = {});

// A short English name of a failure, for diagnostics and test output.
const char* auditPdfFailureName(AuditPdfResult::Failure failure);

}  // namespace vaastu
