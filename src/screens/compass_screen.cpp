/*
 * The Compass tab shows a two-segment view selector, a host for the current view and a fixed
 * centre card under it. The store's compass-zone setting picks the view: eight directions (a rose
 * plus one direction card) or sixteen zones (one card per zone). `_rebuild` runs once at
 * construction and again on every store change. It syncs the segments, builds a view the first
 * time it is needed and afterwards only switches which host is visible. The chosen direction lives
 * in `_selected` across both views. `_select` moves it on the rose, and `_showDirection` refills
 * the existing card's parts in place rather than rebuilding them.
 */
#include "screens/compass_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "screens/screen_table.h"
#include "store/vaastu_store.h"
#include "theme/theme.h"
#include "widgets/card_frame.h"
#include "widgets/check_button.h"
#include "widgets/compass_rose.h"
#include "widgets/flow_layout.h"
#include "widgets/hud_label.h"
#include "widgets/kv_row.h"
#include "widgets/mark_line.h"
#include "widgets/pills.h"
#include "widgets/section_card.h"
#include "widgets/shown.h"
#include "widgets/tab_body.h"

namespace vaastu {

namespace {

constexpr QRgb kPlanetColour = hud::secondary;  // red-orange

// "North (N) · Uttar"; a language with one word for both says it once.
QString dirTitle(const DirectionInfo& d) {
  const QString name = tq(d.name);
  const QString sanskrit = tq(d.sanskrit);
  QString title = name + QStringLiteral(" (") + qs(d.code) + QLatin1Char(')');
  // The comparison ignores case, so a name "Uttar" with a Sanskrit "uttar" gives "Uttar (N)",
  // while "North" and "Uttar" give "North (N) · Uttar".
  if (sanskrit.compare(name, Qt::CaseInsensitive) != 0) title += QStringLiteral(" · ") + sanskrit;
  return title;
}

}  // namespace

CompassScreen::CompassScreen(VaastuStore* store, QWidget* parent)
    : TabBody({}, parent), _store(store) {
  setObjectName(QStringLiteral("screen_compass"));

  // The view selector: two segments, at most one of them checked (none for a stored value
  // other than 8 or 16).
  auto* segments = new QWidget;
  segments->setObjectName(QStringLiteral("compass.segments"));
  auto* segRow = new QHBoxLayout(segments);
  segRow->setContentsMargins(SectionCard::glowMargin(), 4, SectionCard::glowMargin(), 8);
  segRow->setSpacing(8);
  segRow->addStretch(1);
  // Segments are checkable but not auto-exclusive, so their checked state comes only from the
  // store through `_syncSegments`.
  auto makeSegment = [&](int zones, std::string_view text) {
    auto* b = new CheckButton(tq(text), segments);
    b->setObjectName(QStringLiteral("compass.segment.%1").arg(zones));
    b->setProperty("segment", true);
    b->setCheckable(true);
    b->setAutoExclusive(false);
    b->setMinimumWidth(100);
    b->setCursor(Qt::PointingHandCursor);
    // A checkable button flips its own state on click, so a click on the already checked segment
    // would uncheck it. Re-syncing from the store after every click puts it back.
    connect(b, &QPushButton::clicked, this, [this, zones] {
      // The store is written only when the value actually differs. With no store, a click changes
      // nothing beyond the re-sync.
      if (_store && _store->compassZones() != zones) _store->setCompassZones(zones);
      // Clicking the selected segment must not deselect it.
      _syncSegments();
    });
    segRow->addWidget(b);
    return b;
  };
  _seg8 = makeSegment(8, "8 directions");
  _seg16 = makeSegment(16, "16 zones");
  segRow->addStretch(1);
  addWidget(segments);

  _viewHost = new QWidget;
  _viewHost->setObjectName(QStringLiteral("compass.view"));
  _viewLayout = new QVBoxLayout(_viewHost);
  _viewLayout->setContentsMargins(0, 0, 0, 0);
  _viewLayout->setSpacing(4);
  addWidget(_viewHost);

  addWidget(_buildCentreCard());

  // `_view` starts at 0, which matches neither 8 nor 16, so this first direct call always builds
  // and shows a view.
  if (_store) connect(_store, &VaastuStore::changed, this, &CompassScreen::_rebuild);
  _rebuild();
}

QPushButton* CompassScreen::segment(int zones) const {
  return zones == 8 ? _seg8 : zones == 16 ? _seg16 : nullptr;
}

void CompassScreen::_syncSegments() {
  // A missing store reads as 8, so the eight-direction segment shows checked.
  const int zones = _store ? _store->compassZones() : 8;
  _seg8->setChecked(zones == 8);
  _seg16->setChecked(zones == 16);
}

void CompassScreen::_rebuild() {
  _syncSegments();
  // Any stored value other than 8 maps to the zone view. For example, a stored 12 shows the
  // sixteen zones while neither segment is checked.
  const int view = (_store ? _store->compassZones() : 8) == 8 ? 8 : 16;
  // Nothing else on this screen depends on the store: keep the rose (and its keyboard focus)
  // when the view stays.
  if (view == _view) return;
  _view = view;
  // Each view is built the first time it is shown and then kept: switching back and forth
  // only hides one and shows the other.
  if (view == 8 && !_eightHost) {
    _eightHost = new QWidget;
    _eightHost->setObjectName(QStringLiteral("compass.eight"));
    auto* col = new QVBoxLayout(_eightHost);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    // The rose starts on the current `_selected`, and a tap on a direction goes through `_select`,
    // which also updates the card.
    _roseWidget =
        new CompassRose(allDirections(), _selected, [this](const QString& code) { _select(code); });
    col->addWidget(_roseWidget);
    auto* cardHost = new QWidget;
    cardHost->setObjectName(QStringLiteral("compass.directionHost"));
    auto* cardLayout = new QVBoxLayout(cardHost);
    cardLayout->setContentsMargins(0, 8, 0, 0);
    // `_buildDirectionCard` fills the card from `_selected` before returning, so the card is
    // complete when first shown.
    cardLayout->addWidget(_buildDirectionCard());
    col->addWidget(cardHost);
    _viewLayout->addWidget(_eightHost);
  } else if (view == 16 && !_zonesHost) {
    _zonesHost = new QWidget;
    _zonesHost->setObjectName(QStringLiteral("compass.zones"));
    auto* col = new QVBoxLayout(_zonesHost);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    for (const ZoneInfo& zone : zoneTable()) col->addWidget(_buildZoneCard(zone));
    _viewLayout->addWidget(_zonesHost);
  }
  // Both hosts are set on every view change, so exactly the host for `view` is visible once it
  // exists.
  setShown(_eightHost, view == 8);
  setShown(_zonesHost, view == 16);
  if (view == 8) {
    // The selection may have moved while the zones were shown (a reset of the view).
    _roseWidget->setSelected(_selected);
    _showDirection(_selected);
  }
}

CompassRose* CompassScreen::rose() const {
  // `_roseWidget` is a `QPointer`, so this yields null after the rose is destroyed, as well as in
  // the zone view.
  return _view == 8 ? _roseWidget.data() : nullptr;
}

void CompassScreen::resetView() {
  // In the zone view there is no rose to update, so only the code is stored. The `view == 8`
  // branch of `_rebuild` shows it on the way back.
  if (_view == 8)
    _select(QStringLiteral("N"));
  else
    _selected = QStringLiteral("N");  // shown on the rose when the eight-direction view is back
}

void CompassScreen::_select(const QString& code) {
  // Re-selecting the shown direction skips the refresh.
  if (code == _selected) return;
  _selected = code;
  if (_roseWidget) _roseWidget->setSelected(code);
  _showDirection(code);
}

QWidget* CompassScreen::_buildDirectionCard() {
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(8);

  auto* pills = new FlowLayout(6, 6);
  _dir.element = new TintPill(QString(), QColor(hud::accent));
  _dir.deity = new TintPill(QString(), QColor(hud::accent));
  _dir.planet = new TintPill(QString(), QColor(kPlanetColour));
  pills->addWidget(_dir.element);
  pills->addWidget(_dir.deity);
  pills->addWidget(_dir.planet);
  col->addLayout(pills);

  _dir.governs = new KV(tq("Governs"), QString(), true);
  _dir.colours = new KV(tq("Colours"), QString(), false);
  _dir.ideal = markLine("check", QColor(hud::good), tq("Ideal"), QString());
  _dir.avoid = markLine("close", QColor(hud::bad), tq("Avoid"), QString());
  col->addWidget(_dir.governs);
  col->addWidget(_dir.colours);
  col->addWidget(_dir.ideal);
  col->addWidget(_dir.avoid);

  // The card is assigned before `_showDirection` runs, because that method returns early while
  // `_dir.card` is null.
  _dir.card = new SectionCard(QString(), "explore", body);
  _dir.card->setObjectName(QStringLiteral("compass.directionCard"));
  _showDirection(_selected);
  return _dir.card;
}

void CompassScreen::_showDirection(const QString& code) {
  // Until the eight-direction view has built the card, there is nothing to fill.
  if (!_dir.card) return;
  const DirectionInfo* d = findDirection(code.toStdString());
  // An unknown code shows the first direction of the table, but `_selected` keeps the unknown
  // code.
  if (!d) d = &directionTable().front();
  _dir.element->setText(tq(d->element));
  _dir.element->setColour(elementColor(d->element));
  _dir.deity->setText(tq("Deity") + QStringLiteral(": ") + tq(d->deity));
  _dir.planet->setText(tq("Planet") + QStringLiteral(": ") + tq(d->planet));
  _dir.governs->setValue(tq(d->governs));
  _dir.colours->setValue(tq(d->color));
  _dir.ideal->setText(tq("Ideal"), tq(d->ideal));
  _dir.avoid->setText(tq("Avoid"), tq(d->avoid));

  const QString title = dirTitle(*d);
  _dir.card->setTitle(title);
  // The plain direction code and the composed title are exposed as properties, next to the
  // accessible name.
  _dir.card->setProperty("code", qs(d->code));
  _dir.card->setProperty("titleText", title);
  _dir.card->setAccessibleName(title);
}

QWidget* CompassScreen::_buildZoneCard(const ZoneInfo& zone) {
  // The element colour is shared by the zone's badge and its element pill.
  const QColor colour = elementColor(zone.element);
  auto* card = plainCardFrame();
  card->setObjectName(QStringLiteral("compass.zone.") + qs(zone.code));
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(16, 14, 16, 14);
  col->setSpacing(6);

  auto* header = new QHBoxLayout;
  header->setSpacing(12);
  header->addWidget(new CodeBadge(qs(zone.code), colour, 44), 0, Qt::AlignVCenter);
  auto* name = wrapLabel(tq(zone.name), TextStyle::TitleSmall);
  name->setObjectName(QStringLiteral("zoneName"));
  header->addWidget(name, 1, Qt::AlignVCenter);
  header->addWidget(new TintPill(tq(zone.element), colour), 0, Qt::AlignVCenter);
  col->addLayout(header);

  col->addWidget(new KV(tq("Governs"), tq(zone.governs)));
  col->addWidget(new KV(tq("Ideal"), tq(zone.ideal)));
  col->addWidget(new KV(tq("Activate"), tq(zone.activate)));
  return alignedCard(card);
}

QWidget* CompassScreen::_buildCentreCard() {
  // The centre card is built once from the single centre record and sits below whichever view is
  // shown.
  const CentreInfo& c = centreRecord();
  const QColor space(hud::space);
  auto* card = new QFrame;
  card->setObjectName(QStringLiteral("compass.centreCard"));
  card->setProperty("centreCard", true);
  card->setFrameShape(QFrame::NoFrame);  // drawn by the application's style sheet
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(16, 14, 16, 14);
  col->setSpacing(8);

  auto* header = new QHBoxLayout;
  header->setSpacing(10);
  header->addWidget(new Dot(space, 14), 0, Qt::AlignVCenter);
  auto* name = wrapLabel(tq(c.name), TextStyle::TitleSmall);
  name->setObjectName(QStringLiteral("centreName"));
  header->addWidget(name, 1, Qt::AlignVCenter);
  col->addLayout(header);

  col->addWidget(new KV(tq("Governs"), tq(c.governs)));
  col->addWidget(markLine("check", QColor(hud::good), tq("Ideal"), tq(c.ideal)));
  col->addWidget(markLine("close", QColor(hud::bad), tq("Avoid"), tq(c.avoid)));
  return alignedCard(card);
}

QWidget* makeCompassScreen(ScreenContext& context) {
  // The screen gets no parent here. It is created only from the context's `vaastu` store.
  return new CompassScreen(context.vaastu);
}

}  // namespace vaastu
