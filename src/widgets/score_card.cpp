#include "widgets/score_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/hud_label.h"
#include "widgets/quality_chip.h"
#include "widgets/score_ring.h"
#include "widgets/section_card.h"

namespace vaastu {

QWidget* scoreCard(const QString& title, const QString& prefix, int score, std::string_view band,
                   std::string_view verdict, QWidget* below) {
  auto* body = new QWidget;
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(18);
  row->addWidget(new ScoreRing(score, 92), 0, Qt::AlignVCenter);
  auto* col = new QVBoxLayout;
  col->setSpacing(6);
  col->addStretch(1);
  col->addWidget(new QualityChip(qs(band)), 0, Qt::AlignLeft);
  auto* verdictLabel = wrapLabel(tq(verdict), TextStyle::BodyMedium);
  verdictLabel->setObjectName(prefix + QStringLiteral(".verdict"));
  col->addWidget(verdictLabel);
  if (below) col->addWidget(below);
  col->addStretch(1);
  row->addLayout(col, 1);
  auto* card = new SectionCard(title, "speed", body);
  card->setObjectName(prefix + QStringLiteral(".scoreCard"));
  return card;
}

}  // namespace vaastu
