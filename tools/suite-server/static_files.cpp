/*
 * Maps a decoded request path under the static mount to a canonical regular file inside the served
 * root, and picks a content type for the file it finds. resolveStatic refuses NUL, backslash and
 * dot-led segments first, then resolves links with canonical and checks the result with
 * insideRoot. A folder yields its index.html, which is checked again, and mimeTypeFor looks up the
 * lowercased extension in a fixed table.
 */
#include "static_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>
#include <utility>

namespace vaastu::suite {
namespace fs = std::filesystem;

namespace {

// Prefix test on the path text with a '/' appended to the root, so "/srv/site2/a" is not inside
// "/srv/site" while "/srv/site" itself is.
bool insideRoot(const fs::path& root, const fs::path& candidate) {
  auto r = root.native();
  const auto& c = candidate.native();
  if (c == r) return true;
  if (r.empty() || r.back() != '/') r.push_back('/');
  return c.size() > r.size() && c.compare(0, r.size(), r) == 0;
}

}  // namespace

std::optional<StaticTarget> resolveStatic(const fs::path& root, const std::string& relative) {
  // The request path is already percent-decoded once; whatever survives that must be plain
  // segments. Encoded dots or separators that decode into "..", "\" or NUL are refused here.
  if (relative.find('\0') != std::string::npos || relative.find('\\') != std::string::npos)
    return std::nullopt;
  fs::path joined = root;
  size_t start = 0;
  // The <= bound lets the text after the last '/' be handled too; "a//b/" yields "a", "", "b", "",
  // and the empty segments are skipped, giving root/a/b.
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    std::string segment = relative.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    // ".." would climb; other dot names (".git", ".part" leftovers) are not for publishing.
    if (segment.front() == '.') return std::nullopt;
    joined /= segment;
  }

  std::error_code ec;
  fs::path real = fs::canonical(joined, ec);  // follows every symbolic link on the way
  // canonical fails for a path that does not exist, so missing files also give nothing.
  if (ec || !insideRoot(root, real)) return std::nullopt;

  StaticTarget target;
  auto status = fs::status(real, ec);
  if (ec) return std::nullopt;
  if (fs::is_directory(status)) {
    target.directory = true;
    // index.html is canonicalized and checked on its own because it may be a link that points out
    // of the root.
    fs::path index = fs::canonical(real / "index.html", ec);
    if (ec || !insideRoot(root, index) || !fs::is_regular_file(index, ec)) return std::nullopt;
    target.file = std::move(index);
    return target;
  }
  if (!fs::is_regular_file(status)) return std::nullopt;
  target.file = std::move(real);
  return target;
}

std::string mimeTypeFor(const fs::path& file) {
  static const std::array<std::pair<const char*, const char*>, 16> types{{
      {".json", "application/json; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".zip", "application/zip"},
      {".pdf", "application/pdf"},
      {".woff2", "font/woff2"},
      {".sig", "application/octet-stream"},
  }};
  // Lowercased so "PHOTO.JPG" matches ".jpg"; only the last extension counts ("a.tar.zip" is
  // ".zip"), and a name without one falls to the default.
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char ch) { return std::tolower(ch); });
  for (const auto& [e, type] : types)
    if (ext == e) return type;
  return "application/octet-stream";
}

}  // namespace vaastu::suite
