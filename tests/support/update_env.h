#pragma once
// A private temporary folder (so a private update folder), an installation folder, a served
// folder for the stand-in suite server and a recording environment for the self-update steps.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "net/http.h"
#include "platform/platform.h"
#include "suite/tavo_registry.h"
#include "support/suite_server.h"
#include "support/temp_prefs.h"
#include "support/update_support.h"
#include "update/tavo_self_update.h"
#include "update_core/update_signing.h"

namespace vaastu::testing {

class UpdateFixture : public TempPrefsFixture {
 protected:
  void SetUp() override {
    TempPrefsFixture::SetUp();
    ASSERT_TRUE(_tmp.isValid());
    _savedTmp = qgetenv("TMPDIR");
    for (const char* sub : {"tmp", "root/updates", "install"})
      ASSERT_TRUE(QDir().mkpath(_tmp.filePath(QString::fromLatin1(sub))));
    qputenv("TMPDIR", QFile::encodeName(_tmp.filePath(QStringLiteral("tmp"))));
    qputenv("TAVO_SERVER_URL", "http://127.0.0.1:1");
    TavoRegistry::instance().resetForTesting();
    tavoupdate::disarmExitHook();
    setEnvironment();
    // The application has its preferences loaded long before it updates.
    prefs();
  }
  void TearDown() override {
    tavoupdate::disarmExitHook();
    tavoupdate::setEnvironmentForTesting(std::nullopt);
    if (TavoRegistry::instance().fetchCount() > 0)
      waitUntil([] { return TavoRegistry::instance().lastFetchResult().has_value(); }, 2000);
    TavoRegistry::instance().resetForTesting();
    _server.reset();
    if (_savedTmp.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", _savedTmp);
    qunsetenv("TAVO_SERVER_URL");
    TempPrefsFixture::TearDown();
  }

  // Records starts and exits instead of running them, unless `realStart`.
  void setEnvironment(bool realStart = false, qint64 pid = 0, QString exe = {}) {
    tavoupdate::Environment e;
    e.exe = exe.isEmpty() ? installDir() + QStringLiteral("/vaastu") : exe;
    e.pid = pid == 0 ? 999999 : pid;
    e.publicKey = QString::fromStdString(testPublicKey());
    e.unknownSizeCap = 4 * 1024 * 1024;
    if (!realStart)
      e.start = [this](const QString& program, const QStringList& args) {
        _started.append(QStringList{program} + args);
        return true;
      };
    e.quit = [this](int code) { _quits.push_back(code); };
    tavoupdate::setEnvironmentForTesting(e);
  }

  QString updateDir() const { return _tmp.filePath(QStringLiteral("tmp/tavo_updates")); }
  QString installDir() const { return _tmp.filePath(QStringLiteral("install")); }
  QString servedDir() const { return _tmp.filePath(QStringLiteral("root/updates")); }

  // A good update: one top folder with the new program and a data file.
  static std::vector<ZipEntry> goodEntries(const std::string& top = "vaastu-425131") {
    return {{top + "/", "", ZipEntry::Kind::Dir},
            {top + "/vaastu", "#!/bin/sh\necho started > \"$(dirname \"$0\")/started.txt\"\n",
             ZipEntry::Kind::File, 0755},
            {top + "/data/new.txt", "new data"}};
  }

  // Writes an archive into the served folder; gives its path.
  QString serveArchive(const QString& name, const std::vector<ZipEntry>& entries) {
    const QString path = servedDir() + QLatin1Char('/') + name;
    EXPECT_TRUE(writeZip(path, entries));
    return path;
  }

  void startServer(const QStringList& args = {}) {
    _server = std::make_unique<SuiteServer>(
        QStringList{QStringLiteral("--log"), _tmp.filePath(QStringLiteral("server.log"))} + args,
        _tmp.filePath(QStringLiteral("root")));
    ASSERT_TRUE(_server->isRunning()) << _server->errors().toStdString();
    qputenv("TAVO_SERVER_URL", _server->base().toUtf8());
  }

  // The update of `archive` (served), signed for its own build and size.
  TavoUpdate updateFor(const QString& archive, long long build = 425131) {
    TavoUpdate u;
    u.app = tavoSelfApp();
    u.build = build;
    u.size = QFileInfo(archive).size();
    u.zip = (_server->base() + QStringLiteral("/static/updates/") + QFileInfo(archive).fileName())
                .toStdString();
    u.sig = signArchive(archive, build, testSecretKey());
    return u;
  }

  // GET lines of the server's log for `path`.
  int gets(const QString& path) {
    const QStringList lines =
        QString::fromUtf8(readAll(_tmp.filePath(QStringLiteral("server.log"))))
            .split(QLatin1Char('\n'));
    int n = 0;
    for (const QString& line : lines)
      if (line.startsWith(QStringLiteral("GET ") + path)) ++n;
    return n;
  }

  QStringList updateFiles() const {
    return QDir(updateDir())
        .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  }

  QTemporaryDir _tmp;
  QByteArray _savedTmp;
  std::unique_ptr<SuiteServer> _server;
  QList<QStringList> _started;
  std::vector<int> _quits;
};

}  // namespace vaastu::testing
