/*
 * Backs the share dialog: one process-wide presenter that shareText calls when it is set, a mailto
 * builder, an atomic text save and a file-name cleaner.
 */
#include "utils/practice_share.h"

#include "platform/platform.h"

namespace vaastu {

namespace {

SharePresenter& presenter() {
  static SharePresenter p;
  return p;
}

QByteArray encoded(const QString& text) {
  QString crlf = text;
  // Line ends are made LF first so that an existing CR LF does not become CR CR LF: "a\r\nb\nc"
  // ends as "a\r\nb\r\nc" before percent-encoding.
  crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return QUrl::toPercentEncoding(crlf);
}

}  // namespace

void shareText(const QString& text, const QString& subject) {
  if (presenter()) presenter()(text, subject);
}

void setSharePresenter(SharePresenter p) {
  presenter() = std::move(p);
}

QUrl mailtoUrl(const QString& subject, const QString& body) {
  const QByteArray url = QByteArrayLiteral("mailto:?subject=") + encoded(subject) +
                         QByteArrayLiteral("&body=") + encoded(body);
  return QUrl::fromEncoded(url, QUrl::StrictMode);
}

bool saveTextFile(const QString& path, const QString& text, QString* error) {
  return platform::writeFileAtomic(path, text.toUtf8(), error);
}

QString shareFileName(const QString& subject) {
  QString name;
  for (const QChar c : subject) {
    if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
      name += QLatin1Char(' ');
    else
      name += c;
  }
  // Leading dots would hide the file, trailing dots and blanks are not kept by every file
  // system.
  name = name.simplified();
  while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' '))) name.remove(0, 1);
  while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) name.chop(1);
  // Cutting at 80 characters can leave a trailing blank, so the name is trimmed again; "Plan: Q/3"
  // becomes "Plan Q 3.txt".
  name = name.left(80).trimmed();
  if (name.isEmpty()) name = QStringLiteral("share");
  return name + QStringLiteral(".txt");
}

}  // namespace vaastu
