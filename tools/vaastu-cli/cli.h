#pragma once
// Sub-commands of vaastu-cli register themselves here, one translation unit per group.
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"

namespace vaastu::cli {

// Thrown by a sub-command for a usage error: the message goes to stderr, exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Command {
  std::string name;      // "plot"
  std::string synopsis;  // "SHAPE CUT EXT ROAD SLOPE"
  std::string summary;   // one line for --help
  std::string example;   // full example invocation for --help
  int group = 0;         // --help lists commands by group, then in registration order
  // Returns the text printed on stdout; main adds the final newline.
  std::function<std::string(const std::vector<std::string>& args)> run;
};

std::vector<Command>& registry();

// The program as started (argv[0]); main sets it before running a sub-command.
void setProgramPath(std::string path);

// A data file the program ships (`name`: "practice.json", "i18n.json"): PREFIX/share/vaastu/
// beside an installed PREFIX/bin/vaastu-cli, else `sourcePath` under the source tree's assets.
std::string shippedFile(std::string_view name, std::string_view sourcePath);

struct Registrar {
  explicit Registrar(Command c) { registry().push_back(std::move(c)); }
};

// --- helpers for the run functions ------------------------------------------------------

// One line of compact JSON, UTF-8 as is; bytes that are not valid UTF-8 become U+FFFD
// instead of throwing.
std::string dump(const Json& value);

// Throws UsageError unless there are exactly `count` positional arguments.
void expectArgs(const std::vector<std::string>& args, std::size_t count, std::string_view synopsis);

// Parses a JSON argument; throws UsageError naming `what` when the text is not JSON.
Json parseJson(std::string_view what, const std::string& text);

// Parses a JSON object whose values are all strings (room/area → direction code), keeping
// its order. Anything else is a UsageError.
Json parsePlacements(std::string_view what, const std::string& text);

// A positive finite decimal number ("12", "25.5", "1e2"); anything else is a UsageError.
double parsePositiveNumber(std::string_view what, const std::string& text);

// Splits "--name VALUE" / "--name=VALUE" options from positional arguments. Only the names
// in `known` (without the dashes) are accepted; "--" ends the options.
struct ParsedArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;

  bool has(const std::string& name) const { return options.count(name) != 0; }
  std::string value(const std::string& name, const std::string& fallback = {}) const {
    auto it = options.find(name);
    return it == options.end() ? fallback : it->second;
  }
};
ParsedArgs parseOptions(const std::vector<std::string>& args, const std::set<std::string>& known);

}  // namespace vaastu::cli
