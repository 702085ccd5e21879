#pragma once
// One running window per user: a later start hands its message (an incoming link, or nothing)
// to the running process over a per-user local socket and ends.
#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace vaastu::platform {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // Largest message taken; a longer one is dropped whole.
  static constexpr int kMaxMessageBytes = 8192;

  // The socket of this user: in the user's private runtime folder where there is one. Tests
  // set $VAASTU_INSTANCE_NAME to keep their own.
  static QString defaultName();

  // Whether a message can be handed over at all (at most kMaxMessageBytes, no line break).
  static bool isSendable(const QByteArray& message);

  enum class Sent {
    Delivered,   // the running instance took it and confirmed (after saving what it changed)
    Refused,     // it answered that it could not take it, or the message cannot be sent
    Unanswered,  // an instance is there but did not confirm in time
    NoInstance,  // nothing listens on `name`
  };
  // Hands `message` to the instance listening on `name`. Anything but NoInstance means another
  // instance runs: this process must not start a window of its own.
  static Sent send(const QString& name, const QByteArray& message, int timeoutMs = 3000);
  // send() == Delivered.
  static bool sendToRunning(const QString& name, const QByteArray& message, int timeoutMs = 3000);

  explicit SingleInstance(QObject* parent = nullptr);
  ~SingleInstance() override;

  // Starts listening (owner-only). A socket left by a crashed instance (nothing answers on
  // it) is replaced; one that a live instance answers on never is: then false.
  bool listen(const QString& name);
  bool isListening() const;

  // Takes each message; the sender is answered once the future settles: confirmed when it
  // gives true, refused otherwise. Without a handler, messageReceived is emitted and every
  // message is confirmed at once.
  using Handler = std::function<QFuture<bool>(const QByteArray& message)>;
  void setHandler(Handler handler) { _handler = std::move(handler); }

 signals:
  // A later start's message (empty when it came without a link).
  void messageReceived(const QByteArray& message);

 private:
  QLocalServer* _server = nullptr;
  Handler _handler;
};

}  // namespace vaastu::platform
