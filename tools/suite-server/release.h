#pragma once
#include <filesystem>
#include <string>

#include "engine/json.h"

namespace vaastu::suite {

// The "windows" object of a registry row for an update archive: {"build", "zip", "size"},
// and "sig" when `signKey` (a base64 Ed25519 secret key) is given: the signature of the
// release statement of app `appId` over the archive's size and SHA-256 digest.
// `baseUrl` is the address of the folder the archive is served from; the archive's file name
// is appended to it. Throws std::runtime_error for a missing archive, a build that is not
// positive, an address that is not http(s) or a key that is not one.
Json windowsEntry(const std::filesystem::path& archive, long long build, const std::string& baseUrl,
                  const std::string& appId = "vaastu", const std::string& signKey = {});

// Writes a new signing key pair into `folder` (created when missing): "update.key", the secret
// key in base64, readable by the owner only, and "update.pub", the public key in base64 (the
// value of the application's TAVO_UPDATE_PUBLIC_KEY). Refuses to replace an existing key.
// Gives the public key.
std::string writeKeyPair(const std::filesystem::path& folder);

// The secret key stored in a key file (surrounding blanks dropped).
std::string readKeyFile(const std::filesystem::path& file);

// Sets the "windows" object of the app `appId` in the registry file `registry`, creating the
// file, its "apps" list or the app's row when missing, and replacing the file atomically.
// Every other member of the file is kept as it was.
void putWindowsEntry(const std::filesystem::path& registry, const std::string& appId,
                     const Json& entry);

}  // namespace vaastu::suite

namespace vaastu::suite {

// Rewrites the "bytes" of every entry of the content manifest `manifest` to the current length of
// the file its "path" names (relative to the manifest's folder), after a content file was
// replaced. Gives the number of entries whose length changed. Throws std::runtime_error when the
// manifest cannot be read or an entry's file is missing or lies outside the manifest's folder.
int refreshManifestBytes(const std::filesystem::path& manifest);

}  // namespace vaastu::suite
