#pragma once
// What the Qt readers need once per fuzzing process: an application object (thread pools,
// queued calls, futures) and a folder of their own for files.
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace vaastu::fuzz {

inline void startQt() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
}

// A folder removed when the process ends; in memory where there is such a file system, as
// readers that give up on a file sync its folder.
inline QString workDir() {
  static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                               ? QStringLiteral("/dev/shm/vaastu-fuzz-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/vaastu-fuzz-XXXXXX"));
  return dir.path();
}

inline std::string text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace vaastu::fuzz
