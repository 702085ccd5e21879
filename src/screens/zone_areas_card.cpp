/*
 * Shows how the outline's area spreads over 8 or 16 zones, and which corners its shape cuts or
 * extends. ZoneAreasCard::setPlan is the entry point: it reads the outline again only when an
 * input has changed. It hands the zone shares to ZoneBars, which measures its label columns and
 * paints one row per zone. It keeps the first cut corner and the first extended corner for the
 * corner line and the button. The button writes those corners to the store's plot, and asks first
 * when the plot already holds different ones.
 */
#include "screens/zone_areas_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/i18n.h"
#include "store/vaastu_store.h"
#include "theme/theme.h"
#include "widgets/card_button.h"
#include "widgets/confirm_dialog.h"
#include "widgets/direction_names.h"
#include "widgets/floating_message.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"
#include "widgets/section_card.h"

namespace vaastu {

namespace {

// Height of each bar row; the widget's height is this times the number of zones.
constexpr int kRowHeight = 22;

// A share as a percentage with one decimal: 0.125 gives "12.5 %".
QString percent(double share) {
  return QString::number(share * 100, 'f', 1) + QStringLiteral(" %");
}

// -1 gives "cut", 1 gives "extended", and 0 gives an empty string, which callers take as no tag.
QString markText(int mark) {
  return mark < 0 ? tq("cut") : mark > 0 ? tq("extended") : QString();
}

}  // namespace

// Delegates to zoneShareMark, so the bars, their screen-reader text and the card all mark shares
// by one rule.
int ZoneAreasCard::markOf(double share, int zones) {
  return zoneShareMark(share, zones);
}

// ---------------------------------------------------------------------------------------------

ZoneBars::ZoneBars(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("zoneAreas.bars"));
  setFont(textFont(TextStyle::BodySmall));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ZoneBars::setShares(std::vector<ZoneShare> shares) {
  // Column widths are measured again only when the number of rows changes; updateGeometry then
  // lets the layout take the new size hints.
  const bool rowsChanged = shares.size() != _shares.size();
  _shares = std::move(shares);
  if (rowsChanged) {
    _nameWidth = 0;
    _codeWidth = 0;
    const QFontMetrics fm(font());
    for (const ZoneShare& s : _shares) {
      _nameWidth = std::max(_nameWidth, fm.horizontalAdvance(codeName(qs(s.code))));
      _codeWidth = std::max(_codeWidth, fm.horizontalAdvance(qs(s.code)));
    }
    const int tag = std::max(fm.horizontalAdvance(tq("cut")), fm.horizontalAdvance(tq("extended")));
    // The value column fits the widest percentage "100.0 %", the longer of the two tags and 10 px
    // more.
    _valueWidth = fm.horizontalAdvance(QStringLiteral("100.0 % ")) + tag + 10;
    updateGeometry();
  }
  // The values for a screen reader, in the order shown.
  QStringList parts;
  const int zones = static_cast<int>(_shares.size());
  for (const ZoneShare& s : _shares) {
    // Each part holds the zone's name, its percentage and, when the zone is marked, its tag; the
    // parts are joined with commas.
    QString part = codeName(qs(s.code)) + QLatin1Char(' ') + percent(s.share);
    const QString mark = markText(ZoneAreasCard::markOf(s.share, zones));
    if (!mark.isEmpty()) part += QLatin1Char(' ') + mark;
    parts << part;
  }
  setAccessibleDescription(parts.join(QStringLiteral(", ")));
  update();
}

QSize ZoneBars::sizeHint() const {
  // Preferred size: the names, a 12 px gap, a 160 px bar and the value column, with each row
  // kRowHeight tall.
  return {_nameWidth + 12 + 160 + _valueWidth, kRowHeight * static_cast<int>(_shares.size())};
}

QSize ZoneBars::minimumSizeHint() const {
  // Smallest size: the short codes, an 8 px gap, a 24 px bar and the value column, at the same
  // height.
  return {_codeWidth + 8 + 24 + _valueWidth, kRowHeight * static_cast<int>(_shares.size())};
}

void ZoneBars::paintEvent(QPaintEvent*) {
  if (_shares.empty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const HudTheme& th = currentHudTheme();
  const int zones = static_cast<int>(_shares.size());
  const double fair = 1.0 / zones;
  // The bar's full length stands for three fair shares, so "extended" still fits.
  const double full = 3 * fair;
  // Names where they fit beside a useful bar, else the codes ("NNE").
  const bool names = width() >= _nameWidth + 12 + 100 + _valueWidth;
  // The label column and its gap follow that choice: names with a 12 px gap, codes with an 8 px
  // gap.
  const int labelWidth = names ? _nameWidth : _codeWidth;
  const int barX = labelWidth + (names ? 12 : 8);
  // The bar keeps at least 16 px even when the value column leaves less room.
  const int barW = std::max(16, width() - barX - _valueWidth);
  const QFontMetrics fm(font());
  for (int i = 0; i < zones; ++i) {
    const ZoneShare& s = _shares[static_cast<std::size_t>(i)];
    const QRect row(0, i * kRowHeight, width(), kRowHeight);
    const int mark = ZoneAreasCard::markOf(s.share, zones);
    const QColor colour = mark < 0 ? th.bad : mark > 0 ? th.caution : th.good;
    p.setPen(th.onSurface);
    p.drawText(QRect(0, row.y(), labelWidth, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
               names ? codeName(qs(s.code)) : qs(s.code));
    // The track is inset 7 px at the top and bottom, which leaves an 8 px bar in the 22 px row.
    const QRectF track(barX, row.y() + 7, barW, kRowHeight - 14);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(th.onSurfaceVariant, 0.16));
    p.drawRoundedRect(track, 4, 4);
    // With 8 zones, fair is 0.125 and full is 0.375. A share of 0.25 fills two thirds of barW, the
    // fair line stands at one third, and any share of 0.375 or more fills the whole track.
    const double length = std::clamp(s.share / full, 0.0, 1.0) * barW;
    if (length > 0) {
      p.setBrush(colour);
      // A share above zero is drawn at least 3 px long, so a tiny share still shows.
      p.drawRoundedRect(QRectF(track.x(), track.y(), std::max(length, 3.0), track.height()), 4, 4);
    }
    // The fair share.
    const double fairX = track.x() + fair / full * barW;
    p.setPen(QPen(th.onSurface, 2));
    p.drawLine(QPointF(fairX, row.y() + 4), QPointF(fairX, row.y() + kRowHeight - 4));
    QString value = percent(s.share);
    const QString tag = markText(mark);
    if (!tag.isEmpty()) value += QLatin1Char(' ') + tag;
    // Unmarked values take the muted text colour; marked ones take readableTextColour of the bar's
    // cut or extended colour.
    p.setPen(mark == 0 ? th.onSurfaceVariant : readableTextColour(colour));
    // The value is elided on the right when the column is narrower than its text.
    p.drawText(QRect(barX + barW + 8, row.y(), _valueWidth - 8, kRowHeight),
               Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(value, Qt::ElideRight, _valueWidth - 8));
  }
}

// ---------------------------------------------------------------------------------------------

ZoneAreasCard::ZoneAreasCard(VaastuStore* store, QWidget* parent) : QWidget(parent), _store(store) {
  setObjectName(QStringLiteral("zoneAreas"));
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(8);
  auto* help = wrapLabel(tq(fixedTexts[1]), TextStyle::BodySmall);
  help->setObjectName(QStringLiteral("zoneAreas.help"));
  col->addWidget(help);
  _bars = new ZoneBars;
  _bars->setAccessibleName(tq("Zone areas"));
  col->addWidget(_bars);
  _empty = wrapLabel(tq("Draw the outline to see how its area spreads over the zones."),
                     TextStyle::BodySmall);
  _empty->setObjectName(QStringLiteral("zoneAreas.empty"));
  col->addWidget(_empty);

  auto* cornersTitle = wrapLabel(tq("Corners read from the outline"), TextStyle::TitleSmall);
  col->addSpacing(4);
  col->addWidget(cornersTitle);
  _cornerLine = wrapLabel(QString(), TextStyle::BodyMedium);
  _cornerLine->setObjectName(QStringLiteral("zoneAreas.corners"));
  col->addWidget(_cornerLine);
  auto* rule = wrapLabel(tq(fixedTexts[9]), TextStyle::BodySmall);
  rule->setObjectName(QStringLiteral("zoneAreas.cornerRule"));
  col->addWidget(rule);
  // A card button, so that a long translation wraps instead of widening the panel.
  auto* usePlot = new CardButton;
  usePlot->setObjectName(QStringLiteral("zoneAreas.useOnPlot"));
  usePlot->setText(tq("Use on the Plot tab"));
  usePlot->setAccessibleName(usePlot->text());
  usePlot->row()->setContentsMargins(12, 8, 12, 8);
  usePlot->addToRow(iconLabel("input", 18, currentHudTheme().primary), 0, Qt::AlignVCenter);
  usePlot->addToRow(wrapLabel(usePlot->text(), TextStyle::TitleSmall, currentHudTheme().primary),
                    1);
  _usePlot = usePlot;
  connect(_usePlot, &QPushButton::clicked, this, &ZoneAreasCard::_useOnPlot);
  col->addWidget(_usePlot);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(new SectionCard(tq("Zone areas"), "donut_large", body));
  // _read is still false, so this first call runs and the card starts from the state setPlan gives
  // an empty outline.
  setPlan({}, {}, 0, 8);
}

QString ZoneAreasCard::cornersText() const {
  // Only the first cut corner and the first extended corner are named; "None" stands in for an
  // empty list.
  const QString cut = _corners.cuts.empty() ? tq("None") : codeName(qs(_corners.cuts[0].code));
  const QString ext =
      _corners.extensions.empty() ? tq("None") : codeName(qs(_corners.extensions[0].code));
  return tq("Cut corner") + QStringLiteral(": ") + cut + QStringLiteral(" · ") +
         tq("Extended corner") + QStringLiteral(": ") + ext;
}

void ZoneAreasCard::setPlan(std::span<const PlanPoint> outline, PlanPoint centre, double bearing,
                            int zones) {
  // The page asks at every change of any store; only a new outline, centre, bearing or count of
  // zones is read again.
  if (_read && std::equal(outline.begin(), outline.end(), _outline.begin(), _outline.end()) &&
      centre == _centre && bearing == _bearing && zones == _zones)
    return;
  _read = true;
  _outline.assign(outline.begin(), outline.end());
  _centre = centre;
  _bearing = bearing;
  _zones = zones;
  // Any count other than 16 is read as 8 zones, while _zones keeps the count as passed for the
  // next comparison.
  std::vector<ZoneShare> shares = zoneAreas(outline, centre, bearing, zones == 16 ? 16 : 8);
  const bool any = !shares.empty();
  // When the outline gives no shares, the bars are hidden and the hint to draw an outline shows in
  // their place.
  _bars->setVisible(any);
  _empty->setVisible(!any);
  _bars->setShares(std::move(shares));
  _corners = outlineCorners(outline, bearing);
  const QString line = cornersText();
  // The label is set only when its text differs from what it already shows.
  if (_cornerLine->text() != line) _cornerLine->setText(line);
  // The button needs a store and at least one corner read from the outline.
  _usePlot->setEnabled(_store && (!_corners.cuts.empty() || !_corners.extensions.empty()));
}

void ZoneAreasCard::_useOnPlot() {
  if (!_store) return;
  const std::string cut = _corners.cuts.empty() ? std::string() : _corners.cuts[0].code;
  const std::string ext = _corners.extensions.empty() ? std::string() : _corners.extensions[0].code;
  // The Plot tab counts as having corners of its own when either its cut or its extension is set.
  const bool own = !_store->plotCut().empty() || !_store->plotExt().empty();
  // The user is asked only when the plot's corners differ from the ones read. When they match, or
  // the plot has none, they are written straight away.
  if (own && (_store->plotCut() != cut || _store->plotExt() != ext)) {
    askToConfirm(this, tq("Replace the Plot tab's corners?"), tq(fixedTexts[12]), tq("Replace"),
                 [self = QPointer<ZoneAreasCard>(this)](bool yes) {
                   // Through the QPointer, a yes does nothing when the card was deleted before the
                   // dialog closed.
                   if (yes && self) self->_setOnPlot();
                 });
    return;
  }
  _setOnPlot();
}

void ZoneAreasCard::_setOnPlot() {
  PlotUpdate update;
  // When no corner of a kind was read, that field is set to an empty string.
  update.cut = _corners.cuts.empty() ? std::string() : _corners.cuts[0].code;
  update.ext = _corners.extensions.empty() ? std::string() : _corners.extensions[0].code;
  _store->setPlot(update);
  showFloatingMessage(this, tq("Corners set on the Plot tab."));
}

}  // namespace vaastu
