/*
 * Builds the Entrance tab. A drop-down of facing directions writes straight into the VaastuStore,
 * and a results column below it follows the store's facing. The constructor makes the drop-down
 * and an empty results column, connects the store's changed signal to _update and calls it once.
 * _update then either shows a hint card, or fills the guidance card and the side cards, building
 * them the first time they are needed. Result cards are hidden and shown but never deleted. Side
 * cards are cached by side code in _sideCards and reordered only when the list of sides changes.
 */
#include "screens/entrance_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "engine/vaastu.h"
#include "i18n/i18n.h"
#include "screens/screen_table.h"
#include "screens/zarvel_card.h"
#include "store/vaastu_store.h"
#include "theme/theme.h"
#include "widgets/dir_dropdown.h"
#include "widgets/direction_names.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"
#include "widgets/kv_row.h"
#include "widgets/plain_card.h"
#include "widgets/quality_chip.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"

namespace vaastu {

// Built on the first call from directionTable(), in table order. The function-local static makes
// the lambda run once, and every later call returns the same list.
const QStringList& EntranceScreen::codes() {
  static const QStringList list = [] {
    QStringList l;
    for (const DirectionInfo& d : directionTable()) l << qs(d.code);
    return l;
  }();
  return list;
}

// Any quality other than the three named here, including an unknown one, falls through to
// "warning".
std::string_view EntranceScreen::qualityIcon(std::string_view quality) {
  if (quality == "Excellent") return "star";
  if (quality == "Good") return "thumb_up";
  if (quality == "Neutral") return "remove_circle_outline";
  return "warning";
}

EntranceScreen::EntranceScreen(VaastuStore* store, QWidget* parent)
    : TabBody({}, parent), _store(store) {
  setObjectName(QStringLiteral("screen_entrance"));

  // The drop-down lives as long as the screen and follows the store.
  const QString current = _store ? qs(_store->entranceFacing()) : QString();
  // The callback only writes to the store. The drop-down's shown value is set again by _update
  // when the store emits changed, so a store that refuses or normalises a value still wins.
  _facing =
      new DirDropdown(tq("Main entrance faces"), current, codes(), [this](const QString& code) {
        if (_store) _store->setEntrance(code.toStdString());
      });
  _facing->setObjectName(QStringLiteral("entrance.field"));
  _facing->comboBox()->setObjectName(QStringLiteral("entrance.facing"));
  auto* input = new SectionCard(tq("Which way does your main door face?"), "door_front", _facing);
  input->setObjectName(QStringLiteral("entrance.inputCard"));
  addWidget(input);

  auto* results = new QWidget;
  results->setObjectName(QStringLiteral("entrance.results"));
  _resultLayout = new QVBoxLayout(results);
  _resultLayout->setContentsMargins(0, 0, 0, 0);
  _resultLayout->setSpacing(4);
  addWidget(results);
  // The card linking to the floor-plan app goes after the results.
  addWidget(new ZarvelCard(_store));

  // With no store there is no connection, so the results are filled once by the call below and
  // never refreshed.
  if (_store) connect(_store, &VaastuStore::changed, this, &EntranceScreen::_update);
  _update();
}

void EntranceScreen::_update() {
  // Reading the facing back from the store keeps the drop-down in step, including when the change
  // came from somewhere else.
  const std::string facing = _store ? _store->entranceFacing() : std::string();
  _facing->setValue(qs(facing));

  const EntranceGuide* guide = findEntranceGuide(facing);
  // When no guide matches, the guidance and every side card are hidden and the hint is shown. The
  // hint is created the first time this branch runs.
  if (!guide) {
    // _sideLayout is created together with _guidance, so _showSides may only run once the guidance
    // exists.
    if (_guidance) {
      _guidance->hide();
      _showSides({});
    }
    if (!_hint) {
      _hint = new PlainCard(tq("Pick a facing direction to see the entrance guidance."));
      _hint->setObjectName(QStringLiteral("entrance.hint"));
      _resultLayout->addWidget(_hint);
    }
    _hint->show();
    return;
  }
  if (_hint) _hint->hide();
  // The chip, the three rows and the side column are built the first time a guide is found.
  // _showGuide needs them to exist.
  if (!_guidance) _buildResultCards();
  _showGuide(*guide);
  QStringList sides;
  // Sides follow the order entranceSides gives, and that is the order the cards are stacked in.
  for (std::string_view side : entranceSides(facing)) sides << qs(side);
  _showSides(sides);
  _guidance->show();
}

// Works in three steps. First it builds any missing card, so every listed side has one. Then, only
// if the list differs from the last one shown, it takes every card out of the layout and adds them
// back: the listed sides in the given order, then the rest in QMap key order. Last, each card is
// shown exactly when its side is listed. For example, going from {N, E} to {E, N} re-adds E and N
// in that order, then all other cached cards hidden.
void EntranceScreen::_showSides(const QStringList& sides) {
  // A side's card depends on the side alone: each is made once and hidden while the facing
  // does not touch its side.
  for (const QString& side : sides) {
    if (_sideCards.contains(side)) continue;
    QWidget* card = _buildSideCard(side);
    _sideCards.insert(side, card);
    _sideLayout->addWidget(card);
  }
  // An unchanged list skips the reordering, so picking the same facing again costs only the
  // visibility pass.
  if (sides != _shownSides) {
    for (QWidget* card : std::as_const(_sideCards)) _sideLayout->removeWidget(card);
    for (const QString& side : sides) _sideLayout->addWidget(_sideCards.value(side));
    for (auto it = _sideCards.cbegin(); it != _sideCards.cend(); ++it)
      if (!sides.contains(it.key())) _sideLayout->addWidget(it.value());
    _shownSides = sides;
  }
  for (auto it = _sideCards.cbegin(); it != _sideCards.cend(); ++it)
    it.value()->setVisible(sides.contains(it.key()));
}

// Creates the chip and the three rows with empty texts, which _showGuide fills. It then adds the
// guidance card and the side column to the results column, in that order, after any hint already
// there.
void EntranceScreen::_buildResultCards() {
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(6);
  _quality = new QualityChip(QString());
  col->addWidget(_quality, 0, Qt::AlignLeft);
  col->addSpacing(2);
  _brings = new KV(tq("Brings"), QString(), true);
  _brings->setObjectName(QStringLiteral("entrance.brings"));
  col->addWidget(_brings);
  _best = new KV(tq("Best"), QString());
  _best->setObjectName(QStringLiteral("entrance.best"));
  col->addWidget(_best);
  _caution = new KV(tq("Caution"), QString());
  _caution->setObjectName(QStringLiteral("entrance.caution"));
  col->addWidget(_caution);

  _guidance = new SectionCard(QString(), "explore", body);
  _guidance->setObjectName(QStringLiteral("entrance.guidanceCard"));
  _resultLayout->addWidget(_guidance);

  // The side cards sit in a column of their own, spaced as the result cards are.
  _sideHost = new QWidget;
  _sideHost->setObjectName(QStringLiteral("entrance.sides"));
  _sideLayout = new QVBoxLayout(_sideHost);
  _sideLayout->setContentsMargins(0, 0, 0, 0);
  // The side column copies the results column's spacing (4 px), so side cards sit as far apart as
  // the result cards do.
  _sideLayout->setSpacing(_resultLayout->spacing());
  _resultLayout->addWidget(_sideHost);
}

void EntranceScreen::_showGuide(const EntranceGuide& guide) {
  _quality->setLabel(qs(guide.quality));
  _brings->setValue(tq(guide.brings));
  _best->setValue(tq(guide.best));
  _caution->setValue(tq(guide.caution));
  // The title is the facing's name, a dash and its quality.
  _guidance->setTitle(codeName(qs(guide.facing)) + QStringLiteral(" — ") + tq(guide.quality));
}

// Static, because a side card depends only on its side code. When findPadaSide finds no row, the
// card is an empty body under the side's title.
QWidget* EntranceScreen::_buildSideCard(const QString& sideCode) {
  const std::string side = sideCode.toStdString();
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  if (const PadaSide* row = findPadaSide(side)) {
    for (const Pada& pada : row->padas) {
      auto* item = new QWidget;
      item->setObjectName(QStringLiteral("entrance.pada.") + qs(pada.name));
      // Each pada row keeps its quality as a dynamic property, and its icon keeps the icon name
      // and the raw quality colour, so both can be read back from the widgets.
      item->setProperty("quality", qs(pada.quality));
      auto* line = new QHBoxLayout(item);
      line->setContentsMargins(0, 6, 0, 6);
      line->setSpacing(12);
      const QColor colour = qualityColor(pada.quality);
      // The icon is tinted with readableTextColour of the quality colour, while the "colour"
      // property keeps the untinted value.
      auto* icon = iconLabel(qualityIcon(pada.quality), 20, readableTextColour(colour));
      icon->setObjectName(QStringLiteral("padaIcon"));
      icon->setProperty("icon", qs(qualityIcon(pada.quality)));
      icon->setProperty("colour", colour);
      line->addWidget(icon, 0, Qt::AlignVCenter);

      auto* texts = new QVBoxLayout;
      texts->setSpacing(1);
      const QString title = tq(pada.name);
      auto* titleLabel = wrapLabel(title, TextStyle::BodyMedium);
      titleLabel->setFont(hudFont(14, 600, 0, title));
      titleLabel->setObjectName(QStringLiteral("padaName"));
      texts->addWidget(titleLabel);
      auto* meaning = hudLabel(tq(pada.meaning), TextStyle::BodySmall, "secondary");
      meaning->setWordWrap(true);
      meaning->setObjectName(QStringLiteral("padaMeaning"));
      texts->addWidget(meaning);
      line->addLayout(texts, 1);
      line->addWidget(new QualityChip(qs(pada.quality)), 0, Qt::AlignVCenter);
      col->addWidget(item);
    }
  }
  const QString title = tq(sideName(side)) + QLatin1Char(' ') + tq("side gates (padas)");
  auto* card = new SectionCard(title, "grid_view", body);
  card->setObjectName(QStringLiteral("entrance.side.") + qs(side));
  return card;
}

QWidget* makeEntranceScreen(ScreenContext& context) {
  // context.vaastu may be null; the constructor guards every use of the store.
  return new EntranceScreen(context.vaastu);
}

}  // namespace vaastu
