/*
 * A fixed-size pill that shows the translated form of a quality label, coloured through
 * qualityColor by the untranslated label, and asks for a new layout only when its text's size
 * changes.
 */
#include "widgets/quality_chip.h"

#include <QPainter>
#include <algorithm>

#include "i18n/i18n.h"
#include "theme/theme.h"

namespace vaastu {

QualityChip::QualityChip(const QString& label, QWidget* parent)
    : QWidget(parent), _label(label), _text(tq(label.toStdString())) {
  setObjectName(QStringLiteral("qualityChip"));
  setFont(hudFont(12, 700));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(_text);
}

void QualityChip::setLabel(const QString& label) {
  if (label == _label) return;
  // Measured before the change, so updateGeometry runs only when the translated text's size
  // changes.
  const QSize before = sizeHint();
  _label = label;
  _text = tq(label.toStdString());
  setAccessibleName(_text);
  if (sizeHint() != before) updateGeometry();
  update();
}

QColor QualityChip::colour() const {
  return qualityColor(_label);
}

QSize QualityChip::sizeHint() const {
  const QFontMetrics fm(font());
  return QSize(fm.horizontalAdvance(_text) + 20, fm.height() + 8);
}

void QualityChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The colour is looked up from the label on every paint and is not stored.
  const QColor c = colour();
  const QRectF r = QRectF(rect());
  const qreal radius = std::min<qreal>(20, r.height() / 2);
  p.setPen(Qt::NoPen);
  p.setBrush(withOpacity(c, chipTint));
  p.drawRoundedRect(r, radius, radius);
  // The meaning colour as text keeps its hue and reads on its tint in both themes.
  p.setPen(readableTextColour(c));
  p.drawText(r, Qt::AlignCenter, _text);
}

}  // namespace vaastu
