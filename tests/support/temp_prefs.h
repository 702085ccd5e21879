#pragma once
// A private preferences file per test, and reading and writing files in tests.
#include <gtest/gtest.h>

#include <QFile>
#include <QFuture>
#include <QTemporaryDir>

#include "engine/json.h"
#include "store/preferences.h"
#include "support/qt_wait.h"

namespace vaastu::testing {

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The preferences file's JSON (null when missing or unparsable).
inline Json readPrefsFile(const QString& path) {
  const QByteArray bytes = readAll(path);
  return Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
}

// Points the process-wide preference store at a fresh file in a temporary folder for the
// duration of a test; seed() writes the file before the store is first used.
class TempPrefsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(_dir.isValid());
    _path = _dir.filePath(QStringLiteral("preferences.json"));
    qputenv("VAASTU_PREFS_FILE", QFile::encodeName(_path));
    Preferences::resetInstanceForTesting();
  }
  void TearDown() override {
    Preferences::resetInstanceForTesting();
    qunsetenv("VAASTU_PREFS_FILE");
  }

  // Writes a preferences file holding `values` (an object) before the store loads it.
  void seed(const Json& values) {
    ASSERT_TRUE(writeAll(_path, QByteArray::fromStdString(values.dump())));
  }

  Preferences* prefs() {
    auto f = Preferences::instance();
    EXPECT_TRUE(waitFor(f));
    return f.result();
  }

  // Everything saved so far is on disk.
  void settle() { ASSERT_TRUE(waitFor(prefs()->flush())); }

  QTemporaryDir _dir;
  QString _path;
};

}  // namespace vaastu::testing
