// vaastu-cli: the engine from the command line. One sub-command per invocation; its output is
// one line of JSON on stdout (the report sub-commands print plain text). A usage error prints one
// line on stderr and exits with status 2.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"

namespace {

using vaastu::cli::Command;
using vaastu::cli::registry;

// Status 2 marks a usage error and status 1 any other failure; both are returned from main.
constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;

// Collects pointers to the registered commands and stable-sorts them by group, so commands in the
// same group keep their registration order. Each change of group starts a new "Sub-commands:"
// heading. With groups 0, 1, 2 and 3 registered, the help shows four such sections.
std::string helpText() {
  std::vector<const Command*> commands;
  for (const Command& c : registry()) commands.push_back(&c);
  std::stable_sort(commands.begin(), commands.end(),
                   [](const Command* a, const Command* b) { return a->group < b->group; });

  std::string out =
      "Usage: vaastu-cli SUB-COMMAND [ARGUMENTS...]\n"
      "       vaastu-cli SUB-COMMAND --help\n"
      "\n"
      "Prints one line of JSON on stdout (the *-text sub-commands print plain text).\n"
      "An empty argument ('') means \"not set\".\n"
      "Exit status: 0 on success, 2 on a usage error (message on stderr).\n";
  // Starts below every group used here, so the first command always opens the first heading.
  int group = -1;
  for (const Command* c : commands) {
    if (c->group != group) {
      out += "\nSub-commands:\n";
      group = c->group;
    }
    out += "  " + c->name;
    if (!c->synopsis.empty()) out += " " + c->synopsis;
    out += "\n      " + c->summary + "\n";
    if (!c->example.empty()) out += "      Example: " + c->example + "\n";
  }
  return out;
}

std::string commandHelp(const Command& c) {
  std::string out = "Usage: vaastu-cli " + c.name;
  if (!c.synopsis.empty()) out += " " + c.synopsis;
  out += "\n" + c.summary + "\n";
  if (!c.example.empty()) out += "Example: " + c.example + "\n";
  return out;
}

int usageError(const std::string& message) {
  std::cerr << "vaastu-cli: " << message << "\n";
  return kUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0) vaastu::cli::setProgramPath(argv[0]);
  // Drops argv[0]. std::min(argc, 1) keeps the range valid when argc is 0, and args is then empty.
  std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  if (args.empty()) return usageError("missing sub-command (try vaastu-cli --help)");

  const std::string& name = args.front();
  // Top-level help is checked before the registry lookup, so a sub-command registered as "help",
  // "-h" or "--help" would never run.
  if (name == "--help" || name == "-h" || name == "help") {
    std::cout << helpText();
    return 0;
  }
  const auto& commands = registry();
  const auto it = std::find_if(commands.begin(), commands.end(),
                               [&](const Command& c) { return c.name == name; });
  if (it == commands.end())
    return usageError("unknown sub-command \"" + name + "\" (try vaastu-cli --help)");

  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // Per-command help only applies when the flag is the sole argument. "plot --help x" goes to run,
  // where expectArgs reports the wrong count.
  if (rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h")) {
    std::cout << commandHelp(*it);
    return 0;
  }
  try {
    const std::string output = it->run(rest);
    std::cout << output << "\n";
    // Flushes before testing the stream, so a failed write gives status 1 rather than 0.
    std::cout.flush();
    return std::cout ? 0 : kFailureStatus;
  } catch (const vaastu::cli::UsageError& e) {
    // The sub-command name is put before the message: "vaastu-cli: plot: ...".
    return usageError(name + ": " + e.what());
  } catch (const std::exception& e) {
    // Any other exception, including parse errors not turned into UsageError, ends with status 1
    // instead of 2.
    std::cerr << "vaastu-cli: " << name << ": " << e.what() << "\n";
    return kFailureStatus;
  }
}
