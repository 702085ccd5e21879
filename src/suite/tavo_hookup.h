#pragma once
// Connects the suite to the Vaastu inputs: the shared profile and incoming links fill the
// plot size, facing and corners of a VaastuStore, and the store's details are offered to the
// profile.
#include <QFuture>

#include "suite/tavo_link.h"

namespace vaastu {

class VaastuStore;

namespace hookup {

// Applies a profile or a link's parameters: "plot_l"/"l" and "plot_b"/"b" when both are
// positive numbers, and "facing" (folded to one of the 8 directions) when not empty.
void plot(VaastuStore& store, const QMap<QString, QString>& values);
// Shows the link's tab; for the Plot tab or a link with "l", also applies its plot values and
// its cut and extended corners.
void take(VaastuStore& store, const TavoLinkIn& link);

}  // namespace hookup

// Called once when the store has loaded: offers its details to the profile, applies the
// profile now and at each return to the foreground, takes the start-up link and every link
// that arrives later. The future finishes once the start-up profile and link have been
// applied and the changes saved.
QFuture<void> hookUpTavo(VaastuStore& store);

}  // namespace vaastu
