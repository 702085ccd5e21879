#pragma once
// Sub-commands of vaastu-cli register themselves here, one translation unit per group.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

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

struct Registrar {
  explicit Registrar(Command c) { registry().push_back(std::move(c)); }
};

}  // namespace vaastu::cli
