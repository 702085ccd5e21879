#pragma once
// An on/off switch in the HUD look: the thumb in the accent on an accent-tinted track when
// on, in the secondary text colour on an outline track when off. Space toggles it, like a
// check box; its accessible name is what it switches.
#include <QAbstractButton>

namespace vaastu {

class HudSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  explicit HudSwitch(const QString& accessibleName = {}, QWidget* parent = nullptr);

  QSize sizeHint() const override { return QSize(48, 28); }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vaastu
