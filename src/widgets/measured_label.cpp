#include "widgets/measured_label.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTextDocument>

namespace vaastu {

namespace {

// Wider than any text block is laid out in: the one-line measure.
constexpr int kUnbounded = 1 << 20;
constexpr int kRemembered = 8;

}  // namespace

MeasuredLabel::Inputs MeasuredLabel::_currentInputs() const {
  return {text(),      font(),       contentsMargins(),      margin(),      indent(),
          alignment(), textFormat(), textInteractionFlags(), minimumSize(), maximumSize()};
}

void MeasuredLabel::_checkInputs() const {
  Inputs now = _currentInputs();
  if (_inputs && *_inputs == now) return;
  _inputs = std::move(now);
  _heights.clear();
  _rects.clear();
  _oneLine.reset();
  _hint.reset();
  _minimumHint.reset();
}

bool MeasuredLabel::_measuresItself() const {
  if (!wordWrap() || text().isEmpty() || !pixmap().isNull() || buddy()) return false;
  // Selectable plain text is laid out as a document, like rich text.
  if (textInteractionFlags() &
      (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
    return false;
  switch (textFormat()) {
    case Qt::PlainText:
      return true;
    case Qt::AutoText:
      return !Qt::mightBeRichText(text());
    default:
      return false;
  }
}

QRect MeasuredLabel::_measure(int textWidth) const {
  const QFontMetrics fm = fontMetrics();
  const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()) &
                        ~(Qt::AlignVCenter | Qt::AlignHCenter)) |
                    Qt::TextWordWrap;
  if (!_oneLine) _oneLine = fm.boundingRect(0, 0, kUnbounded, 2000, flags, text());
  // A block that fits on its lines unbroken is the same at every width it fits in.
  if (textWidth >= _oneLine->width() && textWidth > 0) return *_oneLine;
  for (const auto& [w, r] : _rects)
    if (w == textWidth) return r;
  const QRect r = fm.boundingRect(0, 0, textWidth, 2000, flags, text());
  if (_rects.size() >= kRemembered) _rects.remove(0);
  _rects.append({textWidth, r});
  return r;
}

QSize MeasuredLabel::_sizeForWidth(int w) const {
  if (minimumWidth() > 0) w = qMax(w, minimumWidth());
  const QMargins cm = contentsMargins();
  const QSize contentsMargin(cm.left() + cm.right(), cm.top() + cm.bottom());
  const QFontMetrics fm = fontMetrics();
  int hextra = 2 * margin();
  int vextra = hextra;
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  int m = indent();
  if (m < 0 && frameWidth()) m = fm.horizontalAdvance(u'x') - margin() * 2;
  if (m > 0) {
    if ((align & Qt::AlignLeft) || (align & Qt::AlignRight)) hextra += m;
    if ((align & Qt::AlignTop) || (align & Qt::AlignBottom)) vextra += m;
  }
  const bool tryWidth = w < 0;
  if (tryWidth) w = qMin(fm.averageCharWidth() * 80, maximumSize().width());
  w -= hextra + contentsMargin.width();
  QRect br = _measure(w);
  if (tryWidth && br.height() < 4 * fm.lineSpacing() && br.width() > w / 2) br = _measure(w / 2);
  if (tryWidth && br.height() < 2 * fm.lineSpacing() && br.width() > w / 4) br = _measure(w / 4);
  const QSize contentsSize(br.width() + hextra, br.height() + vextra);
  return (contentsSize + contentsMargin).expandedTo(minimumSize());
}

int MeasuredLabel::heightForWidth(int width) const {
  if (!wordWrap()) return QLabel::heightForWidth(width);
  _checkInputs();
  for (const auto& [w, h] : _heights)
    if (w == width) return h;
  const int h = _measuresItself() ? _sizeForWidth(width).height() : QLabel::heightForWidth(width);
  if (_heights.size() >= kRemembered) _heights.remove(0);
  _heights.append({width, h});
  return h;
}

QSize MeasuredLabel::sizeHint() const {
  if (!_measuresItself()) return QLabel::sizeHint();
  ensurePolished();
  _checkInputs();
  if (!_hint) _hint = _sizeForWidth(-1);
  return *_hint;
}

QSize MeasuredLabel::minimumSizeHint() const {
  if (!_measuresItself()) return QLabel::minimumSizeHint();
  ensurePolished();
  _checkInputs();
  if (!_minimumHint) {
    const QSize hint = sizeHint();
    QSize least(_sizeForWidth(0).width(), _sizeForWidth(QWIDGETSIZE_MAX).height());
    if (hint.height() < least.height()) least.setHeight(hint.height());
    _minimumHint = least;
  }
  return *_minimumHint;
}

void MeasuredLabel::setSelectableOnPress() {
  _selectableOnPress = true;
  setCursor(Qt::IBeamCursor);
}

void MeasuredLabel::mousePressEvent(QMouseEvent* event) {
  if (_selectableOnPress && !(textInteractionFlags() & Qt::TextSelectableByMouse)) {
    setTextInteractionFlags(textInteractionFlags() | Qt::TextSelectableByMouse);
    setCursor(Qt::IBeamCursor);
  }
  QLabel::mousePressEvent(event);
}

}  // namespace vaastu
