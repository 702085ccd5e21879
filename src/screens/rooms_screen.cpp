#include "screens/rooms_screen.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "screens/screen_table.h"
#include "widgets/hud.h"
#include "widgets/icons.h"
#include "widgets/vaastu_widgets.h"

namespace vaastu {

namespace {

constexpr int kLineLabelWidth = 74;

// The width of the label column of a card's direction lines: 74 px, or wider when the longest
// word of a translated label would not fit (so no label is cut and the lines stay aligned).
int lineLabelWidth(const QStringList& labels) {
  const QFontMetrics fm(hudFont(12, 700));
  int widest = 0;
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
  auto* key = new QLabel(label);
  key->setObjectName(QStringLiteral("lineLabel"));
  key->setFont(hudFont(12, 700, 0, label));
  key->setStyleSheet(QStringLiteral("color: ") + cssColor(readableTextColour(colour)) +
                     QLatin1Char(';'));
  key->setWordWrap(true);
  key->setFixedWidth(labelWidth);
  layout->addWidget(key, 0, Qt::AlignTop);
  auto* value = wrapLabel(names, TextStyle::BodySmall);
  value->setObjectName(QStringLiteral("lineNames"));
  layout->addWidget(value, 1, Qt::AlignTop);
  return row;
}

QLabel* transparentLabel(QLabel* label) {
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

QString RoomsScreen::directionNames(const CodeList& codes) {
  QStringList names;
  for (std::string_view code : codes) names << qs(directionName(code));
  return names.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------------------------

RoomCardHeader::RoomCardHeader(const RoomRule& rule, QWidget* parent) : QAbstractButton(parent) {
  setObjectName(QStringLiteral("rooms.toggle.") + qs(rule.room));
  setCheckable(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  const QString title = tq(rule.room);
  const QString subtitle =
      tq("Ideal") + QStringLiteral(": ") + RoomsScreen::directionNames(rule.ideal);
  setText(title);
  setAccessibleName(title);
  setAccessibleDescription(subtitle);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(12);
  auto* icon = transparentLabel(emojiLabel(rule.icon, 24));
  row->addWidget(icon, 0, Qt::AlignVCenter);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* titleLabel = transparentLabel(new QLabel(title));
  titleLabel->setObjectName(QStringLiteral("roomTitle"));
  titleLabel->setFont(hudFont(15, 700, 0, title));
  titleLabel->setWordWrap(true);
  // Children of a button would otherwise take the button text colour (secondary text).
  titleLabel->setForegroundRole(QPalette::WindowText);
  texts->addWidget(titleLabel);
  auto* sub = transparentLabel(new QLabel(subtitle));
  sub->setObjectName(QStringLiteral("roomSubtitle"));
  sub->setFont(hudFont(12, 500, 0, subtitle));
  sub->setStyleSheet(QStringLiteral("color: ") + cssColor(readableTextColour(QColor(hud::good))) +
                     QLatin1Char(';'));
  sub->setWordWrap(true);
  texts->addWidget(sub);
  row->addLayout(texts, 1);

  _chevron = transparentLabel(iconLabel("expand_more", 22, currentHudTheme().onSurfaceVariant));
  row->addWidget(_chevron, 0, Qt::AlignVCenter);
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    _chevron->setPixmap(
        iconPixmap(on ? "expand_less" : "expand_more", 22, currentHudTheme().onSurfaceVariant));
  });
}

void RoomCardHeader::paintEvent(QPaintEvent*) {
  if (!_hover && !hasFocus() && !isDown()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor accent = currentHudTheme().primary;
  const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
  p.setPen(hasFocus() ? QPen(withOpacity(accent, 0.8), 1.5) : Qt::NoPen);
  p.setBrush(withOpacity(accent, isDown() ? 0.14 : 0.07));
  p.drawRoundedRect(r, 12, 12);
}

void RoomCardHeader::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    event->accept();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void RoomCardHeader::enterEvent(QEnterEvent* event) {
  _hover = true;
  update();
  QAbstractButton::enterEvent(event);
}

void RoomCardHeader::leaveEvent(QEvent* event) {
  _hover = false;
  update();
  QAbstractButton::leaveEvent(event);
}

// ---------------------------------------------------------------------------------------------

RoomCard::RoomCard(const RoomRule& rule, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("rooms.card.") + qs(rule.room));
  setProperty("card", true);
  setFrameShape(QFrame::NoFrame);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(4, 4, 4, 4);
  col->setSpacing(0);

  _header = new RoomCardHeader(rule, this);
  col->addWidget(_header);

  _details = new QWidget(this);
  _details->setObjectName(QStringLiteral("rooms.details.") + qs(rule.room));
  auto* d = new QVBoxLayout(_details);
  d->setContentsMargins(16, 4, 16, 14);
  d->setSpacing(6);
  auto* note = wrapLabel(tq(rule.note), TextStyle::BodyMedium);
  note->setObjectName(QStringLiteral("roomNote"));
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  d->addWidget(note);
  d->addSpacing(2);
  QStringList labels = {tq("Ideal"), tq("Avoid")};
  if (!rule.good.empty()) labels << tq("Acceptable");
  const int labelWidth = lineLabelWidth(labels);
  auto addLine = [&](std::string_view label, QRgb colour, const CodeList& codes, const char* name) {
    QWidget* line =
        directionLine(tq(label), QColor(colour), RoomsScreen::directionNames(codes), labelWidth);
    line->setObjectName(QString::fromLatin1(name));
    d->addWidget(line);
  };
  addLine("Ideal", hud::good, rule.ideal, "line.ideal");
  if (!rule.good.empty()) addLine("Acceptable", hud::caution, rule.good, "line.acceptable");
  addLine("Avoid", hud::bad, rule.bad, "line.avoid");

  auto* remedy = new QFrame;
  remedy->setObjectName(QStringLiteral("remedyBox"));
  remedy->setProperty("remedyBox", true);
  remedy->setStyleSheet(
      QStringLiteral("QFrame[remedyBox=\"true\"] { background: %1; border-radius: 10px; }")
          .arg(cssColor(withOpacity(QColor(hud::accent), 0.06))));
  auto* r = new QHBoxLayout(remedy);
  r->setContentsMargins(10, 8, 10, 8);
  r->setSpacing(8);
  r->addWidget(iconLabel("healing", 16, QColor(hud::accent)), 0, Qt::AlignTop);
  auto* remedyText = wrapLabel(tq(rule.remedy), TextStyle::BodySmall);
  remedyText->setObjectName(QStringLiteral("roomRemedy"));
  r->addWidget(remedyText, 1);
  d->addSpacing(4);
  d->addWidget(remedy);

  _details->setVisible(false);
  col->addWidget(_details);
  connect(_header, &QAbstractButton::toggled, _details, &QWidget::setVisible);
}

bool RoomCard::isExpanded() const {
  return _header->isChecked();
}

void RoomCard::setExpanded(bool expanded) {
  _header->setChecked(expanded);
}

// ---------------------------------------------------------------------------------------------

RoomsScreen::RoomsScreen(QWidget* parent) : TabBody({}, parent) {
  setObjectName(QStringLiteral("screen_rooms"));
  for (const RoomRule& rule : roomTable()) {
    auto* card = new RoomCard(rule);
    _cards.append(card);
    addWidget(alignedCard(card));
  }
}

QWidget* makeRoomsScreen(ScreenContext&) {
  return new RoomsScreen;
}

}  // namespace vaastu
