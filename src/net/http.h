#pragma once
// The application's one HTTP front end. Every network feature goes through send(): one
// QNetworkAccessManager, a time-out until the response headers, one between two chunks of the
// body and an optional deadline for the whole request, a size cap, cancellation, and the
// outcome as a future that always settles.
#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace vaastu::net {

struct HttpRequest {
  QUrl url;
  QByteArray method = "GET";  // "GET", "POST", "HEAD" (others are sent as given)
  QByteArray body;            // for POST
  QByteArray contentType;     // for POST, e.g. "application/json"
  QList<QPair<QByteArray, QByteArray>> headers;
  int headerTimeoutMs = 20000;  // until the response headers arrive
  int chunkTimeoutMs = 20000;   // between two chunks of the body
  // The whole request, from sending to the last byte; 0 or less: none. Without it a server
  // that keeps sending a little within every chunk time-out holds the request forever.
  int deadlineMs = 0;
  qint64 maxBytes = 16 * 1024 * 1024;  // body size cap; more bytes fail the request
  // Non-empty: the body streams into this file instead of memory. The file is replaced only
  // when the whole body arrived (written beside it, then renamed); any failure leaves the
  // previous file as it was and no partial file behind.
  QString saveTo;
  // Called on the UI thread as the body arrives; total is -1 when the length is unknown.
  std::function<void(qint64 received, qint64 total)> progress;
};

struct HttpResult {
  enum class Error { None, Network, Timeout, TooLarge, Cancelled, Http, File };
  Error error = Error::None;
  int status = 0;  // HTTP status (0 when none arrived)
  QByteArray contentType;
  QByteArray body;   // empty when saveTo was used
  qint64 bytes = 0;  // bytes received
  QString message;   // short English diagnostic (never shown to users as is)
  bool ok() const { return error == Error::None && status >= 200 && status < 300; }
};

class Transfer;

// Handle of a running request. Cancelling settles the future with Error::Cancelled at once;
// after the request has finished it does nothing.
class HttpCall {
 public:
  ~HttpCall();
  void cancel();
  bool isFinished() const;

 private:
  friend class Transfer;
  explicit HttpCall(Transfer* transfer);
  struct State;
  std::shared_ptr<State> _state;
};

// Starts a request; the future is always fulfilled (never throws or cancels), on the UI thread.
// Call it from the UI thread. `handle` (when given) receives the request's handle.
QFuture<HttpResult> send(const HttpRequest& request, std::shared_ptr<HttpCall>* handle = nullptr);

// Tests: every time-out and deadline is multiplied by this factor (1 restores the real ones).
void setTimeoutScaleForTesting(double factor);

// A short English name of an error, for diagnostics and test output.
const char* errorName(HttpResult::Error error);

}  // namespace vaastu::net
