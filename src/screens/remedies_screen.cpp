#include "screens/remedies_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "screens/screen_table.h"
#include "widgets/icons.h"
#include "widgets/tool_widgets.h"
#include "widgets/vaastu_widgets.h"

namespace vaastu {

namespace {

QLabel* transparentLabel(QLabel* label) {
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

RemedyCardHeader::RemedyCardHeader(const RemedyRow& row, QWidget* parent)
    : QAbstractButton(parent) {
  setObjectName(QStringLiteral("remedies.toggle.") + qs(row.dosha));
  setCheckable(true);
  setFocusPolicy(Qt::StrongFocus);
  // A button takes its size hint as its minimum width and a fixed height; this row wraps
  // its title and cuts its effect to the width it gets, so it may shrink and grow.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setCursor(Qt::PointingHandCursor);
  const QString title = tq(row.dosha);
  const QString effect = tq(row.effect);
  setText(title);
  setAccessibleName(title);
  setAccessibleDescription(effect);

  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(12, 10, 12, 10);
  line->setSpacing(12);
  line->addWidget(transparentLabel(emojiLabel(row.icon, 24)), 0, Qt::AlignVCenter);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* titleLabel = transparentLabel(new MeasuredLabel(title));
  titleLabel->setObjectName(QStringLiteral("remedyTitle"));
  titleLabel->setFont(hudFont(15, 700, 0, title));
  titleLabel->setWordWrap(true);
  // Children of a button would otherwise take the button text colour (secondary text).
  titleLabel->setForegroundRole(QPalette::WindowText);
  texts->addWidget(titleLabel);
  _subtitle = new ClampedText(effect, textFont(TextStyle::BodySmall, effect),
                              currentHudTheme().onSurfaceVariant, 2);
  _subtitle->setObjectName(QStringLiteral("remedySubtitle"));
  _subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
  texts->addWidget(_subtitle);
  line->addLayout(texts, 1);

  _chevron = transparentLabel(iconLabel("expand_more", 22, currentHudTheme().onSurfaceVariant));
  line->addWidget(_chevron, 0, Qt::AlignVCenter);
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    _chevron->setPixmap(
        iconPixmap(on ? "expand_less" : "expand_more", 22, currentHudTheme().onSurfaceVariant));
  });
}

void RemedyCardHeader::paintEvent(QPaintEvent*) {
  if (!_hover && !hasFocus() && !isDown()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor accent = currentHudTheme().primary;
  const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
  p.setPen(hasFocus() ? QPen(withOpacity(accent, 0.8), 1.5) : Qt::NoPen);
  p.setBrush(withOpacity(accent, isDown() ? 0.14 : 0.07));
  p.drawRoundedRect(r, 12, 12);
}

void RemedyCardHeader::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    event->accept();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void RemedyCardHeader::enterEvent(QEnterEvent* event) {
  _hover = true;
  update();
  QAbstractButton::enterEvent(event);
}

void RemedyCardHeader::leaveEvent(QEvent* event) {
  _hover = false;
  update();
  QAbstractButton::leaveEvent(event);
}

// ---------------------------------------------------------------------------------------------

RemedyCard::RemedyCard(const RemedyRow& row, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("remedies.card.") + qs(row.dosha));
  setProperty("card", true);
  setFrameShape(QFrame::NoFrame);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(4, 4, 4, 4);
  col->setSpacing(0);

  _header = new RemedyCardHeader(row, this);
  col->addWidget(_header);

  _details = new QWidget(this);
  _details->setObjectName(QStringLiteral("remedies.details.") + qs(row.dosha));
  auto* d = new QVBoxLayout(_details);
  d->setContentsMargins(16, 2, 16, 14);
  d->setSpacing(8);
  auto* effect = wrapLabel(tq("Effect") + QStringLiteral(": ") + tq(row.effect),
                           TextStyle::BodySmall, readableTextColour(QColor(hud::bad)));
  effect->setObjectName(QStringLiteral("remedyEffect"));
  effect->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  d->addWidget(effect);

  auto* box = new TintBox(QColor(hud::good), 0.07, 10);
  box->setObjectName(QStringLiteral("remedyBox"));
  auto* r = new QHBoxLayout(box);
  r->setContentsMargins(10, 8, 10, 8);
  r->setSpacing(8);
  auto* healing = iconLabel("healing", 16, readableTextColour(QColor(hud::good)));
  healing->setObjectName(QStringLiteral("remedyIcon"));
  r->addWidget(healing, 0, Qt::AlignTop);
  auto* remedy =
      wrapLabel(tq("Remedy") + QStringLiteral(": ") + tq(row.remedy), TextStyle::BodySmall);
  remedy->setObjectName(QStringLiteral("remedyText"));
  r->addWidget(remedy, 1);
  d->addWidget(box);

  _details->setVisible(false);
  col->addWidget(_details);
  connect(_header, &QAbstractButton::toggled, _details, &QWidget::setVisible);
}

bool RemedyCard::isExpanded() const {
  return _header->isChecked();
}

void RemedyCard::setExpanded(bool expanded) {
  _header->setChecked(expanded);
}

// ---------------------------------------------------------------------------------------------

RemediesScreen::RemediesScreen(QWidget* parent) : TabBody({}, parent) {
  setObjectName(QStringLiteral("screen_remedies"));
  for (const RemedyRow& row : remedyTable()) {
    auto* card = new RemedyCard(row);
    _cards.append(card);
    addWidget(alignedCard(card));
  }
  const QString text = tq(fixedTexts[2]);
  _disclaimer = hudLabel(text, TextStyle::BodySmall, "secondary");
  _disclaimer->setObjectName(QStringLiteral("remedies.disclaimer"));
  _disclaimer->setWordWrap(true);
  QFont italic = _disclaimer->font();
  italic.setItalic(true);
  _disclaimer->setFont(italic);
  auto* host = new QWidget;
  auto* layout = new QVBoxLayout(host);
  const int m = SectionCard::glowMargin() + 4;
  layout->setContentsMargins(m, 10, m, 10);
  layout->addWidget(_disclaimer);
  addWidget(host);
}

QWidget* makeRemediesScreen(ScreenContext&) {
  return new RemediesScreen;
}

}  // namespace vaastu
