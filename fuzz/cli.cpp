// The command-line tool's arguments: a sub-command's name and its arguments, separated by NUL
// bytes. The tool answers bad arguments with a usage error; any other exception ends it with
// status 1, which arguments alone must never cause.
#include "cli.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

using namespace vaastu::cli;

namespace {

// Files the arguments may name: "@0", "@1", ... after --content or --catalogue stand for these.
// The practice sub-commands read the catalogue at every run, so a small one replaces the
// shipped one (several megabytes) to keep the runs fast.
std::vector<std::string>& files() {
  static std::vector<std::string> paths;
  return paths;
}

const char* const kFileTexts[] = {
    // A small catalogue.
    R"({"hi":{"Health":"स्वास्थ्य","North":"उत्तर","Mar":"मार्च"},"mr":{"Shop":"दुकान"}})",
    // Content whose numbers are not integers, whose plan is not an object and whose audit
    // template is of the wrong shape.
    (R"({"checklist":{"flat":[{"key":"entrance","text":"Entrance","weight":1.5},)"
     R"({"key":"kitchen","text":"Kitchen"}]},"ratings":[{"key":"good","points":"2"},)"
     R"({"key":"poor","points":0}],"bands":[{"min":"x","label":"Weak"}],"plans":{"home":3},)"
     R"("audit":{"zones":{"N":1},"intake":[1],"impact":"x"}})"),
    // Content whose score cannot be an integer.
    (R"({"checklist":{"flat":[{"key":"entrance","weight":9223372036854775807}]},)"
     R"("ratings":[{"key":"good","points":9223372036854775807}],"bands":[{"min":0,"label":"A"}]})"),
    // Not a practice document.
    "[]",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/fuzz-cli-XXXXXX";
  if (!mkdtemp(dir)) return 0;
  for (const char* text : kFileTexts) {
    files().push_back(std::string(dir) + "/file" + std::to_string(files().size()) + ".json");
    std::ofstream(files().back()) << text;
  }
  return 0;
}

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
  // Only the prepared files are read (any other path could be a device or a huge file).
  bool catalogue = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].rfind("--c", 0) != 0) continue;
    if ((args[i] != "--content" && args[i] != "--catalogue") || i + 1 == args.size()) return 0;
    const std::string& name = args[i + 1];
    if (name.size() != 2 || name[0] != '@' || size_t(name[1] - '0') >= files().size()) return 0;
    catalogue = catalogue || args[i] == "--catalogue";
    args[i + 1] = files()[size_t(name[1] - '0')];
    ++i;
  }
  if (command->group == 1 && !catalogue && !files().empty())
    args.insert(args.end(), {"--catalogue", files().front()});
  try {
    (void)command->run(args);
  } catch (const UsageError&) {
  } catch (const std::exception& e) {
    fprintf(stderr, "%s: not a usage error: %s\n", command->name.c_str(), e.what());
    abort();
  }
  return 0;
}
