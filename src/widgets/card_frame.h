#pragma once
// Frames with the card look, and the margins that line a card up with section cards.
#include <QFrame>
#include <QWidget>

namespace vaastu {

// A frame with the theme's card look (not a section card).
QFrame* plainCardFrame(QWidget* parent = nullptr);

// `card` inside side margins that line it up with the panels of section cards (which keep
// room around themselves for their glow).
QWidget* alignedCard(QWidget* card, QWidget* parent = nullptr);

}  // namespace vaastu
