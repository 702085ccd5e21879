#pragma once
// Things a broken disk, another program or an attacker may leave where a stored file is read,
// and a fingerprint that tells whether the program touched them.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>
#include <string>

#include "support/temp_prefs.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace vaastu::testing {

using MakeFile = std::function<bool(const QString& path)>;

inline MakeFile fileHolding(QByteArray bytes) {
  return [bytes](const QString& path) { return writeAll(path, bytes); };
}

// A JSON value nested 100,000 deep in place of `key`'s value.
inline QByteArray nestedDeep(const QByteArray& key) {
  return "{\"" + key + "\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
}

// `head` followed by zeros up to 50 MB; sparse, so it costs no disk.
inline MakeFile sparseFiftyMegabytes(QByteArray head) {
  return [head](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() &&
           file.resize(qint64(50) << 20);
  };
}

#ifdef Q_OS_UNIX
inline bool makeFifo(const QString& path) {
  return ::mkfifo(QFile::encodeName(path), 0600) == 0;
}

inline bool linkToDevZero(const QString& path) {
  return QFile::link(QStringLiteral("/dev/zero"), path);
}
#endif

inline bool makeFolder(const QString& path) {
  return QDir().mkdir(path);
}

// What `path` is, without following a link or opening a FIFO: its kind, and for a regular file
// its size and a hash of its first 4 MB.
inline std::string fingerprint(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink()) return "link to " + info.symLinkTarget().toStdString();
  if (!info.exists()) return "absent";
  if (info.isDir()) return "folder";
  if (!info.isFile()) return "special";
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "unreadable";
  const QByteArray head = file.read(4 << 20);
  return "file of " + std::to_string(info.size()) + " bytes, " +
         QCryptographicHash::hash(head, QCryptographicHash::Sha256).toHex().toStdString();
}

}  // namespace vaastu::testing
