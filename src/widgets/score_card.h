#pragma once
// The score card of the analysis screens.
#include <QString>
#include <string_view>

class QWidget;

namespace vaastu {

// The score card of the analysis screens: a ScoreRing of 92 and, beside it, the band's
// QualityChip, the translated verdict and an optional widget under them. Object names:
// "<prefix>.scoreCard" and "<prefix>.verdict".
QWidget* scoreCard(const QString& title, const QString& prefix, int score, std::string_view band,
                   std::string_view verdict, QWidget* below = nullptr);

}  // namespace vaastu
