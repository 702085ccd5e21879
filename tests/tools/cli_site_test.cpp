// vaastu-cli site-summary: the analyses of a site file, and the refusals of anything else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/json.h"
#include "engine/vaastu_site.h"
#include "tools/cli_runner.h"

namespace vaastu {
namespace {

namespace fs = std::filesystem;
using testing_cli::CliRun;
using testing_cli::runCli;

// Each test gets its own temporary folder, named from a random number and the process id so
// parallel test runs do not share files; SetUp creates it and TearDown removes it.
class VaastuCliSite : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() /
          ("cli-site-test-" + std::to_string(rd()) + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload lets a folder that cannot be removed pass silently instead of
    // throwing from TearDown.
    fs::remove_all(dir, ec);
  }
  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
    // Binary mode writes the text byte for byte, so the file read by the CLI is exactly what the
    // test built.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  fs::path dir;
};

// The site is built in memory and saved with writeSiteFile. The CLI's stdout must equal
// siteSummary(f.site).dump() plus one newline, so the command prints the engine's summary
// unchanged on a single line.
TEST_F(VaastuCliSite, PrintsTheAnalysesOfASiteFile) {
  SiteFile f;
  f.site.name = "Shop 3";
  f.site.kind = "commercial";
  f.site.inputs.biz = "restaurant";
  f.site.inputs.commercial = {{"Kitchen / Pantry (fire)", "SE"}};
  f.site.inputs.analyzer = {{"Kitchen", "NE"}};
  const CliRun r = runCli({"site-summary", write("shop.vaastu", writeSiteFile(f))});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, siteSummary(f.site).dump() + "\n");
  const Json out = Json::parse(r.out);
  // One commercial placement gives "n" 1, and the kitchen placed in the NE yields a "bad" verdict
  // as the first house row.
  EXPECT_EQ(out["commercial"]["n"], 1);
  EXPECT_EQ(out["house"]["rows"][0]["verdict"], "bad");
}

// Each case is a different refusal: no FILE, a path never written, a file of another format, and a
// site file of format version 9.
TEST_F(VaastuCliSite, RefusesWhatIsNotASiteFileOnOneLine) {
  const std::string missing = (dir / "none.vaastu").string();
  const std::string notSite = write("plan.vaastu", R"({"format":"other"})");
  const std::string newer = write("new.vaastu", R"({"format":"vaastu-site","version":9})");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"site-summary"}, "vaastu-cli: site-summary: expected 1 argument (FILE), got 0\n"},
      {{"site-summary", missing},
       "vaastu-cli: site-summary: FILE cannot be read: " + missing + "\n"},
      {{"site-summary", notSite},
       "vaastu-cli: site-summary: " + notSite +
           ": the file is not a site file (no \"format\": \"vaastu-site\")\n"},
      {{"site-summary", newer},
       "vaastu-cli: site-summary: " + newer +
           ": the file was written by a newer version (format version 9)\n"},
  };
  // Every refusal exits with status 2, prints nothing on stdout and writes exactly one stderr
  // line.
  for (const auto& c : cases) {
    const CliRun r = runCli(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
}  // namespace vaastu
