/*
 * Draws one line of text, cut with an ellipsis to the widget's width, while its size hint asks for
 * the full text width. That width is measured lazily in sizeHint and forgotten by setText and by
 * font changes.
 */
#include "widgets/elided_label.h"

#include <QEvent>
#include <QPainter>

namespace vaastu {

ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString& text) {
  // An unchanged text returns early, so no re-layout or repaint is triggered.
  if (text == _text) return;
  _text = text;
  _textWidth = -1;
  setAccessibleName(text);
  updateGeometry();
  update();
}

QSize ElidedLabel::sizeHint() const {
  const QFontMetrics fm(font());
  if (_textWidth < 0) _textWidth = fm.horizontalAdvance(_text);
  return QSize(_textWidth, fm.height());
}

void ElidedLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) _textWidth = -1;
  QWidget::changeEvent(event);
}

QSize ElidedLabel::minimumSizeHint() const {
  return QSize(24, QFontMetrics(font()).height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  const QString shown = fontMetrics().elidedText(_text, Qt::ElideRight, width());
  p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace vaastu
