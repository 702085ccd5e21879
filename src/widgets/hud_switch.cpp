/*
 * Paints a checkable button as a rounded track with a round thumb, reading the current theme's
 * colours on every paint; checking it moves the thumb to the right end and tints the track.
 */
#include "widgets/hud_switch.h"

#include <QPainter>

#include "theme/theme.h"

namespace vaastu {

HudSwitch::HudSwitch(const QString& accessibleName, QWidget* parent) : QAbstractButton(parent) {
  setObjectName(QStringLiteral("hudSwitch"));
  setCheckable(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(accessibleName);
}

void HudSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const HudTheme& th = currentHudTheme();
  const bool on = isChecked();
  // Inset 2 px across and 4 px down; e.g. a 40 × 24 widget gives a 36 × 16 track with radius 8 and
  // a 12 px thumb.
  const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
  const qreal r = track.height() / 2;
  if (hasFocus()) paintFocusRing(&p, track.adjusted(-2, -2, 2, 2), r + 2);
  p.setPen(on ? Qt::NoPen : QPen(th.outline, 1));
  p.setBrush(on ? withOpacity(th.primary, 0.35) : th.outline);
  p.drawRoundedRect(track, r, r);
  const qreal d = track.height() - 4;
  const qreal x = on ? track.right() - 2 - d : track.left() + 2;
  QColor thumb = on ? th.primary : th.onSurfaceVariant;
  if (!isEnabled()) thumb = withOpacity(thumb, 0.38);
  p.setPen(Qt::NoPen);
  p.setBrush(thumb);
  p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

}  // namespace vaastu
