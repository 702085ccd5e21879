#pragma once
// One running window per user: a later start hands its message (an incoming link, or nothing)
// to the running process over a per-user local socket and ends.
#include <QByteArray>
#include <QObject>
#include <QString>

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

  // Hands `message` to the instance listening on `name`; true when it confirmed receipt (this
  // process should then end), false when none is running.
  static bool sendToRunning(const QString& name, const QByteArray& message, int timeoutMs = 3000);

  explicit SingleInstance(QObject* parent = nullptr);
  ~SingleInstance() override;

  // Starts listening (owner-only). A socket left by a crashed instance is replaced.
  bool listen(const QString& name);
  bool isListening() const;

 signals:
  // A later start's message (empty when it came without a link).
  void messageReceived(const QByteArray& message);

 private:
  QLocalServer* _server = nullptr;
};

}  // namespace vaastu::platform
