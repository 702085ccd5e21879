#pragma once
// Requests to show a tab, published by the suite link and followed by the home shell.
#include <QMap>
#include <QObject>
#include <QString>
#include <optional>

namespace vaastu {

// One request to show a tab. `serial` makes every request a distinct value, so asking for
// the tab that was asked for last time still notifies.
struct TavoJump {
  QString tab;
  QMap<QString, QString> params;
  quint64 serial = 0;
};

// Observable holder of the latest jump request (nothing at start).
class TavoJumpNotifier : public QObject {
  Q_OBJECT
 public:
  explicit TavoJumpNotifier(QObject* parent = nullptr) : QObject(parent) {}

  const std::optional<TavoJump>& value() const { return _value; }
  // Publishes a new request; listeners are notified every time, even for the same tab.
  void publish(const QString& tab, const QMap<QString, QString>& params = {});
  // Back to holding nothing, as at start (tests).
  void clear() { _value.reset(); }

 signals:
  void changed();

 private:
  std::optional<TavoJump> _value;
  quint64 _serial = 0;
};

// The process-wide jump notifier.
TavoJumpNotifier& tavoJump();

// Asks the home shell to show a tab. "home" and the empty key are dropped: they mean
// "wherever the user is" and must not move the shell.
void jumpTo(const QString& tab, const QMap<QString, QString>& params = {});

}  // namespace vaastu
