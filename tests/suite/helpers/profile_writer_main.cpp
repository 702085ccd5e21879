// Writes ever-newer shared profiles in a loop until it is killed, printing each round's number
// once that round is on disk. The crash test kills it at random moments and reads what is left.
//
// Round n writes "name" = "n:" followed by a long run of one letter, and "mobile" = n, so a
// reader can tell whether the file holds one complete round.
#include <QCoreApplication>
#include <cstdio>

#include "platform/platform.h"
#include "suite/tavo_link.h"
#include "utils/when_done.h"

namespace {

QString nameFor(qint64 round) {
  return QString::number(round) + QLatin1Char(':') +
         QString(150000 + int(round % 7) * 1000, QLatin1Char(char('a' + round % 26)));
}

void runRound(qint64 round) {
  vaastu::TavoProfile profile;
  profile[QStringLiteral("name")] = nameFor(round);
  profile[QStringLiteral("mobile")] = QString::number(round);
  auto written = vaastu::shareTavoProfile(profile);
  vaastu::whenDone(written, QCoreApplication::instance(), [written, round] {
    if (written.result() >= 0) {
      std::printf("%lld\n", static_cast<long long>(round));
      std::fflush(stdout);
    }
    runRound(round + 1);
  });
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  vaastu::setTavoAppCount([] { return 2; });
  // Goes on from the round the file holds, like a user who keeps saving across restarts.
  const vaastu::TavoProfile last = vaastu::parseTavoProfile(
      vaastu::platform::readFileCapped(vaastu::tavoProfilePath(), vaastu::kTavoProfileMaxBytes));
  runRound(last.value(QStringLiteral("mobile")).toLongLong() + 1);
  return app.exec();
}
