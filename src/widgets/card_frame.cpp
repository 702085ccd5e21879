/*
 * Builds two card helpers. One is a bare QFrame tagged with a "card" property for the style sheet
 * to paint. The other is a host widget that wraps a card in side margins equal to the section
 * cards' glow margin.
 */
#include "widgets/card_frame.h"

#include <QVBoxLayout>

#include "widgets/section_card.h"

namespace vaastu {

QFrame* plainCardFrame(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setProperty("card", true);
  frame->setFrameShape(QFrame::NoFrame);
  return frame;
}

QWidget* alignedCard(QWidget* card, QWidget* parent) {
  auto* host = new QWidget(parent);
  host->setObjectName(card->objectName() + QStringLiteral(".host"));
  auto* layout = new QVBoxLayout(host);
  const int m = SectionCard::glowMargin();
  // The margins are the glow margin at the sides and 4 px above and below.
  layout->setContentsMargins(m, 4, m, 4);
  layout->addWidget(card);
  return host;
}

}  // namespace vaastu
