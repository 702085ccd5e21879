/*
 * Shared helpers for the command-line commands: the command list, locating shipped data files, and
 * strict parsing of arguments, JSON and numbers. Bad input throws UsageError with a message naming
 * the offending value. setProgramPath stores the program path that shippedFile later uses to find
 * the installed share folder, falling back to the source asset folder.
 */
#include "cli.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/build_info.h"
#include "engine/json_util.h"

namespace vaastu::cli {

std::vector<Command>& registry() {
  // Function-local so that Registrar objects of any translation unit can use it.
  static std::vector<Command> commands;
  return commands;
}

namespace {

// Empty until setProgramPath is called; shippedFile then goes straight to the source asset folder.
std::string& programPath() {
  static std::string path;
  return path;
}

}  // namespace

void setProgramPath(std::string path) {
  programPath() = std::move(path);
}

std::string shippedFile(std::string_view name, std::string_view sourcePath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path program(programPath());
  // A bare program name is looked up in PATH: with PATH "/usr/bin:/opt/v/bin" and "vaastu",
  // /usr/bin/vaastu is tried and then /opt/v/bin/vaastu. Empty PATH entries give a candidate with
  // no folder and are skipped.
  if (!program.empty() && !program.has_parent_path()) {
    // Started through PATH: the first of its folders that holds the program.
#ifdef _WIN32
    const char separator = ';';
#else
    const char separator = ':';
#endif
    const char* env = std::getenv("PATH");
    std::string_view dirs = env ? env : "";
    while (!dirs.empty()) {
      const auto end = dirs.find(separator);
      const fs::path candidate = fs::path(std::string(dirs.substr(0, end))) / program;
      if (!candidate.parent_path().empty() && fs::is_regular_file(candidate, ec)) {
        program = candidate;
        break;
      }
      dirs = end == std::string_view::npos ? std::string_view() : dirs.substr(end + 1);
    }
  }
  if (program.has_parent_path()) {
    // Installed layout: the program's folder, up one, then share/vaastu/<name>; /opt/v/bin/vaastu
    // leads to /opt/v/share/vaastu/<name> after normalizing.
    const fs::path installed =
        program.parent_path() / ".." / "share" / "vaastu" / fs::path(std::string(name));
    if (fs::is_regular_file(installed, ec)) return installed.lexically_normal().string();
  }
  // Fallback when no installed file exists or the program path has no folder.
  return sourceAssetsDir() + "/" + std::string(sourcePath);
}

std::string dump(const Json& value) {
  // Compact output; invalid UTF-8 in texts is replaced rather than raising an error.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void expectArgs(const std::vector<std::string>& args, std::size_t count,
                std::string_view synopsis) {
  // The count must match exactly; two expected and three given reads "expected 2 arguments
  // (synopsis), got 3".
  if (args.size() == count) return;
  std::string msg = "expected " + std::to_string(count) + " argument" + (count == 1 ? "" : "s");
  if (!synopsis.empty()) msg += " (" + std::string(synopsis) + ")";
  msg += ", got " + std::to_string(args.size());
  throw UsageError(msg);
}

Json parseJson(std::string_view what, const std::string& text) {
  JsonRefusal why = JsonRefusal::None;
  // Parsing is bounded by the document limits, and each kind of refusal maps to its own message.
  std::optional<Json> value = parseJsonLimited(text, json_limits::kDocument, &why);
  if (value) return std::move(*value);
  if (why == JsonRefusal::TooDeep) throw UsageError(std::string(what) + " nests too deeply");
  if (why == JsonRefusal::TooLarge) throw UsageError(std::string(what) + " is too large");
  throw UsageError(std::string(what) + " is not valid JSON");
}

Json parsePlacements(std::string_view what, const std::string& text) {
  Json value = parseJson(what, text);
  if (!value.is_object())
    throw UsageError(std::string(what) + " must be a JSON object mapping names to direction codes");
  // Only the values are checked to be texts; the keys are any names.
  for (auto it = value.begin(); it != value.end(); ++it)
    if (!it.value().is_string())
      throw UsageError(std::string(what) + ": the value of \"" + it.key() +
                       "\" must be a direction code text");
  return value;
}

double parsePositiveNumber(std::string_view what, const std::string& text) {
  std::string_view s = text;
  // A leading '+' is dropped first, then the whole rest must parse: "+2.5" gives 2.5, "2.5m" stops
  // before "m" and throws, and "inf", "nan", 0 or negatives are refused.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value) ||
      value <= 0)
    throw UsageError(std::string(what) + " must be a positive number, got \"" + text + "\"");
  return value;
}

ParsedArgs parseOptions(const std::vector<std::string>& args, const std::set<std::string>& known) {
  ParsedArgs out;
  bool optionsDone = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Arguments shorter than three characters or not starting with "--" are kept as positional, so
    // "-5" is a value, not an option.
    if (optionsDone || a.size() < 3 || a.compare(0, 2, "--") != 0) {
      out.positional.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsDone = true;
      continue;
    }
    std::string name = a.substr(2);
    std::string value;
    // "--name=value" splits at the first '='; otherwise the next argument is the value whatever it
    // looks like, so "--out --x" sets out to "--x". A repeated option keeps its last value.
    const auto eq = name.find('=');
    if (eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    if (!known.count(name)) throw UsageError("unknown option --" + name);
    if (eq == std::string::npos) {
      if (i + 1 >= args.size()) throw UsageError("option --" + name + " needs a value");
      value = args[++i];
    }
    out.options[name] = value;
  }
  return out;
}

}  // namespace vaastu::cli
