/*
 * Runs each HTTP request as a self-deleting Transfer on the UI thread, which sends it through one
 * shared QNetworkAccessManager and settles a QPromise at most once. send() checks the thread and
 * the address, creates the Transfer, optionally hands back an HttpCall that watches it through a
 * QPointer, and starts it. Reply signals drive onHeaders, onData and onFinished. The header/chunk
 * timer, the deadline timer, cancellation and every outcome converge on settle(), which stops both
 * timers, drops an uncommitted save file, publishes the result and schedules deletion. Every
 * time-out passes through a scale factor that tests can set.
 */
#include "net/http.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cmath>

namespace vaastu::net {

namespace {

// Written by setTimeoutScaleForTesting and read in scaled(); atomic, so a test thread may set it
// while requests run.
std::atomic<double> gTimeoutScale{1.0};

// With a scale of 0.00001, 20000 ms rounds to 0, and qMax lifts it to 1, so a positive time-out
// never turns into "none".
int scaled(int ms) {
  if (ms <= 0) return 0;  // no time-out
  return qMax(1, int(std::lround(ms * gTimeoutScale.load())));
}

// Created on the UI thread on first use and kept for the life of the application.
QNetworkAccessManager* manager() {
  // A QPointer, so a manager deleted along with the application object is recreated on the next
  // call rather than used after deletion.
  static QPointer<QNetworkAccessManager> nam;
  if (!nam) {
    nam = new QNetworkAccessManager(QCoreApplication::instance());
    // Each Transfer deletes its own reply, with deleteLater in its destructor.
    nam->setAutoDeleteReplies(false);
    nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  }
  return nam;
}

// Used for requests rejected before any Transfer exists; the future is already finished and status
// stays 0.
QFuture<HttpResult> readyResult(HttpResult::Error error, const QString& message) {
  HttpResult r;
  r.error = error;
  r.message = message;
  return QtFuture::makeReadyFuture(std::move(r));
}

}  // namespace

const char* errorName(HttpResult::Error error) {
  switch (error) {
    case HttpResult::Error::None:
      return "none";
    case HttpResult::Error::Network:
      return "network";
    case HttpResult::Error::Timeout:
      return "timeout";
    case HttpResult::Error::TooLarge:
      return "too large";
    case HttpResult::Error::Cancelled:
      return "cancelled";
    case HttpResult::Error::Http:
      return "http";
    case HttpResult::Error::File:
      return "file";
  }
  // Reached only for a value outside the enum.
  return "?";
}

// One request in flight. Lives on the UI thread and deletes itself once settled.
class Transfer : public QObject {
 public:
  // The promise is started here so that the future handed out before start() already counts as
  // running.
  explicit Transfer(HttpRequest request) : _request(std::move(request)) {
    _promise.start();
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, [this] {
      // The same timer guards both phases, so its message depends on whether the headers have
      // arrived.
      fail(HttpResult::Error::Timeout, _headersSeen
                                           ? QStringLiteral("no data within the time-out")
                                           : QStringLiteral("no answer within the time-out"));
    });
    _deadline.setSingleShot(true);
    connect(&_deadline, &QTimer::timeout, this, [this] {
      fail(HttpResult::Error::Timeout, QStringLiteral("not complete within the deadline"));
    });
  }

  ~Transfer() override {
    // Settled in every path before deletion; this only guards against an early exit.
    if (!_settled) settle(HttpResult::Error::Cancelled, QStringLiteral("dropped"));
    // Deferred, because the destructor may run inside one of the reply's own signals.
    if (_reply) _reply->deleteLater();
  }

  QFuture<HttpResult> future() { return _promise.future(); }
  // Only Transfer can build an HttpCall, since that constructor is private and Transfer is its
  // friend.
  static std::shared_ptr<HttpCall> handleFor(Transfer* transfer) {
    return std::shared_ptr<HttpCall>(new HttpCall(transfer));
  }
  bool settled() const { return _settled; }

  void start() {
    if (!_request.saveTo.isEmpty()) {
      // If the file cannot be opened, fail() settles at once and no reply is ever created.
      QDir().mkpath(QFileInfo(_request.saveTo).absolutePath());
      _file = std::make_unique<QSaveFile>(_request.saveTo);
      if (!_file->open(QIODevice::WriteOnly)) {
        fail(HttpResult::Error::File, QStringLiteral("cannot open the target file"));
        return;
      }
    }
    QNetworkRequest req(_request.url);
    for (const auto& [name, value] : _request.headers) req.setRawHeader(name, value);
    if (!_request.contentType.isEmpty())
      req.setHeader(QNetworkRequest::ContentTypeHeader, _request.contentType);

    auto* nam = manager();
    // Case-insensitive: "get" is sent as GET.
    const QByteArray method = _request.method.toUpper();
    if (method == "GET")
      _reply = nam->get(req);
    else if (method == "HEAD")
      _reply = nam->head(req);
    else if (method == "POST")
      _reply = nam->post(req, _request.body);
    else
      _reply = nam->sendCustomRequest(req, method, _request.body);

    // Back-pressure: the network thread holds at most this much that was not read yet, so a
    // fast server cannot fill the memory ahead of the size cap and the file writes.
    _reply->setReadBufferSize(1 << 20);
    connect(_reply, &QNetworkReply::metaDataChanged, this, [this] { onHeaders(); });
    connect(_reply, &QNetworkReply::readyRead, this, [this] { onData(); });
    connect(_reply, &QNetworkReply::finished, this, [this] { onFinished(); });
    armTimer(_request.headerTimeoutMs);
    if (const int deadline = scaled(_request.deadlineMs); deadline > 0) _deadline.start(deadline);
  }

  void cancel() {
    if (_settled) return;
    fail(HttpResult::Error::Cancelled, QStringLiteral("cancelled"));
  }

 private:
  // Restarting resets the countdown, so the chunk time-out measures the gap since the last chunk.
  // A time-out of 0 stops the timer.
  void armTimer(int ms) {
    const int t = scaled(ms);
    if (t > 0)
      _timer.start(t);
    else
      _timer.stop();
  }

  // 0 both without a reply and when no status attribute exists yet, because an invalid QVariant
  // gives 0.
  int statusOfReply() const {
    return _reply ? _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
  }

  void onHeaders() {
    if (_settled) return;
    const int status = statusOfReply();
    if (status >= 300 && status < 400 &&
        _reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
      return;  // the redirect is followed; the headers that count are still to come
    _headersSeen = true;
    _result.status = status;
    _result.contentType = _reply->rawHeader("Content-Type");
    const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
    // -1 means the length is unknown, and it never trips the cap check below.
    _total = length.isValid() ? length.toLongLong() : -1;
    // A body announced larger than the cap fails before any of it is read.
    if (_total > _request.maxBytes) {
      fail(HttpResult::Error::TooLarge, QStringLiteral("announced body above the size cap"));
      return;
    }
    armTimer(_request.chunkTimeoutMs);
  }

  void onData() {
    if (_settled) return;
    // readyRead can come before metaDataChanged, so the headers are taken from here first.
    if (!_headersSeen) onHeaders();
    if (_settled) return;
    const QByteArray chunk = _reply->readAll();
    if (chunk.isEmpty()) return;
    // The cap is checked before anything is stored. For example, with a 16 MiB cap and 16 MiB
    // already received, a 1-byte chunk fails the request.
    if (_result.bytes + chunk.size() > _request.maxBytes) {
      fail(HttpResult::Error::TooLarge, QStringLiteral("body above the size cap"));
      return;
    }
    _result.bytes += chunk.size();
    if (_file) {
      if (_file->write(chunk) != chunk.size()) {
        fail(HttpResult::Error::File, QStringLiteral("cannot write the target file"));
        return;
      }
    } else {
      _result.body += chunk;
    }
    armTimer(_request.chunkTimeoutMs);
    if (_request.progress) {
      // The callback may cancel this very request.
      QPointer<Transfer> self(this);
      _request.progress(_result.bytes, _total);
      if (!self || _settled) return;
    }
  }

  void onFinished() {
    if (_settled) return;
    if (!_headersSeen) onHeaders();
    if (_settled) return;
    // Collects bytes that arrived after the last readyRead.
    onData();
    if (_settled) return;
    _result.status = statusOfReply();
    const QNetworkReply::NetworkError err = _reply->error();
    // The status is checked before the reply's error, so a 404, which also sets a network error,
    // is reported as Http.
    if (_result.status > 0 && (_result.status < 200 || _result.status >= 300)) {
      settle(HttpResult::Error::Http, QStringLiteral("status %1").arg(_result.status));
      return;
    }
    if (err != QNetworkReply::NoError) {
      settle(HttpResult::Error::Network, _reply->errorString());
      return;
    }
    if (_result.status == 0) {
      settle(HttpResult::Error::Network, QStringLiteral("no HTTP status"));
      return;
    }
    // A connection closed early can end without an error; the announced length tells.
    const bool hasBody =
        _request.method.toUpper() != "HEAD" && _result.status != 204 && _result.status != 304;
    // For example, 600 bytes received against 1000 announced settles as Network "body of 600
    // bytes, 1000 announced".
    if (hasBody && _total >= 0 && _result.bytes != _total) {
      settle(HttpResult::Error::Network,
             QStringLiteral("body of %1 bytes, %2 announced").arg(_result.bytes).arg(_total));
      return;
    }
    if (_file) {
      if (!_file->flush() || !_file->commit()) {
        settle(HttpResult::Error::File, QStringLiteral("cannot save the target file"));
        return;
      }
      // Resetting the file after a commit keeps settle() from calling cancelWriting on it.
      _file.reset();
    }
    settle(HttpResult::Error::None, {});
  }

  void fail(HttpResult::Error error, const QString& message) {
    if (_settled) return;
    if (_reply && _reply->isRunning()) {
      // abort() emits finished() synchronously; settle first so onFinished() ignores it.
      settle(error, message);
      _reply->abort();
      return;
    }
    settle(error, message);
  }

  void settle(HttpResult::Error error, const QString& message) {
    if (_settled) return;
    _settled = true;
    _timer.stop();
    _deadline.stop();
    if (_file) {
      // Removes the temporary file and leaves any earlier target file as it was.
      _file->cancelWriting();
      _file.reset();
    }
    _result.error = error;
    _result.message = message;
    if (!_request.saveTo.isEmpty()) _result.body.clear();
    _promise.addResult(std::move(_result));
    _promise.finish();
    // The destructor then releases the reply.
    deleteLater();
  }

  HttpRequest _request;
  QPromise<HttpResult> _promise;
  QPointer<QNetworkReply> _reply;
  QTimer _timer;
  QTimer _deadline;
  std::unique_ptr<QSaveFile> _file;
  HttpResult _result;
  qint64 _total = -1;
  bool _headersSeen = false;
  bool _settled = false;
};

struct HttpCall::State {
  // This pointer becomes null once the Transfer is deleted, so cancel() and isFinished() never
  // reach a deleted object.
  QPointer<Transfer> transfer;
};

HttpCall::HttpCall(Transfer* transfer) : _state(std::make_shared<State>()) {
  _state->transfer = transfer;
}

HttpCall::~HttpCall() = default;

void HttpCall::cancel() {
  if (Transfer* t = _state->transfer) t->cancel();
}

bool HttpCall::isFinished() const {
  Transfer* t = _state->transfer;
  return !t || t->settled();
}

QFuture<HttpResult> send(const HttpRequest& request, std::shared_ptr<HttpCall>* handle) {
  // Cleared first, so every early return leaves the handle empty.
  if (handle) handle->reset();
  auto* app = QCoreApplication::instance();
  if (!app) return readyResult(HttpResult::Error::Network, QStringLiteral("no application"));
  if (QThread::currentThread() != app->thread())
    return readyResult(HttpResult::Error::Network, QStringLiteral("not on the UI thread"));
  if (!request.url.isValid() || request.url.isRelative())
    return readyResult(HttpResult::Error::Network, QStringLiteral("invalid address"));
  auto* transfer = new Transfer(request);
  // start() can settle synchronously, for example when the file cannot be opened, so the future
  // and the handle are taken before it runs.
  QFuture<HttpResult> future = transfer->future();
  if (handle) *handle = Transfer::handleFor(transfer);
  transfer->start();
  return future;
}

void setTimeoutScaleForTesting(double factor) {
  // A factor of 0 or less restores the real time-outs.
  gTimeoutScale = factor > 0 ? factor : 1.0;
}

}  // namespace vaastu::net
