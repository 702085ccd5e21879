/*
 * A fixed-size ring painted in paintEvent: a faint full circle, an arc for the score, and the
 * percentage in the centre. The score is clamped to 0–100 in the constructor and in setScore. The
 * colour is the explicit one when it is valid, otherwise the colour of the score's band.
 */
#include "widgets/score_ring.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "theme/theme.h"

namespace vaastu {

ScoreRing::ScoreRing(int score, qreal size, QWidget* parent)
    : QWidget(parent), _score(std::clamp(score, 0, 100)), _size(size) {
  setObjectName(QStringLiteral("scoreRing"));
  // Rounded up so a fractional size such as 92.5 still fits in a 93 px widget.
  const int side = static_cast<int>(std::ceil(size));
  setFixedSize(side, side);
  setAccessibleName(text());
}

void ScoreRing::setColour(const QColor& colour) {
  if (colour == _colour) return;
  _colour = colour;
  update();
}

void ScoreRing::setScore(int score) {
  score = std::clamp(score, 0, 100);
  if (score == _score) return;
  _score = score;
  setAccessibleName(text());
  update();
}

QColor ScoreRing::bandColor(int score) {
  // 80 and above is good, 50 to 79 is caution, and below 50 is bad: 79 gives caution.
  if (score >= 80) return QColor(hud::good);
  if (score >= 50) return QColor(hud::caution);
  return QColor(hud::bad);
}

QString ScoreRing::text() const {
  return QString::number(_score) + QLatin1Char('%');
}

void ScoreRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = colour();
  const qreal half = strokeWidth / 2;
  // Inset by half the stroke so the 9 px pen stays inside the widget: at size 92 the ring is 83 px
  // across, starting at (4.5, 4.5).
  const QRectF ring(half, half, _size - strokeWidth, _size - strokeWidth);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(withOpacity(c, 0.15), strokeWidth, Qt::SolidLine, Qt::FlatCap));
  p.drawEllipse(ring);
  if (_score > 0) {
    // A partial arc gets round caps; a full ring at 100 uses flat caps, so its ends meet without
    // overlapping.
    p.setPen(QPen(c, strokeWidth, Qt::SolidLine, _score < 100 ? Qt::RoundCap : Qt::FlatCap));
    // Qt angles are in 1/16 degree, counter-clockwise from three o'clock: start at twelve
    // and sweep clockwise.
    p.drawArc(ring, 90 * 16, -qRound(360.0 * 16 * _score / 100.0));
  }
  // Like QualityChip: the number keeps the colour's hue and reads on the page or a card.
  p.setPen(readableTextColour(c));
  // The font size is 22% of the ring's size, at least 1 px: a size of 92 gives 20 px.
  p.setFont(hudFont(std::max(1, qRound(0.22 * _size)), 800));
  p.drawText(QRectF(0, 0, _size, _size), Qt::AlignCenter, text());
}

}  // namespace vaastu
