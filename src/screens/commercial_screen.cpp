/*
 * Builds the Commercial tab on top of a VaastuStore. It has a business card with a type drop-down
 * and its advice, an areas card with one direction drop-down per area rule of the chosen type, a
 * results area with a hint or the score and dosha cards, and a ZarvelCard. Each drop-down writes
 * straight to the store. The store's changed signal runs _update, which reads everything back from
 * the store and pushes it into the widgets. The area drop-downs are rebuilt through KeyedRows only
 * when the business type differs from the one they were built for. Without a store, the tab shows
 * "retail" with no placements.
 */
#include "screens/commercial_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/vaastu_reference.h"
#include "i18n/i18n.h"
#include "screens/analyzer_screen.h"
#include "screens/entrance_screen.h"
#include "screens/screen_table.h"
#include "screens/zarvel_card.h"
#include "store/vaastu_store.h"
#include "theme/theme.h"
#include "widgets/dir_dropdown.h"
#include "widgets/emoji_label.h"
#include "widgets/hud_label.h"
#include "widgets/plain_card.h"
#include "widgets/score_card.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"
#include "widgets/tint_box.h"

namespace vaastu {

CommercialScreen::CommercialScreen(VaastuStore* store, QWidget* parent)
    : TabBody({}, parent), _store(store) {
  setObjectName(QStringLiteral("screen_commercial"));

  // Business card: the type and its advice.
  DirDropdown::Items types;
  // Each item pairs a type's store key with its translated label.
  for (const BusinessType& b : businessTypes()) types.emplace_back(qs(b.key), tq(b.label));
  const QString biz = _store ? qs(_store->biz()) : QString();
  _type = new DirDropdown(tq("Type"), types, QString(), biz, [this](const QString& key) {
    // Every choice, the current type included, starts the placements afresh.
    if (_store) _store->setBiz(key.isEmpty() ? std::string("retail") : key.toStdString());
  });
  _type->setObjectName(QStringLiteral("commercial.typeField"));
  _type->comboBox()->setObjectName(QStringLiteral("commercial.type"));

  // The advice sits on the accent colour at 6 % opacity with rounded corners.
  _adviceBox = new TintBox(QColor(hud::accent), 0.06, 10);
  _adviceBox->setObjectName(QStringLiteral("commercial.adviceBox"));
  auto* adviceRow = new QHBoxLayout(_adviceBox);
  adviceRow->setContentsMargins(12, 10, 12, 10);
  _advice = wrapLabel(QString(), TextStyle::BodySmall);
  _advice->setObjectName(QStringLiteral("commercial.advice"));
  adviceRow->addWidget(_advice);

  auto* business = new QWidget;
  auto* bizCol = new QVBoxLayout(business);
  bizCol->setContentsMargins(0, 0, 0, 0);
  bizCol->setSpacing(10);
  bizCol->addWidget(_type);
  bizCol->addWidget(_adviceBox);
  auto* bizCard = new SectionCard(tq("Business type"), "storefront", business);
  bizCard->setObjectName(QStringLiteral("commercial.businessCard"));
  addWidget(bizCard);

  // Areas card: one drop-down per area rule of the type, replaced only when the type changes.
  _clear = new QPushButton(tq("Clear"));
  _clear->setObjectName(QStringLiteral("commercial.clear"));
  _clear->setProperty("variant", QStringLiteral("text"));
  _clear->setCursor(Qt::PointingHandCursor);
  connect(_clear, &QPushButton::clicked, this, [this] {
    if (_store) _store->clearCommercial();
  });
  auto* areas = new QWidget;
  areas->setObjectName(QStringLiteral("commercial.areas"));
  auto* areaLayout = new QVBoxLayout(areas);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  areaLayout->setSpacing(10);
  // KeyedRows keeps the area widgets in areaLayout by key, so that _syncAreas can reconcile them
  // with a new list of areas.
  _areaRows = std::make_unique<KeyedRows>(areaLayout);
  auto* areaCard = new SectionCard(tq("Place your areas"), "grid_view", areas, _clear);
  areaCard->setObjectName(QStringLiteral("commercial.areaCard"));
  addWidget(areaCard);

  auto* results = new QWidget;
  results->setObjectName(QStringLiteral("commercial.results"));
  _resultLayout = new QVBoxLayout(results);
  _resultLayout->setContentsMargins(0, 0, 0, 0);
  _resultLayout->setSpacing(4);
  addWidget(results);
  // The card linking to the floor-plan app, given the business type, goes after the results.
  _zarvel = new ZarvelCard(_store, biz);
  addWidget(_zarvel);

  if (_store) connect(_store, &VaastuStore::changed, this, &CommercialScreen::_update);
  _update();
}

// Looks the area up in _areas, which runs parallel to _dropdowns. An area that is not part of the
// current type gives null.
DirDropdown* CommercialScreen::dropdown(std::string_view area) const {
  for (size_t i = 0; i < _areas.size(); ++i)
    if (_areas[i] == area) return _dropdowns.value(static_cast<int>(i));
  return nullptr;
}

void CommercialScreen::_syncAreas(const std::string& biz) {
  // One drop-down per area of the type; an area two types share keeps its drop-down (and the
  // keyboard focus in it) when the type changes.
  const std::vector<AreaRule> rules = commercialRulesFor(biz);
  QStringList keys;
  for (const AreaRule& rule : rules) keys << qs(rule.area);
  // The factory builds the drop-down for one area. Its callback captures that area's store key, so
  // each choice is stored under its own area.
  _areaRows->sync(keys, [this](const QString& area) {
    const std::string key = area.toStdString();
    auto* dd = new DirDropdown(QString(), QString(), AnalyzerScreen::codes(),
                               [this, key](const QString& code) {
                                 if (_store) _store->setCommercial(key, code.toStdString());
                               });
    dd->setObjectName(QStringLiteral("commercial.field.") + area);
    dd->comboBox()->setObjectName(QStringLiteral("commercial.area.") + area);
    return dd;
  });
  // After the sync, both lists are rebuilt in rule order. Each label is refreshed too, in case a
  // kept drop-down's icon or name differs under the new type.
  _dropdowns.clear();
  _areas.clear();
  for (const AreaRule& rule : rules) {
    // The cast holds because every row in _areaRows is made by the factory above.
    auto* dd = static_cast<DirDropdown*>(_areaRows->row(qs(rule.area)));
    dd->setLabel(qs(rule.icon) + QStringLiteral("  ") + tq(rule.area));
    _dropdowns.append(dd);
    _areas.emplace_back(rule.area);
  }
  // New widgets join the end of the window's focus chain: put them back in reading order,
  // after the type and the card's "Clear".
  QWidget* previous = _clear;
  // The resulting keyboard order is the type drop-down, then Clear, then each area's drop-down in
  // rule order.
  QWidget::setTabOrder(_type->comboBox(), _clear);
  for (DirDropdown* dd : _dropdowns) {
    QWidget::setTabOrder(previous, dd->comboBox());
    previous = dd->comboBox();
  }
  // Remembers which type the drop-downs belong to, so _update rebuilds them only when the type
  // changes.
  _areasBiz = biz;
  _areasBuilt = true;
}

void CommercialScreen::_update() {
  // Without a store, the business type is "retail" and there are no placements.
  const std::string biz = _store ? _store->biz() : std::string("retail");
  if (_zarvel) _zarvel->setBiz(qs(biz));
  const OrderedTextMap placements = _store ? _store->commercial() : OrderedTextMap{};

  _type->setValue(qs(biz));
  const std::string_view advice = businessAdvice(biz);
  const QString adviceText = tq(advice);
  if (_advice->text() != adviceText) _advice->setText(adviceText);
  // When businessAdvice has no text for the type, the whole tinted box is hidden.
  _adviceBox->setVisible(!advice.empty());

  if (!_areasBuilt || biz != _areasBiz) _syncAreas(biz);
  // Every drop-down of the current type is set from the stored placements, looked up by its area
  // key.
  for (size_t i = 0; i < _areas.size(); ++i) {
    _dropdowns[static_cast<int>(i)]->setValue(qs(VaastuStore::lookup(placements, _areas[i])));
  }
  // "Clear" appears only while at least one area is placed.
  _clear->setVisible(!placements.empty());

  // With no placements there is no score, so any existing result cards are hidden and the hint is
  // shown instead.
  if (placements.empty()) {
    if (_score) {
      _score->hide();
      _doshas->hide();
    }
    showHint(_hint, _resultLayout, tq("Set at least one area to see the score."),
             QStringLiteral("commercial.hint"));
    return;
  }
  if (_hint) _hint->hide();
  const CommercialResult result = analyzeCommercial(placements, biz);
  // The score and dosha cards are created together on the first result, so checking _score alone
  // covers _doshas too.
  if (!_score) {
    _score = new ScoreCard(tq("Commercial Vastu score"), QStringLiteral("commercial"), result.score,
                           result.band, result.verdict);
    _resultLayout->addWidget(_score);
    _doshas = new DoshaCard(QStringLiteral("commercial"));
    _resultLayout->addWidget(_doshas);
  }
  _score->setResult(result.score, result.band, result.verdict);
  _score->show();
  std::vector<DoshaLine> doshas;
  // The result's doshas are copied into the DoshaLine form that DoshaCard takes.
  for (const AreaDosha& d : result.doshas) doshas.push_back({d.area, d.icon, d.where, d.remedy});
  _doshas->setDoshas(doshas);
  // The dosha card is hidden when the layout has no doshas.
  _doshas->setVisible(!doshas.empty());
}

// The tab uses the context's Vaastu store.
QWidget* makeCommercialScreen(ScreenContext& context) {
  return new CommercialScreen(context.vaastu);
}

}  // namespace vaastu
