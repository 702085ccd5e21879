/*
 * Gives each test its own preferences file through TempPrefsFixture, and points APPDATA and
 * XDG_DATA_HOME into a temporary home, so the shared profile and application data land there.
 * Their earlier values are put back in TearDown. store() builds a VaastuStore on first use and
 * waits for its init. TearDown waits on the preferences instance while a store exists, drops the
 * store, restores the environment and only then runs the base teardown.
 */
#pragma once
// A private preferences file, suite folder and application data folder for each test.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "store/qt_test_support.h"
#include "store/vaastu_store.h"

namespace vaastu::testing {

class LinkFixture : public TempPrefsFixture {
 protected:
  void SetUp() override {
    TempPrefsFixture::SetUp();
    ASSERT_TRUE(_home.isValid());
    _savedAppData = qgetenv("APPDATA");
    _savedData = qgetenv("XDG_DATA_HOME");
    qputenv("APPDATA", QFile::encodeName(_home.filePath(QStringLiteral("roaming"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(_home.filePath(QStringLiteral("data"))));
  }
  void TearDown() override {
    if (_store) waitFor(Preferences::instance());
    _store.reset();
    restore("APPDATA", _savedAppData);
    restore("XDG_DATA_HOME", _savedData);
    TempPrefsFixture::TearDown();
  }
  // An empty saved value is restored by unsetting, so a variable that was set but empty before the
  // test ends up unset.
  static void restore(const char* name, const QByteArray& value) {
    if (value.isEmpty())
      qunsetenv(name);
    else
      qputenv(name, value);
  }

  QString profilePath() const {
    return _home.filePath(QStringLiteral("roaming/TAVO/profile.json"));
  }
  void writeProfile(const QByteArray& text) {
    ASSERT_TRUE(QDir().mkpath(_home.filePath(QStringLiteral("roaming/TAVO"))));
    ASSERT_TRUE(writeAll(profilePath(), text));
  }

  // A store that has loaded (from the private preferences file).
  VaastuStore& store() {
    if (!_store) {
      _store = std::make_unique<VaastuStore>();
      EXPECT_TRUE(waitFor(_store->init()));
    }
    return *_store;
  }

  QTemporaryDir _home;
  QByteArray _savedAppData, _savedData;
  std::unique_ptr<VaastuStore> _store;
};

}  // namespace vaastu::testing
