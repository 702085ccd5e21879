#include "widgets/mark_line.h"

#include <QHBoxLayout>

#include "theme/theme.h"
#include "widgets/icons.h"
#include "widgets/measured_label.h"

namespace vaastu {

QWidget* markLine(std::string_view iconName, const QColor& colour, const QString& label,
                  const QString& text, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("markLine"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->setSpacing(8);
  layout->addWidget(iconLabel(iconName, 18, colour, row), 0, Qt::AlignTop);
  auto* body = new MeasuredLabel(row);
  body->setTextFormat(Qt::RichText);
  body->setText(QStringLiteral("<b>") + label.toHtmlEscaped() + QStringLiteral("</b>: ") +
                text.toHtmlEscaped());
  body->setFont(textFont(TextStyle::BodyMedium, text));
  body->setWordWrap(true);
  body->setTextInteractionFlags(Qt::TextSelectableByMouse);
  body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  body->setAccessibleName(label + QStringLiteral(": ") + text);
  layout->addWidget(body, 1);
  return row;
}

}  // namespace vaastu
