#pragma once
#include <QLayout>
#include <QList>

namespace vaastu {

// Lays its items out left to right and wraps to a new line when the width runs out (pills).
class FlowLayout : public QLayout {
 public:
  FlowLayout(int hSpacing = 6, int vSpacing = 6, QWidget* parent = nullptr);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(_items.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  int _layout(const QRect& rect, bool apply) const;
  QList<QLayoutItem*> _items;
  int _hSpacing;
  int _vSpacing;
};

}  // namespace vaastu
