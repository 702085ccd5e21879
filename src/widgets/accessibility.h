#pragma once
// How the application's buttons present themselves to assistive technology.
//
// Qt gives a checkable button a "toggle" default action that flips its check mark without
// clicking it, so a screen reader activating a rail entry, a segment or a chip would change
// its look and nothing else. Every checkable button of a class of this application (NavEntry,
// CheckButton, …) is offered with "press" and "toggle", both doing exactly what a click does.
// The toolkit's own classes keep the toolkit's interfaces (its factory is asked first), which is
// why checkable push buttons are CheckButtons. Rail and drawer entries are announced as page
// tabs. A menu's action with the property "accessibleName" (a QString) is announced by that
// name, so that "New site…" is spoken as "New site"; "accessibleDescription" gives its
// description (else a tool tip of its own).
namespace vaastu {

// Installs the accessibility factory once; later calls do nothing.
void installAccessibility();

}  // namespace vaastu
