#pragma once
// A page that covers the whole main window (title bar included) with its own app bar: a back
// button, a title and optional trailing actions, over the HUD backdrop. Editors open as one
// of these over the shell and close back to the tab that opened them.
//
// Back is also reached with Esc and Alt+Left. While the page is open, Tab and Shift+Tab stay
// inside it, and when it closes the keyboard focus returns to where it was before it opened.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace vaastu {

class HudBackground;

class FullPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int appBarHeight = 56;

  // A page over `window` (which becomes its parent). Call open() to show it.
  explicit FullPage(const QString& title, QWidget* window);

  void setTitle(const QString& title);
  QString title() const;
  QLabel* titleLabel() const { return _title; }
  QToolButton* backButton() const { return _back; }

  // A trailing icon button of the app bar; `label` is its tooltip and accessible name.
  QToolButton* addAction(std::string_view icon, const QString& label, const QString& objectName,
                         std::function<void()> onClick);

  // The page's content under the app bar (usually a TabBody); the previous one is deleted.
  void setBody(QWidget* body);
  QWidget* body() const;

  // Shows the page over the whole window and moves the keyboard focus into it.
  void open();
  // Closes the page as Back does: emits closing(), then hides it and deletes it later.
  // Further calls do nothing.
  void dismiss();
  bool isDismissed() const { return _dismissed; }

  // Ties the page to `owner`: when the owner goes away (the tab is replaced), the page goes
  // with it, without emitting closing().
  void setOwner(QWidget* owner);

 signals:
  // The user left the page (back button, Esc, Alt+Left) or dismiss() was called.
  void closing();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void _cover();

  QWidget* _bar = nullptr;
  QHBoxLayout* _barRow = nullptr;
  QToolButton* _back = nullptr;
  QLabel* _title = nullptr;
  HudBackground* _backdrop = nullptr;
  QPointer<QWidget> _previousFocus;
  bool _dismissed = false;
};

}  // namespace vaastu
