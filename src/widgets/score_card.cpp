/*
 * Builds the score card of the analysis screens on top of SectionCard: a ring on the left and, in
 * a column beside it, the band's chip, the translated verdict and an optional extra widget. The
 * ring and the chip both take the band's colour. setResult pushes a new score, band and verdict
 * into the same widgets instead of rebuilding the card.
 */
#include "widgets/score_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/hud_label.h"
#include "widgets/quality_chip.h"
#include "widgets/score_ring.h"

namespace vaastu {

ScoreCard::ScoreCard(const QString& title, const QString& prefix, int score, std::string_view band,
                     std::string_view verdict, QWidget* below, QWidget* parent)
    : SectionCard(title, "speed", new QWidget, nullptr, parent) {
  setObjectName(prefix + QStringLiteral(".scoreCard"));
  auto* row = new QHBoxLayout(body());
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(18);
  _ring = new ScoreRing(score, 92);
  // The ring takes the colour of the band named beside it, so the two never disagree.
  _ring->setColour(qualityColor(band));
  row->addWidget(_ring, 0, Qt::AlignVCenter);
  auto* col = new QVBoxLayout;
  col->setSpacing(6);
  // Together with the stretch after the content, this centres the column vertically beside the 92
  // px ring.
  col->addStretch(1);
  _chip = new QualityChip(qs(band));
  col->addWidget(_chip, 0, Qt::AlignLeft);
  _verdict = wrapLabel(tq(verdict), TextStyle::BodyMedium);
  _verdict->setObjectName(prefix + QStringLiteral(".verdict"));
  col->addWidget(_verdict);
  if (below) col->addWidget(below);
  col->addStretch(1);
  row->addLayout(col, 1);
}

void ScoreCard::setResult(int score, std::string_view band, std::string_view verdict) {
  _ring->setScore(score);
  // Recoloured on every result so the ring keeps matching the chip's band even when the score
  // alone would fall into another band.
  _ring->setColour(qualityColor(band));
  _chip->setLabel(qs(band));
  const QString text = tq(verdict);
  // Comparing first skips setText, and any relayout of the wrapped label, when the verdict is
  // unchanged.
  if (_verdict->text() != text) _verdict->setText(text);
}

QWidget* scoreCard(const QString& title, const QString& prefix, int score, std::string_view band,
                   std::string_view verdict, QWidget* below) {
  return new ScoreCard(title, prefix, score, band, verdict, below);
}

}  // namespace vaastu
