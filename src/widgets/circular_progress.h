#pragma once
// The one busy indicator of the HUD.
#include <QWidget>

namespace vaastu {

// An indeterminate circular progress indicator in the accent: a faint track and an arc that
// grows and shrinks while it turns. The ring is at most 44 px and centred in whatever area
// the indicator is given (a whole waiting page, or a small slot in a button).
class CircularProgress : public QWidget {
  Q_OBJECT
 public:
  static constexpr int ringSize = 44;

  explicit CircularProgress(QWidget* parent = nullptr);
  QSize sizeHint() const override { return QSize(ringSize, ringSize); }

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
