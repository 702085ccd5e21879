/*
 * Animates a spinner with a timer that runs only while the widget is shown. Each tick advances a
 * phase through 0 to 359 and repaints, and paintEvent derives the arc's start and length from that
 * phase.
 */
#include "widgets/circular_progress.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "theme/theme.h"

namespace vaastu {

CircularProgress::CircularProgress(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("progressIndicator"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setAccessibleName(QStringLiteral("Loading"));
}

void CircularProgress::showEvent(QShowEvent* event) {
  // The check keeps a second show from starting a second timer; 16 ms is roughly sixty frames a
  // second.
  if (!_timer) _timer = startTimer(16);
  QWidget::showEvent(event);
}

void CircularProgress::hideEvent(QHideEvent* event) {
  if (_timer) killTimer(_timer);
  _timer = 0;
  QWidget::hideEvent(event);
}

void CircularProgress::timerEvent(QTimerEvent*) {
  _phase = (_phase + 1) % 360;
  update();
}

void CircularProgress::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The ring is the smaller side capped at 44, less 8 px for the stroke.
  const qreal side = std::min({width(), height(), ringSize}) - 8;
  if (side <= 0) return;
  const QRectF r((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  p.setPen(QPen(withOpacity(currentHudTheme().primary, 0.18), 4));
  p.drawEllipse(r);
  // The arc grows and shrinks while it turns, like the platform's indeterminate spinner.
  const int start = -_phase * 6 * 16;
  // The start turns 6° per tick, and the span swings between 40° and 260° over 180 ticks. At phase
  // 45 the sine is 1, so the span is 260°.
  const int span = static_cast<int>((40 + 220 * (0.5 + 0.5 * std::sin(_phase * M_PI / 90))) * 16);
  p.setPen(QPen(currentHudTheme().primary, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(r, start, span);
}

}  // namespace vaastu
