/*
 * Creates MeasuredLabel widgets set in the font of a text style: hudLabel tags a colour role for
 * style sheets to pick up, while wrapLabel wraps plain, press-selectable text and may set its
 * colour in the palette.
 */
#include "widgets/hud_label.h"

#include <QLabel>

#include "theme/theme.h"
#include "widgets/measured_label.h"

namespace vaastu {

QLabel* hudLabel(const QString& text, TextStyle style, const char* role, QWidget* parent) {
  auto* label = new MeasuredLabel(text, parent);
  label->setFont(textFont(style, text));
  // A null or empty role sets no property at all.
  if (role && *role) label->setProperty("role", QString::fromLatin1(role));
  return label;
}

QLabel* wrapLabel(const QString& text, TextStyle style, const QColor& colour, QWidget* parent) {
  auto* label = new MeasuredLabel(text, parent);
  label->setFont(textFont(style, text));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setSelectableOnPress();
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // An invalid colour, the default, leaves the inherited palette untouched.
  if (colour.isValid()) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
  }
  return label;
}

}  // namespace vaastu
