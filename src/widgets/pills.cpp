/*
 * Three small fixed-size widgets follow one pattern: each keeps its state in members, returns
 * early from a setter given the value it already has, and paints that state straight onto itself
 * in paintEvent. TintPill measures its size from its font and text, so the layout follows it when
 * the text changes. CodeBadge and Dot get a fixed diameter at construction and never ask for a new
 * layout.
 */
#include "widgets/pills.h"

#include <QPainter>

#include "theme/theme.h"
#include "widgets/hud_panel.h"

namespace vaastu {

TintPill::TintPill(const QString& text, const QColor& colour, int fontPixelSize, QWidget* parent)
    : QWidget(parent), _text(text), _colour(colour) {
  setObjectName(QStringLiteral("tintPill"));
  // hudFont is also given the text, so setText asks for the font again whenever the text changes.
  setFont(hudFont(fontPixelSize, 700, 0, text));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(text);
}

void TintPill::setText(const QString& text) {
  if (text == _text) return;
  // The hint is taken before the change so that updateGeometry runs only when the size really
  // moves. Replacing a text with another of the same advance costs only a repaint.
  const QSize before = sizeHint();
  _text = text;
  setFont(hudFont(font().pixelSize(), 700, 0, text));
  setAccessibleName(text);
  if (sizeHint() != before) updateGeometry();
  update();
}

void TintPill::setColour(const QColor& colour) {
  if (colour == _colour) return;
  _colour = colour;
  update();
}

QSize TintPill::sizeHint() const {
  const QFontMetrics fm(font());
  // Adds 10 px of padding on each side and 4 px above and below: a text 60 px wide in a font 16 px
  // high gives 80 x 24.
  return QSize(fm.horizontalAdvance(_text) + 20, fm.height() + 8);
}

void TintPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(rect());
  // Half the height gives fully round ends, capped at 20 for tall pills: a 24 px pill gets radius
  // 12.
  const qreal radius = std::min<qreal>(20, r.height() / 2);
  p.setPen(Qt::NoPen);
  p.setBrush(withOpacity(_colour, chipTint));
  p.drawRoundedRect(r, radius, radius);
  // The fill uses the colour only at chipTint opacity, while the text gets a readable form of the
  // full colour.
  p.setPen(readableTextColour(_colour));
  p.drawText(r, Qt::AlignCenter, _text);
}

// ---------------------------------------------------------------------------------------------

CodeBadge::CodeBadge(const QString& code, const QColor& colour, int diameter, QWidget* parent)
    : QWidget(parent), _code(code), _colour(colour) {
  setObjectName(QStringLiteral("codeBadge"));
  setFixedSize(diameter, diameter);
  // Codes longer than two characters get 12 px instead of 14 px so they fit inside the circle.
  setFont(hudFont(code.size() > 2 ? 12 : 14, 900));
  setAccessibleName(code);
}

void CodeBadge::setCode(const QString& code, const QColor& colour) {
  if (code == _code && colour == _colour) return;
  // The font depends only on whether the length is over two, so it is rebuilt only when the length
  // changes.
  if (code.size() != _code.size()) setFont(hudFont(code.size() > 2 ? 12 : 14, 900));
  _code = code;
  _colour = colour;
  setAccessibleName(code);
  update();
}

void CodeBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Inset by 1 px so the 1.2 px outline is not clipped at the widget's edge.
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  p.setBrush(withOpacity(_colour, badgeTint));
  p.setPen(QPen(withOpacity(_colour, 0.7), 1.2));
  p.drawEllipse(r);
  p.setPen(readableTextColour(_colour));
  p.drawText(r, Qt::AlignCenter, _code);
}

Dot::Dot(const QColor& colour, int diameter, QWidget* parent) : QWidget(parent), _colour(colour) {
  setFixedSize(diameter, diameter);
}

void Dot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The glow and the disc use the same rect inset by 2 px, and the radius width/2 - 2 matches that
  // circle: a 12 px dot gets an 8 px disc of radius 4.
  paintShadows(p, QRectF(rect()).adjusted(2, 2, -2, -2), width() / 2.0 - 2, neonGlow(_colour, 0.4));
  p.setPen(Qt::NoPen);
  p.setBrush(_colour);
  p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
}

}  // namespace vaastu
