#pragma once
// The suite apps button of the title bar: the apps icon with a badge holding the number of
// available updates. It opens the suite page, and shortly after its first frame starts the
// suite's background work (the registry's first load, the content refresh and the update check).
#include <QToolButton>

namespace vaastu {

class TavoAppsPage;

class TavoAppsButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TavoAppsButton(QWidget* parent = nullptr);

  // How long after its first frame the button starts the suite's background work.
  static constexpr int startupCheckDelayMs = 1500;

  // The badge's number (0: no badge).
  int badgeCount() const { return _count; }
  // The page opened by the last press, while it is open.
  TavoAppsPage* page() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _setCount(int count);
  void _openPage();

  int _count = 0;
  bool _firstFrame = false;
  QWidget* _page = nullptr;
};

}  // namespace vaastu
