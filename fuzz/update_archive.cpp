// A downloaded update archive, checked entry by entry before anything is unpacked.
#include "update/update_archive.h"

#include <QFile>

#include "fuzz_qt.h"

using namespace vaastu;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::workDir() + QStringLiteral("/update.zip");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  // Small limits, so that the ratio and size checks are reached too.
  ArchiveLimits limits;
  limits.maxUnpacked = 1 << 20;
  limits.ratioFloor = 1 << 16;
  limits.maxEntries = 64;
  (void)checkUpdateArchive(path, limits);
  (void)checkUpdateArchive(path);
  return 0;
}
