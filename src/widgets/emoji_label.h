#pragma once
// Colour emoji: the font and a label showing one.
#include <QFont>
#include <string_view>

class QLabel;
class QWidget;

namespace vaastu {

// The colour-emoji font at a pixel size. Named explicitly: with plain font fallback, emoji
// that carry a presentation selector (🛏️, 🛋️) come out as monochrome text symbols.
QFont emojiFont(int pixelSize);

// A centred label showing an emoji icon.
QLabel* emojiLabel(std::string_view icon, int pixelSize, QWidget* parent = nullptr);

}  // namespace vaastu
