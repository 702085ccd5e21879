#include "widgets/dir_dropdown.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/direction_names.h"
#include "widgets/hud_label.h"

namespace vaastu {

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent) {
  // The wheel must not give it focus on its way to the page either.
  setFocusPolicy(Qt::StrongFocus);
}

void ElidingComboBox::wheelEvent(QWheelEvent* event) {
  // Closed, the wheel belongs to the scrolling page around it: handed to the nearest scroll
  // area's viewport, or left to the parents when there is none.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
      QWidget* viewport = area->viewport();
      const QPointF pos = viewport->mapFromGlobal(event->globalPosition());
      QWheelEvent forwarded(pos, event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                            event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                            event->source());
      QCoreApplication::sendEvent(viewport, &forwarded);
      event->accept();
      return;
    }
  }
  event->ignore();
}

void ElidingComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  painter.drawComplexControl(QStyle::CC_ComboBox, opt);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  if (currentIndex() < 0 && !placeholderText().isEmpty()) {
    // The style sheet's text colour would win over the palette, so the hint is drawn here in
    // the secondary text colour, dimmer than a chosen value.
    painter.setPen(currentHudTheme().onSurfaceVariant);
    painter.drawText(field, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(placeholderText(), Qt::ElideRight, field.width()));
    return;
  }
  opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, field.width());
  painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

DirDropdown::DirDropdown(const QString& label, const QString& value, const QStringList& codes,
                         Callback onChanged, QWidget* parent)
    : DirDropdown(label, directionItems(codes), tq("Select…"), value, std::move(onChanged),
                  parent) {}

DirDropdown::DirDropdown(const QString& label, const Items& items, const QString& hint,
                         const QString& value, Callback onChanged, QWidget* parent)
    : QWidget(parent), _onChanged(std::move(onChanged)) {
  setObjectName(QStringLiteral("dirDropdown"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  _label = hudLabel(label, TextStyle::LabelSmall, "secondary", this);
  _label->setWordWrap(true);
  layout->addWidget(_label);

  _combo = new ElidingComboBox(this);
  _combo->setObjectName(QStringLiteral("dirDropdownCombo"));
  _combo->setAccessibleName(label);
  _combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  _combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  _combo->setMinimumContentsLength(6);
  _combo->setMaxVisibleItems(18);
  for (const auto& [itemValue, text] : items) _combo->addItem(text, itemValue);
  _combo->setPlaceholderText(hint);
  _label->setBuddy(_combo);
  layout->addWidget(_combo);
  // Adding items selected the first one; a new field starts from nothing chosen.
  _combo->setCurrentIndex(-1);
  setValue(value);

  connect(_combo, &QComboBox::activated, this, [this](int i) {
    if (_onChanged) _onChanged(_combo->itemData(i).toString());
  });
}

DirDropdown::Items DirDropdown::directionItems(const QStringList& codes) {
  Items items;
  items.reserve(static_cast<size_t>(codes.size()) + 1);
  items.emplace_back(QString(), tq("— not set —"));
  for (const QString& code : codes)
    items.emplace_back(code, code + QStringLiteral(" · ") + codeName(code));
  return items;
}

void DirDropdown::setLabel(const QString& label) {
  if (_label->text() == label) return;
  _label->setText(label);
  _label->setFont(textFont(TextStyle::LabelSmall, label));
  _combo->setAccessibleName(label);
}

void DirDropdown::setValue(const QString& value) {
  int index = value.isEmpty() ? -1 : _combo->findData(value);
  // A chosen "not set" item and nothing chosen mean the same. Keeping the chosen item lets
  // the arrow keys move on from it instead of landing on it again after every change.
  const int current = _combo->currentIndex();
  if (index < 0 && value.isEmpty() && current >= 0 &&
      _combo->itemData(current).toString().isEmpty())
    index = current;
  if (current != index) _combo->setCurrentIndex(index);
}

QString DirDropdown::currentValue() const {
  return _combo->currentIndex() < 0 ? QString() : _combo->currentData().toString();
}

}  // namespace vaastu
