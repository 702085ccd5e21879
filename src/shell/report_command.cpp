/*
 * Runs the windowless report. It checks the arguments, applies an optional language for this run,
 * reads the site file under a size cap and parses it. It then decodes any embedded plan image and
 * passes site and plan to the PDF writer. Every failure goes through fail, which prints one
 * prefixed line to stderr and gives exit code 2; success returns 0. quietenForReport installs a
 * handler that lets only critical and fatal toolkit messages through.
 */
#include "shell/report_command.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <exception>

#include "engine/i18n.h"
#include "engine/vaastu_site.h"
#include "platform/platform.h"
#include "screens/site_report_pdf.h"

namespace vaastu {

namespace {

// The toolkit's own notes (a font without tables for a script, a missing runtime folder) would
// make the outcome's one line hard to find: only its serious messages get through.
void quietNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Debug, info and warning messages are dropped, not redirected.
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fputs((message + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

int fail(const QString& message) {
  // Encoded in the local 8-bit encoding before it goes to stderr.
  const QByteArray line = QStringLiteral("vaastu --report: %1\n").arg(message).toLocal8Bit();
  std::fputs(line.constData(), stderr);
  return 2;
}

}  // namespace

void quietenForReport() {
  qInstallMessageHandler(quietNotes);
}

int runReportCommand(const StartOptions& options) {
  if (options.report.isEmpty())
    return fail(QStringLiteral("the site file (--report SITE.vaastu) is missing"));
  if (options.out.isEmpty()) return fail(QStringLiteral("--out FILE.pdf is missing"));
  if (!options.lang.isEmpty()) {
    if (!isLanguageCode(options.lang.toStdString()))
      return fail(QStringLiteral("unknown language \"%1\"").arg(options.lang));
    // For this run only: the saved choice of the desktop application stays as it is.
    setCurrentLanguage(options.lang.toStdString());
  }

  const QString sitePath = platform::nativePath(options.report);
  const QFileInfo info(options.report);
  // Checking the size first gives its own message for a regular file that is too big. The capped
  // read below also covers inputs whose size is not known up front.
  if (info.isFile() && info.size() > static_cast<qint64>(kSiteFileMaxBytes))
    return fail(QStringLiteral("%1: the file is larger than 64 MB").arg(sitePath));
  bool ok = false;
  const QByteArray text =
      platform::readFileCapped(options.report, static_cast<qint64>(kSiteFileMaxBytes), &ok);
  // Any failure of the capped read is reported as an unreadable file.
  if (!ok) return fail(QStringLiteral("%1: the file cannot be read").arg(sitePath));
  SiteFile file;
  // Parse errors arrive as exceptions, and their text follows the path in the one-line message.
  try {
    file = readSiteFile(std::string_view(text.constData(), static_cast<size_t>(text.size())));
  } catch (const std::exception& e) {
    return fail(sitePath + QStringLiteral(": ") + QString::fromUtf8(e.what()));
  }
  QImage plan;
  if (!file.imageBase64.empty()) {
    QBuffer buffer;
    // The stored plan is base64. It is decoded into an in-memory buffer so that QImageReader can
    // detect the image format.
    buffer.setData(QByteArray::fromBase64(QByteArray::fromStdString(file.imageBase64)));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the image's orientation metadata, such as an EXIF rotation, while reading.
    reader.setAutoTransform(true);
    plan = reader.read();
    // An image that is present but cannot be decoded fails the run. With no image, plan stays null
    // and the report is still written.
    if (plan.isNull()) return fail(sitePath + QStringLiteral(": the plan image is not a picture"));
  }

  QString error;
  if (!writeSiteReportPdf(file.site, plan, options.out, &error))
    return fail(QStringLiteral("%1: %2").arg(platform::nativePath(options.out), error));
  return 0;
}

}  // namespace vaastu
