// The HTTP front end against the stand-in suite server on a loopback port (with its fault
// switches), plus a small in-process peer for the body timings the server cannot produce.
#include "net/http.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "store/qt_test_support.h"
#include "support/suite_server.h"

namespace vaastu::net {

// This sits in the namespace of HttpResult and outside the anonymous one, so googletest finds it
// by argument lookup and failed EXPECT_EQ checks print the error's name.
void PrintTo(HttpResult::Error e, std::ostream* os) {
  *os << errorName(e);
}

namespace {

using testing::readAll;
using testing::SuiteServer;
using testing::waitFor;
using testing::writeAll;

const QString kIndex = QStringLiteral("/static/index.html");
const QString kPractice = QStringLiteral("/static/app-content/vaastu/practice-425200.json");

// Maps a served path to its file on disk by dropping the "/static" prefix, for example
// "/static/index.html" to the sample root plus "/index.html".
QByteArray sampleFile(const QString& staticPath) {
  return readAll(SuiteServer::sampleRoot() + staticPath.mid(QStringLiteral("/static").size()));
}

// Sends a request and runs the event loop until it settles.
HttpResult fetch(const HttpRequest& request, std::shared_ptr<HttpCall>* handle = nullptr) {
  // Waits up to 30 s. If the future has not finished, a default HttpResult is returned, so the
  // test's own checks fail instead of reading a result that is not there.
  auto future = send(request, handle);
  EXPECT_TRUE(waitFor(future, 30000)) << "the request never settled";
  return future.isFinished() ? future.result() : HttpResult{};
}

HttpRequest get(const QUrl& url) {
  HttpRequest r;
  r.url = url;
  return r;
}

// Error name, status and message, streamed after failed checks.
std::string describe(const HttpResult& r) {
  return std::string(errorName(r.error)) + " status " + std::to_string(r.status) + ": " +
         r.message.toStdString();
}

// Folder entries, so that a left-over temporary shows up.
QStringList entries(const QString& dir) {
  // Hidden entries are listed too, so a hidden temporary file is also caught.
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class HttpAgainstSuiteServer : public ::testing::Test {
 protected:
  // The time-out scale is global, so it is set back to 1.0 after every test that shrinks it.
  void TearDown() override { setTimeoutScaleForTesting(1.0); }
};

TEST_F(HttpAgainstSuiteServer, GetGivesBodyStatusAndType) {
  SuiteServer server;
  ASSERT_TRUE(server.isRunning());
  const HttpResult r = fetch(get(server.url(kIndex)));
  ASSERT_TRUE(r.ok()) << describe(r);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, sampleFile(kIndex));
  EXPECT_EQ(r.bytes, r.body.size());
  // Only the prefix is checked, because parameters may follow the type.
  EXPECT_TRUE(r.contentType.startsWith("text/html")) << r.contentType.toStdString();
}

struct StatusCase {
  std::string name;
  QStringList serverArgs;
  QString path;
  int status;
};
void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << c.name;
}
class HttpStatus : public HttpAgainstSuiteServer,
                   public ::testing::WithParamInterface<StatusCase> {};

TEST_P(HttpStatus, OtherThan2xxIsAnHttpErrorWithItsBody) {
  SuiteServer server(GetParam().serverArgs);
  ASSERT_TRUE(server.isRunning());
  const HttpResult r = fetch(get(server.url(GetParam().path)));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, HttpResult::Error::Http) << describe(r);
  EXPECT_EQ(r.status, GetParam().status);
  // An HTTP error still keeps the body, here the server's JSON error text.
  EXPECT_TRUE(r.body.contains("\"error\"")) << r.body.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HttpStatus,
    ::testing::Values(
        StatusCase{
            "ForcedServerError", {QStringLiteral("--status"), QStringLiteral("500")}, kIndex, 500},
        StatusCase{
            "ForcedUnavailable", {QStringLiteral("--status"), QStringLiteral("503")}, kIndex, 503},
        StatusCase{"NotFound", {}, QStringLiteral("/static/missing.json"), 404}),
    [](const auto& info) { return info.param.name; });

TEST_F(HttpAgainstSuiteServer, SlowHeadersTimeOut) {
  SuiteServer server({QStringLiteral("--delay-ms"), QStringLiteral("5000")});
  ASSERT_TRUE(server.isRunning());
  HttpRequest req = get(server.url(kIndex));
  // The server holds its answer for 5 s and the header time-out is 300 ms, so no status is
  // received and status stays 0. The 3 s bound shows that the wait was cut short.
  req.headerTimeoutMs = 300;
  QElapsedTimer timer;
  timer.start();
  const HttpResult r = fetch(req);
  EXPECT_EQ(r.error, HttpResult::Error::Timeout) << describe(r);
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(timer.elapsed(), 3000);
}

// No headerTimeoutMs is set, so the default applies in scaled form.
TEST_F(HttpAgainstSuiteServer, TimeoutScaleShortensTheRealTimeOuts) {
  SuiteServer server({QStringLiteral("--delay-ms"), QStringLiteral("5000")});
  ASSERT_TRUE(server.isRunning());
  setTimeoutScaleForTesting(0.01);  // 20 s -> 200 ms
  QElapsedTimer timer;
  timer.start();
  const HttpResult r = fetch(get(server.url(kIndex)));
  EXPECT_EQ(r.error, HttpResult::Error::Timeout) << describe(r);
  EXPECT_LT(timer.elapsed(), 3000);
}

// A server that trickles forever: every chunk comes well within the chunk time-out, so only
// the deadline ends the request, as a time-out.
TEST_F(HttpAgainstSuiteServer, ATrickleForeverEndsAtTheDeadline) {
  SuiteServer server(
      {QStringLiteral("--endless"), QStringLiteral("--trickle-ms"), QStringLiteral("20")});
  HttpRequest req = get(server.url(kIndex));
  req.headerTimeoutMs = 5000;
  req.chunkTimeoutMs = 300;
  req.deadlineMs = 800;
  QElapsedTimer timer;
  timer.start();
  const HttpResult r = fetch(req);
  EXPECT_EQ(r.error, HttpResult::Error::Timeout) << describe(r);
  EXPECT_EQ(r.status, 200);
  EXPECT_GT(r.bytes, 0);
  // The lower bound, just under the 800 ms deadline, shows that the chunk time-out did not end the
  // request early.
  EXPECT_GE(timer.elapsed(), 700);
  EXPECT_LT(timer.elapsed(), 3000);
}

TEST_F(HttpAgainstSuiteServer, TimeoutScaleShortensTheDeadline) {
  SuiteServer server(
      {QStringLiteral("--endless"), QStringLiteral("--trickle-ms"), QStringLiteral("20")});
  setTimeoutScaleForTesting(0.01);  // 60 s -> 600 ms; the chunk time-out stays out of reach
  HttpRequest req = get(server.url(kIndex));
  req.chunkTimeoutMs = 1000000;
  req.deadlineMs = 60000;
  QElapsedTimer timer;
  timer.start();
  const HttpResult r = fetch(req);
  EXPECT_EQ(r.error, HttpResult::Error::Timeout) << describe(r);
  // 5 s is far below the unscaled 60 s, so passing shows that the scale reached the deadline.
  EXPECT_LT(timer.elapsed(), 5000);
}

TEST_F(HttpAgainstSuiteServer, ARequestDoneBeforeTheDeadlineIsNotCut) {
  SuiteServer server({QStringLiteral("--delay-ms"), QStringLiteral("200")});
  HttpRequest req = get(server.url(kPractice));
  // The 200 ms delay ends well before the 5 s deadline, so the whole body must arrive.
  req.deadlineMs = 5000;
  const HttpResult r = fetch(req);
  EXPECT_TRUE(r.ok()) << describe(r);
  EXPECT_EQ(r.body, sampleFile(kPractice));
}

TEST_F(HttpAgainstSuiteServer, DelayWithinTheTimeOutSucceeds) {
  SuiteServer server({QStringLiteral("--delay-ms"), QStringLiteral("300")});
  ASSERT_TRUE(server.isRunning());
  HttpRequest req = get(server.url(kIndex));
  req.headerTimeoutMs = 5000;
  req.chunkTimeoutMs = 5000;
  const HttpResult r = fetch(req);
  EXPECT_TRUE(r.ok()) << describe(r);
}

struct CapCase {
  std::string name;
  qint64 extra;  // cap = file size + extra
  bool ok;
};
void PrintTo(const CapCase& c, std::ostream* os) {
  *os << c.name;
}
class HttpSizeCap : public HttpAgainstSuiteServer, public ::testing::WithParamInterface<CapCase> {};

TEST_P(HttpSizeCap, BodyAboveTheCapFails) {
  SuiteServer server;
  ASSERT_TRUE(server.isRunning());
  const QByteArray expected = sampleFile(kPractice);
  HttpRequest req = get(server.url(kPractice));
  // With a file of N bytes, extra 0 gives a cap of N and succeeds, -1 gives N-1 and fails with
  // TooLarge, and -20000 sets the cap far below the body.
  req.maxBytes = expected.size() + GetParam().extra;
  const HttpResult r = fetch(req);
  if (GetParam().ok) {
    EXPECT_TRUE(r.ok()) << describe(r);
    EXPECT_EQ(r.body, expected);
  } else {
    EXPECT_EQ(r.error, HttpResult::Error::TooLarge) << describe(r);
    // What was read before the cap was hit is kept, never more than the cap.
    EXPECT_LE(r.body.size(), req.maxBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Caps, HttpSizeCap,
                         ::testing::Values(CapCase{"ExactlyTheCap", 0, true},
                                           CapCase{"OneByteOver", -1, false},
                                           CapCase{"FarOver", -20000, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HttpAgainstSuiteServer, TruncatedBodyFails) {
  // The server stops after 100 bytes of the body, and a short body counts as a Network error.
  SuiteServer server({QStringLiteral("--truncate-bytes"), QStringLiteral("100")});
  ASSERT_TRUE(server.isRunning());
  const HttpResult r = fetch(get(server.url(kPractice)));
  EXPECT_EQ(r.error, HttpResult::Error::Network) << describe(r);
  EXPECT_FALSE(r.ok());
  EXPECT_LE(r.bytes, 100);
}

TEST_F(HttpAgainstSuiteServer, FaultPrefixLeavesOtherPathsAlone) {
  // The fault applies only under the given prefix, so index.html arrives whole while the practice
  // file is cut.
  SuiteServer server({QStringLiteral("--truncate-bytes"), QStringLiteral("10"),
                      QStringLiteral("--fault-prefix"), QStringLiteral("/static/app-content")});
  ASSERT_TRUE(server.isRunning());
  EXPECT_TRUE(fetch(get(server.url(kIndex))).ok());
  EXPECT_EQ(fetch(get(server.url(kPractice))).error, HttpResult::Error::Network);
}

TEST_F(HttpAgainstSuiteServer, NothingListeningIsANetworkError) {
  quint16 port = 0;
  {
    // The probe takes a free port and closes it at the end of the block, so the request goes to a
    // port where nothing listens: a Network error with status 0.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    port = probe.serverPort();
  }
  const HttpResult r = fetch(get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port))));
  EXPECT_EQ(r.error, HttpResult::Error::Network) << describe(r);
  EXPECT_EQ(r.status, 0);
}

TEST_F(HttpAgainstSuiteServer, InvalidAddressFailsAtOnce) {
  auto future = send(get(QUrl(QStringLiteral("not an address"))));
  // An address that cannot be used settles inside send itself, with no event loop.
  ASSERT_TRUE(future.isFinished());
  EXPECT_EQ(future.result().error, HttpResult::Error::Network);
}

// ---- saveTo ----

class HttpSaveTo : public HttpAgainstSuiteServer {
 protected:
  void SetUp() override { ASSERT_TRUE(_tmp.isValid()); }
  QTemporaryDir _tmp;
};

// The target's folder "sub" does not exist yet and must be created.
TEST_F(HttpSaveTo, StreamsTheBodyIntoTheFileWithProgress) {
  SuiteServer server;
  ASSERT_TRUE(server.isRunning());
  const QByteArray expected = sampleFile(kPractice);
  const QString target = _tmp.filePath(QStringLiteral("sub/practice.json"));
  std::vector<std::pair<qint64, qint64>> steps;
  HttpRequest req = get(server.url(kPractice));
  req.saveTo = target;
  req.progress = [&](qint64 received, qint64 total) { steps.emplace_back(received, total); };
  const HttpResult r = fetch(req);
  ASSERT_TRUE(r.ok()) << describe(r);
  // The body is streamed to the file, so it is empty in the result, while bytes still counts it.
  EXPECT_TRUE(r.body.isEmpty());
  EXPECT_EQ(r.bytes, expected.size());
  EXPECT_EQ(readAll(target), expected);
  // Only the final file remains in the folder, so no temporary file was left behind.
  EXPECT_EQ(entries(_tmp.filePath(QStringLiteral("sub"))),
            QStringList{QStringLiteral("practice.json")});
  ASSERT_FALSE(steps.empty());
  // Each progress step reports more received bytes than the last, and the final step reports the
  // full size as both received and total.
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].first, steps[i - 1].first);
  EXPECT_EQ(steps.back(), std::make_pair(qint64(expected.size()), qint64(expected.size())));
}

struct SaveFailCase {
  std::string name;
  QStringList serverArgs;
  HttpResult::Error error;
};
void PrintTo(const SaveFailCase& c, std::ostream* os) {
  *os << c.name;
}
class HttpSaveToFailure : public HttpSaveTo, public ::testing::WithParamInterface<SaveFailCase> {};

TEST_P(HttpSaveToFailure, KeepsThePreviousFileAndNoTemporary) {
  SuiteServer server(GetParam().serverArgs);
  ASSERT_TRUE(server.isRunning());
  const QString target = _tmp.filePath(QStringLiteral("practice.json"));
  // This earlier content must survive a failed download untouched.
  ASSERT_TRUE(writeAll(target, "previous"));
  HttpRequest req = get(server.url(kPractice));
  req.saveTo = target;
  const HttpResult r = fetch(req);
  EXPECT_EQ(r.error, GetParam().error) << describe(r);
  EXPECT_EQ(readAll(target), QByteArray("previous"));
  // The listing shows that no temporary file was left next to the target.
  EXPECT_EQ(entries(_tmp.path()), QStringList{QStringLiteral("practice.json")});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HttpSaveToFailure,
    ::testing::Values(SaveFailCase{"Truncated",
                                   {QStringLiteral("--truncate-bytes"), QStringLiteral("1000")},
                                   HttpResult::Error::Network},
                      SaveFailCase{"ServerError",
                                   {QStringLiteral("--status"), QStringLiteral("500")},
                                   HttpResult::Error::Http}),
    [](const auto& info) { return info.param.name; });

TEST_F(HttpSaveTo, UnwritableTargetIsAFileError) {
  SuiteServer server;
  ASSERT_TRUE(server.isRunning());
  const QString blocker = _tmp.filePath(QStringLiteral("blocker"));
  ASSERT_TRUE(writeAll(blocker, "x"));
  HttpRequest req = get(server.url(kPractice));
  // "blocker" is a plain file, so nothing can be created beneath it, and the result is a File
  // error.
  req.saveTo = blocker + QStringLiteral("/practice.json");
  EXPECT_EQ(fetch(req).error, HttpResult::Error::File);
}

// ---- Cancel ----

TEST_F(HttpAgainstSuiteServer, CancelSettlesAtOnce) {
  SuiteServer server({QStringLiteral("--delay-ms"), QStringLiteral("5000")});
  ASSERT_TRUE(server.isRunning());
  std::shared_ptr<HttpCall> call;
  auto future = send(get(server.url(kIndex)), &call);
  // send fills the handle before returning, so it can be cancelled while the 5 s delay runs.
  ASSERT_TRUE(call);
  EXPECT_FALSE(call->isFinished());
  QTimer::singleShot(100, [call] { call->cancel(); });
  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(waitFor(future, 10000));
  // Cancelling 100 ms in settles the future at once, long before the server would answer.
  EXPECT_LT(timer.elapsed(), 3000);
  EXPECT_EQ(future.result().error, HttpResult::Error::Cancelled);
  EXPECT_TRUE(call->isFinished());
  call->cancel();  // after the end: nothing happens
  EXPECT_EQ(future.result().error, HttpResult::Error::Cancelled);
}

TEST_F(HttpSaveTo, CancelFromProgressStopsAndLeavesNoFile) {
  SuiteServer server;
  ASSERT_TRUE(server.isRunning());
  std::shared_ptr<HttpCall> call;
  HttpRequest req = get(server.url(kPractice));
  req.saveTo = _tmp.filePath(QStringLiteral("practice.json"));
  int calls = 0;
  req.progress = [&](qint64, qint64) {
    ++calls;
    // call was set by send before any progress arrives. Exactly one call shows that no progress
    // follows a cancel.
    call->cancel();
  };
  const HttpResult r = fetch(req, &call);
  EXPECT_EQ(r.error, HttpResult::Error::Cancelled);
  EXPECT_EQ(calls, 1);
  // The folder stays empty: neither the target nor a temporary file was left.
  EXPECT_TRUE(entries(_tmp.path()).isEmpty());
}

TEST_F(HttpAgainstSuiteServer, CompletedCallCancelsNothing) {
  SuiteServer server;
  ASSERT_TRUE(server.isRunning());
  std::shared_ptr<HttpCall> call;
  const HttpResult r = fetch(get(server.url(kIndex)), &call);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(call->isFinished());
  // Cancelling after success must have no effect.
  call->cancel();
}

// ---- POST ----

TEST_F(HttpAgainstSuiteServer, PostSendsBodyAndType) {
  SuiteServer server;
  ASSERT_TRUE(server.isRunning());
  HttpRequest req;
  req.url = server.url(QStringLiteral("/vaastu/audit/pdf"));
  req.method = "POST";
  req.contentType = "application/json";
  req.body = R"({"lang":"en","audit":{"client":{"name":"Asha"},"score":72}})";
  // The long header time-out keeps a slow PDF answer from being cut.
  req.headerTimeoutMs = 60000;
  const HttpResult r = fetch(req);
  ASSERT_TRUE(r.ok()) << describe(r) << r.body.toStdString();
  EXPECT_TRUE(r.contentType.contains("pdf"));
  EXPECT_TRUE(r.body.startsWith("%PDF-"));

  // The same request is sent again with only the body changed. A JSON list is not an object, and
  // the server refuses it with 400 and a message.
  req.body = "[1,2]";
  const HttpResult refused = fetch(req);
  EXPECT_EQ(refused.error, HttpResult::Error::Http);
  EXPECT_EQ(refused.status, 400);
  EXPECT_TRUE(refused.body.contains("not an audit payload"));
}

// ---- Body timings, from a peer that answers by hand ----

// Answers every request with `head` and then `parts`, one every `gapMs` (after the last one
// it keeps the connection open and silent unless `close` is set).
class HandPeer : public QObject {
 public:
  HandPeer(QByteArray head, std::vector<QByteArray> parts, int gapMs, bool close)
      : _head(std::move(head)), _parts(std::move(parts)), _gapMs(gapMs), _close(close) {
    // Listening without a port takes any free loopback port, which url() then reports.
    _server.listen(QHostAddress::LocalHost);
    connect(&_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = _server.nextPendingConnection()) serve(s);
    });
  }
  QUrl url() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(_server.serverPort()));
  }

 private:
  void serve(QTcpSocket* socket) {
    // Parenting the socket to the peer deletes it with the peer.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
      _request += socket->readAll();
      // Request bytes build up until the blank line ends the headers. _started is shared by the
      // whole peer, so it answers only the first complete request, once.
      if (!_request.contains("\r\n\r\n") || _started) return;
      _started = true;
      socket->write(_head);
      sendPart(socket, 0);
    });
  }
  // QPointer turns null if the socket is destroyed before a queued part is due, and the chain
  // stops. The timer's context is the peer, so no part is sent after the peer is gone.
  void sendPart(QPointer<QTcpSocket> socket, size_t i) {
    if (!socket) return;
    // After the last part the connection closes or stays silent. For example, two parts 20 ms
    // apart are sent at 0 and 20 ms, and the end is reached at 40 ms.
    if (i >= _parts.size()) {
      if (_close) socket->disconnectFromHost();
      return;
    }
    socket->write(_parts[i]);
    QTimer::singleShot(_gapMs, this, [this, socket, i] { sendPart(socket, i + 1); });
  }

  QTcpServer _server;
  QByteArray _head, _request;
  std::vector<QByteArray> _parts;
  int _gapMs;
  bool _close;
  bool _started = false;
};

// A length of 0 or more is announced with Content-Length. -1 instead sends "Connection: close", so
// the body ends when the connection closes.
QByteArray head(qint64 length) {
  QByteArray h = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
  if (length >= 0)
    h += "Content-Length: " + QByteArray::number(length) + "\r\n";
  else
    h += "Connection: close\r\n";
  return h + "\r\n";
}

TEST_F(HttpAgainstSuiteServer, SilenceBetweenChunksTimesOut) {
  // 100 bytes are announced but only 10 are sent before silence, so the 300 ms chunk time-out
  // fires with status 200 and 10 bytes.
  HandPeer peer(head(100), {QByteArray(10, 'a')}, 10, /*close=*/false);
  HttpRequest req = get(peer.url());
  req.headerTimeoutMs = 5000;
  req.chunkTimeoutMs = 300;
  QElapsedTimer timer;
  timer.start();
  const HttpResult r = fetch(req);
  EXPECT_EQ(r.error, HttpResult::Error::Timeout) << describe(r);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.bytes, 10);
  EXPECT_LT(timer.elapsed(), 3000);
}

TEST_F(HttpAgainstSuiteServer, SteadyBodyLongerThanTheChunkTimeOutSucceeds) {
  // Eight chunks 150 ms apart: the whole body takes over a second, each gap is well inside.
  std::vector<QByteArray> parts(8, QByteArray(16, 'b'));
  // Each 150 ms gap is inside the 600 ms chunk time-out, and every progress call reports the
  // announced total of 128.
  HandPeer peer(head(8 * 16), parts, 150, /*close=*/false);
  HttpRequest req = get(peer.url());
  req.chunkTimeoutMs = 600;
  req.headerTimeoutMs = 600;
  int progressCalls = 0;
  req.progress = [&](qint64, qint64 total) {
    ++progressCalls;
    EXPECT_EQ(total, 8 * 16);
  };
  const HttpResult r = fetch(req);
  EXPECT_TRUE(r.ok()) << describe(r);
  EXPECT_EQ(r.body, QByteArray(8 * 16, 'b'));
  EXPECT_GE(progressCalls, 2);
}

TEST_F(HttpAgainstSuiteServer, UnannouncedBodyAboveTheCapFails) {
  // Without Content-Length the total is reported as -1. Two parts of 600 bytes reach 1200, which
  // is above the 1000-byte cap.
  HandPeer peer(head(-1), {QByteArray(600, 'c'), QByteArray(600, 'c')}, 20, /*close=*/true);
  HttpRequest req = get(peer.url());
  req.maxBytes = 1000;
  int totals = 0;
  req.progress = [&](qint64, qint64 total) { totals += total == -1 ? 1 : 0; };
  const HttpResult r = fetch(req);
  EXPECT_EQ(r.error, HttpResult::Error::TooLarge) << describe(r);
  EXPECT_GE(totals, 1);
}

TEST_F(HttpAgainstSuiteServer, UnannouncedBodyEndsWithTheConnection) {
  // With no length announced, the body is everything up to the close, so the two parts join into
  // "hello world".
  HandPeer peer(head(-1), {QByteArray("hello "), QByteArray("world")}, 20, /*close=*/true);
  const HttpResult r = fetch(get(peer.url()));
  EXPECT_TRUE(r.ok()) << describe(r);
  EXPECT_EQ(r.body, QByteArray("hello world"));
}

}  // namespace
}  // namespace vaastu::net
