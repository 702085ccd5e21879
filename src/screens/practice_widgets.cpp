#include "screens/practice_widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/common.h"
#include "widgets/icons.h"
#include "widgets/vaastu_widgets.h"

namespace vaastu {

namespace {

QLabel* transparent(QLabel* label) {
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

BusyRing::BusyRing(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("busyRing"));
  setMinimumSize(64, 64);
  setAccessibleName(QStringLiteral("Loading"));
}

void BusyRing::showEvent(QShowEvent* event) {
  if (!_timer) _timer = startTimer(16);
  QWidget::showEvent(event);
}

void BusyRing::hideEvent(QHideEvent* event) {
  if (_timer) killTimer(_timer);
  _timer = 0;
  QWidget::hideEvent(event);
}

void BusyRing::timerEvent(QTimerEvent*) {
  _phase = (_phase + 6) % 360;
  update();
}

void BusyRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int side = 40;
  const QRectF r((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  p.setPen(QPen(currentHudTheme().primary, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(r, -_phase * 16, 270 * 16);
}

// ---------------------------------------------------------------------------------------------

Callout::Callout(const QColor& colour, std::string_view iconName, const QString& title,
                 const QStringList& lines, QWidget* parent)
    : QFrame(parent), _colour(colour), _title(title), _lines(lines) {
  setObjectName(QStringLiteral("callout"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(14, 12, 14, 12);
  col->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  const QColor text = readableTextColour(colour);
  head->addWidget(iconLabel(iconName, 18, text, this), 0, Qt::AlignTop);
  auto* heading = wrapLabel(title, TextStyle::TitleSmall, text);
  heading->setObjectName(QStringLiteral("calloutTitle"));
  heading->setFont(hudFont(14, 700, 0, title));
  head->addWidget(heading, 1);
  col->addLayout(head);
  for (const QString& line : lines) {
    auto* l = wrapLabel(line, TextStyle::BodyMedium);
    l->setObjectName(QStringLiteral("calloutLine"));
    col->addWidget(l);
  }
  setAccessibleName(title);
}

void Callout::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(withOpacity(_colour, 0.40), 1));
  p.setBrush(withOpacity(_colour, 0.08));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ---------------------------------------------------------------------------------------------

ExpandHeader::ExpandHeader(const QString& title, QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setText(title);
  setAccessibleName(title);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(12);
  _leading = transparent(new QLabel(this));
  _leading->setFixedSize(24, 24);
  row->addWidget(_leading, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  _title = transparent(new MeasuredLabel(title, this));
  _title->setObjectName(QStringLiteral("expandTitle"));
  _title->setFont(hudFont(15, 700, 0, title));
  _title->setWordWrap(true);
  _title->setForegroundRole(QPalette::WindowText);
  texts->addWidget(_title);
  _subtitle = transparent(new QLabel(this));
  _subtitle->setObjectName(QStringLiteral("expandSubtitle"));
  _subtitle->setFont(hudFont(12, 500));
  _subtitle->setProperty("role", QStringLiteral("secondary"));
  _subtitle->hide();
  texts->addWidget(_subtitle);
  row->addLayout(texts, 1);
  _chevron = transparent(iconLabel("expand_more", 22, currentHudTheme().onSurfaceVariant, this));
  row->addWidget(_chevron, 0, Qt::AlignVCenter);
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    _chevron->setPixmap(
        iconPixmap(on ? "expand_less" : "expand_more", 22, currentHudTheme().onSurfaceVariant));
  });
}

void ExpandHeader::setLeading(std::string_view iconName, const QColor& colour) {
  _leadingName = qs(iconName);
  _leading->setPixmap(iconPixmap(iconName, 24, colour));
}

void ExpandHeader::setSubtitle(const QString& subtitle) {
  _subtitle->setText(subtitle);
  _subtitle->setVisible(!subtitle.isEmpty());
  setAccessibleDescription(subtitle);
}

QString ExpandHeader::subtitle() const {
  return _subtitle->text();
}

void ExpandHeader::paintEvent(QPaintEvent*) {
  if (!_hover && !hasFocus() && !isDown()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor accent = currentHudTheme().primary;
  const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
  p.setPen(hasFocus() ? QPen(withOpacity(accent, 0.8), 1.5) : Qt::NoPen);
  p.setBrush(withOpacity(accent, isDown() ? 0.14 : 0.07));
  p.drawRoundedRect(r, 12, 12);
}

void ExpandHeader::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    event->accept();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void ExpandHeader::enterEvent(QEnterEvent* event) {
  _hover = true;
  update();
  QAbstractButton::enterEvent(event);
}

void ExpandHeader::leaveEvent(QEvent* event) {
  _hover = false;
  update();
  QAbstractButton::leaveEvent(event);
}

ExpandableCard::ExpandableCard(const QString& title, QWidget* parent) : QFrame(parent) {
  setProperty("card", true);
  setFrameShape(QFrame::NoFrame);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(4, 4, 4, 4);
  col->setSpacing(0);
  _header = new ExpandHeader(title, this);
  col->addWidget(_header);
  _body = new QWidget(this);
  _bodyLayout = new QVBoxLayout(_body);
  _bodyLayout->setContentsMargins(16, 2, 16, 12);
  _bodyLayout->setSpacing(2);
  _body->setVisible(false);
  col->addWidget(_body);
  connect(_header, &QAbstractButton::toggled, _body, &QWidget::setVisible);
}

bool ExpandableCard::isExpanded() const {
  return _header->isChecked();
}

void ExpandableCard::setExpanded(bool expanded) {
  _header->setChecked(expanded);
}

// ---------------------------------------------------------------------------------------------

ElidedLines::ElidedLines(const QString& text, int maxLines, QWidget* parent)
    : QWidget(parent), _text(text), _maxLines(std::max(1, maxLines)) {
  setFont(textFont(TextStyle::BodySmall, text));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setAccessibleName(text);
}

QStringList ElidedLines::_lines(int width) const {
  QStringList out;
  if (width <= 0 || _text.isEmpty()) return out;
  QTextLayout layout(_text, font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    if (out.size() == _maxLines - 1) {
      // The last line shown takes the rest of the text, cut to fit.
      const QString rest = _text.mid(line.textStart());
      out << QFontMetrics(font()).elidedText(rest.simplified(), Qt::ElideRight, width);
      break;
    }
    out << _text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return out;
}

int ElidedLines::heightForWidth(int width) const {
  const int lines = std::max<int>(1, static_cast<int>(_lines(width).size()));
  return lines * QFontMetrics(font()).lineSpacing();
}

QSize ElidedLines::sizeHint() const {
  return QSize(300, heightForWidth(300));
}

QSize ElidedLines::minimumSizeHint() const {
  return QSize(60, QFontMetrics(font()).lineSpacing());
}

void ElidedLines::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  p.setPen(currentHudTheme().onSurfaceVariant);
  const int step = QFontMetrics(font()).lineSpacing();
  int y = 0;
  for (const QString& line : _lines(width())) {
    p.drawText(QRect(0, y, width(), step), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += step;
  }
}

// ---------------------------------------------------------------------------------------------

ClickRow::ClickRow(QAbstractButton* button, QWidget* parent) : QWidget(parent), _button(button) {
  setCursor(Qt::PointingHandCursor);
}

void ClickRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      _button && _button->isEnabled())
    _button->click();
}

QWidget* checkRow(QAbstractButton* box, const QString& text, QWidget* parent) {
  auto* row = new ClickRow(box, parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 3, 0, 3);
  layout->setSpacing(8);
  box->setAccessibleName(text);
  layout->addWidget(box, 0, Qt::AlignTop);
  auto* label = new MeasuredLabel(text, row);
  label->setObjectName(QStringLiteral("checkRowText"));
  label->setFont(textFont(TextStyle::BodyMedium, text));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  layout->addWidget(label, 1);
  return row;
}

QPushButton* hudButton(std::string_view iconName, const QString& text, const QString& objectName,
                       const char* variant, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(objectName);
  b->setProperty("variant", QLatin1String(variant));
  b->setCursor(Qt::PointingHandCursor);
  b->setAutoDefault(false);
  b->setAccessibleName(text);
  if (!iconName.empty()) {
    const HudTheme& th = currentHudTheme();
    const QColor colour = qstrcmp(variant, "filled") == 0 ? th.onPrimary : th.primary;
    b->setIcon(icon(iconName, 18, colour));
    b->setIconSize(QSize(18, 18));
  }
  return b;
}

QLabel* sectionTitle(const QString& text, QWidget* parent) {
  auto* l = hudLabel(text, TextStyle::TitleMedium, nullptr, parent);
  l->setWordWrap(true);
  l->setObjectName(QStringLiteral("sectionTitle"));
  return l;
}

}  // namespace vaastu
