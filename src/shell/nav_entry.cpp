#include "shell/nav_entry.h"

#include <QEnterEvent>
#include <QPainter>

#include "theme/theme.h"
#include "widgets/accessibility.h"
#include "widgets/icons.h"

namespace vaastu {

namespace {

constexpr int kRailTop = 4;    // rail entry: space above the icon's pill
constexpr int kRailPill = 28;  // height of the pill behind the icon

}  // namespace

NavEntry::NavEntry(Kind kind, std::string_view iconName, const QString& label, QWidget* parent)
    : QAbstractButton(parent), _kind(kind), _icon(iconName) {
  // Before anything can make the toolkit create this entry's accessible interface.
  installAccessibility();
  setText(label);
  setCheckable(true);
  setAutoExclusive(false);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(label);
  setToolTip(label);
  setFont(kind == Kind::Rail ? hudFont(11, 600) : hudFont(14, 600));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void NavEntry::_measure() const {
  if (_measured && _measuredText == text() && _measuredFont == font()) return;
  _measured = true;
  _measuredText = text();
  _measuredFont = font();
  const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  auto fitted = [&](QFont::Weight weight) {
    QFont f = font();
    f.setWeight(weight);
    // Some scripts have single words wider than the rail: shrink rather than clip them.
    for (int px = 11; px >= 9; --px) {
      f.setPixelSize(px);
      const QFontMetrics fm(f);
      int widest = 0;
      for (const QString& w : words) widest = std::max(widest, fm.horizontalAdvance(w));
      if (widest <= railWidth - 8) break;
    }
    return f;
  };
  _fontOn = fitted(QFont::ExtraBold);
  _fontOff = fitted(QFont::DemiBold);
  // Measured in the heavier weight so that selecting an entry never adds a line.
  const QFontMetrics fm(_fontOn);
  const QRect bound = fm.boundingRect(QRect(0, 0, railWidth - 8, 1000),
                                      Qt::AlignHCenter | Qt::TextWordWrap, text());
  const int step = std::max(1, fm.lineSpacing());
  const int lines = std::clamp((bound.height() + step / 2) / step, 1, 2);
  _labelBox = QRect(4, kRailTop + kRailPill + 3, railWidth - 8, lines * fm.lineSpacing() + 1);
}

QFont NavEntry::_railFont(bool selected) const {
  _measure();
  return selected ? _fontOn : _fontOff;
}

QRect NavEntry::_labelRect() const {
  _measure();
  return _labelBox;
}

QSize NavEntry::sizeHint() const {
  if (_kind == Kind::Drawer) return QSize(240, 52);
  return QSize(railWidth, _labelRect().bottom() + 1 + 6);
}

void NavEntry::enterEvent(QEnterEvent* e) {
  _hover = true;
  update();
  QAbstractButton::enterEvent(e);
}

void NavEntry::leaveEvent(QEvent* e) {
  _hover = false;
  update();
  QAbstractButton::leaveEvent(e);
}

void NavEntry::paintEvent(QPaintEvent*) {
  const HudTheme& th = currentHudTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool on = isChecked();
  const QColor fg = on ? th.primary : th.onSurfaceVariant;
  if (_kind == Kind::Rail) {
    p.setFont(_railFont(on));
    const QRectF pill((width() - 56) / 2.0, kRailTop, 56, kRailPill);
    if (on || _hover || hasFocus()) {
      p.setPen(Qt::NoPen);
      p.setBrush(withOpacity(th.primary, on ? 0.18 : 0.08));
      p.drawRoundedRect(pill, kRailPill / 2.0, kRailPill / 2.0);
    }
    const QPixmap pm = iconPixmap(_icon, 22, fg);
    p.drawPixmap(QPointF(pill.center().x() - 11, pill.center().y() - 11), pm);
    p.setPen(fg);
    p.drawText(_labelRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
  } else {
    QFont f = font();
    f.setWeight(on ? QFont::ExtraBold : QFont::DemiBold);
    p.setFont(f);
    const QRectF row = QRectF(rect()).adjusted(12, 2, -12, -2);
    if (on || _hover || hasFocus()) {
      p.setPen(Qt::NoPen);
      p.setBrush(withOpacity(th.primary, on ? 0.10 : 0.06));
      p.drawRoundedRect(row, row.height() / 2, row.height() / 2);
    }
    const QPixmap pm = iconPixmap(_icon, 24, fg);
    p.drawPixmap(QPointF(row.left() + 16, row.center().y() - 12), pm);
    p.setPen(on ? th.primary : th.onSurface);
    const QRectF label = row.adjusted(56, 0, -12, 0);
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f).elidedText(text(), Qt::ElideRight, static_cast<int>(label.width())));
  }
}

}  // namespace vaastu
