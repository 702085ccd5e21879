// Runs the built tavo-suite-server as a child process on a free loopback port and talks to it over
// real sockets, the way the application does.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/build_info.h"
#include "engine/json.h"
#include "support/test_paths.h"
#include "update_core/update_signing.h"

namespace fs = std::filesystem;
using vaastu::Json;
using vaastu::sha256FileHex;
using vaastu::signUpdateStatement;
using vaastu::updateStatement;
using vaastu::verifyUpdateStatement;

namespace {

// The built server binary; kSampleRoot is the folder it serves when a test gives no root of its
// own.
const std::string kServer = vaastu::test::binDir() + "/tavo-suite-server";
const fs::path kSampleRoot = fs::path(vaastu::test::sourceDir()) / "tools/suite-server/sample-root";

std::string readFile(const fs::path& p) {
  // Binary mode keeps bytes such as carriage returns unchanged, so sizes and digests compare
  // exactly.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
  // Missing parent folders are created first, so nested paths such as root/updates/... can be
  // written directly.
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A fresh folder under the temporary directory, removed at the end of the test.
struct TempDir {
  fs::path path;
  TempDir() {
    std::random_device rd;
    // A random number and the process id keep parallel test runs from picking the same folder.
    path = fs::temp_directory_path() /
           ("suite-server-test-" + std::to_string(rd()) + std::to_string(::getpid()));
    fs::create_directories(path);
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing inside the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Runs a command line (no shell) and gives its exit code and standard output.
struct RunResult {
  // Stays -1 when the pipe cannot be made or the child ends through a signal instead of exiting.
  int code = -1;
  std::string out;
};

// Forks and executes args[0] with stdout sent to a pipe; stderr is inherited from the test.
RunResult runTool(const std::vector<std::string>& args) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], STDOUT_FILENO);
    close(pipefd[0]);
    close(pipefd[1]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // execv does not search PATH, so args[0] must be a full path, which is why the tools are given
    // as /usr/bin/....
    execv(argv[0], argv.data());
    // If exec fails, status 127 ends the forked copy at once, without running the test process's
    // exit handlers.
    _exit(127);
  }
  // The parent closes its write end so that read returns 0 once the child has closed stdout;
  // otherwise the loop below would never end.
  close(pipefd[1]);
  RunResult r;
  char buf[4096];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  int status = 0;
  // Waiting only after the pipe has been drained means a child with a lot of output cannot block
  // on a full pipe while the parent waits.
  waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The server as a child process. Reads the address from its first line.
class ServerProcess {
 public:
  // Port 0 lets the server pick a free port and report it. Extra switches follow the root and
  // port, so each test can add fault options.
  explicit ServerProcess(std::vector<std::string> extra, const fs::path& root = kSampleRoot) {
    std::vector<std::string> args{kServer, "--root", root.string(), "--port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    int pipefd[2];
    // If the pipe fails, _pid stays -1 and the URL stays empty, and the URL check in SetUp reports
    // it.
    if (pipe(pipefd) != 0) return;
    _pid = fork();
    if (_pid == 0) {
      dup2(pipefd[1], STDOUT_FILENO);
      close(pipefd[0]);
      close(pipefd[1]);
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(pipefd[1]);
    // Wrapping the read end in a FILE lets fgets read the first line. The stream stays open until
    // the destructor, so the server's stdout keeps a reader for as long as it runs.
    _out = fdopen(pipefd[0], "r");
    char line[256] = {};
    // fgets waits until the server prints its first line (its URL, at most 255 characters) or
    // closes stdout. Trailing CR and LF are then stripped.
    if (_out && fgets(line, sizeof line, _out)) {
      _url = line;
      while (!_url.empty() && (_url.back() == '\n' || _url.back() == '\r')) _url.pop_back();
    }
  }
  ~ServerProcess() {
    // A process already collected by terminate() is not signalled again. Otherwise SIGKILL and
    // waitpid end it without leaving a zombie.
    if (_pid > 0 && !_reaped) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
    if (_out) fclose(_out);
  }

  const std::string& url() const { return _url; }
  // The processor time the server has used so far (user and system), in seconds.
  double cpuSeconds() const {
    // The fields of /proc/PID/stat come back as one line of text.
    std::ifstream in("/proc/" + std::to_string(_pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // After the name in parentheses: state, then 10 fields before utime and stime.
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 0; i < 11; ++i) rest >> field;
    long long user = 0, system = 0;
    rest >> user >> system;
    // utime and stime are in clock ticks, so dividing by _SC_CLK_TCK gives seconds.
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
  }
  int port() const { return std::stoi(_url.substr(_url.rfind(':') + 1)); }

  // Sends SIGTERM and gives the exit status once the server has ended (nothing on time-out).
  std::optional<int> terminate(int sig = SIGTERM) {
    kill(_pid, sig);
    // Polls without blocking, 500 times 10 ms, so about five seconds before giving up.
    for (int i = 0; i < 500; ++i) {
      int status = 0;
      if (waitpid(_pid, &status, WNOHANG) == _pid) {
        _reaped = true;
        // A death by signal is reported as 128 plus the signal number, so an expected 0 separates
        // a clean exit from being killed.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  httplib::Client client() const {
    // Connects to loopback on the server's port; 5 s to connect and 30 s to read, which covers
    // slow PDF renders.
    httplib::Client c("127.0.0.1", port());
    c.set_connection_timeout(5);
    c.set_read_timeout(30);
    return c;
  }

 private:
  pid_t _pid = -1;
  FILE* _out = nullptr;
  std::string _url;
  bool _reaped = false;
};

// Sends raw bytes and gives everything the server answers until it closes. Used where an HTTP
// client would tidy the request (dot segments) or hide a short body.
std::string rawExchange(int port, const std::string& request) {
  // Opens a plain TCP connection to loopback, so the request bytes reach the server exactly as
  // written.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A failed connection returns an empty answer, which statusOf turns into -1.
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return {};
  }
  // A 10-second receive time-out makes a server that never closes end the read loop with an error
  // instead of hanging the test.
  timeval tv{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  // MSG_NOSIGNAL makes a send to a server that has already closed return an error instead of
  // raising SIGPIPE in the test process.
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string out;
  char buf[8192];
  ssize_t n;
  while ((n = recv(fd, buf, sizeof buf, 0)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fd);
  return out;
}

std::string rawGet(int port, const std::string& target) {
  // "Connection: close" asks the server to close after one answer, which is what ends
  // rawExchange's read loop.
  return rawExchange(port,
                     "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

int statusOf(const std::string& raw) {
  // Anything that does not start with an HTTP/1.1 status line, including an empty answer, gives
  // -1.
  if (raw.rfind("HTTP/1.1 ", 0) != 0) return -1;
  // "HTTP/1.1 " is 9 characters, so "HTTP/1.1 404 Not Found" yields 404.
  return std::stoi(raw.substr(9, 3));
}

// A payload as the application builds it.
Json auditPayload(const std::string& lang) {
  // Every language other than "en" gets the Devanagari texts, including "mr" in the long-audit
  // test.
  bool hi = lang != "en";
  return Json{
      {"lang", lang},
      {"audit",
       {{"client",
         {{"name", hi ? "अनुराधा वर्मा" : "Asha Mehta"}, {"concerns", {hi ? "स्वास्थ्य" : "Health"}}}},
        {"property", {{"type", hi ? "घर" : "Flat"}, {"address", "12, Shanti Nagar, Jaipur"}}},
        {"date", "14 Mar 2026"},
        {"consultant", "R. Sharma"},
        {"score", 72},
        {"summary", "Bright flat with a strong east side."},
        {"strengths", {"Main door opens to the east"}},
        {"intake", {{{"q", "How long have you lived here?"}, {"a", "Two years"}}}},
        {"zones", {{{"name", "North-East"}, {"there", "Kitchen"}, {"notes", ""}}}},
        {"findings",
         {{{"severity", "High"},
           {"zone", hi ? "ईशान" : "North-East"},
           {"issue", hi ? "ईशान कोण में रसोई" : "Kitchen in the north-east"},
           {"reason", "Fire in the water zone."},
           {"remedy", hi ? "चूल्हा आग्नेय कोण में रखें" : "Move the stove to the south-east."}},
          {{"severity", "Low"},
           {"zone", "East"},
           {"issue", "Shoes at the door"},
           {"reason", ""},
           {"remedy", ""}}}},
        {"followup", "4 Apr 2026"},
        {"notes", "No construction work."}}}};
}

// The text of a PDF, through poppler's pdftotext.
std::string pdfText(const std::string& pdf, const fs::path& dir) {
  // The PDF always goes to the same file name in the given folder, so a later call overwrites the
  // earlier one.
  fs::path file = dir / "report.pdf";
  writeFile(file, pdf);
  // "-" sends the extracted UTF-8 text to stdout, where runTool collects it.
  auto r = runTool({"/usr/bin/pdftotext", "-enc", "UTF-8", file.string(), "-"});
  // A failed extraction gives an empty text, so the searches that follow fail instead of passing
  // by chance.
  return r.code == 0 ? r.out : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

class SuiteServerTest : public ::testing::Test {
 protected:
  // One server runs for a whole test suite. The parameterised suites derived from this fixture run
  // the same hooks, so each of them starts its own server in this shared pointer.
  static void SetUpTestSuite() { server = new ServerProcess({}); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    // A server that did not start, or did not print a loopback URL first, fails every test here
    // with the URL it printed.
    ASSERT_EQ(server->url().rfind("http://127.0.0.1:", 0), 0u) << server->url();
  }
  static ServerProcess* server;
};
ServerProcess* SuiteServerTest::server = nullptr;

TEST_F(SuiteServerTest, ServesManifestAndContentWithExactLengthsIgnoringCacheQuery) {
  auto c = server->client();
  // The "?t=" query must not change which file is served.
  auto manifest = c.Get("/static/app-content/vaastu/manifest.json?t=29475123");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->status, 200);
  EXPECT_NE(manifest->get_header_value("Content-Type").find("application/json"), std::string::npos);
  Json doc = Json::parse(manifest->body);
  ASSERT_TRUE(doc["files"].is_object());
  ASSERT_FALSE(doc["files"].empty());
  for (auto& [name, entry] : doc["files"].items()) {
    SCOPED_TRACE(name);
    // Each entry's version and minimum build are checked against the same fixed build number.
    EXPECT_GT(entry["v"].get<long long>(), 425130);
    EXPECT_LE(entry.value("min_build", 0LL), 425130);
    auto file = c.Get("/static/app-content/vaastu/" + entry["path"].get<std::string>());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    // Served size must equal the manifest's "bytes", since a stale length is what the manifest
    // refresh test guards against.
    EXPECT_EQ(static_cast<long long>(file->body.size()), entry["bytes"].get<long long>());
    Json content = Json::parse(file->body);  // the documented practice document shape
    for (const char* key : {"checklist", "plans", "audit"})
      EXPECT_TRUE(content[key].is_object()) << key;
    EXPECT_TRUE(content["audit"]["zone_names"].is_object());
    EXPECT_TRUE(content["audit"]["action_when"].is_object());
  }
}

TEST_F(SuiteServerTest, RegistryListsTheSuiteIncludingThisApp) {
  auto c = server->client();
  auto res = c.Get("/static/tavo-apps.json?t=1");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  Json doc = Json::parse(res->body);
  ASSERT_TRUE(doc["apps"].is_array());
  EXPECT_GE(doc["apps"].size(), 3u);
  bool self = false;
  for (const auto& app : doc["apps"]) {
    for (const char* key : {"id", "name", "emoji", "scheme", "package", "web", "about"})
      EXPECT_TRUE(app[key].is_string()) << key;
    // Set only when the row with id "vaastu" also has "vaastu" as its web folder; each app's page
    // is then fetched with a query that must be ignored.
    if (app["id"] == "vaastu") self = app["web"] == "vaastu";
    // Every app's web page is served.
    auto page = c.Get("/static/" + app["web"].get<std::string>() + "/?do=home&from=vaastu");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200) << app["web"];
    EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos);
  }
  EXPECT_TRUE(self);
}

TEST_F(SuiteServerTest, FolderWithoutSlashRedirectsAndHeadAnswersWithoutBody) {
  // Sent raw so the 301 and its Location header are seen directly rather than followed.
  std::string raw = rawGet(server->port(), "/static/vaastu?from=x");
  EXPECT_EQ(statusOf(raw), 301);
  EXPECT_NE(raw.find("Location: /static/vaastu/"), std::string::npos);

  auto c = server->client();
  // HEAD must give the status of a GET but with no body.
  auto head = c.Head("/static/tavo-apps.json");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_TRUE(head->body.empty());
}

// A request path as a case name; no two paths of the table may read alike, so dots and percent
// signs are spelt out and slashes are kept one for one.
std::string pathName(std::string_view path) {
  // "/" is named by hand because stripping its slash would leave an empty name, which gtest does
  // not accept. For example "/static/..%2f" becomes "static_DotDotPct2f".
  if (path == "/") return "Root";
  std::string name;
  for (char c : path.substr(path.starts_with('/') ? 1 : 0)) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (c == '.') {
      name += "Dot";
    } else if (c == '%') {
      name += "Pct";
    } else {
      name += '_';
    }
  }
  return name;
}

// A separate suite, and so a separate server, for requests that must all answer 404.
class NotFoundTest : public SuiteServerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NotFoundTest, AnswersJson404) {
  // Sent raw so dot segments and percent encodings reach the server unchanged.
  std::string raw = rawGet(server->port(), GetParam());
  EXPECT_EQ(statusOf(raw), 404) << raw.substr(0, 200);
  EXPECT_NE(raw.find("{\"error\""), std::string::npos);
  // Guards against the contents of /etc/passwd, whose first line begins "root:", leaking into any
  // answer.
  EXPECT_EQ(raw.find("root:"), std::string::npos);  // never a system file
}

// The paths cover plain, percent-encoded, mixed-case, encoded-slash, backslash, NUL, dotfile and
// double-slash escapes, plus an extra segment after the PDF route.
INSTANTIATE_TEST_SUITE_P(MissingAndTraversal, NotFoundTest,
                         ::testing::Values("/", "/nothing", "/static/missing.json",
                                           "/static/app-content/vaastu/missing.json",
                                           "/static/../../../../etc/passwd",
                                           "/static/app-content/../../../../../etc/passwd",
                                           "/static/%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
                                           "/static/%2E%2E%2F%2E%2E%2F%2E%2E%2Fetc%2Fpasswd",
                                           "/static/..%2f..%2f..%2f..%2fetc%2fpasswd",
                                           "/static/..%5c..%5cetc%5cpasswd",
                                           "/static/vaastu/%00index.html", "/static/updates/.keep",
                                           "/static//etc/passwd", "/vaastu/audit/pdf/extra"),
                         [](const auto& info) { return pathName(info.param); });

TEST(SuiteServerRoot, SymbolicLinksLeadingOutOfTheRootAreRefused) {
  TempDir tmp;
  fs::path root = tmp.path / "root";
  // Layout: root/inside.txt, an outside secret.txt next to root, root/out pointing to the folder
  // above root, root/secret.txt pointing to the outside file, and root/alias.txt pointing to a
  // file inside.
  writeFile(root / "inside.txt", "inside");
  writeFile(tmp.path / "secret.txt", "secret");
  fs::create_directory_symlink(tmp.path, root / "out");
  fs::create_symlink(tmp.path / "secret.txt", root / "secret.txt");
  fs::create_symlink(root / "inside.txt", root / "alias.txt");  // stays inside: allowed
  // A separate server serves this root, so the shared sample server is not affected.
  ServerProcess srv({}, root);
  auto c = srv.client();
  EXPECT_EQ(c.Get("/static/inside.txt")->status, 200);
  EXPECT_EQ(c.Get("/static/alias.txt")->body, "inside");
  for (const char* path : {"/static/secret.txt", "/static/out/secret.txt"}) {
    auto res = c.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    // Besides the 404, the body must not contain the outside file's text.
    EXPECT_EQ(res->body.find("secret"), std::string::npos) << path;
  }
}

TEST_F(SuiteServerTest, PdfInEnglishHoldsTheClientAndFindings) {
  TempDir tmp;
  auto c = server->client();
  auto res = c.Post("/vaastu/audit/pdf", auditPayload("en").dump(), "application/json");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  EXPECT_NE(res->get_header_value("Content-Type").find("pdf"), std::string::npos);
  // rfind at position 0 checks that the body starts with the PDF header.
  ASSERT_EQ(res->body.rfind("%PDF-", 0), 0u);
  std::string text = pdfText(res->body, tmp.path);
  EXPECT_NE(text.find("Asha Mehta"), std::string::npos) << text;
  EXPECT_NE(text.find("Kitchen in the north-east"), std::string::npos);
  EXPECT_NE(text.find("Findings"), std::string::npos);
  // 72 is the score in the payload.
  EXPECT_NE(text.find("72"), std::string::npos);
}

TEST_F(SuiteServerTest, PdfInHindiShapesDevanagariAndUsesHindiLabels) {
  TempDir tmp;
  auto c = server->client();
  auto res = c.Post("/vaastu/audit/pdf", auditPayload("hi").dump(), "application/json");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  std::string text = pdfText(res->body, tmp.path);
  EXPECT_NE(text.find("अनुराधा वर्मा"), std::string::npos) << text;
  EXPECT_NE(text.find("ईशान कोण में रसोई"), std::string::npos) << text;
  EXPECT_NE(text.find("निष्कर्ष"), std::string::npos);  // "Findings"
  // The Hindi label must replace the English one, not appear beside it.
  EXPECT_EQ(text.find("Findings"), std::string::npos);
  // The Devanagari font travels inside the file.
  writeFile(tmp.path / "fonts.pdf", res->body);
  // pdffonts lists the fonts the file contains, so the Devanagari font must be found there by
  // name.
  auto fonts = runTool({"/usr/bin/pdffonts", (tmp.path / "fonts.pdf").string()});
  EXPECT_NE(fonts.out.find("NotoSansDevanagari"), std::string::npos) << fonts.out;
}

TEST_F(SuiteServerTest, LongAuditRunsOverSeveralPagesAndLenientPayloadStillRenders) {
  // "mr" is not "en", so auditPayload gives the Devanagari texts, and the audit is then made long
  // and partly malformed.
  Json p = auditPayload("mr");
  // Forty findings are added to the two in the payload, every third one High, each with a
  // 600-character reason.
  for (int i = 0; i < 40; ++i)
    p["audit"]["findings"].push_back({{"severity", i % 3 == 0 ? "High" : "Medium"},
                                      {"zone", "N"},
                                      {"issue", "Issue " + std::to_string(i)},
                                      {"reason", std::string(600, 'x')},
                                      {"remedy", "Remedy " + std::to_string(i)}});
  p["audit"]["notes"] = std::string(20000, 'y');  // one paragraph longer than a page
  p["audit"].erase("client");                     // optional members may be missing
  p["audit"]["score"] = nullptr;
  p["audit"]["consultant"] = 42;  // a number where a text belongs reads as text
  auto c = server->client();
  auto res = c.Post("/vaastu/audit/pdf", p.dump(), "application/json");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  TempDir tmp;
  writeFile(tmp.path / "long.pdf", res->body);
  auto info = runTool({"/usr/bin/pdfinfo", (tmp.path / "long.pdf").string()});
  // pdfinfo prints a line "Pages:" followed by the count; stoi skips the spaces after the
  // 6-character label.
  auto at = info.out.find("Pages:");
  ASSERT_NE(at, std::string::npos);
  EXPECT_GE(std::stoi(info.out.substr(at + 6)), 4);
  std::string text = pdfText(res->body, tmp.path);
  // "Issue 39" is the last finding added, so seeing it shows that the output was not cut short.
  EXPECT_NE(text.find("Issue 39"), std::string::npos);
  EXPECT_NE(text.find("42"), std::string::npos);
}

// A word with no break of its own is broken every few dozen characters and laid out a window
// at a time: its cost grows with its length, not with the square of it.
TEST_F(SuiteServerTest, AnUnbrokenWordCostsTimeInProportionToItsLength) {
  auto c = server->client();
  // The read time-out is raised to 120 s because the largest body, 800 kB, takes far longer than
  // the usual 30 s allows.
  c.set_read_timeout(120);
  auto render = [&](size_t bytes) {
    Json p = auditPayload("en");
    p["audit"]["findings"][0]["reason"] = std::string(bytes, 'w');
    // Only the server's own processor time is measured, taken before and after each request, so
    // time spent in the test process does not count.
    const double before = server->cpuSeconds();
    auto res = c.Post("/vaastu/audit/pdf", p.dump(), "application/json");
    EXPECT_TRUE(res && res->status == 200) << bytes;
    return server->cpuSeconds() - before;
  };
  // An absolute bound: 200 kB of one word must render in under 30 s of processor time.
  EXPECT_LT(render(200'000), 30.0);
  // Processor time, not wall time, and a wide margin: 8 times the text may cost up to 16 times
  // the time on a busy machine; the square would be 64 times.
  const double small = std::max(render(100'000), 0.05);
  const double large = render(800'000);
  // 800 kB is 8 times 100 kB; the bound of 16 times the time lies well below the 64 times a
  // quadratic cost would take.
  EXPECT_LT(large, 16 * small) << small << " s for 100 kB, " << large << " s for 800 kB";
}

// One malformed body and the case name used for it.
struct BadPayload {
  const char* name;
  std::string body;
};

// Case names are shown instead of bodies, which may hold bytes that are not UTF-8.
void PrintTo(const BadPayload& c, std::ostream* os) {
  *os << c.name;
}

class BadPayloadTest : public SuiteServerTest, public ::testing::WithParamInterface<BadPayload> {};

TEST_P(BadPayloadTest, Answers400WithJsonError) {
  auto c = server->client();
  auto res = c.Post("/vaastu/audit/pdf", GetParam().body, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400) << res->body;
  // Parsed without exceptions, so a body that is not JSON fails the next assertion instead of
  // aborting the test.
  Json error = Json::parse(res->body, nullptr, false);
  ASSERT_TRUE(error.is_object()) << res->body;
  EXPECT_TRUE(error["error"].is_string());
}

// Bodies that are empty, not JSON, cut short, of the wrong top-level type, without "audit", or
// with members of the wrong type, plus text that is not UTF-8. Each must give 400 with a JSON
// error object.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BadPayloadTest,
    ::testing::Values(BadPayload{"Empty", ""}, BadPayload{"NotJson", "<html>"},
                      BadPayload{"Truncated", "{\"audit\": {"}, BadPayload{"Array", "[1,2]"},
                      BadPayload{"NoAudit", R"({"lang":"en"})"},
                      BadPayload{"AuditText", R"({"audit":"x"})"},
                      BadPayload{"FindingsText", R"({"audit":{"findings":"none"}})"},
                      BadPayload{"FindingNotObject", R"({"audit":{"findings":[1]}})"},
                      BadPayload{"ClientList", R"({"audit":{"client":[]}})"},
                      BadPayload{"ScoreText", R"({"audit":{"score":"high"}})"},
                      BadPayload{"SummaryObject", R"({"audit":{"summary":{"a":1}}})"},
                      BadPayload{"BadUtf8", std::string("{\"audit\":{\"notes\":\"\xff\xfe\"}}")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SuiteServerTest, OversizedPayloadIsRefusedWith413AndServerKeepsServing) {
  auto c = server->client();
  // The notes alone are 1 MiB plus 10 bytes, so the body is just over one mebibyte.
  std::string big =
      R"({"lang":"en","audit":{"notes":")" + std::string(1024 * 1024 + 10, 'a') + "\"}}";
  auto res = c.Post("/vaastu/audit/pdf", big, "application/json");
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 413);
  EXPECT_NE(res->body.find("error"), std::string::npos);
  // The same client is used again to show that the refused upload did not stop the server.
  auto after = c.Get("/static/tavo-apps.json");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

TEST_F(SuiteServerTest, PdfRouteOnlyTakesPost) {
  auto c = server->client();
  auto res = c.Get("/vaastu/audit/pdf");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 405);
  EXPECT_EQ(res->get_header_value("Allow"), "POST");
}

// ---------------------------------------------------------------------------------------------
// Lifecycle and fault switches

TEST(SuiteServerLifecycle, PrintsLoopbackAddressFirstAndStopsCleanlyOnSignals) {
  // Each signal gets two fresh servers, showing both that separate starts get different ports and
  // that each exits with status 0.
  for (int sig : {SIGTERM, SIGINT}) {
    ServerProcess a({}), b({});
    ASSERT_EQ(a.url().rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_NE(a.port(), b.port());  // port 0 picks a free port each time
    EXPECT_EQ(a.terminate(sig), std::optional<int>(0));
    EXPECT_EQ(b.terminate(sig), std::optional<int>(0));
  }
}

TEST(SuiteServerLifecycle, BadArgumentsAndRootAreReported) {
  // Bad switches and values exit with status 2; a root that does not exist exits with 1.
  EXPECT_EQ(runTool({kServer, "--port", "http"}).code, 2);
  EXPECT_EQ(runTool({kServer, "--bogus"}).code, 2);
  EXPECT_EQ(runTool({kServer, "--root", "/nonexistent/folder"}).code, 1);
}

TEST(SuiteServerFaults, DelayHoldsEveryAnswer) {
  // Every answer is held back about 400 ms.
  ServerProcess srv({"--delay-ms", "400"});
  auto c = srv.client();
  auto start = std::chrono::steady_clock::now();
  auto res = c.Get("/static/tavo-apps.json");
  auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // The check allows slightly less than the full 400 ms.
  EXPECT_GE(elapsed, std::chrono::milliseconds(380));

  // A client with a shorter time-out than the delay gives up.
  auto impatient = srv.client();
  // Zero seconds and 100 000 microseconds: a 100 ms read time-out, shorter than the delay, so the
  // request must fail.
  impatient.set_read_timeout(0, 100 * 1000);
  EXPECT_FALSE(impatient.Get("/static/tavo-apps.json"));
  // A delayed server still stops at once.
  EXPECT_EQ(srv.terminate(), std::optional<int>(0));
}

TEST(SuiteServerFaults, ForcedStatusForEveryRouteOrOnlyUnderAPrefix) {
  {
    ServerProcess srv({"--status", "503"});
    auto c = srv.client();
    // With no prefix, the forced status applies to static files and to the PDF route alike.
    EXPECT_EQ(c.Get("/static/tavo-apps.json")->status, 503);
    EXPECT_EQ(c.Post("/vaastu/audit/pdf", auditPayload("en").dump(), "application/json")->status,
              503);
  }
  {
    ServerProcess srv({"--status", "500", "--fault-prefix", "/static/app-content/"});
    auto c = srv.client();
    EXPECT_EQ(c.Get("/static/app-content/vaastu/manifest.json?t=5")->status, 500);
    // With a prefix, paths outside it are still served normally.
    EXPECT_EQ(c.Get("/static/tavo-apps.json")->status, 200);
  }
}

TEST(SuiteServerFaults, TruncationAnnouncesTheFullLengthThenHangsUp) {
  // The full manifest from the sample root, whose length the truncated answer must still announce.
  std::string full = readFile(kSampleRoot / "app-content/vaastu/manifest.json");
  ASSERT_GT(full.size(), 20u);
  ServerProcess srv({"--truncate-bytes", "10"});
  std::string raw = rawGet(srv.port(), "/static/app-content/vaastu/manifest.json?t=1");
  EXPECT_EQ(statusOf(raw), 200);
  // The header promises the full length while only 10 bytes follow, as the next check shows.
  EXPECT_NE(raw.find("Content-Length: " + std::to_string(full.size())), std::string::npos) << raw;
  // The body begins after the first blank line that ends the headers.
  auto bodyAt = raw.find("\r\n\r\n");
  ASSERT_NE(bodyAt, std::string::npos);
  EXPECT_EQ(raw.substr(bodyAt + 4), full.substr(0, 10));

  // An HTTP client sees a failed read, not a short success.
  auto c = srv.client();
  // httplib reports the short body as a failed request rather than a short success.
  EXPECT_FALSE(c.Get("/static/app-content/vaastu/manifest.json"));
  // The PDF route is cut the same way.
  auto pdf = c.Post("/vaastu/audit/pdf", auditPayload("en").dump(), "application/json");
  EXPECT_FALSE(pdf);
}

// ---------------------------------------------------------------------------------------------
// Sub-commands

TEST(SuiteServerRelease, BuildsTheWindowsEntryAndWritesItIntoARegistryServedByTheServer) {
  TempDir tmp;
  fs::path root = tmp.path / "root";
  fs::create_directories(root / "updates");
  fs::copy_file(kSampleRoot / "tavo-apps.json", root / "tavo-apps.json");
  // The archive is 12345 bytes, which must come back as "size" and as the downloaded length.
  std::string archive(12345, 'z');
  // The space in the name must come out as %20 in the published URL.
  writeFile(root / "updates/vaastu-425200 win.zip", archive);

  // "release" prints the new Windows entry on stdout and writes it into the registry given by
  // --out.
  auto printed =
      runTool({kServer, "release", "--archive", (root / "updates/vaastu-425200 win.zip").string(),
               "--build", "425200", "--base-url", "http://127.0.0.1:1/static/updates/", "--out",
               (root / "tavo-apps.json").string()});
  ASSERT_EQ(printed.code, 0);
  Json entry = Json::parse(printed.out);
  EXPECT_EQ(entry, (Json{{"build", 425200},
                         {"zip", "http://127.0.0.1:1/static/updates/vaastu-425200%20win.zip"},
                         {"size", 12345}}));

  Json registry = Json::parse(readFile(root / "tavo-apps.json"));
  Json original = Json::parse(readFile(kSampleRoot / "tavo-apps.json"));
  ASSERT_EQ(registry["apps"].size(), original["apps"].size());
  // Rows are compared in order. Only the vaastu row gains "windows", and once that is removed
  // every row equals the original.
  for (size_t i = 0; i < registry["apps"].size(); ++i) {
    Json row = registry["apps"][i];
    if (row["id"] == "vaastu") {
      EXPECT_EQ(row["windows"], entry);
      row.erase("windows");
    }
    EXPECT_EQ(row, original["apps"][i]);  // everything else kept, in order
  }

  // The archive is then downloadable with exactly "size" bytes.
  ServerProcess srv({}, root);
  // The request uses %20, so the server must decode it back to the space in the file name.
  auto res = srv.client().Get("/static/updates/vaastu-425200%20win.zip");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body.size(), 12345u);
  // A .zip file is served as application/zip.
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/zip");
}

TEST(SuiteServerRelease, CreatesARegistryAndRefusesBadInput) {
  TempDir tmp;
  writeFile(tmp.path / "a.zip", "PK");
  fs::path reg = tmp.path / "new.json";
  // --out names a file that does not exist yet, so release must create a registry.
  ASSERT_EQ(runTool({kServer, "release", "--archive", (tmp.path / "a.zip").string(), "--build",
                     "425131", "--base-url", "https://example.invalid/u", "--out", reg.string()})
                .code,
            0);
  Json doc = Json::parse(readFile(reg));
  ASSERT_EQ(doc["apps"].size(), 1u);
  EXPECT_EQ(doc["apps"][0]["id"], "vaastu");
  // The base URL has no trailing slash here, so release adds one before the file name.
  EXPECT_EQ(doc["apps"][0]["windows"]["zip"], "https://example.invalid/u/a.zip");

  std::string a = (tmp.path / "a.zip").string();
  // Refusals follow: an archive that does not exist, build 0, a file: base URL, no --build, and a
  // registry that is not an object.
  EXPECT_NE(runTool({kServer, "release", "--archive", (tmp.path / "none.zip").string(), "--build",
                     "1", "--base-url", "http://x"})
                .code,
            0);
  EXPECT_NE(
      runTool({kServer, "release", "--archive", a, "--build", "0", "--base-url", "http://x"}).code,
      0);
  EXPECT_NE(
      runTool({kServer, "release", "--archive", a, "--build", "5", "--base-url", "file:///tmp"})
          .code,
      0);
  EXPECT_NE(runTool({kServer, "release", "--archive", a, "--base-url", "http://x"}).code, 0);
  // A registry whose top level is an array must be refused.
  writeFile(tmp.path / "broken.json", "[1]");
  EXPECT_NE(runTool({kServer, "release", "--archive", a, "--build", "5", "--base-url", "http://x",
                     "--out", (tmp.path / "broken.json").string()})
                .code,
            0);
  // The refused registry is left byte for byte as it was.
  EXPECT_EQ(readFile(tmp.path / "broken.json"), "[1]");
}

TEST(SuiteServerKeys, KeygenWritesAPrivateKeyPairThatSignsReleasesTheAppAccepts) {
  TempDir tmp;
  fs::path keys = tmp.path / "keys";
  // keygen writes update.key and update.pub into the --out folder and prints the public key.
  auto made = runTool({kServer, "keygen", "--out", keys.string()});
  ASSERT_EQ(made.code, 0);
  const std::string pub = readFile(keys / "update.pub");
  EXPECT_EQ(made.out, pub);
  // Only the owner may read and write the private key (mode 0600).
  EXPECT_EQ((fs::status(keys / "update.key").permissions() & fs::perms::all),
            fs::perms::owner_read | fs::perms::owner_write);
  // An existing pair is never replaced.
  EXPECT_NE(runTool({kServer, "keygen", "--out", keys.string()}).code, 0);
  // The second keygen fails and leaves the public key unchanged.
  EXPECT_EQ(readFile(keys / "update.pub"), pub);

  writeFile(tmp.path / "vaastu-425131.zip", std::string(777, 'q'));
  // Signing with --sign-key adds a "sig" member to the printed entry.
  auto printed =
      runTool({kServer, "release", "--archive", (tmp.path / "vaastu-425131.zip").string(),
               "--build", "425131", "--base-url", "http://127.0.0.1:1/u", "--sign-key",
               (keys / "update.key").string()});
  ASSERT_EQ(printed.code, 0);
  Json entry = Json::parse(printed.out);
  std::vector<std::string> order;
  for (auto& [k, v] : entry.items()) order.push_back(k);
  // "sig" comes after build, zip and size, in this fixed order.
  EXPECT_EQ(order, (std::vector<std::string>{"build", "zip", "size", "sig"}));
  // The public key file ends in newlines, which are stripped before verification.
  std::string trimmedPub = pub.substr(0, pub.find_last_not_of("\n") + 1);
  const std::string digest = *sha256FileHex((tmp.path / "vaastu-425131.zip").string());
  // The signed statement covers the app id, build, size and SHA-256 digest of the archive; the
  // same signature fails for build 425132.
  EXPECT_TRUE(verifyUpdateStatement(trimmedPub, updateStatement("vaastu", 425131, 777, digest),
                                    entry["sig"].get<std::string>()));
  EXPECT_FALSE(verifyUpdateStatement(trimmedPub, updateStatement("vaastu", 425132, 777, digest),
                                     entry["sig"].get<std::string>()));
  // A file that is not a key is refused.
  writeFile(tmp.path / "bad.key", "not a key\n");
  // A file that does not hold a key makes release fail.
  EXPECT_NE(runTool({kServer, "release", "--archive", (tmp.path / "vaastu-425131.zip").string(),
                     "--build", "425131", "--base-url", "http://x", "--sign-key",
                     (tmp.path / "bad.key").string()})
                .code,
            0);
}

TEST(SuiteServerKeys, TheTestKeyPairMatches) {
  // The application's default update key is the public half of the committed test pair.
  const fs::path keys = fs::path(vaastu::test::sourceDir()) / "tools/suite-server/test-keys";
  std::string secret = readFile(keys / "update.key"), pub = readFile(keys / "update.pub");
  // Trailing newlines are stripped from both halves before signing and verifying.
  secret.erase(secret.find_last_not_of("\n") + 1);
  pub.erase(pub.find_last_not_of("\n") + 1);
  const auto sig = signUpdateStatement(secret, "x");
  ASSERT_TRUE(sig);
  EXPECT_TRUE(verifyUpdateStatement(pub, "x", *sig));
  // The committed public key must equal the key built into the application.
  EXPECT_EQ(pub, vaastu::updatePublicKey());
}

TEST(SuiteServerManifest, SampleManifestMatchesItsFilesAndRefreshFixesAStaleLength) {
  // The sample content is meant to be refreshed; a stale "bytes" would make every client skip it.
  TempDir tmp;
  // The sample content is copied so that refreshing and changing files never touches the committed
  // sample.
  fs::copy(kSampleRoot / "app-content", tmp.path / "app-content", fs::copy_options::recursive);
  fs::path manifest = tmp.path / "app-content/vaastu/manifest.json";
  auto unchanged = runTool({kServer, "manifest", "--file", manifest.string()});
  ASSERT_EQ(unchanged.code, 0);
  // The committed sample must already match its files, so a refresh changes 0 entries.
  EXPECT_EQ(unchanged.out, "0 entries updated\n") << "run the manifest command on the sample root";

  Json doc = Json::parse(readFile(manifest));
  // Only the first entry's file is grown by one byte.
  auto& entry = doc["files"].begin().value();
  fs::path file = manifest.parent_path() / entry["path"].get<std::string>();
  writeFile(file, readFile(file) + " ");
  auto fixed = runTool({kServer, "manifest", "--file", manifest.string()});
  // One changed entry is reported in the singular.
  EXPECT_EQ(fixed.out, "1 entry updated\n");
  // The refreshed "bytes" must equal the file's new size on disk.
  EXPECT_EQ(Json::parse(readFile(manifest))["files"].begin().value()["bytes"].get<long long>(),
            static_cast<long long>(fs::file_size(file)));
}
