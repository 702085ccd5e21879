/*
 * Builds the "windows" object of an update registry row for an archive, can sign it, and stores it
 * in a registry file, next to helpers for the signing key files and for content manifests.
 * windowsEntry checks the archive and the address and appends the encoded file name; with a secret
 * key it signs a statement over app id, build, size and SHA-256 digest. The key read by
 * readKeyFile can be passed as that key, and putWindowsEntry merges the result into the registry's
 * "apps" list. refreshManifestBytes works alone, setting each manifest entry's "bytes" to its
 * file's current length.
 */
#include "release.h"

#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "update_core/update_signing.h"

namespace vaastu::suite {
namespace fs = std::filesystem;

namespace {

// Percent-encodes a file name for use as the last segment of an address.
std::string encodeSegment(const std::string& name) {
  // Unreserved characters pass through and every other byte becomes "%" plus two uppercase hex
  // digits, so a multi-byte UTF-8 character gives one triple per byte; a space (0x20) gives ch >>
  // 4 = 2 and ch & 15 = 0, hence "%20".
  static const char* hexDigits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char ch : name) {
    if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      out.push_back(static_cast<char>(ch));
    } else {
      out.push_back('%');
      out.push_back(hexDigits[ch >> 4]);
      out.push_back(hexDigits[ch & 15]);
    }
  }
  return out;
}

// Row used when the registry has no row for the app: only "vaastu" gets the full set of fields,
// and any other id gets id, name and web all equal to it, e.g. "atlas" gives
// {"id":"atlas","name":"atlas","web":"atlas"}.
Json builtInRow(const std::string& appId) {
  if (appId == "vaastu") {
    return Json{
        {"id", "vaastu"},
        {"name", "Vaastu"},
        {"emoji", "🧭"},
        {"scheme", "davuzazizo"},
        {"package", "app.tavo.vaastu"},
        {"web", "vaastu"},
        {"about", "Vaastu Shastra: compass, room analyzer, entrance padas, plot and remedies."}};
  }
  return Json{{"id", appId}, {"name", appId}, {"web", appId}};
}

}  // namespace

Json windowsEntry(const fs::path& archive, long long build, const std::string& baseUrl,
                  const std::string& appId, const std::string& signKey) {
  std::error_code ec;
  // Every check runs before any digest or signature work, so a bad argument fails quickly and
  // reads nothing more of the archive.
  if (!fs::is_regular_file(archive, ec))
    throw std::runtime_error("archive not found: " + archive.string());
  auto size = fs::file_size(archive, ec);
  if (ec) throw std::runtime_error("cannot read the archive's size: " + archive.string());
  if (build <= 0) throw std::runtime_error("the build number must be positive");
  if (baseUrl.rfind("http://", 0) != 0 && baseUrl.rfind("https://", 0) != 0)
    throw std::runtime_error("the base address must start with http:// or https://");
  std::string base = baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  Json entry{{"build", build},
             {"zip", base + "/" + encodeSegment(archive.filename().string())},
             {"size", static_cast<unsigned long long>(size)}};
  if (!signKey.empty()) {
    // The size in the signed statement is the same value stored in "size", and the digest is read
    // from the whole archive.
    auto digest = sha256FileHex(archive.string());
    if (!digest) throw std::runtime_error("cannot read the archive: " + archive.string());
    auto sig = signUpdateStatement(
        signKey, updateStatement(appId, build, static_cast<long long>(size), *digest));
    if (!sig) throw std::runtime_error("the signing key is not a base64 Ed25519 secret key");
    entry["sig"] = *sig;
  }
  return entry;
}

std::string writeKeyPair(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path secret = folder / "update.key", pub = folder / "update.pub";
  // Either file already present refuses the call, so neither half of an existing pair is
  // overwritten.
  if (fs::exists(secret, ec) || fs::exists(pub, ec))
    throw std::runtime_error("a key pair exists already in " + folder.string());
  UpdateKeyPair keys = generateUpdateKeys();
  {
    // Created owner-only before anything is written into it.
    std::ofstream(secret, std::ios::binary).close();
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace, ec);
    // Reopened with truncation so the key goes into the file whose mode was already narrowed; the
    // trailing newline is dropped again by readKeyFile.
    std::ofstream out(secret, std::ios::binary | std::ios::trunc);
    out << keys.secretKey << '\n';
    if (!out) throw std::runtime_error("cannot write " + secret.string());
  }
  // The public key is written only after the secret key was stored, and it is also the return
  // value.
  std::ofstream out(pub, std::ios::binary);
  out << keys.publicKey << '\n';
  if (!out) throw std::runtime_error("cannot write " + pub.string());
  return keys.publicKey;
}

std::string readKeyFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the key file " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  std::string key = text.str();
  // Blanks, tabs, CR and LF are trimmed at both ends; "  abc\n" has first = 2 and last = 4, so 3
  // characters, "abc", are kept. A file of only blanks throws.
  const auto first = key.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) throw std::runtime_error("empty key file " + file.string());
  key = key.substr(first, key.find_last_not_of(" \t\r\n") - first + 1);
  return key;
}

void putWindowsEntry(const fs::path& registry, const std::string& appId, const Json& entry) {
  Json doc = Json::object();
  std::error_code ec;
  // A missing registry starts as an empty object; an existing one that does not parse (the
  // non-throwing parse gives a discarded value) or is not an object throws before anything is
  // written.
  if (fs::exists(registry, ec)) {
    std::ifstream in(registry, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    doc = Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
      throw std::runtime_error("not a registry (a JSON object): " + registry.string());
  }
  if (!doc.contains("apps")) doc["apps"] = Json::array();
  Json& apps = doc["apps"];
  if (!apps.is_array()) throw std::runtime_error("the registry's \"apps\" is not a list");

  Json* row = nullptr;
  // Takes the first object row whose "id" equals appId; rows without an id give null, which
  // matches no text, and non-object rows are kept untouched.
  for (auto& app : apps)
    if (app.is_object() && app.value("id", Json()) == appId) {
      row = &app;
      break;
    }
  if (!row) {
    apps.push_back(builtInRow(appId));
    // The pointer is taken after push_back and nothing is added to the array afterwards, so it
    // stays valid.
    row = &apps.back();
  }
  (*row)["windows"] = entry;

  // Readers may be serving the file right now: write aside, then rename over it.
  fs::path tmp = registry;
  // The process id in the temporary name keeps two processes that update the same registry from
  // writing into one temporary file.
  tmp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << '\n';
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, registry, ec);
  // When the rename fails the temporary file is removed and the registry keeps its previous
  // content.
  if (ec) {
    fs::remove(tmp, ec);
    throw std::runtime_error("cannot replace " + registry.string());
  }
}

}  // namespace vaastu::suite

namespace vaastu::suite {

int refreshManifestBytes(const fs::path& manifest) {
  std::ifstream in(manifest, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + manifest.string());
  std::stringstream text;
  text << in.rdbuf();
  Json doc = Json::parse(text.str(), nullptr, false);
  // Anything other than an object with a "files" object is refused before any entry is looked at.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("files") || !doc["files"].is_object())
    throw std::runtime_error("not a content manifest: " + manifest.string());

  std::error_code ec;
  // Entries are resolved with canonical, which follows links, and the result is made relative to
  // the canonical folder; a path such as "../x", or a link to outside, gives a first component
  // "..", and the call throws.
  fs::path folder = fs::canonical(fs::absolute(manifest).parent_path(), ec);
  int changed = 0;
  for (auto& [name, entry] : doc["files"].items()) {
    if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string())
      throw std::runtime_error("entry \"" + name + "\" has no \"path\"");
    fs::path file = fs::canonical(folder / entry["path"].get<std::string>(), ec);
    auto rel = ec ? fs::path() : file.lexically_relative(folder);
    if (ec || rel.empty() || *rel.begin() == ".." || !fs::is_regular_file(file))
      throw std::runtime_error("entry \"" + name +
                               "\": file missing or outside the content folder");
    auto size = static_cast<long long>(fs::file_size(file));
    // Only a missing or different "bytes" counts: "bytes": 100 for a file now 120 bytes long is
    // set to 120 and adds 1 to changed.
    if (!entry.contains("bytes") || entry["bytes"] != size) {
      entry["bytes"] = size;
      ++changed;
    }
  }
  // The manifest is written only after every entry has passed its checks, so a throwing entry
  // leaves the file as it was, and an up-to-date manifest is not rewritten.
  if (changed > 0) {
    std::ofstream out(manifest, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << '\n';
    if (!out) throw std::runtime_error("cannot write " + manifest.string());
  }
  return changed;
}

}  // namespace vaastu::suite
