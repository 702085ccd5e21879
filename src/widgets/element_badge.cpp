/*
 * Paints a fixed-size round badge: a tinted circle in the element colour, with centred text in a
 * colour readable against that colour.
 */
#include "widgets/element_badge.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "theme/theme.h"

namespace vaastu {

ElementBadge::ElementBadge(const QString& text, const QColor& colour, int diameter, QWidget* parent)
    : QWidget(parent), _text(text), _colour(colour) {
  setObjectName(QStringLiteral("elementBadge"));
  setFixedSize(diameter, diameter);
  setFont(hudFont(13, 800));
  setAccessibleName(text);
}

void ElementBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(withOpacity(_colour, badgeTint));
  p.drawEllipse(QRectF(rect()));
  p.setPen(readableTextColour(_colour));
  // A longer text ("Centre") is set smaller so that it stays inside the circle.
  QFont f = font();
  const int room = width() - 8;
  const int wide = QFontMetrics(f).horizontalAdvance(_text);
  // The font shrinks by room/wide, with a floor of 8; wide > 0 guards the division. If the pixel
  // size is 13 on a 46 px badge (room 38) and the text is 57 px wide, 13*38/57 gives 8.
  if (wide > room && wide > 0) f.setPixelSize(std::max(8, f.pixelSize() * room / wide));
  p.setFont(f);
  p.drawText(rect(), Qt::AlignCenter, _text);
}

}  // namespace vaastu
