/*
 * Builds the Buy / Rent tab body once the practice content is there: at once when
 * PracticeData::cached() already holds it, otherwise after loadPracticeContent() finishes, with
 * only a progress ring shown in between. _build lays out the guide, the three action buttons and
 * an empty list, then ties the store's changed signal to _update. _update brings the list in line
 * with the store: tiles live in _rows by property id, are refreshed through showProperty and are
 * moved to the place rankedProperties gives them. Wherever scoreOf throws PracticeError, the
 * property counts as unscored. A tile's click looks its record up again in the store by id, and at
 * most one PropertyEditor is open at a time.
 */
#include "screens/buy_rent_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/i18n_plural.h"
#include "engine/practice_reports.h"
#include "i18n/i18n.h"
#include "screens/practice_widgets.h"
#include "screens/property_editor.h"
#include "screens/screen_table.h"
#include "store/practice_store.h"
#include "theme/theme.h"
#include "utils/practice_content.h"
#include "utils/practice_share.h"
#include "utils/when_done.h"
#include "widgets/card_frame.h"
#include "widgets/circular_progress.h"
#include "widgets/clear_layout.h"
#include "widgets/flow_layout.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"
#include "widgets/measured_label.h"
#include "widgets/plain_card.h"
#include "widgets/score_ring.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"

namespace vaastu {

namespace {

// A property whose score cannot be computed comes back as nullopt instead of an exception, so
// ranking can count it as -1 and its tile can show the kind's icon.
std::optional<int> scoreOrNothing(const PracticeData& data, const PropertyEval& p) {
  try {
    return scoreOf(data, p).score;
  } catch (const PracticeError&) {
    return std::nullopt;
  }
}

// Lets clicks pass through the label to the tile under it, so the whole CardButton stays
// clickable. The same label is returned so that creation and setup fit in one expression.
QLabel* transparent(QLabel* label) {
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

// Null entries are dropped. Each property is paired with its score, or -1 when it has none, and
// then sorted by score. Example: A 70, B unscored, C 85, D 70 gives C, A, D, B, and A stays before
// D because of the stable sort.
std::vector<std::shared_ptr<PropertyEval>> rankedProperties(
    const PracticeData& data, const std::vector<std::shared_ptr<PropertyEval>>& properties) {
  std::vector<std::pair<int, std::shared_ptr<PropertyEval>>> scored;
  for (const auto& p : properties)
    if (p) scored.emplace_back(scoreOrNothing(data, *p).value_or(-1), p);
  // A strict ">" together with stable_sort keeps equal scores in their order in the store.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::shared_ptr<PropertyEval>> out;
  for (auto& s : scored) out.push_back(std::move(s.second));
  return out;
}

// ---------------------------------------------------------------------------------------------

QString PropertyTile::subtitleOf(const PracticeData& data, const PropertyEval& p) {
  // Example: a rented flat with 12 of 30 checklist items rated, a band and two hard limits gives
  // "Flat · renting · 12 / 30 rated · <band> · ⚠ 2 hard limits".
  QStringList pieces;
  // Any kind other than "plot" is worded as a flat.
  pieces << tq(p.kind == "plot" ? "Plot" : "Flat");
  if (p.rental) pieces << tq("renting");
  pieces << QStringLiteral("%1 / %2 %3")
                .arg(p.ratings.size())
                .arg(data.checklist(p.kind).size())
                .arg(tq("rated"));
  // When scoreOf throws, s keeps its default-constructed band and hard limits, so their pieces are
  // added only if those are non-empty.
  ChecklistScore s;
  try {
    s = scoreOf(data, p);
  } catch (const PracticeError&) {
  }
  if (!s.band.empty()) pieces << tq(s.band);
  if (!s.hardLimits.empty())
    pieces << QStringLiteral("⚠ ") + qs(tn(static_cast<long long>(s.hardLimits.size()),
                                           "%n hard limit", "%n hard limits"));
  return pieces.join(QStringLiteral(" · "));
}

// The tile's layout ends up as ring or kind icon, then the texts column, then the chevron. The
// texts take stretch 1 so the chevron stays at the right edge, and showProperty later inserts the
// ring or icon at index 0. showProperty must run only after _row, _title and _subtitle exist.
PropertyTile::PropertyTile(const PracticeData& data, const PropertyEval& p, QWidget* parent)
    : CardButton(parent) {
  setObjectName(QStringLiteral("buyrent.tile.") + qs(p.id));
  _row = row();
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  // Word wrap lets a long property name take more lines instead of widening the tile.
  _title = transparent(new MeasuredLabel(this));
  _title->setObjectName(QStringLiteral("tileTitle"));
  _title->setTextFormat(Qt::PlainText);
  _title->setWordWrap(true);
  _title->setForegroundRole(QPalette::WindowText);
  texts->addWidget(_title);
  _subtitle = transparent(new MeasuredLabel(this));
  _subtitle->setObjectName(QStringLiteral("tileSubtitle"));
  _subtitle->setProperty("role", QStringLiteral("secondary"));
  _subtitle->setWordWrap(true);
  texts->addWidget(_subtitle);
  _row->addLayout(texts, 1);
  _row->addWidget(
      transparent(iconLabel("chevron_right", 22, currentHudTheme().onSurfaceVariant, this)), 0,
      Qt::AlignVCenter);
  showProperty(data, p);
}

// Called both from the constructor and from _update each time the store changes, so every step has
// to handle a tile that is already filled.
void PropertyTile::showProperty(const PracticeData& data, const PropertyEval& p) {
  const std::optional<int> score = scoreOrNothing(data, p);
  _score = score.value_or(-1);
  // The ring while scored, the kind's icon while not; each made when first needed.
  if (score) {
    // The ring is created on the first scored call and inserted at the front. Later calls only
    // change its score.
    if (!_ring) {
      _ring = new ScoreRing(*score, 46, this);
      _ring->setAttribute(Qt::WA_TransparentForMouseEvents);
      _row->insertWidget(0, _ring, 0, Qt::AlignVCenter);
    }
    _ring->setScore(*score);
  }
  const QString kind = qs(p.kind);
  // The kind icon is rebuilt only while the property is unscored and either no icon exists yet or
  // the kind has changed since it was made. The old icon is deleted before a new one is inserted
  // at the front. Once a score exists, the icon is kept but hidden.
  if (!score && (!_kindIcon || kind != _kind)) {
    delete _kindIcon;
    _kindIcon = transparent(
        iconLabel(p.kind == "plot" ? "landscape" : "apartment", 30, QColor(hud::accent), this));
    _kindIcon->setObjectName(QStringLiteral("tileKindIcon"));
    _kindIcon->setFixedSize(46, 46);
    _kindIcon->setAlignment(Qt::AlignCenter);
    _row->insertWidget(0, _kindIcon, 0, Qt::AlignVCenter);
    _kind = kind;
  }
  // These two lines make at most one of the ring and the icon visible, whichever calls created
  // them earlier.
  if (_ring) _ring->setVisible(score.has_value());
  if (_kindIcon) _kindIcon->setVisible(!score);

  // A property with an empty name is titled "Unnamed property".
  const QString title = p.name.empty() ? tq("Unnamed property") : qs(p.name);
  setLabelText(_title, title, hudFont(15, 700, 0, title));
  const QString sub = subtitleOf(data, p);
  setLabelText(_subtitle, sub, hudFont(12, 500, 0, sub));
  // Each text is set only when it differs from the current one, because this runs again on every
  // store change.
  if (text() != title) setText(title);
  if (accessibleName() != title) setAccessibleName(title);
  // Example: a score of 72 gives "72% · " followed by the subtitle. Unscored, the description is
  // the subtitle alone.
  const QString description =
      (score ? QString::number(*score) + QStringLiteral("% · ") : QString()) + sub;
  if (accessibleDescription() != description) setAccessibleDescription(description);
}

QString PropertyTile::title() const {
  return _title->text();
}
QString PropertyTile::subtitle() const {
  return _subtitle->text();
}

// ---------------------------------------------------------------------------------------------

BuyRentScreen::BuyRentScreen(PracticeStore* store, QWidget* window, QWidget* parent)
    : TabBody({}, parent), _store(store), _window(window) {
  setObjectName(QStringLiteral("screen_buyrent"));
  // With the content already cached, the body is built now and no progress ring is created.
  if (auto data = PracticeData::cached()) {
    _data = std::move(data);
    _build();
    return;
  }
  // Nothing but the progress indicator until the content is there.
  _waiting = new CircularProgress;
  _waiting->setObjectName(QStringLiteral("busyRing"));
  _waiting->setMinimumHeight(240);
  addWidget(_waiting);
  // When the load finishes, _build runs only if the cache then holds the content.
  whenDone(loadPracticeContent(), this, [this] {
    auto data = PracticeData::cached();
    if (!data) return;  // keeps waiting; the next visit to the tab tries again
    _data = std::move(data);
    _build();
  });
}

// Runs once the content is there, from either path in the constructor. It replaces the progress
// ring, which is hidden at once and deleted later.
void BuyRentScreen::_build() {
  if (_waiting) {
    _waiting->hide();
    _waiting->deleteLater();
    _waiting = nullptr;
  }
  // The guide.
  auto* guide = new QWidget;
  auto* g = new QVBoxLayout(guide);
  g->setContentsMargins(0, 0, 0, 0);
  g->setSpacing(6);
  // Numbers the due-diligence steps from 1, so the first reads "1. <step>".
  int n = 0;
  for (const std::string& step : _data->dueDiligence()) {
    auto* line =
        wrapLabel(QString::number(++n) + QStringLiteral(". ") + tq(step), TextStyle::BodyMedium);
    line->setObjectName(QStringLiteral("buyrent.step"));
    g->addWidget(line);
  }
  g->addSpacing(4);
  auto* perspective =
      wrapLabel(tq(_data->perspective()), TextStyle::BodySmall, currentHudTheme().onSurfaceVariant);
  perspective->setObjectName(QStringLiteral("buyrent.perspective"));
  g->addWidget(perspective);
  auto* guideCard = new SectionCard(tq("Before you buy or rent"), "checklist", guide);
  guideCard->setObjectName(QStringLiteral("buyrent.guide"));
  addWidget(guideCard);

  // The actions.
  auto* actions = new QWidget;
  actions->setObjectName(QStringLiteral("buyrent.actions"));
  auto* flow = new FlowLayout(8, 8, actions);
  // The left and right margins match SectionCard::glowMargin(), which lines the buttons up with
  // the cards above and below.
  flow->setContentsMargins(SectionCard::glowMargin(), 6, SectionCard::glowMargin(), 8);
  _checkFlat =
      hudButton("apartment", tq("Check a flat"), QStringLiteral("buyrent.checkFlat"), "filled");
  _checkPlot =
      hudButton("landscape", tq("Check a plot"), QStringLiteral("buyrent.checkPlot"), "tonal");
  _share = hudButton("share", tq("Share comparison"), QStringLiteral("buyrent.share"), "outlined");
  flow->addWidget(_checkFlat);
  flow->addWidget(_checkPlot);
  flow->addWidget(_share);
  // Each button starts a new checklist of its own kind.
  connect(_checkFlat, &QPushButton::clicked, this, [this] { _newProperty("flat"); });
  connect(_checkPlot, &QPushButton::clicked, this, [this] { _newProperty("plot"); });
  connect(_share, &QPushButton::clicked, this, &BuyRentScreen::_shareComparison);
  addWidget(actions);

  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("buyrent.list"));
  _listLayout = new QVBoxLayout(list);
  _listLayout->setContentsMargins(0, 0, 0, 0);
  _listLayout->setSpacing(8);
  addWidget(list);

  // Without a store, the list is filled once and never refreshed.
  if (_store) connect(_store, &PracticeStore::changed, this, &BuyRentScreen::_update);
  _update();
}

// The guard returns early until _build has created the content and the list layout.
void BuyRentScreen::_update() {
  if (!_data || !_listLayout) return;
  const auto& properties =
      _store ? _store->properties() : std::vector<std::shared_ptr<PropertyEval>>{};
  // A comparison needs two or more properties, so the Share button is hidden below that.
  _share->setVisible(properties.size() >= 2);

  // The empty-list card is created the first time the store is empty and put at the top of the
  // list. From then on it is only shown or hidden.
  if (properties.empty() && !_empty) {
    _empty = new PlainCard(tq(
        "Add each property you are considering, rate it, and the best options rise to the top."));
    _empty->setObjectName(QStringLiteral("buyrent.empty"));
    _listLayout->insertWidget(0, _empty);
  }
  if (_empty) _empty->setVisible(properties.empty());
  // The list title is created on the first non-empty store and placed after the empty card when
  // that card exists.
  if (!properties.empty() && !_listTitle) {
    _listTitle = sectionTitle(QString());
    _listTitle->setObjectName(QStringLiteral("buyrent.listTitle"));
    _listTitle->setContentsMargins(SectionCard::glowMargin() + 4, 8, SectionCard::glowMargin(), 0);
    _listLayout->insertWidget(_empty ? 1 : 0, _listTitle);
  }
  if (_listTitle) {
    // A single property is titled "Your options". Two or more are titled "Your options, best
    // first".
    const QString title = tq(properties.size() == 1 ? "Your options" : "Your options, best first");
    setLabelText(_listTitle, title, textFont(TextStyle::TitleMedium, title));
    _listTitle->setVisible(!properties.empty());
  }

  // Tiles of properties no longer stored go; the others are updated and put in rank order.
  QSet<QString> ids;
  for (const auto& p : properties)
    if (p) ids.insert(qs(p->id));
  // Removes tiles whose property id is no longer in the store, taking the host widget out of the
  // layout and handing it to discardWidget.
  for (auto it = _rows.begin(); it != _rows.end();) {
    if (ids.contains(it.key())) {
      ++it;
      continue;
    }
    _listLayout->removeWidget(it->host);
    discardWidget(it->host);
    it = _rows.erase(it);
  }
  // Tiles start after the fixed widgets at the top. With both the empty card and the title
  // present, the first tile goes to index 2.
  int index = (_empty ? 1 : 0) + (_listTitle ? 1 : 0);
  // Goes through the properties in rank order, so the index counts the rank position for each
  // tile.
  for (const auto& p : rankedProperties(*_data, properties)) {
    const QString id = qs(p->id);
    auto found = _rows.find(id);
    if (found == _rows.end()) {
      auto* tile = new PropertyTile(*_data, *p);
      const std::string key = p->id;
      // The click captures the id, not the record. It opens whatever record the store holds under
      // that id at click time and does nothing when the id is gone or there is no store.
      connect(tile, &QAbstractButton::clicked, this, [this, key] {
        if (!_store) return;
        for (const auto& stored : _store->properties())
          if (stored && stored->id == key) return void(openProperty(stored));
      });
      // alignedCard wraps the tile in a host widget. The layout holds the host, and _rows keeps
      // both the host and the tile.
      found = _rows.insert(id, Row{alignedCard(tile), tile});
      _listLayout->insertWidget(index, found->host);
    } else {
      found->tile->showProperty(*_data, *p);
      // A tile is moved only when its rank position changed, so an unchanged ranking leaves the
      // layout alone.
      if (_listLayout->indexOf(found->host) != index) {
        _listLayout->removeWidget(found->host);
        _listLayout->insertWidget(index, found->host);
      }
    }
    ++index;
  }
}

// Walks the list layout in order and collects the PropertyTile inside each host. The empty card
// and the title have none and are skipped.
QList<PropertyTile*> BuyRentScreen::tiles() const {
  QList<PropertyTile*> out;
  if (!_listLayout) return out;
  for (int i = 0; i < _listLayout->count(); ++i)
    if (QWidget* w = _listLayout->itemAt(i)->widget())
      if (auto* tile = w->findChild<PropertyTile*>()) out << tile;
  return out;
}

QLabel* BuyRentScreen::listTitle() const {
  // Null both before the title exists and while it is hidden, which happens whenever the store is
  // empty.
  return _listTitle && !_listTitle->isHidden() ? _listTitle : nullptr;
}

// The new record gets a fresh id and the given kind.
void BuyRentScreen::_newProperty(const char* kind) {
  // Not stored yet: the editor stores it with its first change.
  openProperty(std::make_shared<PropertyEval>(newId(), kind));
}

// While an editor is still open and not dismissed, that editor is returned and the property passed
// in is ignored.
PropertyEditor* BuyRentScreen::openProperty(std::shared_ptr<PropertyEval> property) {
  if (!_data || !property) return nullptr;
  if (_editor && !_editor->isDismissed()) return _editor;
  // The editor opens over the window given to the constructor. If that is null or has been
  // destroyed, it opens over this screen's own window.
  QWidget* host = _window ? _window.data() : window();
  auto* editor = new PropertyEditor(_data, _store, *property, host);
  editor->setOwner(this);
  _editor = editor;
  editor->open();
  // Typing can start at once: the name is what a new checklist needs first.
  editor->nameField()->setFocus(Qt::OtherFocusReason);
  return editor;
}

// Ranks the store's properties in the same way the list does before writing the comparison text.
void BuyRentScreen::_shareComparison() {
  if (!_data || !_store) return;
  try {
    const std::string text = comparisonText(*_data, rankedProperties(*_data, _store->properties()));
    shareText(qs(text), tq("Vaastu property comparison"));
  } catch (const PracticeError&) {
    // A comparison that cannot be written is not shared; nothing else is affected.
  }
}

// The tab uses the context's practice store, and its editor opens over the context's window.
QWidget* makeBuyRentScreen(ScreenContext& context) {
  return new BuyRentScreen(context.practice, context.window);
}

}  // namespace vaastu
