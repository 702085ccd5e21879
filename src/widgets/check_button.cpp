/*
 * Makes each CheckButton checkable and installs the accessibility factory that answers for it.
 */
#include "widgets/check_button.h"

#include "widgets/accessibility.h"

namespace vaastu {

CheckButton::CheckButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  installAccessibility();
  setCheckable(true);
}

}  // namespace vaastu
