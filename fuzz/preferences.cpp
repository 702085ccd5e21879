// The preferences file as the store loads it at start-up: read from disk, parsed, moved aside
// when unusable; then every value read back as text and as integer, and the update waiting
// to be installed.
#include "store/preferences.h"

#include <QDir>
#include <QFile>

#include "fuzz_qt.h"
#include "update/tavo_self_update.h"

using namespace vaastu;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::workDir() + QStringLiteral("/preferences.json");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  {
    Preferences prefs(path);
    prefs.load();
    while (!prefs.isLoaded()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (const QString& key : prefs.keys()) {
      (void)prefs.getString(key);
      (void)prefs.getInt(key);
    }
    (void)tavoupdate::readReady(prefs);
  }
  // The file, or what it was moved aside to.
  QDir dir(fuzz::workDir());
  for (const QString& name : dir.entryList(QDir::Files)) dir.remove(name);
  return 0;
}
