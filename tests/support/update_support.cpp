/*
 * Builds test update archives and the data that goes with them. writeZip streams entries through
 * libarchive into a deflated ZIP file. keyFile loads the test key pair from the source tree.
 * signArchive hashes an archive and signs the resulting statement. registryWithWindows gives a
 * two-app registry document. Each call is independent, and none of them shares state.
 */
#include "support/update_support.h"

#include <archive.h>
#include <archive_entry.h>

#include <QFile>
#include <QFileInfo>
#include <fstream>
#include <sstream>

#include "support/test_paths.h"
#include "update_core/update_signing.h"

namespace vaastu::testing {

bool writeZip(const QString& path, const std::vector<ZipEntry>& entries) {
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  archive_write_zip_set_compression_deflate(a);
  // `ok` gates every later step: after the first failure the loop stops adding entries, but the
  // archive is still closed and freed below.
  bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
  for (const ZipEntry& e : entries) {
    if (!ok) break;
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    // A fixed modification time keeps the archive's bytes independent of when the test runs.
    archive_entry_set_mtime(entry, 1760000000, 0);
    switch (e.kind) {
      case ZipEntry::Kind::File:
        archive_entry_set_filetype(entry, AE_IFREG);
        // The size has to be in the header before the data is written, so it is taken from `data`
        // here.
        archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
        break;
      case ZipEntry::Kind::Dir:
        archive_entry_set_filetype(entry, AE_IFDIR);
        break;
      case ZipEntry::Kind::Symlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, e.data.c_str());
        break;
      // A hard link is written as a regular-file header that carries a link target from `data`; no
      // bytes follow it, because only File entries get data below.
      case ZipEntry::Kind::Hardlink:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, e.data.c_str());
        break;
    }
    // Directories always get 0755, whatever `perm` says; every other kind uses `perm`.
    archive_entry_set_perm(entry,
                           static_cast<mode_t>(e.kind == ZipEntry::Kind::Dir ? 0755 : e.perm));
    ok = archive_write_header(a, entry) == ARCHIVE_OK;
    // Only File entries with non-empty data write bytes; a short write counts as a failure.
    if (ok && e.kind == ZipEntry::Kind::File && !e.data.empty())
      ok = archive_write_data(a, e.data.data(), e.data.size()) ==
           static_cast<la_ssize_t>(e.data.size());
    archive_entry_free(entry);
  }
  // Close runs even after a failure, and the result is true only when both the entries and the
  // close succeeded.
  ok = archive_write_close(a) == ARCHIVE_OK && ok;
  archive_write_free(a);
  return ok;
}

namespace {

// Reads the whole key file and trims trailing newlines and carriage returns, so an editor's final
// line ending is not part of the key; a missing file yields an empty string.
std::string keyFile(const char* name) {
  std::ifstream in(test::sourceDir() + "/tools/suite-server/test-keys/" + name);
  std::stringstream text;
  text << in.rdbuf();
  std::string key = text.str();
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
  return key;
}

}  // namespace

std::string testSecretKey() {
  return keyFile("update.key");
}

std::string testPublicKey() {
  return keyFile("update.pub");
}

std::string signArchive(const QString& archive, long long build, const std::string& secretKey,
                        long long size, const std::string& app) {
  const auto digest = sha256FileHex(QFile::encodeName(archive).toStdString());
  // A negative `size` means the file's real length; passing another value lets a test sign a size
  // that does not match the archive.
  if (size < 0) size = QFileInfo(archive).size();
  // A failed digest is passed on as an empty text, and a failed signature comes back as an empty
  // string rather than an error.
  return signUpdateStatement(secretKey, updateStatement(app, build, size, digest.value_or("")))
      .value_or("");
}

Json registryWithWindows(const Json& windows) {
  Json self{{"id", "vaastu"},
            {"name", "Vaastu"},
            {"emoji", "🧭"},
            {"scheme", "davuzazizo"},
            {"package", "app.tavo.vaastu"},
            {"web", "vaastu"},
            {"about", "Vaastu."}};
  // Only this app's row takes the caller's "windows" value; the second app has no "windows" key.
  self["windows"] = windows;
  Json other{{"id", "anka"},
             {"name", "Anka"},
             {"emoji", "🔢"},
             {"scheme", "anka"},
             {"package", "app.tavo.anka"},
             {"web", "anka"},
             {"about", "Numbers."}};
  return Json{{"apps", Json::array({self, other})}};
}

}  // namespace vaastu::testing
