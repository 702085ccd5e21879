/*
 * Builds the Rooms tab: one RoomCard per rule of roomTable(), in order, each showing the room and
 * its ideal directions in the header. When a card is first opened, its builder adds a note,
 * coloured direction lines (Ideal, Acceptable only when the rule has any, then Avoid) and a remedy
 * box tinted with the accent colour. All direction lines of a card share one label column, sized
 * from the labels that card actually shows, so translated labels stay aligned. resetView collapses
 * every card.
 */
#include "screens/rooms_screen.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "screens/screen_table.h"
#include "theme/theme.h"
#include "widgets/card_frame.h"
#include "widgets/direction_names.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"
#include "widgets/tab_body.h"
#include "widgets/tint_box.h"

namespace vaastu {

namespace {

// The narrowest the label column ever gets, in pixels.
constexpr int kLineLabelWidth = 74;

// The width of the label column of a card's direction lines: 74 px, or wider when the longest
// word of a translated label would not fit (so no label is cut and the lines stay aligned).
int lineLabelWidth(const QStringList& labels) {
  // Measured with the same size 12, weight 700 face the labels are given.
  const QFontMetrics fm(hudFont(12, 700));
  int widest = 0;
  // Each word is measured on its own, plus 2 px, because labels wrap at spaces: the column only
  // has to hold the widest word. If the widest word measures 60 px, 62 is under 74 and the column
  // stays 74; a 90 px word gives 92.
  for (const QString& label : labels)
    for (const QString& word : label.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      widest = std::max(widest, fm.horizontalAdvance(word) + 2);
  return std::max(kLineLabelWidth, widest);
}

// "Label   names" with the label in the line's colour in the label column.
QWidget* directionLine(const QString& label, const QColor& colour, const QString& names,
                       int labelWidth) {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("directionLine"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->setSpacing(8);
  // Word wrap with a fixed width makes a long label wrap inside the column instead of widening the
  // row.
  auto* key = new QLabel(label);
  key->setObjectName(QStringLiteral("lineLabel"));
  key->setFont(hudFont(12, 700, 0, label));
  QPalette keyPalette = key->palette();
  keyPalette.setColor(QPalette::WindowText, readableTextColour(colour));
  key->setPalette(keyPalette);
  key->setWordWrap(true);
  key->setFixedWidth(labelWidth);
  // Both label and names are top-aligned, so their first lines match when either of them wraps.
  layout->addWidget(key, 0, Qt::AlignTop);
  auto* value = wrapLabel(names, TextStyle::BodySmall);
  value->setObjectName(QStringLiteral("lineNames"));
  layout->addWidget(value, 1, Qt::AlignTop);
  return row;
}

}  // namespace

// The free function is named with `vaastu::` because, inside the class, the unqualified name would
// find this static member and call itself.
QString RoomsScreen::directionNames(const CodeList& codes) {
  return vaastu::directionNames(codes);
}

// ---------------------------------------------------------------------------------------------

RoomCard::RoomCard(const RoomRule& rule, QWidget* parent)
    : ExpandableCard(tq(rule.room), Frame::Card, parent) {
  setObjectName(QStringLiteral("rooms.card.") + qs(rule.room));
  ExpandHeader* h = header();
  h->setObjectName(QStringLiteral("rooms.toggle.") + qs(rule.room));
  h->setLeadingEmoji(rule.icon);
  h->titleLabel()->setObjectName(QStringLiteral("roomTitle"));
  // The subtitle is drawn in a readable form of the good colour, the same colour family as the
  // Ideal line in the body.
  h->setSubtitle(tq("Ideal") + QStringLiteral(": ") + RoomsScreen::directionNames(rule.ideal),
                 readableTextColour(QColor(hud::good)));
  h->subtitleLabel()->setObjectName(QStringLiteral("roomSubtitle"));
  // The body lists the ideal directions again, with the others.
  h->setSubtitleWhileCollapsed(true);

  // The rule is captured by value because the builder runs after the constructor returns.
  body()->setObjectName(QStringLiteral("rooms.details.") + qs(rule.room));
  // The details are made when the card is first opened.
  setBodyBuilder([this, rule] { _buildDetails(rule); });
}

void RoomCard::_buildDetails(const RoomRule& rule) {
  QVBoxLayout* d = bodyLayout();
  d->setContentsMargins(16, 4, 16, 14);
  d->setSpacing(6);
  auto* note = wrapLabel(tq(rule.note), TextStyle::BodyMedium);
  note->setObjectName(QStringLiteral("roomNote"));
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  d->addWidget(note);
  d->addSpacing(2);
  // The labels measured are exactly those shown below, so an unused "Acceptable" label never
  // widens the column.
  QStringList labels = {tq("Ideal"), tq("Avoid")};
  if (!rule.good.empty()) labels << tq("Acceptable");
  const int labelWidth = lineLabelWidth(labels);
  // Each line is given a fixed object name by its role, replacing the "directionLine" name, so a
  // line can be found whatever the language.
  auto addLine = [&](std::string_view label, QRgb colour, const CodeList& codes, const char* name) {
    QWidget* line =
        directionLine(tq(label), QColor(colour), RoomsScreen::directionNames(codes), labelWidth);
    line->setObjectName(QString::fromLatin1(name));
    d->addWidget(line);
  };
  addLine("Ideal", hud::good, rule.ideal, "line.ideal");
  if (!rule.good.empty()) addLine("Acceptable", hud::caution, rule.good, "line.acceptable");
  // The Avoid line is added even when rule.bad is empty, unlike the Acceptable line.
  addLine("Avoid", hud::bad, rule.bad, "line.avoid");

  auto* remedy = new TintBox(QColor(hud::accent), 0.06, 10);
  remedy->setObjectName(QStringLiteral("remedyBox"));
  auto* r = new QHBoxLayout(remedy);
  r->setContentsMargins(10, 8, 10, 8);
  r->setSpacing(8);
  r->addWidget(iconLabel("healing", 16, QColor(hud::accent)), 0, Qt::AlignTop);
  auto* remedyText = wrapLabel(tq(rule.remedy), TextStyle::BodySmall);
  remedyText->setObjectName(QStringLiteral("roomRemedy"));
  r->addWidget(remedyText, 1);
  // These 4 px come on top of the layout's own 6 px spacing before the remedy box.
  d->addSpacing(4);
  d->addWidget(remedy);
}

// ---------------------------------------------------------------------------------------------

RoomsScreen::RoomsScreen(QWidget* parent) : TabBody({}, parent) {
  setObjectName(QStringLiteral("screen_rooms"));
  // Cards are kept in table order, so card(index) follows roomTable().
  for (const RoomRule& rule : roomTable()) {
    auto* card = new RoomCard(rule);
    _cards.append(card);
    addWidget(alignedCard(card));
  }
}

// The context is not used: the guide is read-only and needs no store.
QWidget* makeRoomsScreen(ScreenContext&) {
  return new RoomsScreen;
}

void RoomsScreen::resetView() {
  for (RoomCard* card : _cards) card->setExpanded(false);
}

}  // namespace vaastu
