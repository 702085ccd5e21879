/*
 * Builds the room analyzer tab, with one drop-down per entry in rooms, each writing its chosen
 * direction code to the store. On every store change the screen reads the placements again and
 * updates the drop-downs. It then shows a hint when no room is placed, or passes the placements to
 * analyze() and fills the score, room-by-room and dosha cards. Those cards are made on first use
 * and then updated in place. Their rows are kept in step by keyed sync and filled by finding
 * labels under fixed object names. A floor-plan page opened on demand is a second way to place the
 * same rooms.
 */
#include "screens/analyzer_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/i18n_plural.h"
#include "i18n/i18n.h"
#include "i18n/text_join.h"
#include "screens/floor_plan_page.h"
#include "screens/screen_table.h"
#include "store/vaastu_store.h"
#include "theme/theme.h"
#include "widgets/dir_dropdown.h"
#include "widgets/direction_names.h"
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
  // Built on the first call only: the codes from directionTable followed by the zones from sub16.
  // Every drop-down offers this same list.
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
  // Any verdict other than ideal or good, including an empty or unknown one, reads as "Dosha".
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
    // Clearing only goes through the store. The drop-downs, the button and the results follow
    // through the changed signal.
    if (_store) _store->clearAnalyzer();
  });

  auto* fields = new QWidget;
  auto* fieldCol = new QVBoxLayout(fields);
  fieldCol->setContentsMargins(0, 0, 0, 0);
  fieldCol->setSpacing(10);
  for (std::string_view room : rooms) {
    // The room name is copied into a std::string, so the callback holds its own key.
    const std::string key(room);
    // Without a store each drop-down starts with no choice.
    const QString current = _store ? qs(VaastuStore::lookup(_store->analyzer(), key)) : QString();
    auto* dd = new DirDropdown(tq(room), current, codes(), [this, key](const QString& code) {
      if (_store) _store->setAnalyzer(key, code.toStdString());
    });
    dd->setObjectName(QStringLiteral("analyzer.field.") + qs(room));
    dd->comboBox()->setObjectName(QStringLiteral("analyzer.room.") + qs(room));
    fieldCol->addWidget(dd);
    // Drop-downs are appended in the order of rooms, and dropdown() and _update index them by that
    // position.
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

  if (_store) connect(_store, &VaastuStore::changed, this, &AnalyzerScreen::_update);
  _update();
}

FloorPlanPage* AnalyzerScreen::openFloorPlan() {
  // A page that is still open is returned as it is. Once it is dismissed, a new page is made.
  if (_floorPlan && !_floorPlan->isDismissed()) return _floorPlan;
  // The page is parented to the top-level window, not to the screen, and told its owner
  // separately.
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

void AnalyzerScreen::_update() {
  // Without a store the placements are empty, so every drop-down clears and the hint shows.
  const OrderedTextMap placements = _store ? _store->analyzer() : OrderedTextMap{};

  for (size_t i = 0; i < rooms.size(); ++i) {
    // Every drop-down is set, an unplaced room to the empty value, so a clear or an outside change
    // shows up here.
    _dropdowns[static_cast<int>(i)]->setValue(qs(VaastuStore::lookup(placements, rooms[i])));
  }
  // Clear is shown only while at least one room is placed.
  _clear->setVisible(!placements.empty());

  if (placements.empty()) {
    // The three result cards are made together, so _score being set means _roomCard and _doshas
    // exist.
    if (_score) {
      _score->hide();
      _roomCard->hide();
      _doshas->hide();
    }
    showHint(_hint, _resultLayout, tq("Set at least one room to see your Vastu score."),
             QStringLiteral("analyzer.hint"));
    return;
  }
  if (_hint) _hint->hide();
  _showResult(analyze(placements));
}

void AnalyzerScreen::_buildResultCards() {
  // The count label is handed to the score card and lives inside it, and _showResult sets its
  // text.
  _count = hudLabel(QString(), TextStyle::BodySmall, "secondary");
  _count->setObjectName(QStringLiteral("analyzer.count"));
  _count->setWordWrap(true);
  _score = new ScoreCard(tq("Vastu score"), QStringLiteral("analyzer"), 0, "", "", _count);
  _resultLayout->addWidget(_score);

  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(2);
  // KeyedRows manages the room rows in this column and is given hudDivider as a maker of dividers.
  _rows = std::make_unique<KeyedRows>(col, [] { return hudDivider(); });
  _roomCard = new SectionCard(tq("Room by room"), "format_list_bulleted", body);
  _roomCard->setObjectName(QStringLiteral("analyzer.roomCard"));
  _resultLayout->addWidget(_roomCard);

  _doshas = new DoshaCard(QStringLiteral("analyzer"));
  _resultLayout->addWidget(_doshas);
}

namespace {

// One row of the room card; its texts come in through setRoomRow.
QWidget* roomRow(const QString& room) {
  auto* rowWidget = new QWidget;
  rowWidget->setObjectName(QStringLiteral("analyzer.row.") + room);
  auto* row = new QHBoxLayout(rowWidget);
  row->setContentsMargins(0, 6, 0, 6);
  row->setSpacing(10);
  // The emoji label is found later under the name "emoji", and the other labels under the names
  // set here.
  row->addWidget(emojiLabel("", 22), 0, Qt::AlignVCenter);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* title = wrapLabel(QString(), TextStyle::BodyMedium);
  title->setFont(hudFont(14, 600));
  title->setObjectName(QStringLiteral("rowTitle"));
  texts->addWidget(title);
  auto* sub = hudLabel(QString(), TextStyle::BodySmall, "secondary");
  sub->setWordWrap(true);
  sub->setObjectName(QStringLiteral("rowSubtitle"));
  texts->addWidget(sub);
  row->addLayout(texts, 1);

  auto* chip = new TintPill(QString(), QColor(), 11);
  chip->setObjectName(QStringLiteral("verdictChip"));
  row->addWidget(chip, 0, Qt::AlignVCenter);
  return rowWidget;
}

void setText(QLabel* label, const QString& text) {
  // The text is set only when it differs from the current one.
  if (label->text() != text) label->setText(text);
}

// The row's ideal directions in the current language.
QString idealNames(const RoomRow& r) {
  // A known room gets its ideal directions named in the current language. Otherwise the row's raw
  // ideal text is shown.
  if (const RoomRule* rule = findRoom(r.room)) return directionNames(rule->ideal);
  return qs(r.ideal);
}

void setRoomRow(QWidget* rowWidget, const RoomRow& r) {
  setText(rowWidget->findChild<QLabel*>(QStringLiteral("emoji")), qs(r.icon));
  setText(rowWidget->findChild<QLabel*>(QStringLiteral("rowTitle")), tq(r.room));
  setText(
      rowWidget->findChild<QLabel*>(QStringLiteral("rowSubtitle")),
      tq(r.dirName) + QStringLiteral(" · ") + tq("ideal") + QStringLiteral(": ") + idealNames(r));
  auto* chip = rowWidget->findChild<TintPill*>(QStringLiteral("verdictChip"));
  chip->setText(tq(AnalyzerScreen::verdictText(r.verdict)));
  chip->setColour(qualityColor(r.verdict));
  // The untranslated verdict stays on the chip as a property, beside its translated text and
  // colour.
  chip->setProperty("verdict", qs(r.verdict));
}

}  // namespace

void AnalyzerScreen::_showResult(const HomeResult& result) {
  // The cards are made with the first result and reused afterwards.
  if (!_score) _buildResultCards();
  _score->setResult(result.score, result.band, result.verdict);
  // The plural form follows the count: 1 gives "1 room assessed" and 3 gives "3 rooms assessed".
  setText(_count, qs(tn(result.n, "%n room assessed", "%n rooms assessed")));
  _score->show();

  QStringList keys;
  for (const RoomRow& r : result.rows) keys << qs(r.room);
  // sync gets the room names in result order and roomRow to make any row it lacks. Each row is
  // then filled from its result.
  _rows->sync(keys, roomRow);
  for (const RoomRow& r : result.rows) setRoomRow(_rows->row(qs(r.room)), r);
  _roomCard->show();

  std::vector<DoshaLine> doshas;
  // Only the room, icon, place and remedy are passed on. The room name becomes the key of its
  // block.
  for (const RoomDosha& d : result.doshas) doshas.push_back({d.room, d.icon, d.where, d.remedy});
  _doshas->setDoshas(doshas);
  // The dosha card hides when no dosha is found, while the score and room cards stay visible.
  _doshas->setVisible(!doshas.empty());
}

namespace {

// The prefix keeps one screen's block names apart from another's, for example
// "analyzer.dosha.Kitchen".
QWidget* doshaBlock(const QString& prefix, const QString& name) {
  auto* block = new QWidget;
  block->setObjectName(prefix + QStringLiteral(".dosha.") + name);
  auto* row = new QHBoxLayout(block);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  row->addWidget(emojiLabel("", 20), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  // The title uses the readable text colour for the bad quality colour.
  auto* title = wrapLabel(QString(), TextStyle::BodyMedium, readableTextColour(QColor(hud::bad)));
  title->setFont(hudFont(14, 700));
  title->setObjectName(QStringLiteral("doshaTitle"));
  texts->addWidget(title);
  auto* remedy = wrapLabel(QString(), TextStyle::BodySmall);
  remedy->setObjectName(QStringLiteral("doshaRemedy"));
  texts->addWidget(remedy);
  row->addLayout(texts, 1);
  return block;
}

}  // namespace

DoshaCard::DoshaCard(const QString& prefix, QWidget* parent)
    : SectionCard(tq("Doshas & remedies"), "healing", new QWidget, nullptr, parent),
      _prefix(prefix),
      _blocks([this] {
        auto* col = new QVBoxLayout(body());
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(12);
        return col;
      }()) {
  setObjectName(prefix + QStringLiteral(".doshaCard"));
}

void DoshaCard::setDoshas(const std::vector<DoshaLine>& doshas) {
  QStringList keys;
  for (const DoshaLine& d : doshas) keys << qs(d.name);
  // New blocks are made by doshaBlock under this card's prefix, and blocks whose names are no
  // longer listed are left to sync.
  _blocks.sync(keys, [this](const QString& name) { return doshaBlock(_prefix, name); });
  for (const DoshaLine& d : doshas) {
    QWidget* block = _blocks.row(qs(d.name));
    setText(block->findChild<QLabel*>(QStringLiteral("emoji")), qs(d.icon));
    setText(block->findChild<QLabel*>(QStringLiteral("doshaTitle")),
            joinOnce(tq(d.name), QStringLiteral(" — "), tq(d.where)));
    setText(block->findChild<QLabel*>(QStringLiteral("doshaRemedy")), tq(d.remedy));
  }
}

QWidget* makeAnalyzerScreen(ScreenContext& context) {
  // The screen takes only the context's vaastu store.
  return new AnalyzerScreen(context.vaastu);
}

}  // namespace vaastu
