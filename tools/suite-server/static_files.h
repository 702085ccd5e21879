#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace vaastu::suite {

// What a request path under the static mount points at, once it is known to stay inside the root.
struct StaticTarget {
  std::filesystem::path file;  // canonical path of a regular file inside the root
  bool directory = false;      // the request named a folder (its index.html is `file`)
};

// Resolves `relative` (the decoded request path after the mount point) against `root`, a
// canonical folder. Gives nothing for any path that leaves the root: ".." segments, hidden
// segments, NUL or backslash bytes, and symbolic links whose target lies outside the root.
// A folder resolves to its index.html when it has one.
std::optional<StaticTarget> resolveStatic(const std::filesystem::path& root,
                                          const std::string& relative);

// Content type for a file name, by extension ("application/octet-stream" when unknown).
std::string mimeTypeFor(const std::filesystem::path& file);

}  // namespace vaastu::suite
