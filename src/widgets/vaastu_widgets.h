#pragma once
// Small pieces the Vaastu tool screens share: text rows, card frames, emoji labels and the
// score card of the analysis screens.
#include <QFrame>
#include <QLayout>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "theme/theme.h"
#include "widgets/compass_rose.h"
#include "widgets/flow_layout.h"
#include "widgets/pills.h"

class QComboBox;
class QLabel;

namespace vaastu {

// A line "✓ Label: text" with a coloured icon and a bold label in front of wrapping text
// (the Ideal and Avoid lines of the compass cards).
QWidget* markLine(std::string_view iconName, const QColor& colour, const QString& label,
                  const QString& text, QWidget* parent = nullptr);

// A frame with the theme's card look (not a section card).
QFrame* plainCardFrame(QWidget* parent = nullptr);

// `card` inside side margins that line it up with the panels of section cards (which keep
// room around themselves for their glow).
QWidget* alignedCard(QWidget* card, QWidget* parent = nullptr);

// The colour-emoji font at a pixel size. Named explicitly: with plain font fallback, emoji
// that carry a presentation selector (🛏️, 🛋️) come out as monochrome text symbols.
QFont emojiFont(int pixelSize);
// A centred label showing an emoji icon.
QLabel* emojiLabel(std::string_view icon, int pixelSize, QWidget* parent = nullptr);

// A label that wraps, selectable by mouse, in a text style and an optional colour.
QLabel* wrapLabel(const QString& text, TextStyle style, const QColor& colour = QColor(),
                  QWidget* parent = nullptr);

// The score card of the analysis screens: a ScoreRing of 92 and, beside it, the band's
// QualityChip, the translated verdict and an optional widget under them. Object names:
// "<prefix>.scoreCard" and "<prefix>.verdict".
QWidget* scoreCard(const QString& title, const QString& prefix, int score, std::string_view band,
                   std::string_view verdict, QWidget* below = nullptr);

// Deletes every item of a layout; widgets are deleted later, so a widget whose signal led
// here is not destroyed under its own feet.
void clearLayout(class QLayout* layout);

}  // namespace vaastu
