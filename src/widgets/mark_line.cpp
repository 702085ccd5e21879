/*
 * Builds an icon-led line: an 18-pixel coloured icon held to the top, then a wrapping
 * MeasuredLabel showing "label: text" with the label bold. setText passes both through setBoldLead
 * and remembers them, so a repeat with the same texts does nothing.
 */
#include "widgets/mark_line.h"

#include <QHBoxLayout>

#include "theme/theme.h"
#include "widgets/icons.h"
#include "widgets/measured_label.h"

namespace vaastu {

MarkLine::MarkLine(std::string_view iconName, const QColor& colour, const QString& label,
                   const QString& text, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("markLine"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->setSpacing(8);
  layout->addWidget(iconLabel(iconName, 18, colour, this), 0, Qt::AlignTop);
  _body = new MeasuredLabel(this);
  _body->setSelectableOnPress();
  _body->setWordWrap(true);
  _body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  layout->addWidget(_body, 1);
  setText(label, text);
}

void MarkLine::setText(const QString& label, const QString& text) {
  // _filled makes the first call apply even when both texts are empty.
  if (_filled && label == _labelText && text == _text) return;
  _filled = true;
  _labelText = label;
  _text = text;
  _body->setBoldLead(label, text);
  _body->setFont(textFont(TextStyle::BodyMedium, text));
  // Readers get the plain "label: text" rather than the rich text setBoldLead puts in text().
  _body->setAccessibleName(label + QStringLiteral(": ") + text);
}

MarkLine* markLine(std::string_view iconName, const QColor& colour, const QString& label,
                   const QString& text, QWidget* parent) {
  return new MarkLine(iconName, colour, label, text, parent);
}

}  // namespace vaastu
