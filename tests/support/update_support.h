#pragma once
// Update archives for tests: ZIP files with any entries (hostile ones included), signatures
// made with the stand-in server's test key or another key, and the registry that offers them.
#include <QString>
#include <string>
#include <vector>

#include "engine/json.h"

namespace vaastu::testing {

struct ZipEntry {
  enum class Kind { File, Dir, Symlink, Hardlink };
  std::string name;
  std::string data;  // the file's bytes, or the link's target
  Kind kind = Kind::File;
  int perm = 0644;
};

// Writes a ZIP archive (deflated) holding `entries` in order. False when libarchive failed.
bool writeZip(const QString& path, const std::vector<ZipEntry>& entries);

// The test key pair of the stand-in suite server (tools/suite-server/test-keys).
std::string testSecretKey();
std::string testPublicKey();

// The signature of `archive` for `app`/`build`; `size` -1 uses the file's length.
std::string signArchive(const QString& archive, long long build, const std::string& secretKey,
                        long long size = -1, const std::string& app = "vaastu");

// A registry with this app's row (its "windows" object as given) and one other app.
Json registryWithWindows(const Json& windows);

}  // namespace vaastu::testing
