#include "suite_server.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "audit_report.h"
#include "engine/json.h"
#include "static_files.h"

namespace vaastu::suite {
namespace fs = std::filesystem;

namespace {

// Bodies between the PDF limit and this are read and thrown away so the client gets a clean
// 413 instead of a reset connection; beyond it the HTTP layer refuses on its own.
constexpr size_t kHardBodyLimit = 64 * 1024 * 1024;
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kTrickleBytes = 16;

// Body bytes handed to the socket for the request this thread is answering (streamed bodies
// count what was actually sent, so a truncated answer logs its real length).
thread_local long long tStreamedBytes = 0;

void jsonError(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(Json{{"error", message}}.dump(), "application/json; charset=utf-8");
}

}  // namespace

SuiteServer::SuiteServer(ServerOptions options)
    : _options(std::move(options)), _server(std::make_unique<httplib::Server>()) {
  std::error_code ec;
  _root = fs::canonical(_options.root, ec);
  if (ec || !fs::is_directory(_root))
    throw std::runtime_error("root folder not found: " + _options.root.string());
  if (!_options.logFile.empty()) {
    _log = std::make_unique<std::ofstream>(_options.logFile, std::ios::app);
    if (!*_log) throw std::runtime_error("cannot open the log file: " + _options.logFile.string());
  }
  routes();
}

SuiteServer::~SuiteServer() = default;

int SuiteServer::bind() {
  if (_options.port == 0) {
    _port = _server->bind_to_any_port(_options.host);
    if (_port < 0) throw std::runtime_error("cannot listen on " + _options.host);
  } else {
    if (!_server->bind_to_port(_options.host, _options.port))
      throw std::runtime_error("cannot listen on " + _options.host + ":" +
                               std::to_string(_options.port));
    _port = _options.port;
  }
  return _port;
}

std::string SuiteServer::address() const {
  const std::string& h = _options.host;
  bool v6 = h.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + h + "]" : h) + ":" + std::to_string(_port);
}

void SuiteServer::run() {
  _server->listen_after_bind();
  _runReturned = true;
}

void SuiteServer::stop() {
  _stopping = true;
  // The listener ignores a stop that comes before its loop has started (a signal right after
  // the address was printed), so wait for the loop first.
  while (!_server->is_running() && !_runReturned)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  _server->stop();
}

bool SuiteServer::faulted(const httplib::Request& req) const {
  return _options.faultPrefix.empty() || req.path.rfind(_options.faultPrefix, 0) == 0;
}

// Sleeps in short steps so a stop request is not held up by a long configured delay.
void SuiteServer::pause() const {
  pauseFor(_options.delayMs);
}

void SuiteServer::pauseFor(int ms) const {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!_stopping && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void SuiteServer::routes() {
  auto& s = *_server;
  s.set_payload_max_length(kHardBodyLimit);
  s.set_read_timeout(15);
  s.set_write_timeout(30);
  // Streamed bodies go out in many writes; without this, small writes wait for delayed ACKs.
  s.set_tcp_nodelay(true);
  s.set_default_headers({{"Cache-Control", "no-cache"}, {"X-Content-Type-Options", "nosniff"}});

  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    tStreamedBytes = 0;
    if (!faulted(req)) return httplib::Server::HandlerResponse::Unhandled;
    if (_options.delayMs > 0) pause();
    if (_options.status > 0) {
      res.status = _options.status;
      res.set_content(
          Json{{"error", "status forced by the server's fault switch"}, {"status", _options.status}}
              .dump(),
          "application/json; charset=utf-8");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // Errors from routing (unknown path, refused body) answer in JSON like the handlers do.
  s.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const char* reason = res.status == 404   ? "not found"
                             : res.status == 413 ? "the request body is too large"
                             : res.status == 400 ? "bad request"
                                                 : "the request failed";
        res.set_content(Json{{"error", reason}}.dump(), "application/json; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
      }));
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    jsonError(res, 500, "internal error");
  });
  s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    if (_options.verbose)
      std::cerr << req.method << ' ' << req.target << ' ' << res.status << std::endl;
    if (_log) logRequest(req, res);
  });

  s.Get("/static",
        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/static/", 301); });
  s.Get(R"(/static/(.*))",
        [this](const httplib::Request& req, httplib::Response& res) { staticFile(req, res); });

  s.Get("/vaastu/audit/pdf", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Allow", "POST");
    jsonError(res, 405, "use POST with the audit as JSON");
  });
  s.Post("/vaastu/audit/pdf", [this](const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& reader) {
    std::string body;
    bool tooLarge = false;
    reader([&](const char* data, size_t length) {
      if (tooLarge || body.size() + length > kMaxPayloadBytes) {
        tooLarge = true;
        body.clear();
        body.shrink_to_fit();
      } else {
        body.append(data, length);
      }
      return true;
    });
    auditPdf(req, res, std::move(body), tooLarge);
  });
}

void SuiteServer::logRequest(const httplib::Request& req, const httplib::Response& res) {
  // Plain bodies go out whole (HEAD sends none); streamed ones were counted as they went.
  long long sent = tStreamedBytes;
  if (req.method != "HEAD") sent += static_cast<long long>(res.body.size());
  std::lock_guard<std::mutex> lock(_logMutex);
  *_log << req.method << ' ' << req.target << ' ' << res.status << ' ' << sent << '\n';
  _log->flush();
}

void SuiteServer::staticFile(const httplib::Request& req, httplib::Response& res) {
  if (_options.endless && faulted(req)) {
    // Chunked, without a length: only the client can end it.
    res.set_chunked_content_provider(
        "application/octet-stream", [this](size_t, httplib::DataSink& sink) {
          static const std::string zeros(kChunk, '\0');
          // A trickle: a little data often enough that no time-out
          // between chunks ever fires.
          const size_t size = _options.trickleMs > 0 ? kTrickleBytes : zeros.size();
          if (_options.trickleMs > 0) pauseFor(_options.trickleMs);
          // Ends when the client hangs up (the write fails) or the
          // server stops.
          if (_stopping || !sink.write(zeros.data(), size)) return false;
          tStreamedBytes += static_cast<long long>(size);
          return true;
        });
    return;
  }
  auto target = resolveStatic(_root, req.matches[1].str());
  if (!target) return jsonError(res, 404, "not found");
  if (target->directory && (req.path.empty() || req.path.back() != '/')) {
    // Relative links of the app pages expect the folder form of the address.
    res.set_redirect(req.path + "/", 301);
    return;
  }
  sendFile(req, res, target->file);
}

void SuiteServer::sendBytes(const httplib::Request& req, httplib::Response& res, std::string body,
                            const std::string& type) {
  long long cut = _options.truncateBytes;
  if (cut < 0 || !faulted(req) || static_cast<size_t>(cut) >= body.size()) {
    res.set_content(body, type);
    return;
  }
  // Announce the whole length, send the first bytes and hang up.
  auto shared = std::make_shared<std::string>(std::move(body));
  res.set_content_provider(
      shared->size(), type, [shared, cut](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset >= static_cast<size_t>(cut)) return false;
        sink.write(shared->data() + offset, static_cast<size_t>(cut) - offset);
        tStreamedBytes += static_cast<long long>(cut) - static_cast<long long>(offset);
        return true;
      });
}

void SuiteServer::sendFile(const httplib::Request& req, httplib::Response& res,
                           const fs::path& file) {
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
  if (ec || !*in) return jsonError(res, 404, "not found");
  size_t limit = size;
  if (_options.truncateBytes >= 0 && faulted(req) &&
      static_cast<uintmax_t>(_options.truncateBytes) < size)
    limit = static_cast<size_t>(_options.truncateBytes);
  // Archives can be large, so files are streamed rather than read whole.
  res.set_content_provider(static_cast<size_t>(size), mimeTypeFor(file),
                           [in, limit](size_t offset, size_t length, httplib::DataSink& sink) {
                             if (offset >= limit) return false;
                             std::string buffer(std::min({length, kChunk, limit - offset}), '\0');
                             in->seekg(static_cast<std::streamoff>(offset));
                             in->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                             auto got = static_cast<size_t>(in->gcount());
                             if (got == 0) return false;  // the file shrank while being sent
                             sink.write(buffer.data(), got);
                             tStreamedBytes += static_cast<long long>(got);
                             return true;
                           });
}

void SuiteServer::auditPdf(const httplib::Request& req, httplib::Response& res, std::string body,
                           bool tooLarge) {
  if (tooLarge) return jsonError(res, 413, "the audit payload is larger than 1 MiB");
  AuditReport report;
  try {
    report = parseAuditPayload(body);
  } catch (const PayloadError& e) {
    return jsonError(res, 400, std::string("not an audit payload: ") + e.what());
  }
  std::string pdf;
  try {
    pdf = renderAuditPdf(report);
  } catch (const std::exception&) {
    return jsonError(res, 500, "the PDF could not be made");
  }
  res.set_header("Content-Disposition", "inline; filename=\"vaastu-audit.pdf\"");
  sendBytes(req, res, std::move(pdf), "application/pdf");
}

}  // namespace vaastu::suite
