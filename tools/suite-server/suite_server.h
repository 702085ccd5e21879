#pragma once
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace vaastu::suite {

// Largest audit payload the PDF service reads.
constexpr size_t kMaxPayloadBytes = 1024 * 1024;

struct ServerOptions {
  std::filesystem::path root;  // served under "/static/"
  std::string host = "127.0.0.1";
  int port = 0;          // 0: any free port
  bool verbose = false;  // one line per request on stderr
  // When set, one line per request is appended to this file: method, path with query, status
  // and body bytes sent ("GET /static/x.json?t=1 200 155").
  std::filesystem::path logFile;

  // Fault switches, so clients can be tested against slow, failing and short answers. They
  // apply to every path, or only to paths starting with faultPrefix when it is set.
  int delayMs = 0;               // wait this long before answering
  int status = 0;                // answer this status instead of the route's own
  long long truncateBytes = -1;  // send only this many bytes of a body, then close
  bool endless = false;          // a 200 answer whose body (zeros, no length) never ends
  int trickleMs = 0;             // with endless: a few bytes at a time, this long apart
  std::string faultPrefix;
};

// The stand-in suite server: static files under "/static/" and the audit PDF service.
class SuiteServer {
 public:
  explicit SuiteServer(ServerOptions options);
  ~SuiteServer();
  SuiteServer(const SuiteServer&) = delete;
  SuiteServer& operator=(const SuiteServer&) = delete;

  // Binds the listening socket; gives the port. Throws std::runtime_error on failure.
  int bind();
  // The base address clients use, e.g. "http://127.0.0.1:40123". Valid after bind().
  std::string address() const;
  // Serves until stop() is called (from any thread).
  void run();
  void stop();

 private:
  void routes();
  bool faulted(const httplib::Request& req) const;
  void sendBytes(const httplib::Request& req, httplib::Response& res, std::string body,
                 const std::string& type);
  void sendFile(const httplib::Request& req, httplib::Response& res,
                const std::filesystem::path& file);
  void staticFile(const httplib::Request& req, httplib::Response& res);
  void auditPdf(const httplib::Request& req, httplib::Response& res, std::string body,
                bool tooLarge);
  void pause() const;
  void pauseFor(int ms) const;
  void logRequest(const httplib::Request& req, const httplib::Response& res);

  ServerOptions _options;
  std::filesystem::path _root;  // canonical
  std::unique_ptr<httplib::Server> _server;
  int _port = 0;
  std::atomic<bool> _stopping{false};
  std::atomic<bool> _runReturned{false};
  std::unique_ptr<std::ofstream> _log;
  std::mutex _logMutex;
};

}  // namespace vaastu::suite
