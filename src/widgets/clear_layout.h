#pragma once
// Emptying a layout safely.

class QLayout;

namespace vaastu {

// Deletes every item of a layout; widgets are deleted later, so a widget whose signal led
// here is not destroyed under its own feet.
void clearLayout(class QLayout* layout);

}  // namespace vaastu
