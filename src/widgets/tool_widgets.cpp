/*
 * Painted building blocks for tool screens. ClampedText wraps its text with QTextLayout into at
 * most maxLines lines and caches the result for the last width asked. linesAt, isCut,
 * heightForWidth and paintEvent all go through that cache, so laying out and then painting at one
 * width wraps only once. TintBox and TintedCard paint tinted rounded surfaces. ElementBadge draws
 * a translucent circle and shrinks its text until it fits inside.
 */
#include "widgets/tool_widgets.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "theme/theme.h"
#include "widgets/vaastu_widgets.h"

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
  // A widget not yet laid out can report a width of zero or less; clamping to 1 still yields lines
  // instead of none.
  width = std::max(1, width);
  // Only one width is cached, so asking for another width replaces it.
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
    if (n == _maxLines - 1) {
      // The last line allowed takes the rest of the text, elided if it does not fit.
      const QString rest = _text.mid(line.textStart());
      const QFontMetrics fm(font());
      // simplified() turns newlines and runs of blanks into single spaces so the rest fits on one
      // line. elidedText returns the text unchanged when it fits within width.
      const QString shown = fm.elidedText(rest.simplified(), Qt::ElideRight, width);
      // cut is set only here. A text that ends before the last allowed line stops at an invalid
      // line with cut still false.
      out.cut = shown != rest.simplified();
      out.lines << shown;
      break;
    }
    // trimmed() drops the blank left at the wrap point.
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
  // Empty text still reserves one line. Three lines at a line spacing of 20 give 60.
  const int lines = std::max<int>(1, static_cast<int>(_layout(width).lines.size()));
  return QFontMetrics(font()).lineSpacing() * lines;
}

QSize ClampedText::sizeHint() const {
  const QFontMetrics fm(font());
  // The preferred width is the text's one-line width, capped at 400 px. The height follows from
  // that width.
  const int w = std::min(fm.horizontalAdvance(_text), 400);
  return QSize(w, heightForWidth(w));
}

QSize ClampedText::minimumSizeHint() const {
  return QSize(40, QFontMetrics(font()).lineSpacing());
}

void ClampedText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The default QColor is invalid, so a badge-less colour falls back to the theme's onSurface at
  // paint time.
  p.setPen(_colour.isValid() ? _colour : currentHudTheme().onSurface);
  const QFontMetrics fm(font());
  int y = 0;
  for (const QString& line : _layout(width()).lines) {
    p.drawText(QRect(0, y, width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += fm.lineSpacing();
  }
}

// ---------------------------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------------------------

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
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(withOpacity(theme.primary, theme.isDark() ? 0.30 : 0.22), 1));
  p.setBrush(over(_tint, 0.08, theme.surface));
  p.drawRoundedRect(r, 16, 16);
}

// ---------------------------------------------------------------------------------------------

ElementBadge::ElementBadge(const QString& text, const QColor& colour, int diameter, QWidget* parent)
    : QWidget(parent), _text(text), _colour(colour) {
  setObjectName(QStringLiteral("elementBadge"));
  // A fixed square keeps drawEllipse a circle.
  setFixedSize(diameter, diameter);
  setFont(hudFont(13, 800));
  setAccessibleName(text);
}

void ElementBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(withOpacity(_colour, 0.16));
  p.drawEllipse(QRectF(rect()));
  p.setPen(readableTextColour(_colour));
  // A longer text ("Centre") is set smaller so that it stays inside the circle.
  QFont f = font();
  // Leaves 4 px on each side of the text.
  const int room = width() - 8;
  const int wide = QFontMetrics(f).horizontalAdvance(_text);
  // Scales the size by room/wide, with a floor of 8. With a 46 px badge, room is 38, so a 76 px
  // wide text at 16 px becomes 16*38/76 = 8 px. wide > 0 guards the division.
  if (wide > room && wide > 0) f.setPixelSize(std::max(8, f.pixelSize() * room / wide));
  p.setFont(f);
  p.drawText(rect(), Qt::AlignCenter, _text);
}

}  // namespace vaastu
