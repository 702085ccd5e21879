/*
 * Checks, and optionally unpacks, a ZIP update archive through libarchive loaded at run time.
 * checkUpdateArchive and unpackUpdateArchive both go through process, which walks every entry once
 * and fails at the first problem. The problems are links, special or encrypted entries, unsafe
 * names, more than one top folder, a loose file, or too many entries or bytes. With a destination
 * it writes each entry as it reads it, so a failure can leave a partial tree, which
 * unpackUpdateArchive then removes.
 */
#include "update/update_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <memory>

#include "platform/runtime_library.h"

namespace vaastu {
namespace {

// libarchive is opened when the first update archive is checked rather than with the program
// (it and the libraries under it would otherwise load at every start). Inside this namespace
// each call below goes through the pointer of the same name.
// clang-format off
#define VAASTU_ARCHIVE_FUNCTIONS(X) \
  X(archive_entry_filetype) \
  X(archive_entry_hardlink) \
  X(archive_entry_is_encrypted) \
  X(archive_entry_pathname_utf8) \
  X(archive_entry_perm) \
  X(archive_entry_set_pathname_utf8) \
  X(archive_entry_set_perm) \
  X(archive_entry_symlink) \
  X(archive_read_data_block) \
  X(archive_read_free) \
  X(archive_read_new) \
  X(archive_read_next_header) \
  X(archive_read_open_filename) \
  X(archive_read_support_format_zip_seekable) \
  X(archive_write_close) \
  X(archive_write_data_block) \
  X(archive_write_disk_new) \
  X(archive_write_disk_set_options) \
  X(archive_write_finish_entry) \
  X(archive_write_free) \
  X(archive_write_header)
// clang-format on

VAASTU_RUNTIME_POINTERS(VAASTU_ARCHIVE_FUNCTIONS)

// Opens libarchive and finds every function once per run; the English reason when that failed.
QString loadLibarchive() {
  // The lambda runs once per process, and later calls return the same text, so a failed load is
  // never retried.
  static const QString error = [] {
    static platform::RuntimeLibraries library{
        {"libarchive.so.13", "archive.dll", "libarchive-13.dll"}};
    VAASTU_RUNTIME_RESOLVE(VAASTU_ARCHIVE_FUNCTIONS, library);
    return library.error();
  }();
  return error;
}

struct ReaderDeleter {
  // Lets unique_ptr free the reader and the writer on every early return of process.
  void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterDeleter {
  void operator()(archive* a) const { archive_write_free(a); }
};

// Why a name is refused, or an empty text when it is a plain relative path.
QString nameProblem(const QString& name, bool isDir) {
  // Characters are checked before any splitting, so "app\x" fails on the backslash and "C:x" on
  // the colon even though neither has a slash.
  if (name.isEmpty()) return QStringLiteral("an entry without a name");
  if (name.startsWith(QLatin1Char('/'))) return QStringLiteral("an absolute path");
  for (QChar c : name) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7f) return QStringLiteral("a control character in a name");
    if (u == '\\') return QStringLiteral("a backslash in a name");
    if (u == ':') return QStringLiteral("a drive letter or stream name");
    if (u == '<' || u == '>' || u == '"' || u == '|' || u == '?' || u == '*')
      return QStringLiteral("a reserved character in a name");
  }
  QString path = name;
  // Only a directory may end in a single slash. As a directory, "app/bin/" becomes "app/bin"; as a
  // file, its empty last segment is refused.
  if (isDir && path.endsWith(QLatin1Char('/'))) path.chop(1);
  for (const QString& segment : path.split(QLatin1Char('/'))) {
    if (segment.isEmpty()) return QStringLiteral("an empty path segment");
    if (segment == QLatin1String(".") || segment == QLatin1String(".."))
      return QStringLiteral("a \".\" or \"..\" segment");
    // Windows drops a trailing dot or blank, which would turn ".. " into "..".
    if (segment.endsWith(QLatin1Char('.')) || segment.endsWith(QLatin1Char(' ')))
      return QStringLiteral("a name ending in a dot or blank");
  }
  return {};
}

ArchiveCheck fail(ArchiveCheck result, const QString& error) {
  // Keeps what was counted so far (entries, bytes, top folder) alongside the error.
  result.ok = false;
  result.error = error;
  return result;
}

// With an empty destDir only the checks run, and nothing is written.
ArchiveCheck process(const QString& zipPath, const QString& destDir, const ArchiveLimits& limits) {
  ArchiveCheck result;
  if (const QString missing = loadLibarchive(); !missing.isEmpty())
    return fail(result, QStringLiteral("the archive reader could not be loaded: ") + missing);
  // The on-disk size is the base of the ratio limit below; a size of 0 is treated as 1 there.
  const qint64 archiveSize = QFileInfo(zipPath).size();
  std::unique_ptr<archive, ReaderDeleter> in(archive_read_new());
  // The central directory decides, as it does for the unpacker of the Windows installation.
  archive_read_support_format_zip_seekable(in.get());
  // Reads in 64 KiB blocks; any open status other than ARCHIVE_OK refuses the file.
  if (archive_read_open_filename(in.get(), QFile::encodeName(zipPath).constData(), 1 << 16) !=
      ARCHIVE_OK)
    return fail(result, QStringLiteral("not a readable ZIP archive"));

  std::unique_ptr<archive, WriterDeleter> out;
  if (!destDir.isEmpty()) {
    out.reset(archive_write_disk_new());
    // Entries are written to absolute paths built below from checked names; the writer still
    // refuses ".." and paths through links, as a second line of defence.
    archive_write_disk_set_options(
        out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                       ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_NO_OVERWRITE);
  }

  bool hasFile = false;
  archive_entry* entry = nullptr;
  for (;;) {
    const int r = archive_read_next_header(in.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    // Warnings are accepted; errors and fatal results fail.
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
      return fail(result, QStringLiteral("a damaged archive"));
    // Counted before anything else about the entry, so the limit also caps how many headers are
    // read.
    if (++result.entries > limits.maxEntries)
      return fail(result, QStringLiteral("too many entries"));

    const char* rawName = archive_entry_pathname_utf8(entry);
    if (!rawName) return fail(result, QStringLiteral("a name that is not text"));
    const QString name = QString::fromUtf8(rawName);
    const mode_t type = archive_entry_filetype(entry);
    const bool isDir = type == AE_IFDIR;
    if (archive_entry_hardlink(entry) || archive_entry_symlink(entry) ||
        (type != AE_IFREG && !isDir))
      return fail(result, QStringLiteral("a link or special file"));
    if (archive_entry_is_encrypted(entry))
      return fail(result, QStringLiteral("an encrypted entry"));
    if (const QString problem = nameProblem(name, isDir); !problem.isEmpty())
      return fail(result, problem);

    QString path = name;
    if (path.endsWith(QLatin1Char('/'))) path.chop(1);
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    // top is the first segment: "app/bin/x" gives "app". A lone file "readme" has no slash and is
    // refused, while a lone directory "app/" sets the top folder.
    const QString top = slash < 0 ? path : path.left(slash);
    if (slash < 0 && !isDir) return fail(result, QStringLiteral("a file outside the top folder"));
    if (result.topFolder.isEmpty())
      result.topFolder = top;
    else if (top != result.topFolder)
      return fail(result, QStringLiteral("more than one top folder"));
    if (!isDir) hasFile = true;

    if (out) {
      // The writer gets an absolute path built from the checked name, never the raw name from the
      // archive.
      const QByteArray target = QDir(destDir).filePath(path).toUtf8();
      archive_entry_set_pathname_utf8(entry, target.constData());
      // Owner-writable, nobody else's, no set-id bits: the tree is copied over a program.
      archive_entry_set_perm(entry, isDir ? 0755 : ((archive_entry_perm(entry) & 0755) | 0644));
      if (archive_write_header(out.get(), entry) != ARCHIVE_OK)
        return fail(result, QStringLiteral("cannot write ") + path);
    }

    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
      const int d = archive_read_data_block(in.get(), &block, &size, &offset);
      if (d == ARCHIVE_EOF) break;
      if (d != ARCHIVE_OK) return fail(result, QStringLiteral("a damaged entry: ") + path);
      // Counts decompressed bytes across all entries, so the limits apply to the whole archive
      // rather than to each entry.
      result.unpackedBytes += static_cast<qint64>(size);
      if (result.unpackedBytes > limits.maxUnpacked)
        return fail(result, QStringLiteral("unpacks to more than the size limit"));
      // Below ratioFloor bytes the ratio is ignored, so a small archive may compress well. For
      // example, with maxRatio 100 and a 1 MB archive, more than 100 MB unpacked (once past the
      // floor) fails.
      if (result.unpackedBytes > limits.ratioFloor &&
          static_cast<double>(result.unpackedBytes) >
              limits.maxRatio * static_cast<double>(std::max<qint64>(archiveSize, 1)))
        return fail(result, QStringLiteral("compressed beyond the ratio limit"));
      if (out && archive_write_data_block(out.get(), block, size, offset) != ARCHIVE_OK)
        return fail(result, QStringLiteral("cannot write ") + path);
    }
    if (out && archive_write_finish_entry(out.get()) != ARCHIVE_OK)
      return fail(result, QStringLiteral("cannot write ") + path);
  }
  // An archive with no entries, or with directories only, is refused.
  if (result.topFolder.isEmpty() || !hasFile)
    return fail(result, QStringLiteral("an empty archive"));
  // A failure while closing the disk writer also fails the unpack.
  if (out && archive_write_close(out.get()) != ARCHIVE_OK)
    return fail(result, QStringLiteral("cannot finish unpacking"));
  result.ok = true;
  return result;
}

}  // namespace

ArchiveCheck checkUpdateArchive(const QString& zipPath, const ArchiveLimits& limits) {
  return process(zipPath, {}, limits);
}

ArchiveCheck unpackUpdateArchive(const QString& zipPath, const QString& destDir,
                                 const ArchiveLimits& limits) {
  QDir dest(destDir);
  // Starts from an empty work folder, so nothing from an earlier unpack mixes in; a failed unpack
  // removes the folder again.
  if (dest.exists() && !dest.removeRecursively())
    return fail({}, QStringLiteral("cannot clear the work folder"));
  if (!QDir().mkpath(destDir)) return fail({}, QStringLiteral("cannot create the work folder"));
  ArchiveCheck result = process(zipPath, destDir, limits);
  if (!result.ok) QDir(destDir).removeRecursively();
  return result;
}

}  // namespace vaastu
