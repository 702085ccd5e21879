#pragma once
#include <filesystem>
#include <string>

#include "engine/json.h"

namespace vaastu::suite {

// The "windows" object of a registry row for an update archive: {"build", "zip", "size"}.
// `baseUrl` is the address of the folder the archive is served from; the archive's file name
// is appended to it. Throws std::runtime_error for a missing archive, a build that is not
// positive or an address that is not http(s).
Json windowsEntry(const std::filesystem::path& archive, long long build,
                  const std::string& baseUrl);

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
