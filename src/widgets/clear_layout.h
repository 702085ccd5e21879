#pragma once
// Emptying a layout safely.

class QLayout;
class QWidget;

namespace vaastu {

// Deletes every item of a layout; widgets are deleted later, so a widget whose signal led
// here is not destroyed under its own feet.
void clearLayout(QLayout* layout);

// Takes `widget` out of the tree at once (lookups no longer find it) and deletes it later,
// for a row that leaves a list updated in place.
void discardWidget(QWidget* widget);

}  // namespace vaastu
