/*
 * Paints two tinted surfaces. TintBox fills its rounded rectangle with its colour at its opacity
 * and draws no outline. TintedCard mixes its tint into the current theme's surface and outlines it
 * in the theme's primary colour, reading the theme on each paint.
 */
#include "widgets/tint_box.h"

#include <QPainter>

#include "theme/theme.h"

namespace vaastu {

TintBox::TintBox(const QColor& colour, qreal opacity, qreal radius, QWidget* parent)
    : QWidget(parent), _colour(colour), _opacity(opacity), _radius(radius) {
  setObjectName(QStringLiteral("tintBox"));
}

QColor TintBox::fill() const {
  return withOpacity(_colour, _opacity);
}

void TintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(fill());
  p.drawRoundedRect(QRectF(rect()), _radius, _radius);
}

TintedCard::TintedCard(const QColor& tint, QWidget* parent) : QWidget(parent), _tint(tint) {
  setObjectName(QStringLiteral("tintedCard"));
}

void TintedCard::setTint(const QColor& tint) {
  if (tint == _tint) return;
  _tint = tint;
  update();
}

void TintedCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const HudTheme& theme = currentHudTheme();
  // Inset by half a pixel so the 1 px border lies on pixel centres instead of half outside the
  // widget.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(withOpacity(theme.primary, theme.isDark() ? 0.30 : 0.22), 1));
  p.setBrush(over(_tint, 0.08, theme.surface));
  p.drawRoundedRect(r, 16, 16);
}

}  // namespace vaastu
