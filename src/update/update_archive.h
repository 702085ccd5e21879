#pragma once
// Update archives come from the network: before one is accepted every entry is checked, so
// that unpacking it can only ever write inside one folder of the installation. An archive is
// a ZIP file holding one top folder; its tree is what replaces the installation's files.
#include <QString>
#include <QtGlobal>

namespace vaastu {

struct ArchiveLimits {
  qint64 maxUnpacked = 2LL * 1024 * 1024 * 1024;  // bytes of all entries together
  // Unpacked bytes per archive byte; applies once more than ratioFloor bytes are unpacked, so
  // small archives of text compress as well as they like.
  double maxRatio = 200;
  qint64 ratioFloor = 16LL * 1024 * 1024;
  int maxEntries = 100000;
};

struct ArchiveCheck {
  bool ok = false;
  QString error;      // short English reason when not ok
  QString topFolder;  // the one folder everything lies in
  qint64 unpackedBytes = 0;
  int entries = 0;
};

// Reads the whole archive (decompressing every entry, writing nothing) and checks: every name
// is a relative path of plain segments (no "/" at the start, no "." or ".." segment, no "\",
// no ":" and so no drive letter, no control or reserved characters, no segment ending in "."
// or a blank); only files and folders (no links, devices or hard links); everything lies in
// one top folder; no encrypted entries; the limits hold. Fails at the first problem.
ArchiveCheck checkUpdateArchive(const QString& zipPath, const ArchiveLimits& limits = {});

// Checks as above while unpacking into `destDir`, which is removed first when it exists and
// then created. On failure `destDir` is removed again.
ArchiveCheck unpackUpdateArchive(const QString& zipPath, const QString& destDir,
                                 const ArchiveLimits& limits = {});

}  // namespace vaastu
