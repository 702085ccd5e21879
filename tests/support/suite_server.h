#pragma once
// The built stand-in suite server (build/bin/tavo-suite-server) as a child process on a free
// loopback port, for tests that talk to it over real sockets.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace vaastu::testing {

class SuiteServer {
 public:
  // Starts the server with `args` after "--root ROOT --port 0" (ROOT defaults to the sample
  // root of the source tree) and reads its address; isRunning() tells whether that worked.
  explicit SuiteServer(const QStringList& args = {}, const QString& root = {});
  ~SuiteServer();  // stops the server
  SuiteServer(const SuiteServer&) = delete;
  SuiteServer& operator=(const SuiteServer&) = delete;

  bool isRunning() const { return !_base.isEmpty(); }
  // "http://127.0.0.1:PORT"
  QString base() const { return _base; }
  // base() followed by `path` (which starts with "/").
  QUrl url(const QString& path) const { return QUrl(_base + path); }
  // What the server wrote to its standard error so far (for failure messages).
  QString errors();

  static QString sampleRoot();
  static QString executable();

 private:
  QProcess _process;
  QString _base;
};

}  // namespace vaastu::testing
