#include "widgets/circular_progress.h"

#include <QPainter>

#include "theme/theme.h"

namespace vaastu {

CircularProgress::CircularProgress(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("progressIndicator"));
  setFixedSize(44, 44);
  setAccessibleName(QStringLiteral("Loading"));
}

void CircularProgress::showEvent(QShowEvent*) {
  if (!_timer) _timer = startTimer(16);
}

void CircularProgress::hideEvent(QHideEvent*) {
  if (_timer) killTimer(_timer);
  _timer = 0;
}

void CircularProgress::timerEvent(QTimerEvent*) {
  _phase = (_phase + 1) % 360;
  update();
}

void CircularProgress::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
  p.setPen(QPen(withOpacity(currentHudTheme().primary, 0.18), 4));
  p.drawEllipse(r);
  // The arc grows and shrinks while it turns, like the platform's indeterminate spinner.
  const int start = -_phase * 6 * 16;
  const int span = static_cast<int>((40 + 220 * (0.5 + 0.5 * std::sin(_phase * M_PI / 90))) * 16);
  p.setPen(QPen(currentHudTheme().primary, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(r, start, span);
}

}  // namespace vaastu
