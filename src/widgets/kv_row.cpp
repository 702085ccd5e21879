/*
 * Builds a two-column row: a wrapping secondary label fixed at labelWidth, then a wrapping
 * MeasuredLabel value taking the rest of the width, both top-aligned. Its setters change text only
 * when it differs.
 */
#include "widgets/kv_row.h"

#include <QHBoxLayout>
#include <QLabel>

#include "theme/theme.h"
#include "widgets/hud_label.h"
#include "widgets/measured_label.h"

namespace vaastu {

KV::KV(const QString& label, const QString& value, bool bold, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("kv"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 2, 0, 2);
  row->setSpacing(8);
  _label = hudLabel(label, TextStyle::BodySmall, "secondary", this);
  _label->setFixedWidth(labelWidth);
  _label->setWordWrap(true);
  auto* v = new MeasuredLabel(value, this);
  v->setSelectableOnPress();
  _value = v;
  // Bold values use weight 700 and others 500, both at size 14.
  _value->setFont(hudFont(14, bold ? 700 : 500));
  _value->setWordWrap(true);
  _value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  row->addWidget(_label, 0, Qt::AlignTop);
  row->addWidget(_value, 1, Qt::AlignTop);
}

void KV::setLabel(const QString& label) {
  if (_label->text() == label) return;
  _label->setText(label);
  // The font is picked again for the new text, since textFont is given the text itself.
  _label->setFont(textFont(TextStyle::BodySmall, label));
}

void KV::setValue(const QString& value) {
  if (_value->text() != value) _value->setText(value);
}

}  // namespace vaastu
