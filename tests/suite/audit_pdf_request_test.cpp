// The audit PDF core call against the stand-in suite server on loopback: what it saves, what it
// opens and which failure it reports, with the server's fault switches and small limits.
#include "suite/audit_pdf_request.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <ostream>

#include "net/http.h"
#include "suite/tavo_content.h"
#include "support/qt_wait.h"
#include "support/recording_opener.h"
#include "support/suite_server.h"

namespace vaastu {

// Google Test finds this PrintTo by argument-dependent lookup in the failure type's namespace, so
// a mismatched failure prints by its name rather than as a bare integer.
void PrintTo(AuditPdfResult::Failure f, std::ostream* os) {
  *os << auditPdfFailureName(f);
}

namespace {

using testing::SuiteServer;
using testing::waitFor;
using Failure = AuditPdfResult::Failure;

// Each test gets its own downloads folder and a one-finding audit for the request to render. The
// opener is queried afterwards for the URLs it was handed and how many times it was called.
class AuditPdfRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(_downloads.isValid());
    // Points the request's save location into the temporary folder; folder() and expectedPath()
    // are built under the same path, so the tests can find the saved file.
    qputenv("VAASTU_DOWNLOADS_DIR", QFile::encodeName(_downloads.path()));
    audit.client = "Mehta & Sons";
    audit.findings = {Finding("f1", "NE", "Toilet", "", "high", "Keep it shut", false, false)};
  }
  void TearDown() override {
    qunsetenv("VAASTU_DOWNLOADS_DIR");
    // request() sets the server URL with setenv, and a test may set it directly, so it is cleared
    // here to keep one test's server out of the next.
    unsetenv("TAVO_SERVER_URL");
  }

  QString folder() const { return _downloads.filePath(QStringLiteral("TAVO Vaastu")); }
  // The file name the request is expected to build from the audit's client and date inside the
  // "TAVO Vaastu" folder; the fault test pre-creates exactly this path.
  QString expectedPath() const {
    return QDir(folder()).filePath(QStringLiteral("vaastu-audit-Mehta-Sons-2025-03-07.pdf"));
  }
  // Hidden and system entries are listed too, so a leftover partial or temporary download would
  // show up beside the expected file.
  QStringList filesInFolder() const {
    return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

  // Starts a fresh server with the given fault switches for this one call and aims TAVO_SERVER_URL
  // at it. The server lives only for this scope. The elapsed time is kept for the deadline check.
  // If the future is not done within 30 s, Unreachable is returned, so the caller's assertions
  // still get a value to compare.
  AuditPdfResult request(const QStringList& faults, const AuditPdfLimits& limits = {}) {
    SuiteServer server(faults);
    EXPECT_TRUE(server.isRunning()) << server.errors().toStdString();
    setenv("TAVO_SERVER_URL", server.base().toUtf8().constData(), 1);
    QElapsedTimer timer;
    timer.start();
    QFuture<AuditPdfResult> f = requestAuditPdf(data, audit, {}, limits);
    EXPECT_TRUE(waitFor(f, 30000));
    elapsedMs = timer.elapsed();
    return f.isFinished() ? f.result() : AuditPdfResult{Failure::Unreachable, {}, false};
  }

  QTemporaryDir _downloads;
  PracticeData data = PracticeData::fromText(shippedPracticeContent());
  Audit audit{"a1", "2025-03-07", "Rao", ""};
  testing::RecordingOpener opener;
  qint64 elapsedMs = 0;
};

TEST_F(AuditPdfRequest, SavesThePdfUnderDownloadsAndOpensIt) {
  const AuditPdfResult r = request({});
  ASSERT_EQ(r.failure, Failure::None);
  EXPECT_EQ(r.path, expectedPath());
  EXPECT_TRUE(r.opened);
  QFile file(expectedPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF"));
  EXPECT_EQ(opener.urls(), QList<QUrl>{QUrl::fromLocalFile(expectedPath())});
  // The cap is far above a real report, and above the front end's default: a long report is
  // never cut off there and taken for a network failure.
  EXPECT_LT(QFileInfo(expectedPath()).size() * 100, kAuditPdfMaxBytes);
  // Compares the report cap with a default-constructed HttpRequest's maxBytes.
  EXPECT_GT(kAuditPdfMaxBytes, net::HttpRequest{}.maxBytes);
}

TEST_F(AuditPdfRequest, AnOpenerThatFailsStillGivesTheSavedPath) {
  opener.setResult(false);
  const AuditPdfResult r = request({});
  ASSERT_EQ(r.failure, Failure::None);
  EXPECT_EQ(r.path, expectedPath());
  EXPECT_FALSE(r.opened);
}

// One row of the fault table: its test name, the server's command-line switches, the limits given
// to the request (deadline first, then byte cap), and the failure that must come back.
struct FaultCase {
  const char* name;
  QStringList faults;
  AuditPdfLimits limits;
  Failure failure;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class AuditPdfRequestFault : public AuditPdfRequest,
                             public ::testing::WithParamInterface<FaultCase> {};

// An earlier PDF is written first at the exact target path. A failed request must leave it byte
// for byte, leave no second file in the folder, return no path and open nothing.
TEST_P(AuditPdfRequestFault, ReportsTheKindAndKeepsAnEarlierPdf) {
  ASSERT_TRUE(QDir().mkpath(folder()));
  {
    QFile earlier(expectedPath());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("%PDF-earlier");
  }
  const AuditPdfResult r = request(GetParam().faults, GetParam().limits);
  EXPECT_EQ(r.failure, GetParam().failure);
  EXPECT_TRUE(r.path.isEmpty());
  EXPECT_FALSE(r.opened);
  // A deadline ends the request when it says, not when the server finally answers.
  EXPECT_LT(elapsedMs, 3500);
  QFile file(expectedPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("%PDF-earlier"));
  EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(expectedPath()).fileName()});
  EXPECT_EQ(opener.count(), 0);
}

// A 500 status and a JSON answer with status 200 both count as "not a PDF". A body cut after 200
// bytes counts as unreachable. A 5 s server delay against a 500 ms deadline gives TimedOut. A
// 1000-byte cap under the normal deadline gives TooLarge.
INSTANTIATE_TEST_SUITE_P(
    Faults, AuditPdfRequestFault,
    ::testing::Values(FaultCase{"ServerError",
                                {QStringLiteral("--status"), QStringLiteral("500")},
                                {},
                                Failure::NotAPdf},
                      FaultCase{"JsonWithStatus200",
                                {QStringLiteral("--status"), QStringLiteral("200")},
                                {},
                                Failure::NotAPdf},
                      FaultCase{"TruncatedBody",
                                {QStringLiteral("--truncate-bytes"), QStringLiteral("200")},
                                {},
                                Failure::Unreachable},
                      FaultCase{"AnswerHeldPastTheDeadline",
                                {QStringLiteral("--delay-ms"), QStringLiteral("5000")},
                                {500, kAuditPdfMaxBytes},
                                Failure::TimedOut},
                      FaultCase{
                          "PdfAboveTheCap", {}, {kAuditPdfDeadlineMs, 1000}, Failure::TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

// With a plain file taking the folder's name, the folder cannot be created, so the request must
// report NotSaved and must not call the opener.
TEST_F(AuditPdfRequest, AFolderThatCannotBeWrittenIsNotSaved) {
  // A file stands where the "TAVO Vaastu" folder should be.
  QFile blocker(folder());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const AuditPdfResult r = request({});
  EXPECT_EQ(r.failure, Failure::NotSaved);
  EXPECT_EQ(opener.count(), 0);
}

TEST_F(AuditPdfRequest, NoServerListeningIsUnreachable) {
  // No server is started here; port 9 on loopback is expected to refuse the connection. Because
  // nothing was fetched, the downloads folder must not even be created.
  setenv("TAVO_SERVER_URL", "http://127.0.0.1:9", 1);
  QFuture<AuditPdfResult> f = requestAuditPdf(data, audit, {});
  ASSERT_TRUE(waitFor(f, 30000));
  EXPECT_EQ(f.result().failure, Failure::Unreachable);
  EXPECT_FALSE(QDir(folder()).exists());
}

}  // namespace
}  // namespace vaastu
