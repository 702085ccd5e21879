#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include "platform/platform.h"

namespace vaastu::platform {

namespace {

// Framing: the message, then one '\n'. The answer is "ok\n".
constexpr char kTerminator = '\n';
const QByteArray kAck = "ok\n";
constexpr int kReadTimeoutMs = 3000;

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

bool SingleInstance::sendToRunning(const QString& name, const QByteArray& message, int timeoutMs) {
  if (message.size() > kMaxMessageBytes || message.contains(kTerminator)) return false;
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(message + kTerminator);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  QByteArray answer;
  QElapsedTimer timer;
  timer.start();
  while (answer.size() < kAck.size() && timer.elapsed() < timeoutMs) {
    if (!socket.bytesAvailable() &&
        !socket.waitForReadyRead(int(qMax<qint64>(1, timeoutMs - timer.elapsed()))))
      break;
    answer += socket.read(kAck.size() - answer.size());
  }
  return answer == kAck;
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isListening() const {
  return _server && _server->isListening();
}

bool SingleInstance::listen(const QString& name) {
  delete _server;
  _server = new QLocalServer(this);
  _server->setSocketOptions(QLocalServer::UserAccessOption);
  _server->setMaxPendingConnections(8);
  if (!_server->listen(name)) {
    // Nobody answered on it (or the caller would have ended): a socket left by a crash.
    QLocalServer::removeServer(name);
    if (!_server->listen(name)) return false;
  }
  connect(_server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = _server->nextPendingConnection()) {
      socket->setParent(this);
      auto buffer = std::make_shared<QByteArray>();
      QPointer<QLocalSocket> guard(socket);
      // A peer that never finishes its message is dropped.
      QTimer::singleShot(kReadTimeoutMs, socket, [guard] {
        if (guard) guard->abort();
      });
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->read(kMaxMessageBytes + 2 - buffer->size());
        const qsizetype end = buffer->indexOf(kTerminator);
        if (end < 0) {
          if (buffer->size() > kMaxMessageBytes) socket->abort();
          return;
        }
        const QByteArray message = buffer->left(end);
        buffer->clear();
        socket->write(kAck);
        socket->flush();
        socket->disconnectFromServer();
        emit messageReceived(message);
      });
    }
  });
  return true;
}

}  // namespace vaastu::platform
