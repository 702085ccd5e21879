// Site files from the command line: the analyses of a ".vaastu" file, for scripts that go over
// a folder of sites.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "cli.h"
#include "engine/vaastu_site.h"

namespace vaastu::cli {
namespace {

using Args = std::vector<std::string>;

constexpr int kSiteGroup = 3;

// The file's text; a file over the site-file limit is refused before it is read.
std::string readSite(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) throw UsageError("FILE cannot be read: " + path);
  if (size > kSiteFileMaxBytes) throw UsageError("FILE is larger than 64 MB: " + path);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in || in.bad()) throw UsageError("FILE cannot be read: " + path);
  return text.str();
}

const Registrar siteSummaryCommand{Command{
    "site-summary", "FILE",
    "The analyses of a site file (.vaastu): house, business areas, plot, entrance and Aayadi.",
    "vaastu-cli site-summary house.vaastu", kSiteGroup, [](const Args& args) {
      expectArgs(args, 1, "FILE");
      const std::string text = readSite(args[0]);
      try {
        return dump(siteSummary(readSiteFile(text).site));
      } catch (const SiteFileError& e) {
        throw UsageError(args[0] + ": " + e.what());
      }
    }}};

}  // namespace
}  // namespace vaastu::cli
