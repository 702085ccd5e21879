#pragma once
#include <QObject>

#include "theme/theme.h"

namespace vaastu {

// The theme mode of the running application: dark at every start, never persisted.
class ThemeModeNotifier : public QObject {
  Q_OBJECT
 public:
  explicit ThemeModeNotifier(QObject* parent = nullptr) : QObject(parent) {}
  Brightness value() const { return _value; }
  void setValue(Brightness value);
  // Light when dark, dark otherwise.
  void toggle();

 signals:
  void changed(vaastu::Brightness value);

 private:
  Brightness _value = Brightness::Dark;
};

}  // namespace vaastu
