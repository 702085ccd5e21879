// Saves ever-growing states of a preferences file in a loop until it is killed, printing
// each round's number once that round is on disk. The crash-safety test kills it at random
// moments and checks the file it leaves behind.
//
// Every round writes "round" = n, "payload" = a large text derived from n, and "tail" = n
// as text, so a reader can tell whether the file holds one complete round.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "store/preferences.h"

namespace {

QString payloadFor(qint64 round) {
  const QChar fill = QLatin1Char(char('a' + round % 26));
  return QString::number(round) + QLatin1Char(':') + QString(200000 + int(round % 7) * 1000, fill);
}

void runRound(vaastu::Preferences* prefs, qint64 round) {
  prefs->setInt(QStringLiteral("round"), round);
  prefs->setString(QStringLiteral("payload"), payloadFor(round));
  prefs->setString(QStringLiteral("tail"), QString::number(round)).then([prefs, round](bool ok) {
    if (ok) {
      std::printf("%lld\n", static_cast<long long>(round));
      std::fflush(stdout);
    }
    runRound(prefs, round + 1);
  });
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  auto* prefs = new vaastu::Preferences(QString::fromLocal8Bit(argv[1]), &app);
  prefs->load().then(
      [prefs] { runRound(prefs, prefs->getInt(QStringLiteral("round")).value_or(0) + 1); });
  return app.exec();
}
