#pragma once
// The score card of the analysis screens.
#include <QString>
#include <string_view>

#include "widgets/section_card.h"

class QLabel;

namespace vaastu {

class QualityChip;
class ScoreRing;

// The score card of the analysis screens: a ScoreRing of 92 and, beside it, the band's
// QualityChip, the translated verdict and an optional widget under them. Object names:
// "<prefix>.scoreCard" and "<prefix>.verdict". Built once; a new result goes in through
// setResult, which updates the ring, the chip and the verdict in place.
class ScoreCard : public SectionCard {
  Q_OBJECT
 public:
  ScoreCard(const QString& title, const QString& prefix, int score, std::string_view band,
            std::string_view verdict, QWidget* below = nullptr, QWidget* parent = nullptr);
  void setResult(int score, std::string_view band, std::string_view verdict);

  ScoreRing* ring() const { return _ring; }
  QualityChip* chip() const { return _chip; }
  QLabel* verdictLabel() const { return _verdict; }

 private:
  ScoreRing* _ring = nullptr;
  QualityChip* _chip = nullptr;
  QLabel* _verdict = nullptr;
};

// The same card, for screens that build it as a plain widget.
QWidget* scoreCard(const QString& title, const QString& prefix, int score, std::string_view band,
                   std::string_view verdict, QWidget* below = nullptr);

}  // namespace vaastu
