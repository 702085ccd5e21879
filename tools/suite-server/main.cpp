// tavo-suite-server: a stand-in for the suite's web service, for offline use and tests.
//
//   tavo-suite-server [serve] --root DIR [--host 127.0.0.1] [--port 0] [--verbose]
//                     [--delay-ms N] [--status CODE] [--truncate-bytes N] [--fault-prefix PATH]
//                     [--endless [--trickle-ms N]] [--log FILE]
//   tavo-suite-server release --archive FILE --build N --base-url URL [--app vaastu]
//                     [--out REGISTRY] [--sign-key FILE]
//   tavo-suite-server keygen --out DIR
//   tavo-suite-server manifest --file MANIFEST
#include <pthread.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "release.h"
#include "suite_server.h"

namespace {

using namespace vaastu::suite;

const char* kUsage =
    "Usage:\n"
    "  tavo-suite-server [serve] [--root DIR] [--host ADDR] [--port N] [--verbose]\n"
    "                    [--delay-ms N] [--status CODE] [--truncate-bytes N] [--fault-prefix "
    "PATH]\n"
    "                    [--endless [--trickle-ms N]] [--log FILE]\n"
    "      Serves DIR under /static/ and the audit PDF service at POST /vaastu/audit/pdf.\n"
    "      Prints the base address as its first line. --root defaults to the sample root;\n"
    "      --host defaults to 127.0.0.1 and --port 0 picks a free port. The fault switches\n"
    "      apply to every path, or to paths starting with --fault-prefix; --endless answers\n"
    "      with a body of zeros that never ends (with --trickle-ms, 16 bytes every N ms).\n"
    "      --log appends one line\n"
    "      per request to FILE: method, path and query, status and body bytes sent.\n"
    "  tavo-suite-server release --archive FILE --build N --base-url URL [--app ID]\n"
    "                    [--out REGISTRY] [--sign-key FILE]\n"
    "      Prints the registry \"windows\" entry for an update archive served from the folder\n"
    "      address URL; with --out, also writes it into that registry file (app ID, default\n"
    "      vaastu). --sign-key signs the release with the secret key in FILE (\"sig\").\n"
    "  tavo-suite-server keygen --out DIR\n"
    "      Writes a new signing key pair: DIR/update.key (secret, keep it private) and\n"
    "      DIR/update.pub (the application's TAVO_UPDATE_PUBLIC_KEY).\n"
    "  tavo-suite-server manifest --file MANIFEST\n"
    "      Rewrites the \"bytes\" of each content manifest entry from its file.\n";

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// --name value pairs and bare --flags; anything else is a usage error.
std::map<std::string, std::string> parseArgs(const std::vector<std::string>& args,
                                             const std::vector<std::string>& valued,
                                             const std::vector<std::string>& flags) {
  std::map<std::string, std::string> out;
  // Later occurrences of the same option overwrite earlier ones in the map, so "--port 1 --port 2"
  // yields "2".
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string name = a, value;
    bool inlineValue = false;
    // Splits "--name=value" at the first '=', e.g. "--port=8080" gives name "--port" and value
    // "8080"; arguments not starting with "--" keep their whole text as the name.
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    // A flag written with an inline value, such as "--verbose=1", skips this branch and, unless
    // the name is also valued, ends as an unknown argument.
    if (std::find(flags.begin(), flags.end(), name) != flags.end() && !inlineValue) {
      out[name] = "1";
    } else if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
        // The next argument is taken as the value whatever it looks like, so "--root --verbose"
        // sets the root to "--verbose".
        value = args[++i];
      }
      out[name] = value;
    } else {
      throw UsageError("unknown argument: " + a);
    }
  }
  return out;
}

// Returns the fallback untouched when the option is absent, without checking it against min and
// max; that lets callers use -1 or 0 for "not given".
long long number(const std::map<std::string, std::string>& args, const std::string& name,
                 long long fallback, long long min, long long max) {
  auto it = args.find(name);
  if (it == args.end()) return fallback;
  long long v = 0;
  const auto& s = it->second;
  // The whole text must parse as a base-10 integer: "12abc" fails the end check, "+5" fails
  // from_chars, and "70000" for a 0 to 65535 range fails the bound check.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < min || v > max)
    throw UsageError(name + " must be a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max));
  return v;
}

int serve(const std::vector<std::string>& rest) {
  auto args = parseArgs(rest,
                        {"--root", "--host", "--port", "--delay-ms", "--status", "--truncate-bytes",
                         "--fault-prefix", "--log", "--trickle-ms"},
                        {"--verbose", "--endless"});
  ServerOptions o;
  o.root = args.count("--root") ? args["--root"] : SUITE_SERVER_SAMPLE_ROOT;
  o.host = args.count("--host") ? args["--host"] : "127.0.0.1";
  o.port = static_cast<int>(number(args, "--port", 0, 0, 65535));
  o.delayMs = static_cast<int>(number(args, "--delay-ms", 0, 0, 3600 * 1000));
  // The fallback 0 lies outside 100 to 599, so a status only falls in that range when one was
  // given.
  o.status = static_cast<int>(number(args, "--status", 0, 100, 599));
  // The fallback -1 lies below the 0 to 2^40 range, so a negative value only comes from an absent
  // option.
  o.truncateBytes = number(args, "--truncate-bytes", -1, 0, 1LL << 40);
  o.faultPrefix = args.count("--fault-prefix") ? args["--fault-prefix"] : "";
  o.verbose = args.count("--verbose") > 0;
  o.endless = args.count("--endless") > 0;
  o.trickleMs = static_cast<int>(number(args, "--trickle-ms", 0, 0, 60 * 1000));
  if (args.count("--log")) o.logFile = args["--log"];

  // Signals are taken by a waiting thread rather than a handler; block them before any
  // worker thread exists so every thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Ignoring SIGPIPE makes writes to a peer that has hung up fail with an error instead of ending
  // the process.
  std::signal(SIGPIPE, SIG_IGN);

  SuiteServer server(o);
  server.bind();
  if (o.host != "127.0.0.1" && o.host != "localhost" && o.host != "::1")
    std::cerr << "warning: listening on " << o.host << ", reachable beyond this machine\n";
  // std::endl flushes, so a process reading this program's output through a pipe gets the address
  // line without waiting for more output.
  std::cout << server.address() << std::endl;  // first line: what clients connect to

  // The server runs on its own thread so this thread can block in sigwait; the captured reference
  // stays valid because the thread is joined before server goes out of scope.
  std::thread serving([&server] { server.run(); });
  int sig = 0;
  // Blocks until SIGINT or SIGTERM arrives; with both signals blocked in every thread, they stay
  // pending until taken here.
  sigwait(&stopSignals, &sig);
  // stop comes before join; joining first would wait on run() indefinitely.
  server.stop();
  serving.join();
  return 0;
}

int release(const std::vector<std::string>& rest) {
  auto args =
      parseArgs(rest, {"--archive", "--build", "--base-url", "--app", "--out", "--sign-key"}, {});
  // Only these three options are mandatory; --app, --out and --sign-key fall back to defaults
  // below.
  for (const char* required : {"--archive", "--build", "--base-url"})
    if (!args.count(required)) throw UsageError(std::string(required) + " is required");
  long long build = number(args, "--build", 0, 1, 1LL << 40);
  const std::string app = args.count("--app") ? args["--app"] : "vaastu";
  // The key file is read only when --sign-key is given, so a missing file matters only in that
  // case.
  const std::string key = args.count("--sign-key") ? readKeyFile(args["--sign-key"]) : "";
  auto entry = windowsEntry(args["--archive"], build, args["--base-url"], app, key);
  // The registry file is written before the entry is printed, so an error while writing leaves
  // nothing printed.
  if (args.count("--out")) putWindowsEntry(args["--out"], app, entry);
  std::cout << entry.dump(2) << std::endl;
  return 0;
}

int keygen(const std::vector<std::string>& rest) {
  auto args = parseArgs(rest, {"--out"}, {});
  if (!args.count("--out")) throw UsageError("--out is required");
  std::cout << writeKeyPair(args["--out"]) << std::endl;
  return 0;
}

int manifest(const std::vector<std::string>& rest) {
  auto args = parseArgs(rest, {"--file"}, {});
  if (!args.count("--file")) throw UsageError("--file is required");
  int changed = refreshManifestBytes(args["--file"]);
  // Chooses the plural ending by count: 1 prints "1 entry updated", 0 or 3 print "0 entries" and
  // "3 entries".
  std::cout << changed << " entr" << (changed == 1 ? "y" : "ies") << " updated" << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string command = "serve";
  // Only a first argument not starting with "--" is a command, so "tavo-suite-server --port 8080"
  // runs serve with all its arguments.
  if (!args.empty() && args[0].rfind("--", 0) != 0) {
    command = args[0];
    args.erase(args.begin());
  }
  try {
    // Help is shown for the "help" command or when the first remaining argument asks for it, e.g.
    // "release --help" prints usage instead of running release.
    if (command == "help" || (!args.empty() && (args[0] == "--help" || args[0] == "-h"))) {
      std::cout << kUsage;
      return 0;
    }
    if (command == "serve") return serve(args);
    if (command == "release") return release(args);
    if (command == "manifest") return manifest(args);
    if (command == "keygen") return keygen(args);
    throw UsageError("unknown command: " + command);
  } catch (const UsageError& e) {
    std::cerr << "tavo-suite-server: " << e.what() << "\n\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "tavo-suite-server: " << e.what() << "\n";
    return 1;
  }
}
