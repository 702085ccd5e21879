/*
 * A HUD panel holding one centred, word-wrapped label, painted from the cached panel with
 * SectionCard's glow margin, plus a helper that creates such a hint once and then reuses it.
 */
#include "widgets/plain_card.h"

#include <QBoxLayout>
#include <QVBoxLayout>

#include "theme/theme.h"
#include "widgets/hud_label.h"
#include "widgets/hud_panel.h"
#include "widgets/section_card.h"

namespace vaastu {

PlainCard::PlainCard(const QString& text, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("plainCard"));
  auto* layout = new QVBoxLayout(this);
  // The glow margin plus 22 px keeps the text clear of the glow and the panel's edge.
  const int m = SectionCard::glowMargin() + 22;
  layout->setContentsMargins(m, m, m, m);
  _text = hudLabel(text, TextStyle::BodyMedium, "secondary", this);
  _text->setAlignment(Qt::AlignCenter);
  _text->setWordWrap(true);
  layout->addWidget(_text);
}

void PlainCard::paintAhead() {
  paintCachedHudPanelAhead(this, SectionCard::glowMargin());
}

void PlainCard::paintEvent(QPaintEvent*) {
  paintCachedHudPanel(this, SectionCard::glowMargin());
}

void showHint(PlainCard*& slot, QBoxLayout* layout, const QString& text, const QString& name) {
  if (!slot) {
    slot = new PlainCard(text);
    slot->setObjectName(name);
    layout->addWidget(slot);
  }
  // Shown on every call, even after an earlier hide. Only the first call creates the card, so text
  // passed on later calls is not applied.
  slot->show();
}

}  // namespace vaastu
