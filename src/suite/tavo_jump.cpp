/*
 * Keeps one process-wide notifier of tab requests: jumpTo drops empty and "home" tabs, and each
 * publish stamps a rising serial before notifying.
 */
#include "suite/tavo_jump.h"

namespace vaastu {

// The serial rises on every call, so two requests for the same tab and parameters still differ as
// values.
void TavoJumpNotifier::publish(const QString& tab, const QMap<QString, QString>& params) {
  _value = TavoJump{tab, params, ++_serial};
  emit changed();
}

TavoJumpNotifier& tavoJump() {
  static TavoJumpNotifier notifier;
  return notifier;
}

void jumpTo(const QString& tab, const QMap<QString, QString>& params) {
  if (tab.isEmpty() || tab == QLatin1String("home")) return;
  tavoJump().publish(tab, params);
}

}  // namespace vaastu
