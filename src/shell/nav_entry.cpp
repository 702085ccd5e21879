/*
 * Draws and drives one navigation entry: a narrow rail item with its icon in a pill above a
 * one-line label, or a wider drawer row with the icon beside its label. The rail label's two fonts
 * and its box are measured on demand by _measure. The results are cached in mutable fields keyed
 * on the label text and font, so sizeHint and paintEvent share one measurement. Hover only records
 * a flag and repaints. Enter clicks the entry, Up and Down move focus among sibling entries of the
 * same kind in order of their vertical position, and gaining focus scrolls the nearest enclosing
 * scroll area.
 */
#include "shell/nav_entry.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

#include "theme/theme.h"
#include "widgets/accessibility.h"
#include "widgets/icons.h"

namespace vaastu {

namespace {

constexpr int kRailTop = 4;    // rail entry: space above the icon's pill
constexpr int kRailPill = 28;  // height of the pill behind the icon

}  // namespace

// The entry is checkable but not auto-exclusive, so checking one does not uncheck its siblings by
// itself. The label is also the accessible name and tool tip, and both keep the full text when the
// rail elides it.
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
  // The rail's pixel size is set again by _measure (11 to 9 px), so only the drawer draws with
  // this base size directly.
  setFont(kind == Kind::Rail ? hudFont(11, 600) : hudFont(14, 600));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void NavEntry::_measure() const {
  // Cache hit when text and font match the last measure; a later setText or setFont invalidates it
  // without any explicit reset.
  if (_measured && _measuredText == text() && _measuredFont == font()) return;
  _measured = true;
  _measuredText = text();
  _measuredFont = font();
  // Room is the rail width less 4 px on each side: 96 − 8 = 88 px, which matches the label box's
  // left edge of 4.
  const int room = railWidth - 8;
  auto fitted = [&](QFont::Weight weight) {
    QFont f = font();
    f.setWeight(weight);
    // Long labels (some scripts' words are wide) are set a little smaller before they elide.
    for (int px = 11; px >= 9; --px) {
      f.setPixelSize(px);
      if (QFontMetrics(f).horizontalAdvance(text()) <= room) break;
    }
    return f;
  };
  // Each weight is fitted on its own, so the heavier selected label can end one size smaller than
  // the unselected one.
  _fontOn = fitted(QFont::ExtraBold);
  _fontOff = fitted(QFont::DemiBold);
  // Measured in the heavier weight so that selecting an entry never changes its height.
  // One height for every entry: that of the largest size, in the heavier weight.
  QFont tallest = font();
  tallest.setWeight(QFont::ExtraBold);
  tallest.setPixelSize(11);
  // The box starts 3 px under the pill, 4 + 28 + 3 = 35 px from the top. Its height is the taller
  // of the 11 px ExtraBold line and the fitted selected font, plus 1 px.
  _labelBox = QRect(4, kRailTop + kRailPill + 3, room,
                    std::max(QFontMetrics(tallest).height(), QFontMetrics(_fontOn).height()) + 1);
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
  // bottom() is top + height − 1, so adding 1 gives the box's end, then 6 px of padding. A 15 px
  // box gives 35 + 15 + 6 = 56 px.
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

void NavEntry::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Auto-repeat is ignored so that holding Enter clicks only once; returning keeps the base
      // class from handling the key again.
      if (!e->isAutoRepeat()) click();
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Down steps +1 and Up −1 in the sorted list. At either end there is no neighbour, focus
      // stays, and the key is still consumed.
      if (NavEntry* next = _neighbour(e->key() == Qt::Key_Down ? 1 : -1)) {
        // Moved by the keyboard: the ring shows, as after the Tab key.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        next->setFocus(Qt::TabFocusReason);
      }
      return;
    default:
      break;
  }
  QAbstractButton::keyPressEvent(e);
}

void NavEntry::focusInEvent(QFocusEvent* e) {
  QAbstractButton::focusInEvent(e);
  // An entry reached by the keyboard is scrolled into view in a short rail or drawer.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
      area->ensureWidgetVisible(this, 0, 8);
      break;
    }
  }
}

NavEntry* NavEntry::_neighbour(int step) const {
  if (!parentWidget()) return nullptr;
  QList<NavEntry*> entries;
  const auto siblings = parentWidget()->findChildren<NavEntry*>(Qt::FindDirectChildrenOnly);
  for (NavEntry* n : siblings)
    if (n->_kind == _kind && n->isVisibleTo(parentWidget()) && n->isEnabled()) entries.append(n);
  std::sort(entries.begin(), entries.end(),
            [](const NavEntry* a, const NavEntry* b) { return a->y() < b->y(); });
  // If this entry is not in the list, indexOf gives −1: Down then lands on the first entry and Up
  // finds none.
  const qsizetype at = entries.indexOf(const_cast<NavEntry*>(this)) + step;
  return at >= 0 && at < entries.size() ? entries[at] : nullptr;
}

void NavEntry::paintEvent(QPaintEvent*) {
  const HudTheme& th = currentHudTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool on = isChecked();
  const bool ring = showsFocusRing(this);
  const QColor fg = on ? th.primary : th.onSurfaceVariant;
  if (_kind == Kind::Rail) {
    const QFont f = _railFont(on);
    p.setFont(f);
    // The 56 px pill is centred horizontally; in a 96 px rail it spans x 20 to 76.
    const QRectF pill((width() - 56) / 2.0, kRailTop, 56, kRailPill);
    if (on || _hover) {
      p.setPen(Qt::NoPen);
      // Selected draws a stronger tint (0.18) than hover alone (0.08).
      p.setBrush(withOpacity(th.primary, on ? 0.18 : 0.08));
      p.drawRoundedRect(pill, kRailPill / 2.0, kRailPill / 2.0);
    }
    paintIcon(p, _icon, 22, fg, QPointF(pill.center().x() - 11, pill.center().y() - 11));
    p.setPen(fg);
    const QRect label = _labelRect();
    p.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter,
               QFontMetrics(f).elidedText(text(), Qt::ElideRight, label.width()));
    if (ring) paintFocusRing(&p, QRectF(rect()).adjusted(1, 0, -1, 0), 12);
  } else {
    QFont f = font();
    f.setWeight(on ? QFont::ExtraBold : QFont::DemiBold);
    p.setFont(f);
    // The row is inset 12 px at the sides and 2 px at top and bottom. Half its height is used as
    // the radius, which gives fully round ends.
    const QRectF row = QRectF(rect()).adjusted(12, 2, -12, -2);
    if (on || _hover) {
      p.setPen(Qt::NoPen);
      p.setBrush(withOpacity(th.primary, on ? 0.10 : 0.06));
      p.drawRoundedRect(row, row.height() / 2, row.height() / 2);
    }
    paintIcon(p, _icon, 24, fg, QPointF(row.left() + 16, row.center().y() - 12));
    p.setPen(on ? th.primary : th.onSurface);
    // The label starts 56 px into the row, past the 24 px icon placed at 16 px.
    const QRectF label = row.adjusted(56, 0, -12, 0);
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f).elidedText(text(), Qt::ElideRight, static_cast<int>(label.width())));
    if (ring) paintFocusRing(&p, row, row.height() / 2);
  }
}

}  // namespace vaastu
