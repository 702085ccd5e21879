/*
 * Provides small shared pieces for the practice screens. The first is a rounded box tinted with
 * one colour, holding an icon, a title and one label per text line. ClickRow forwards a left click
 * anywhere in a row to a button, and checkRow builds such a row from a check box and wrapping
 * text. A helper makes push buttons tagged with a variant and an optional icon. Another makes
 * section titles. setLabelText writes text and font only when they differ, so labels updated in
 * place are not laid out again.
 */
#include "screens/practice_widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"
#include "widgets/measured_label.h"

namespace vaastu {

// ---------------------------------------------------------------------------------------------

Callout::Callout(const QColor& colour, std::string_view iconName, const QString& title,
                 const QStringList& lines, QWidget* parent)
    : QFrame(parent), _colour(colour), _title(title) {
  setObjectName(QStringLiteral("callout"));
  auto* col = _column = new QVBoxLayout(this);
  col->setContentsMargins(14, 12, 14, 12);
  col->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  // One text colour, derived from the tint, is used for both the icon and the title so that they
  // read against the fill.
  const QColor text = readableTextColour(colour);
  head->addWidget(iconLabel(iconName, 18, text, this), 0, Qt::AlignTop);
  auto* heading = wrapLabel(title, TextStyle::TitleSmall, text);
  heading->setObjectName(QStringLiteral("calloutTitle"));
  heading->setFont(hudFont(14, 700, 0, title));
  head->addWidget(heading, 1);
  col->addLayout(head);
  // With no labels yet, this creates one label per line.
  setLines(lines);
  setAccessibleName(title);
}

void Callout::setLines(const QStringList& lines) {
  // Returns early only when both the texts and the label count already match. On the first call,
  // with no lines at all, it simply does nothing.
  if (lines == _lines && _lineLabels.size() == lines.size()) return;
  _lines = lines;
  while (_lineLabels.size() > lines.size()) delete _lineLabels.takeLast();
  // Surplus labels were deleted from the end just before this loop. Existing labels are then
  // retexted and any missing ones appended. For example, five labels and three new lines leave
  // three labels, all retexted.
  for (int i = 0; i < lines.size(); ++i) {
    if (i < _lineLabels.size()) {
      setLabelText(_lineLabels[i], lines[i], textFont(TextStyle::BodyMedium, lines[i]));
      continue;
    }
    auto* l = wrapLabel(lines[i], TextStyle::BodyMedium);
    l->setObjectName(QStringLiteral("calloutLine"));
    _column->addWidget(l);
    _lineLabels.append(l);
  }
}

void Callout::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(withOpacity(_colour, 0.40), 1));
  p.setBrush(withOpacity(_colour, 0.08));
  // The half-pixel inset puts the 1 px border on pixel centres so that it is not clipped at the
  // widget's edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ---------------------------------------------------------------------------------------------

ClickRow::ClickRow(QAbstractButton* button, QWidget* parent) : QWidget(parent), _button(button) {
  setCursor(Qt::PointingHandCursor);
}

// Clicks only on a left-button release that lands inside the row, and only if the button exists
// and is enabled. Dragging off the row before releasing cancels the click.
void ClickRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      _button && _button->isEnabled())
    _button->click();
}

QWidget* checkRow(QAbstractButton* box, const QString& text, QWidget* parent) {
  auto* row = new ClickRow(box, parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 3, 0, 3);
  layout->setSpacing(8);
  box->setAccessibleName(text);
  layout->addWidget(box, 0, Qt::AlignTop);
  auto* label = new MeasuredLabel(text, row);
  label->setObjectName(QStringLiteral("checkRowText"));
  label->setFont(textFont(TextStyle::BodyMedium, text));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  // Clicks on the text pass through to the ClickRow, which then clicks the box.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  layout->addWidget(label, 1);
  return row;
}

QPushButton* hudButton(std::string_view iconName, const QString& text, const QString& objectName,
                       const char* variant, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(objectName);
  // The variant is attached as a dynamic property named "variant".
  b->setProperty("variant", QLatin1String(variant));
  b->setCursor(Qt::PointingHandCursor);
  // Stops the button from becoming a dialog's default, so Enter does not press it.
  b->setAutoDefault(false);
  b->setAccessibleName(text);
  if (!iconName.empty()) {
    const HudTheme& th = currentHudTheme();
    // Filled buttons draw their icon in onPrimary; every other variant uses primary.
    const QColor colour = qstrcmp(variant, "filled") == 0 ? th.onPrimary : th.primary;
    b->setIcon(icon(iconName, 18, colour));
    b->setIconSize(QSize(18, 18));
  }
  return b;
}

QLabel* sectionTitle(const QString& text, QWidget* parent) {
  auto* l = hudLabel(text, TextStyle::TitleMedium, nullptr, parent);
  l->setWordWrap(true);
  l->setObjectName(QStringLiteral("sectionTitle"));
  return l;
}

void setLabelText(QLabel* label, const QString& text) {
  // A null label is ignored.
  if (label && label->text() != text) label->setText(text);
}

void setLabelText(QLabel* label, const QString& text, const QFont& font) {
  if (!label) return;
  // The font is set before the text, and each one only if it changed.
  if (label->font() != font) label->setFont(font);
  setLabelText(label, text);
}

}  // namespace vaastu
