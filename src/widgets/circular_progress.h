#pragma once
#include <QWidget>

namespace vaastu {

// An indeterminate circular progress indicator in the accent.
class CircularProgress : public QWidget {
  Q_OBJECT
 public:
  explicit CircularProgress(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  int _timer = 0;
  int _phase = 0;
};

}  // namespace vaastu
