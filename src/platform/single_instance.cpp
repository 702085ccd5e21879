#include "platform/single_instance.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <memory>

#include "platform/platform.h"
#include "utils/when_done.h"

namespace vaastu::platform {

namespace {

// Framing: the message, then one '\n'. The answer is "ok\n" (taken and saved) or "no\n".
constexpr char kTerminator = '\n';
const QByteArray kAck = "ok\n";
const QByteArray kNack = "no\n";
constexpr int kReadTimeoutMs = 3000;
// How long a sender waits for the answer: the receiver confirms only after saving.
constexpr int kAnswerTimeoutMs = 10000;
// How long a start waits for another one's claim of the socket to end.
constexpr int kClaimTimeoutMs = 5000;

// The lock held while a start claims the socket: beside it, or for a pipe name (Windows) in
// the temporary folder.
QString claimLockPath(const QString& name) {
  const QString path = QDir::isAbsolutePath(name) ? name : joinPath(QDir::tempPath(), name);
  return path + QStringLiteral(".lock");
}

#ifdef Q_OS_UNIX
// A lock the system lets go of when its holder ends, however it ends: a start killed while
// claiming never blocks the next one. The file stays; only the lock on it matters.
class ClaimLock {
 public:
  ~ClaimLock() {
    if (_fd >= 0) ::close(_fd);
  }
  bool lock(const QString& path, int timeoutMs) {
    _fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0) return false;
    QElapsedTimer timer;
    timer.start();
    while (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) || timer.elapsed() > timeoutMs) return false;
      QThread::msleep(10);
    }
    return true;
  }

 private:
  int _fd = -1;
};
#else
// A lock file names its holder; one whose holder is gone, or that is older than any claim
// takes, is stale and taken over.
class ClaimLock {
 public:
  bool lock(const QString& path, int timeoutMs) {
    _file = std::make_unique<QLockFile>(path);
    _file->setStaleLockTime(kClaimTimeoutMs / 2);
    return _file->tryLock(timeoutMs);
  }

 private:
  std::unique_ptr<QLockFile> _file;
};
#endif

}  // namespace

QString SingleInstance::defaultName() {
  const QString fromEnv = qEnvironmentVariable("VAASTU_INSTANCE_NAME");
  if (!fromEnv.isEmpty()) return fromEnv;
#ifdef Q_OS_WIN
  // A named pipe; the user's name keeps users of one machine apart.
  const QByteArray user = qEnvironmentVariable("USERNAME").toUtf8();
  return QStringLiteral("vaastu-link-") +
         QString::fromLatin1(
             QCryptographicHash::hash(user, QCryptographicHash::Sha1).toHex().left(16));
#else
  // The runtime folder is private to the user (0700); elsewhere the socket could be taken
  // over by another user before this one starts.
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = appDataDir();
  return joinPath(dir, QStringLiteral("vaastu-link"));
#endif
}

bool SingleInstance::isSendable(const QByteArray& message) {
  return message.size() <= kMaxMessageBytes && !message.contains(kTerminator);
}

SingleInstance::Sent SingleInstance::send(const QString& name, const QByteArray& message,
                                          int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(timeoutMs)) return Sent::NoInstance;
  if (!isSendable(message)) return Sent::Refused;
  socket.write(message + kTerminator);
  if (!socket.waitForBytesWritten(timeoutMs)) return Sent::Unanswered;
  QByteArray answer;
  QElapsedTimer timer;
  timer.start();
  const int answerMs = qMax(timeoutMs, kAnswerTimeoutMs);
  while (answer.size() < kAck.size() && timer.elapsed() < answerMs) {
    if (!socket.bytesAvailable() &&
        !socket.waitForReadyRead(int(qMax<qint64>(1, answerMs - timer.elapsed()))))
      break;
    answer += socket.read(kAck.size() - answer.size());
  }
  if (answer == kAck) return Sent::Delivered;
  if (answer == kNack) return Sent::Refused;
  return Sent::Unanswered;
}

bool SingleInstance::sendToRunning(const QString& name, const QByteArray& message, int timeoutMs) {
  return send(name, message, timeoutMs) == Sent::Delivered;
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isListening() const {
  return _server && _server->isListening();
}

bool SingleInstance::listen(const QString& name) {
  delete _server;
  _server = nullptr;
  // With access options the toolkit binds in a private folder and renames the socket into
  // place, over whatever is there: a live instance's socket too. So the claim is made under a
  // lock, and only after nothing answered on the name.
  ClaimLock claim;
  if (!claim.lock(claimLockPath(name), kClaimTimeoutMs)) return false;
  {
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(1000)) return false;
  }
  // Only a socket nobody answers on is left by a crash.
  QLocalServer::removeServer(name);
  _server = new QLocalServer(this);
  _server->setSocketOptions(QLocalServer::UserAccessOption);
  _server->setMaxPendingConnections(8);
  if (!_server->listen(name)) return false;
  connect(_server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = _server->nextPendingConnection()) {
      socket->setParent(this);
      auto buffer = std::make_shared<QByteArray>();
      QPointer<QLocalSocket> guard(socket);
      // A peer that never finishes its message is dropped.
      auto* deadline = new QTimer(socket);
      deadline->setSingleShot(true);
      connect(deadline, &QTimer::timeout, socket, [guard] {
        if (guard) guard->abort();
      });
      deadline->start(kReadTimeoutMs);
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, deadline] {
        *buffer += socket->read(kMaxMessageBytes + 2 - buffer->size());
        const qsizetype end = buffer->indexOf(kTerminator);
        if (end < 0) {
          if (buffer->size() > kMaxMessageBytes) socket->abort();
          return;
        }
        const QByteArray message = buffer->left(end);
        buffer->clear();
        deadline->stop();
        QPointer<QLocalSocket> peer(socket);
        auto answer = [peer](bool ok) {
          if (!peer) return;
          peer->write(ok ? kAck : kNack);
          peer->flush();
          peer->disconnectFromServer();
        };
        if (!_handler) {
          answer(true);
          emit messageReceived(message);
          return;
        }
        // The answer waits for the handler; the read time-out no longer applies.
        disconnect(socket, nullptr, this, nullptr);
        QFuture<bool> handled = _handler(message);
        whenDone(handled, this, [handled, answer] {
          answer(handled.isValid() && handled.resultCount() > 0 && handled.result());
        });
      });
    }
  });
  return true;
}

}  // namespace vaastu::platform
