/*
 * Holds the app's brightness and emits changed only when setValue or toggle actually alter it.
 */
#include "theme/theme_mode.h"

namespace vaastu {

void ThemeModeNotifier::setValue(Brightness value) {
  if (value == _value) return;
  _value = value;
  emit changed(_value);
}

void ThemeModeNotifier::toggle() {
  setValue(_value == Brightness::Dark ? Brightness::Light : Brightness::Dark);
}

}  // namespace vaastu
