#include "support/suite_server.h"

#include <QElapsedTimer>

#include "support/test_paths.h"

namespace vaastu::testing {

QString SuiteServer::sampleRoot() {
  return QString::fromStdString(test::sourceDir()) +
         QStringLiteral("/tools/suite-server/sample-root");
}

QString SuiteServer::executable() {
  return QString::fromStdString(test::binDir()) + QStringLiteral("/tavo-suite-server");
}

SuiteServer::SuiteServer(const QStringList& args, const QString& root) {
  QStringList all{QStringLiteral("--root"), root.isEmpty() ? sampleRoot() : root,
                  QStringLiteral("--port"), QStringLiteral("0")};
  all << args;
  _process.start(executable(), all);
  if (!_process.waitForStarted(10000)) return;
  // The first line of its output is the address; it is printed once the port is bound.
  QElapsedTimer timer;
  timer.start();
  while (!_process.canReadLine() && timer.elapsed() < 10000 &&
         _process.state() == QProcess::Running)
    _process.waitForReadyRead(100);
  if (!_process.canReadLine()) return;
  _base = QString::fromUtf8(_process.readLine()).trimmed();
}

SuiteServer::~SuiteServer() {
  if (_process.state() == QProcess::NotRunning) return;
  // Killed rather than asked to stop: a graceful stop waits for the client's idle keep-alive
  // connections, and nothing of the server's needs saving.
  _process.kill();
  _process.waitForFinished(5000);
}

QString SuiteServer::errors() {
  return QString::fromUtf8(_process.readAllStandardError());
}

}  // namespace vaastu::testing
