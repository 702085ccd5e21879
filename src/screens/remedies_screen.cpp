/*
 * Builds the Remedies tab: one expandable card per row of remedyTable(), each wrapped by
 * alignedCard, then an italic disclaimer in a padded host widget. Each card sets up its header
 * (emoji, dosha title and the effect clamped to two lines) when constructed, and fills its body
 * from a builder only when it is first opened. resetView collapses every card. Object names are
 * built from the row's dosha string, so a card, its toggle and its details can be found by that
 * key.
 */
#include "screens/remedies_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "screens/screen_table.h"
#include "theme/theme.h"
#include "widgets/card_frame.h"
#include "widgets/clamped_text.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"
#include "widgets/tint_box.h"

namespace vaastu {

RemedyCard::RemedyCard(const RemedyRow& row, QWidget* parent)
    : ExpandableCard(tq(row.dosha), Frame::Card, parent) {
  // Names embed the dosha text as it stands in the row, so two rows with the same dosha would give
  // their cards the same names.
  setObjectName(QStringLiteral("remedies.card.") + qs(row.dosha));
  ExpandHeader* h = header();
  h->setObjectName(QStringLiteral("remedies.toggle.") + qs(row.dosha));
  h->setLeadingEmoji(row.icon);
  h->titleLabel()->setObjectName(QStringLiteral("remedyTitle"));
  const QString effectText = tq(row.effect);
  // The header shows at most two lines of the effect, but the full text is also set as the
  // accessible description, so nothing is lost when the visible line is cut.
  _subtitle = new ClampedText(effectText, textFont(TextStyle::BodySmall, effectText),
                              currentHudTheme().onSurfaceVariant, 2);
  _subtitle->setObjectName(QStringLiteral("remedySubtitle"));
  h->setSubtitleWidget(_subtitle);
  // The body opens with the same effect, so the line under the title goes while it is open.
  h->setSubtitleWhileCollapsed(true);
  h->setAccessibleDescription(effectText);

  // The builder captures `row` by value because it runs later, after the constructor's reference
  // argument may no longer exist.
  body()->setObjectName(QStringLiteral("remedies.details.") + qs(row.dosha));
  // The details are made when the card is first opened.
  setBodyBuilder([this, row] { _buildDetails(row); });
}

// Lays out the body: the effect line in a readable form of the bad colour, then a good-tinted box
// with a healing icon beside the remedy text.
void RemedyCard::_buildDetails(const RemedyRow& row) {
  QVBoxLayout* d = bodyLayout();
  d->setContentsMargins(16, 2, 16, 14);
  d->setSpacing(8);
  auto* effect = wrapLabel(tq("Effect") + QStringLiteral(": ") + tq(row.effect),
                           TextStyle::BodySmall, readableTextColour(QColor(hud::bad)));
  effect->setObjectName(QStringLiteral("remedyEffect"));
  effect->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  d->addWidget(effect);

  auto* box = new TintBox(QColor(hud::good), 0.07, 10);
  box->setObjectName(QStringLiteral("remedyBox"));
  auto* r = new QHBoxLayout(box);
  r->setContentsMargins(10, 8, 10, 8);
  r->setSpacing(8);
  auto* healing = iconLabel("healing", 16, readableTextColour(QColor(hud::good)));
  healing->setObjectName(QStringLiteral("remedyIcon"));
  // Stretch 0 and top alignment keep the icon beside the first line when the remedy wraps; the
  // remedy's stretch of 1 takes the rest of the width.
  r->addWidget(healing, 0, Qt::AlignTop);
  auto* remedy =
      wrapLabel(tq("Remedy") + QStringLiteral(": ") + tq(row.remedy), TextStyle::BodySmall);
  remedy->setObjectName(QStringLiteral("remedyText"));
  r->addWidget(remedy, 1);
  d->addWidget(box);
}

// ---------------------------------------------------------------------------------------------

RemediesScreen::RemediesScreen(QWidget* parent) : TabBody({}, parent) {
  setObjectName(QStringLiteral("screen_remedies"));
  // Cards are kept in table order, so card(index) matches the index of the row in remedyTable().
  for (const RemedyRow& row : remedyTable()) {
    auto* card = new RemedyCard(row);
    _cards.append(card);
    addWidget(alignedCard(card));
  }
  // Index 2 is the disclaimer; entries 0 and 1 are the "Effect" and "Remedy" labels that
  // _buildDetails passes to tq as literals.
  const QString text = tq(fixedTexts[2]);
  _disclaimer = hudLabel(text, TextStyle::BodySmall, "secondary");
  _disclaimer->setObjectName(QStringLiteral("remedies.disclaimer"));
  _disclaimer->setWordWrap(true);
  // The italic is set on a copy of the label's own font, so the size and family that hudLabel
  // chose stay.
  QFont italic = _disclaimer->font();
  italic.setItalic(true);
  _disclaimer->setFont(italic);
  auto* host = new QWidget;
  auto* layout = new QVBoxLayout(host);
  // The side margin is SectionCard::glowMargin() plus 4 px, with 10 px above and below.
  const int m = SectionCard::glowMargin() + 4;
  layout->setContentsMargins(m, 10, m, 10);
  layout->addWidget(_disclaimer);
  addWidget(host);
}

// The context is not used: this screen needs no store, window or tab switching.
QWidget* makeRemediesScreen(ScreenContext&) {
  return new RemediesScreen;
}

void RemediesScreen::resetView() {
  for (RemedyCard* card : _cards) card->setExpanded(false);
}

}  // namespace vaastu
