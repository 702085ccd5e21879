/*
 * Lays text out with QTextLayout at a given width. Whole wrapped lines are kept until the last
 * allowed line, which takes the rest of the text elided on the right. Only the layout for the last
 * width asked is cached, so painting, isCut and height queries at one width share it, and a query
 * at another width replaces it.
 */
#include "widgets/clamped_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "theme/theme.h"

namespace vaastu {

ClampedText::ClampedText(const QString& text, const QFont& font, const QColor& colour, int maxLines,
                         QWidget* parent)
    : QWidget(parent), _text(text), _colour(colour), _maxLines(std::max(1, maxLines)) {
  setObjectName(QStringLiteral("clampedText"));
  setFont(font);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setAccessibleName(text);
}

ClampedText::Layout ClampedText::_layout(int width) const {
  // Widths below 1 are raised to 1, so zero and negative widths share one cached layout.
  width = std::max(1, width);
  if (width == _cachedWidth) return _cached;
  Layout out;
  QTextLayout layout(_text, font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (int n = 0;; ++n) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    // With maxLines 2, the first line is kept as wrapped and the second takes all the text after
    // it. Whitespace is collapsed before eliding, and cut compares against the same collapsed
    // text, so spacing alone never counts as cut.
    if (n == _maxLines - 1) {
      // The last line allowed takes the rest of the text, elided if it does not fit.
      const QString rest = _text.mid(line.textStart());
      const QFontMetrics fm(font());
      const QString shown = fm.elidedText(rest.simplified(), Qt::ElideRight, width);
      out.cut = shown != rest.simplified();
      out.lines << shown;
      break;
    }
    out.lines << _text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  _cachedWidth = width;
  _cached = out;
  return out;
}

QStringList ClampedText::linesAt(int width) const {
  return _layout(width).lines;
}

bool ClampedText::isCut() const {
  return _layout(width()).cut;
}

int ClampedText::heightForWidth(int width) const {
  // An empty layout still reserves one line of height.
  const int lines = std::max<int>(1, static_cast<int>(_layout(width).lines.size()));
  return QFontMetrics(font()).lineSpacing() * lines;
}

QSize ClampedText::sizeHint() const {
  const QFontMetrics fm(font());
  // The preferred width is the text's single-line width, capped at 400 px.
  const int w = std::min(fm.horizontalAdvance(_text), 400);
  return QSize(w, heightForWidth(w));
}

QSize ClampedText::minimumSizeHint() const {
  return QSize(40, QFontMetrics(font()).lineSpacing());
}

void ClampedText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(_colour.isValid() ? _colour : currentHudTheme().onSurface);
  const QFontMetrics fm(font());
  int y = 0;
  for (const QString& line : _layout(width()).lines) {
    p.drawText(QRect(0, y, width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += fm.lineSpacing();
  }
}

}  // namespace vaastu
