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
#include "widgets/clear_layout.h"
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

const QStringList& EntranceScreen::codes() {
  static const QStringList list = [] {
    QStringList l;
    for (const DirectionInfo& d : directionTable()) l << qs(d.code);
    return l;
  }();
  return list;
}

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

  if (_store) connect(_store, &VaastuStore::changed, this, &EntranceScreen::_rebuild);
  _rebuild();
}

void EntranceScreen::_rebuild() {
  const std::string facing = _store ? _store->entranceFacing() : std::string();
  _facing->setValue(qs(facing));

  clearLayout(_resultLayout);
  const EntranceGuide* guide = findEntranceGuide(facing);
  if (!guide) {
    auto* hint = new PlainCard(tq("Pick a facing direction to see the entrance guidance."));
    hint->setObjectName(QStringLiteral("entrance.hint"));
    _resultLayout->addWidget(hint);
    return;
  }
  _resultLayout->addWidget(_buildGuidanceCard(*guide));
  for (std::string_view side : entranceSides(facing))
    _resultLayout->addWidget(_buildSideCard(side));
}

QWidget* EntranceScreen::_buildGuidanceCard(const EntranceGuide& guide) {
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(6);
  col->addWidget(new QualityChip(qs(guide.quality)), 0, Qt::AlignLeft);
  col->addSpacing(2);
  auto* brings = new KV(tq("Brings"), tq(guide.brings), true);
  brings->setObjectName(QStringLiteral("entrance.brings"));
  col->addWidget(brings);
  auto* best = new KV(tq("Best"), tq(guide.best));
  best->setObjectName(QStringLiteral("entrance.best"));
  col->addWidget(best);
  auto* caution = new KV(tq("Caution"), tq(guide.caution));
  caution->setObjectName(QStringLiteral("entrance.caution"));
  col->addWidget(caution);

  const QString title = codeName(qs(guide.facing)) + QStringLiteral(" — ") + tq(guide.quality);
  auto* card = new SectionCard(title, "explore", body);
  card->setObjectName(QStringLiteral("entrance.guidanceCard"));
  return card;
}

QWidget* EntranceScreen::_buildSideCard(std::string_view side) {
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  if (const PadaSide* row = findPadaSide(side)) {
    for (const Pada& pada : row->padas) {
      auto* item = new QWidget;
      item->setObjectName(QStringLiteral("entrance.pada.") + qs(pada.name));
      item->setProperty("quality", qs(pada.quality));
      auto* line = new QHBoxLayout(item);
      line->setContentsMargins(0, 6, 0, 6);
      line->setSpacing(12);
      const QColor colour = qualityColor(pada.quality);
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
  return new EntranceScreen(context.vaastu);
}

}  // namespace vaastu
