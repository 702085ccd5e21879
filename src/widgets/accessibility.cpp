#include "widgets/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QRadioButton>

namespace vaastu {

namespace {

class ClickableAccessible : public QAccessibleWidget {
 public:
  ClickableAccessible(QAbstractButton* button, QAccessible::Role role)
      : QAccessibleWidget(button, role) {}

  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && s.isEmpty()) s = button()->text().remove(QLatin1Char('&'));
    if (t == QAccessible::Description && s.isEmpty()) s = button()->toolTip();
    return s;
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = button()->isCheckable();
    s.checked = button()->isChecked();
    s.pressed = button()->isDown();
    if (role() == QAccessible::PageTab) {
      s.selectable = true;
      s.selected = button()->isChecked();
    }
    return s;
  }

  QStringList actionNames() const override {
    return button()->isEnabled() ? QStringList{pressAction(), toggleAction()} : QStringList{};
  }

  void doAction(const QString& name) override {
    if (!button()->isEnabled()) return;
    if (name == pressAction() || name == toggleAction())
      button()->click();
    else
      QAccessibleWidget::doAction(name);
  }

 private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
  auto* button = qobject_cast<QAbstractButton*>(object);
  if (!button) return nullptr;
  if (className == QLatin1String("vaastu::NavEntry"))
    return new ClickableAccessible(button, QAccessible::PageTab);
  // Only the most derived class name is answered, and only for checkable buttons: the
  // others keep the toolkit's own interface, whose press action already clicks.
  if (className != QString::fromLatin1(object->metaObject()->className()) || !button->isCheckable())
    return nullptr;
  if (qobject_cast<QRadioButton*>(button))
    return new ClickableAccessible(button, QAccessible::RadioButton);
  if (qobject_cast<QCheckBox*>(button))
    return new ClickableAccessible(button, QAccessible::CheckBox);
  return new ClickableAccessible(button, QAccessible::Button);
}

}  // namespace

void installAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(factory);
}

}  // namespace vaastu
