/*
 * Answers the toolkit's accessibility queries for two kinds of objects: checkable buttons of the
 * application's own classes, and menu actions that carry a spoken name. The factory is handed a
 * class name and an object. For buttons it builds a ClickableAccessible, whose press and toggle
 * actions both call click(). For a QAction whose parent is a QMenu it builds a
 * MenuCommandAccessible. installAccessibility registers the factory with QAccessible once; the
 * CheckButton and TabBody constructors call it, so it is in place before those widgets are
 * queried.
 */
#include "widgets/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>

namespace vaastu {

namespace {

// Every query reads the live button; the interface keeps no state of its own besides the widget
// and its role.
class ClickableAccessible : public QAccessibleWidget {
 public:
  ClickableAccessible(QAbstractButton* button, QAccessible::Role role)
      : QAccessibleWidget(button, role) {}

  // An empty name falls back to the button's text with every '&' mnemonic marker removed, so
  // "&Save" is read as "Save". An empty description falls back to the tool tip.
  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && s.isEmpty()) s = button()->text().remove(QLatin1Char('&'));
    if (t == QAccessible::Description && s.isEmpty()) s = button()->toolTip();
    return s;
  }

  // Mirrors the button's checkable, checked and pressed flags. Under the PageTab role the checked
  // entry also reports itself selected, which marks the current tab.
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

  // A disabled button offers no actions at all. An enabled one offers both names, and doAction
  // treats them alike.
  QStringList actionNames() const override {
    return button()->isEnabled() ? QStringList{pressAction(), toggleAction()} : QStringList{};
  }

  // Press and toggle both go through click(), so clicked() and toggled() fire as for the mouse.
  // Other action names go to the base class.
  void doAction(const QString& name) override {
    if (!button()->isEnabled()) return;
    if (name == pressAction() || name == toggleAction())
      button()->click();
    else
      QAccessibleWidget::doAction(name);
  }

 private:
  // The static_cast holds because the only constructor takes a QAbstractButton and hands it to the
  // base as its widget.
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A menu command announced by its spoken name: the action's "accessibleName" property, which
// leaves out what only the eye needs (the "…" of a command that opens a dialog). Otherwise it
// behaves as the toolkit's menu items do.
class MenuCommandAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // The action is held in a QPointer: once the action is destroyed _action reads null, and each
  // method below returns its empty answer.
  explicit MenuCommandAccessible(QAction* action) : _action(action) {}

  // Valid only while the action lives and its QObject parent is still a QMenu.
  bool isValid() const override { return _action && menu(); }
  QObject* object() const override { return _action; }
  QWindow* window() const override {
    QMenu* m = menu();
    return m ? m->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(menu());
  }
  // A menu item is a leaf: it has no children, and -1 is returned for any child index.
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!_action) return {};
    // The name comes only from the property that the factory required before building this
    // interface.
    if (t == QAccessible::Name) return _action->property(kSpokenName).toString();
    if (t == QAccessible::Description && _action->property(kSpokenDescription).isValid())
      return _action->property(kSpokenDescription).toString();
    // A tool tip of its own (why a command is off, say); not the one made from the text.
    const QString tip = _action->toolTip();
    // A tool tip that equals either the icon text or the trimmed text without '&' is taken to be
    // derived from the text and is not spoken.
    if (t == QAccessible::Description && tip != _action->iconText() &&
        tip != QString(_action->text()).remove(QLatin1Char('&')).trimmed())
      return tip;
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}

  // actionGeometry is in the menu's coordinates. Only the top-left corner is mapped to the screen,
  // since the size is the same in both.
  QRect rect() const override {
    QMenu* m = menu();
    if (!m) return {};
    const QRect r = m->actionGeometry(_action);
    return QRect(m->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override {
    return _action && _action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }
  // All flags stay off when the menu or action is gone. The item is invisible if either it or its
  // menu is hidden, and focus follows the menu's highlighted action, also reported as hot-tracked.
  QAccessible::State state() const override {
    QAccessible::State s;
    QMenu* m = menu();
    if (!m || !_action) return s;
    s.invisible = !_action->isVisible() || !m->isVisible();
    s.focusable = true;
    s.focused = m->activeAction() == _action;
    s.hotTracked = s.focused;
    s.disabled = !_action->isEnabled();
    s.checkable = _action->isCheckable();
    s.checked = _action->isChecked();
    return s;
  }

  // Only the action interface is exposed. The cast to that base sub-object gives the pointer a
  // caller expects for that interface type.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override {
    return _action && _action->isEnabled() ? QStringList{pressAction()} : QStringList{};
  }
  void doAction(const QString& name) override {
    // Any name other than press, a destroyed action or a disabled one does nothing.
    if (name != pressAction() || !_action || !_action->isEnabled()) return;
    // The menu is hidden before trigger(), so it is closed before the command's handlers run.
    if (QMenu* m = menu()) m->hide();
    _action->trigger();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // Property names read from the QAction. The factory checks kSpokenName to decide whether this
  // interface is used at all.
  static constexpr const char* kSpokenName = "accessibleName";
  static constexpr const char* kSpokenDescription = "accessibleDescription";

 private:
  // Only the action's QObject parent counts. An action parented elsewhere yields null here and
  // makes the interface invalid.
  QMenu* menu() const { return _action ? qobject_cast<QMenu*>(_action->parent()) : nullptr; }
  QPointer<QAction> _action;
};

// Returning null leaves the object to other interfaces. An action is answered only when asked as
// "QAction", parented by a QMenu and carrying the spoken-name property; any other action gets null
// before the button checks.
QAccessibleInterface* factory(const QString& className, QObject* object) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    if (className == QLatin1String("QAction") && qobject_cast<QMenu*>(action->parent()) &&
        action->property(MenuCommandAccessible::kSpokenName).isValid())
      return new MenuCommandAccessible(action);
    return nullptr;
  }
  auto* button = qobject_cast<QAbstractButton*>(object);
  if (!button) return nullptr;
  // NavEntry is answered under its own class name whether or not it is checkable, and always as a
  // page tab.
  if (className == QLatin1String("vaastu::NavEntry"))
    return new ClickableAccessible(button, QAccessible::PageTab);
  // Only the most derived class name is answered, and only for checkable buttons: the
  // others keep the toolkit's own interface, whose press action already clicks.
  if (className != QString::fromLatin1(object->metaObject()->className()) || !button->isCheckable())
    return nullptr;
  // The role follows the widget's kind: radio buttons and check boxes keep their roles, and any
  // other checkable button is a plain Button.
  if (qobject_cast<QRadioButton*>(button))
    return new ClickableAccessible(button, QAccessible::RadioButton);
  if (qobject_cast<QCheckBox*>(button))
    return new ClickableAccessible(button, QAccessible::CheckBox);
  return new ClickableAccessible(button, QAccessible::Button);
}

}  // namespace

void installAccessibility() {
  // The static flag makes repeated calls from every constructor return at once, and it keeps the
  // factory from being installed twice.
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(factory);
}

}  // namespace vaastu
