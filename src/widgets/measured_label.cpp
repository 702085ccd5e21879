/*
 * Caches a wrapped label's measurements. Each size query first compares the inputs layout depends
 * on with the last ones seen, dropping every cache on any change. Wrapped plain text is sized from
 * QFontMetrics boxes kept per width. Bold-lead text is sized from one QTextLayout, laid out once
 * per width and reused to paint it. Other labels keep QLabel's answers, with heights still
 * remembered per width. Selection turns on at the first press.
 */
#include "widgets/measured_label.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace vaastu {

namespace {

// Wider than any text block is laid out in: the one-line measure.
constexpr int kUnbounded = 1 << 20;
// Each per-width cache keeps this many widths, dropping the oldest first.
constexpr int kRemembered = 8;

}  // namespace

MeasuredLabel::Inputs MeasuredLabel::_currentInputs() const {
  return {text(),      font(),       contentsMargins(),      margin(),      indent(),
          alignment(), textFormat(), textInteractionFlags(), minimumSize(), maximumSize()};
}

// A change to any of these clears every cache, the laid-out bold lead included.
void MeasuredLabel::_checkInputs() const {
  Inputs now = _currentInputs();
  if (_inputs && *_inputs == now) return;
  _inputs = std::move(now);
  _heights.clear();
  _rects.clear();
  _oneLine.reset();
  _hint.reset();
  _minimumHint.reset();
  _leadLayout.reset();
  _leadLaidOutWidth = -1;
}

bool MeasuredLabel::_measuresItself() const {
  // Only wrapped, non-empty text with no pixmap or buddy is measured here.
  if (!wordWrap() || text().isEmpty() || !pixmap().isNull() || buddy()) return false;
  // Selectable plain text is laid out as a document, like rich text.
  if (textInteractionFlags() &
      (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
    return false;
  // The bold-lead text has the RichText format but is measured from its plain copy, so it passes
  // before the format check.
  if (_hasBoldLeadText()) return true;
  switch (textFormat()) {
    case Qt::PlainText:
      return true;
    case Qt::AutoText:
      return !Qt::mightBeRichText(text());
    default:
      return false;
  }
}

bool MeasuredLabel::_hasBoldLeadText() const {
  // A setText from outside replaces text(), which turns the bold lead off with no hook needed.
  return !_leadRich.isEmpty() && text() == _leadRich;
}

bool MeasuredLabel::_showsBoldLead() const {
  return _hasBoldLeadText() && _measuresItself();
}

QSizeF MeasuredLabel::_layOutBoldLead(qreal textWidth) const {
  if (!_leadLayout) {
    // Made once per setBoldLead or input change, with the first _leadLength characters bold: lead
    // "Ideal" and rest "North" give "Ideal: North" with 5 bold characters.
    _leadLayout.emplace(_leadPlain, font());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    _leadLayout->setFormats({QTextLayout::FormatRange{0, _leadLength, bold}});
    _leadLaidOutWidth = -1;
  }
  if (textWidth == _leadLaidOutWidth) return _leadLaidOutSize;
  QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment()) &
                     Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::WordWrap);
  option.setTextDirection(layoutDirection());
  _leadLayout->setTextOption(option);
  qreal y = 0, widest = 0;
  _leadLayout->beginLayout();
  for (QTextLine line = _leadLayout->createLine(); line.isValid();
       line = _leadLayout->createLine()) {
    line.setLineWidth(textWidth);
    // Lines a line's spacing apart, as plain text is laid out.
    line.setLeadingIncluded(true);
    line.setPosition(QPointF(0, y));
    y += line.height();
    // The size is the widest line by the summed line heights, not the width asked.
    widest = std::max(widest, line.naturalTextWidth());
  }
  _leadLayout->endLayout();
  _leadLaidOutWidth = textWidth;
  _leadLaidOutSize = QSizeF(widest, y);
  return _leadLaidOutSize;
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
  // A negative indent on a framed label stands for an "x" advance less both margins.
  if (m < 0 && frameWidth()) m = fm.horizontalAdvance(u'x') - margin() * 2;
  if (m > 0) {
    if ((align & Qt::AlignLeft) || (align & Qt::AlignRight)) hextra += m;
    if ((align & Qt::AlignTop) || (align & Qt::AlignBottom)) vextra += m;
  }
  if (_showsBoldLead()) {
    // Sized as QLabel sizes rich text, which is laid out as a text document: at a width, the
    // document is that wide (or as wide as its widest word); unasked, it takes the shape its
    // adjustSize() gives it, about five wide to three high, then as wide as its widest line.
    const auto ceilSize = [](QSizeF s) {
      return QSize(static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height())));
    };
    QSize text;
    if (w >= 0) {
      const int width = qMax(w - hextra - contentsMargin.width(), 0);
      text = ceilSize(_layOutBoldLead(width)).expandedTo(QSize(width, 0));
    } else {
      // Unasked, the bold lead starts 80 "x" advances wide and reshapes toward 5:3: a block 800
      // wide by 30 high gives sqrt(5·30·800/3) = 200 wide.
      const int most = QFontMetrics(font()).horizontalAdvance(u'x') * 80;
      QSize at = ceilSize(_layOutBoldLead(most)).expandedTo(QSize(most, 0));
      if (at.width() != 0) {
        int width = static_cast<int>(std::sqrt(5.0 * at.height() * at.width() / 3));
        at = ceilSize(_layOutBoldLead(qMin(width, most))).expandedTo(QSize(qMin(width, most), 0));
        // If the block is still taller than 3/5 of its width, it widens to sqrt(2·h·w): 200 wide
        // at 150 high gives 244.
        if (width * 3 < 5 * at.height()) {
          width = static_cast<int>(std::sqrt(2.0 * at.height() * at.width()));
          _layOutBoldLead(qMin(width, most));
        }
      }
      // The result is the last layout's widest line, laid out again at that width.
      const qreal ideal = _leadLaidOutSize.width();
      text = ceilSize(_layOutBoldLead(ideal));
    }
    return (text + QSize(hextra, vextra) + contentsMargin).expandedTo(minimumSize());
  }
  const bool tryWidth = w < 0;
  // Unasked, plain text starts at 80 average characters, capped by the maximum width.
  if (tryWidth) w = qMin(fm.averageCharWidth() * 80, maximumSize().width());
  w -= hextra + contentsMargin.width();
  QRect br = _measure(w);
  // Short, wide blocks are retried narrower: under four lines and wider than half, at half; then
  // under two lines and wider than a quarter, at a quarter.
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
    // Least width is the text at width 0, the narrowest its words allow. Least height is the text
    // unbroken, capped by the preferred height.
    QSize least(_sizeForWidth(0).width(), _sizeForWidth(QWIDGETSIZE_MAX).height());
    if (hint.height() < least.height()) least.setHeight(hint.height());
    _minimumHint = least;
  }
  return *_minimumHint;
}

void MeasuredLabel::setSelectableOnPress() {
  // Only a flag and the cursor are set here; the interaction flags change at the first press.
  _selectableOnPress = true;
  setCursor(Qt::IBeamCursor);
}

void MeasuredLabel::setBoldLead(const QString& lead, const QString& rest) {
  _leadPlain = lead + QStringLiteral(": ") + rest;
  _leadLength = static_cast<int>(lead.size());
  _leadRich = QStringLiteral("<b>") + lead.toHtmlEscaped() + QStringLiteral("</b>: ") +
              rest.toHtmlEscaped();
  _leadLayout.reset();
  _leadLaidOutWidth = -1;
  // Rich format makes QLabel render the markup whenever this label defers to it.
  setTextFormat(Qt::RichText);
  setText(_leadRich);
}

void MeasuredLabel::paintEvent(QPaintEvent* event) {
  // Most labels are plain: painted by QLabel without a look at what was measured.
  if (!_hasBoldLeadText()) {
    QLabel::paintEvent(event);
    return;
  }
  // The inputs check follows the cheap text test, so plain labels skip it at every paint.
  _checkInputs();
  if (!_showsBoldLead()) {
    QLabel::paintEvent(event);
    return;
  }
  // Where QLabel puts its text: inside the contents, the margin and the indent.
  QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  if (indent() > 0) {
    if (align & Qt::AlignLeft) area.setLeft(area.left() + indent());
    if (align & Qt::AlignRight) area.setRight(area.right() - indent());
    if (align & Qt::AlignTop) area.setTop(area.top() + indent());
    if (align & Qt::AlignBottom) area.setBottom(area.bottom() - indent());
  }
  const QSizeF size = _layOutBoldLead(area.width());
  // Centred or bottom alignment moves the block: in an area 100 high, a centred block 40 high
  // starts 30 lower.
  qreal top = area.top();
  if (align & Qt::AlignVCenter)
    top += (area.height() - size.height()) / 2;
  else if (align & Qt::AlignBottom)
    top = area.bottom() + 1 - size.height();
  QPainter p(this);
  p.setPen(palette().color(foregroundRole()));
  _leadLayout->draw(&p, QPointF(area.left(), std::round(top)));
}

void MeasuredLabel::mousePressEvent(QMouseEvent* event) {
  // Turning on selection makes _measuresItself false from now on, so sizing and painting pass to
  // QLabel; the press is then handled with selection on.
  if (_selectableOnPress && !(textInteractionFlags() & Qt::TextSelectableByMouse)) {
    setTextInteractionFlags(textInteractionFlags() | Qt::TextSelectableByMouse);
    setCursor(Qt::IBeamCursor);
  }
  QLabel::mousePressEvent(event);
}

}  // namespace vaastu
