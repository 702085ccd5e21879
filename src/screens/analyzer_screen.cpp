#include "screens/analyzer_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "screens/floor_plan_page.h"
#include "screens/screen_table.h"
#include "store/vaastu_store.h"
#include "theme/theme.h"
#include "widgets/clear_layout.h"
#include "widgets/dir_dropdown.h"
#include "widgets/emoji_label.h"
#include "widgets/hud_divider.h"
#include "widgets/hud_label.h"
#include "widgets/pills.h"
#include "widgets/plain_card.h"
#include "widgets/score_card.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"

namespace vaastu {

const QStringList& AnalyzerScreen::codes() {
  static const QStringList list = [] {
    QStringList l;
    for (const DirectionInfo& d : directionTable()) l << qs(d.code);
    for (std::string_view z : sub16()) l << qs(z);
    return l;
  }();
  return list;
}

std::string_view AnalyzerScreen::verdictText(std::string_view verdict) {
  if (verdict == kVerdictIdeal) return "Ideal";
  if (verdict == kVerdictGood) return "OK";
  return "Dosha";
}

AnalyzerScreen::AnalyzerScreen(VaastuStore* store, QWidget* parent)
    : TabBody({}, parent), _store(store) {
  setObjectName(QStringLiteral("screen_analyzer"));

  // The input card lives as long as the screen: its drop-downs are updated, never replaced,
  // so a choice being made is not torn down under the user.
  _clear = new QPushButton(tq("Clear"));
  _clear->setObjectName(QStringLiteral("analyzer.clear"));
  _clear->setProperty("variant", QStringLiteral("text"));
  _clear->setCursor(Qt::PointingHandCursor);
  connect(_clear, &QPushButton::clicked, this, [this] {
    if (_store) _store->clearAnalyzer();
  });

  auto* fields = new QWidget;
  auto* fieldCol = new QVBoxLayout(fields);
  fieldCol->setContentsMargins(0, 0, 0, 0);
  fieldCol->setSpacing(10);
  for (std::string_view room : rooms) {
    const std::string key(room);
    const QString current = _store ? qs(VaastuStore::lookup(_store->analyzer(), key)) : QString();
    auto* dd = new DirDropdown(tq(room), current, codes(), [this, key](const QString& code) {
      if (_store) _store->setAnalyzer(key, code.toStdString());
    });
    dd->setObjectName(QStringLiteral("analyzer.field.") + qs(room));
    dd->comboBox()->setObjectName(QStringLiteral("analyzer.room.") + qs(room));
    fieldCol->addWidget(dd);
    _dropdowns.append(dd);
  }
  // Beside "Clear": the same rooms placed by pointing at the user's own floor plan.
  _onPlan = new QPushButton(tq("On a floor plan"));
  _onPlan->setObjectName(QStringLiteral("analyzer.floorPlan"));
  _onPlan->setAccessibleName(tq("On a floor plan"));
  _onPlan->setProperty("variant", QStringLiteral("text"));
  _onPlan->setCursor(Qt::PointingHandCursor);
  connect(_onPlan, &QPushButton::clicked, this, [this] { openFloorPlan(); });
  auto* actions = new QWidget;
  auto* actionRow = new QHBoxLayout(actions);
  actionRow->setContentsMargins(0, 0, 0, 0);
  actionRow->setSpacing(0);
  actionRow->addWidget(_onPlan);
  actionRow->addWidget(_clear);
  auto* input = new SectionCard(tq("Place your rooms"), "home", fields, actions);
  input->setObjectName(QStringLiteral("analyzer.inputCard"));
  addWidget(input);

  auto* results = new QWidget;
  results->setObjectName(QStringLiteral("analyzer.results"));
  _resultLayout = new QVBoxLayout(results);
  _resultLayout->setContentsMargins(0, 0, 0, 0);
  _resultLayout->setSpacing(4);
  addWidget(results);

  if (_store) connect(_store, &VaastuStore::changed, this, &AnalyzerScreen::_rebuild);
  _rebuild();
}

FloorPlanPage* AnalyzerScreen::openFloorPlan() {
  if (_floorPlan && !_floorPlan->isDismissed()) return _floorPlan;
  auto* page = new FloorPlanPage(_store, window());
  page->setOwner(this);
  _floorPlan = page;
  page->open();
  return page;
}

DirDropdown* AnalyzerScreen::dropdown(std::string_view room) const {
  for (size_t i = 0; i < rooms.size(); ++i)
    if (rooms[i] == room) return _dropdowns.value(static_cast<int>(i));
  return nullptr;
}

void AnalyzerScreen::_rebuild() {
  const OrderedTextMap placements = _store ? _store->analyzer() : OrderedTextMap{};

  for (size_t i = 0; i < rooms.size(); ++i) {
    _dropdowns[static_cast<int>(i)]->setValue(qs(VaastuStore::lookup(placements, rooms[i])));
  }
  _clear->setVisible(!placements.empty());

  clearLayout(_resultLayout);
  if (placements.empty()) {
    auto* hint = new PlainCard(tq("Set at least one room to see your Vastu score."));
    hint->setObjectName(QStringLiteral("analyzer.hint"));
    _resultLayout->addWidget(hint);
    return;
  }
  const HomeResult result = analyze(placements);
  _resultLayout->addWidget(_buildScoreCard(result));
  _resultLayout->addWidget(_buildRoomCard(result));
  if (!result.doshas.empty()) {
    std::vector<DoshaLine> doshas;
    for (const RoomDosha& d : result.doshas) doshas.push_back({d.room, d.icon, d.where, d.remedy});
    _resultLayout->addWidget(doshaCard(QStringLiteral("analyzer"), doshas));
  }
}

QWidget* AnalyzerScreen::_buildScoreCard(const HomeResult& result) {
  const QString countText = QString::number(result.n) + QLatin1Char(' ') + tq("rooms assessed");
  auto* count = hudLabel(countText, TextStyle::BodySmall, "secondary");
  count->setObjectName(QStringLiteral("analyzer.count"));
  count->setWordWrap(true);
  return scoreCard(tq("Vastu score"), QStringLiteral("analyzer"), result.score, result.band,
                   result.verdict, count);
}

QWidget* AnalyzerScreen::_buildRoomCard(const HomeResult& result) {
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(2);
  for (size_t i = 0; i < result.rows.size(); ++i) {
    const RoomRow& r = result.rows[i];
    if (i > 0) col->addWidget(hudDivider());
    auto* rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("analyzer.row.") + qs(r.room));
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(10);
    row->addWidget(emojiLabel(r.icon, 22), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = wrapLabel(tq(r.room), TextStyle::BodyMedium);
    title->setFont(hudFont(14, 600, 0, title->text()));
    title->setObjectName(QStringLiteral("rowTitle"));
    texts->addWidget(title);
    const QString subtitle =
        tq(r.dirName) + QStringLiteral(" · ") + tq("ideal") + QStringLiteral(": ") + qs(r.ideal);
    auto* sub = hudLabel(subtitle, TextStyle::BodySmall, "secondary");
    sub->setWordWrap(true);
    sub->setObjectName(QStringLiteral("rowSubtitle"));
    texts->addWidget(sub);
    row->addLayout(texts, 1);

    auto* chip = new TintPill(tq(verdictText(r.verdict)), qualityColor(r.verdict), 11);
    chip->setObjectName(QStringLiteral("verdictChip"));
    chip->setProperty("verdict", qs(r.verdict));
    row->addWidget(chip, 0, Qt::AlignVCenter);
    col->addWidget(rowWidget);
  }
  auto* card = new SectionCard(tq("Room by room"), "format_list_bulleted", body);
  card->setObjectName(QStringLiteral("analyzer.roomCard"));
  return card;
}

QWidget* doshaCard(const QString& prefix, const std::vector<DoshaLine>& doshas) {
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(12);
  const QColor bad(hud::bad);
  for (const DoshaLine& d : doshas) {
    auto* block = new QWidget;
    block->setObjectName(prefix + QStringLiteral(".dosha.") + qs(d.name));
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(emojiLabel(d.icon, 20), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    const QString head = tq(d.name) + QStringLiteral(" — ") + tq(d.where);
    auto* title = wrapLabel(head, TextStyle::BodyMedium, readableTextColour(bad));
    title->setFont(hudFont(14, 700, 0, head));
    title->setObjectName(QStringLiteral("doshaTitle"));
    texts->addWidget(title);
    auto* remedy = wrapLabel(tq(d.remedy), TextStyle::BodySmall);
    remedy->setObjectName(QStringLiteral("doshaRemedy"));
    texts->addWidget(remedy);
    row->addLayout(texts, 1);
    col->addWidget(block);
  }
  auto* card = new SectionCard(tq("Doshas & remedies"), "healing", body);
  card->setObjectName(prefix + QStringLiteral(".doshaCard"));
  return card;
}

QWidget* makeAnalyzerScreen(ScreenContext& context) {
  return new AnalyzerScreen(context.vaastu);
}

}  // namespace vaastu
