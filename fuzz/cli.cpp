// The command-line tool's arguments: a sub-command's name and its arguments, separated by NUL
// bytes. The tool answers bad arguments with a usage error; any
// other exception ends it with status 1, which arguments alone must never cause.
#include "cli.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

using namespace vaastu::cli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += char(data[i]);
  }
  const auto& commands = registry();
  const auto command = std::find_if(commands.begin(), commands.end(),
                                    [&](const Command& c) { return c.name == args.front(); });
  if (command == commands.end()) return 0;
  args.erase(args.begin());
  // Files named on the command line are the caller's business: keep the shipped ones.
  for (const std::string& a : args)
    if (a.rfind("--c", 0) == 0) return 0;
  try {
    (void)command->run(args);
  } catch (const UsageError&) {
  } catch (const std::exception& e) {
    fprintf(stderr, "%s: not a usage error: %s\n", command->name.c_str(), e.what());
    abort();
  }
  return 0;
}
