// The audit PDF end to end: the stand-in suite server on loopback makes the PDF, the app saves it
// under a temporary Downloads folder and hands it to a recording opener.
#include "screens/audit_pdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <cstdlib>
#include <optional>

#include "engine/i18n.h"
#include "i18n/i18n.h"
#include "net/http.h"
#include "screens/audit_screen.h"
#include "support/recording_opener.h"
#include "support/suite_server.h"
#include "ui_test_support.h"
#include "utils/practice_content.h"

namespace vaastu {
namespace {

using uitest::settle;
using uitest::waitFor;
using uitest::waitUntil;

// Extracts the PDF's text as UTF-8 to standard output ("-"), waiting up to 20 s; if the tool
// cannot start or runs out of time, the result is whatever output arrived, possibly empty, so the
// text checks fail instead of crashing.
QString pdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class AuditPdfTest : public ::testing::Test {
 protected:
  // Points saving at the temporary directory through an environment variable, so that no test
  // writes outside it, then waits for the asynchronously loaded practice content and gives the
  // audit a single finding.
  void SetUp() override {
    ASSERT_TRUE(_downloads.isValid());
    qputenv("VAASTU_DOWNLOADS_DIR", QFile::encodeName(_downloads.path()));
    auto content = loadPracticeContent();
    ASSERT_TRUE(waitFor(content));
    data = content.result();
    ASSERT_NE(data, nullptr);
    audit.client = "Mehta & Sons";
    audit.findings = {Finding("f1", "NE", "Toilet", "", "high", "Keep it shut", false, false)};
  }
  // Undoes every global change made by SetUp, request and the tests (timeout scale, environment
  // variables, language), so that each parametrised case and later test starts from the defaults.
  void TearDown() override {
    net::setTimeoutScaleForTesting(1.0);
    qunsetenv("VAASTU_DOWNLOADS_DIR");
    unsetenv("TAVO_SERVER_URL");
    setCurrentLanguage("en");
  }

  // PDFs are saved in a subfolder of the downloads directory; the expected name is built from the
  // client, with its ampersand and spaces reduced to one hyphen, and the audit's date.
  QString folder() const { return _downloads.filePath(QStringLiteral("TAVO Vaastu")); }
  QString expectedPath() const {
    return QDir(folder()).filePath(QStringLiteral("vaastu-audit-Mehta-Sons-2025-03-07.pdf"));
  }
  QStringList filesInFolder() const {
    // Hidden and system entries are listed too, so that leftover temporary or partial files also
    // show up in the comparisons.
    return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

  // Runs the request against a server started with `faults`; gives the result.
  std::optional<AuditPdfResult> request(const QStringList& faults) {
    // The server is a local, so it exists only for this one request; the app reaches it through
    // the server URL environment variable set below.
    testing::SuiteServer server(faults);
    EXPECT_TRUE(server.isRunning());
    setenv("TAVO_SERVER_URL", server.base().toUtf8().constData(), 1);
    // A shown widget serves as the parent on which the snack bar message appears.
    QWidget screen;
    screen.resize(600, 400);
    screen.show();
    std::optional<AuditPdfResult> outcome;
    // The callback stores both the whole result and its path; waitUntil keeps events flowing for
    // up to 30 s until the callback has run.
    downloadAuditPdf(&screen, *data, audit, {}, [&](const AuditPdfResult& r) {
      outcome = r;
      savedPath = r.path;
    });
    EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, 30000));
    settle();
    // The text is empty when no snack bar was created.
    auto* bar = screen.findChild<QLabel*>(QStringLiteral("snackBar"));
    snack = bar ? bar->text() : QString();
    return outcome;
  }

  QTemporaryDir _downloads;
  std::shared_ptr<const PracticeData> data;
  // The second field is the date that appears in expectedPath.
  Audit audit{"a1", "2025-03-07", "Rao", ""};
  testing::RecordingOpener opener;
  QString savedPath;
  QString snack;
};

TEST_F(AuditPdfTest, SavesARealPdfAndOpensIt) {
  // Marathi, with a finding written in Devanagari, checks that non-Latin script survives into the
  // extracted PDF text.
  setCurrentLanguage("mr");
  audit.findings[0].issue = "शौचालय ईशान्येत";
  const auto outcome = request({});
  ASSERT_TRUE(outcome && outcome->saved() && outcome->opened) << snack.toStdString();
  // No message after "Preparing the PDF…": the opened PDF speaks for itself.
  EXPECT_TRUE(snack.isEmpty() || snack == tq("Preparing the PDF…")) << snack.toStdString();
  EXPECT_EQ(savedPath, expectedPath());
  QFile file(expectedPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A real PDF starts with the "%PDF" magic bytes.
  EXPECT_TRUE(file.read(5).startsWith("%PDF"));
  ASSERT_EQ(opener.count(), 1);
  EXPECT_EQ(opener.last(), QUrl::fromLocalFile(expectedPath()));
  const QString text = pdfText(expectedPath());
  EXPECT_TRUE(text.contains(QStringLiteral("Mehta"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("शौचालय"))) << text.toStdString();
  // Exactly one file in the folder: no temporary file is left after a successful save.
  EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(expectedPath()).fileName()});
  // Kept for looking at by eye, like the screenshots.
  const QString shots = qEnvironmentVariable("VAASTU_SHOTS_DIR");
  // mkpath creates the shots directory if needed; copying is skipped unless the variable is set.
  if (!shots.isEmpty() && QDir().mkpath(shots))
    QFile::copy(expectedPath(), QDir(shots).filePath(QStringLiteral("audit-mr.pdf")));
}

TEST_F(AuditPdfTest, AnOpenerThatFailsLeavesTheFileAndSaysWhereItIs) {
  // The opener reports failure, so the file is saved but not opened, and the message gives its
  // path with native separators.
  opener.setResult(false);
  const auto outcome = request({});
  ASSERT_TRUE(outcome && outcome->saved());
  EXPECT_FALSE(outcome->opened);
  EXPECT_TRUE(QFile::exists(expectedPath()));
  EXPECT_EQ(snack, QStringLiteral("Saved: ") + QDir::toNativeSeparators(expectedPath()));
}

// One server fault: the arguments passed to the server, the failure and snack bar text the test
// expects, and the factor applied to network timeouts.
struct FaultCase {
  std::string name;
  QStringList faults;
  AuditPdfResult::Failure failure;
  QString message;
  double timeoutScale;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class AuditPdfFault : public AuditPdfTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(AuditPdfFault, ShowsTheMessageAndKeepsAnEarlierPdf) {
  // An earlier PDF is written first; the inner scope closes it before the request, so the checks
  // can show that a failure neither replaces nor deletes it.
  ASSERT_TRUE(QDir().mkpath(folder()));
  {
    QFile earlier(expectedPath());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("%PDF-earlier");
  }
  // Set before the request, so that the deadline used by the download is already scaled.
  net::setTimeoutScaleForTesting(GetParam().timeoutScale);
  const auto outcome = request(GetParam().faults);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->failure, GetParam().failure) << auditPdfFailureName(outcome->failure);
  EXPECT_EQ(snack, GetParam().message);
  QFile file(expectedPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("%PDF-earlier"));
  // No partial or temporary file beside it.
  EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(expectedPath()).fileName()});
  EXPECT_EQ(opener.count(), 0);
}

// Shared by the fault table and the message test, so both check the same text.
const QString kNotMade = QStringLiteral("Could not make the PDF. Please try again.");
const QString kUnreachable =
    QStringLiteral("Could not reach TAVO — check your internet connection.");

// A 500 status and a JSON body with status 200 both count as not a PDF; a cut-off body counts as
// unreachable; a 0.01 scale makes 60 s into 0.6 s, shorter than the 3 s delay, so that case times
// out. The lambda names each case.
INSTANTIATE_TEST_SUITE_P(
    Faults, AuditPdfFault,
    ::testing::Values(FaultCase{"ServerError",
                                {QStringLiteral("--status"), QStringLiteral("500")},
                                AuditPdfResult::Failure::NotAPdf,
                                kNotMade,
                                1.0},
                      FaultCase{"JsonWithStatus200",
                                {QStringLiteral("--status"), QStringLiteral("200")},
                                AuditPdfResult::Failure::NotAPdf,
                                kNotMade,
                                1.0},
                      FaultCase{"TruncatedBody",
                                {QStringLiteral("--truncate-bytes"), QStringLiteral("200")},
                                AuditPdfResult::Failure::Unreachable,
                                kUnreachable,
                                1.0},
                      // 60 s scaled to 600 ms, against an answer held for 3 s.
                      FaultCase{"SlowerThanTheDeadline",
                                {QStringLiteral("--delay-ms"), QStringLiteral("3000")},
                                AuditPdfResult::Failure::TimedOut,
                                kUnreachable,
                                0.01}),
    [](const auto& info) { return info.param.name; });

// Every result the core call gives has its message; only an opened PDF needs none.
TEST(AuditPdfMessage, EachResultHasItsMessage) {
  using F = AuditPdfResult::Failure;
  // The path need not exist, because the message is only formatted from it.
  const QString path = QStringLiteral("/tmp/TAVO Vaastu/a.pdf");
  EXPECT_EQ(auditPdfMessage({F::None, path, true}), QString());
  EXPECT_EQ(auditPdfMessage({F::None, path, false}),
            QStringLiteral("Saved: ") + QDir::toNativeSeparators(path));
  // Failures in the content of the reply share one message, and failures in transport or saving
  // share the other.
  for (F f : {F::NotAPdf, F::TooLarge})
    EXPECT_EQ(auditPdfMessage({f, {}, false}), kNotMade) << auditPdfFailureName(f);
  for (F f : {F::TimedOut, F::Unreachable, F::NotSaved})
    EXPECT_EQ(auditPdfMessage({f, {}, false}), kUnreachable) << auditPdfFailureName(f);
}

TEST_F(AuditPdfTest, NoServerListeningIsUnreachable) {
  // Nothing is expected to listen on this loopback port, so the connection fails without reaching
  // any server.
  setenv("TAVO_SERVER_URL", "http://127.0.0.1:9", 1);
  QWidget screen;
  std::optional<AuditPdfResult> outcome;
  downloadAuditPdf(&screen, *data, audit, {}, [&](const AuditPdfResult& r) { outcome = r; });
  ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 30000));
  EXPECT_EQ(outcome->failure, AuditPdfResult::Failure::Unreachable);
  // A request that fails before saving must not even create the folder.
  EXPECT_FALSE(QDir(folder()).exists());
}

}  // namespace
}  // namespace vaastu
