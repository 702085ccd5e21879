#pragma once
// A checkable push button whose accessible actions do what a click does.
#include <QPushButton>
#include <QString>

namespace vaastu {

// A checkable push button (segments, chips). Use it rather than a plain checkable QPushButton:
// to assistive technology its actions do what a click does, where the toolkit's own default
// action would only flip the check mark.
class CheckButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CheckButton(const QString& text = {}, QWidget* parent = nullptr);
};

}  // namespace vaastu
