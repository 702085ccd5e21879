#pragma once
// The scrolling, centred column every tab screen is built in.
#include <QList>
#include <QScrollArea>

class QHBoxLayout;
class QVBoxLayout;

namespace vaastu {

// The outermost view of every tab screen: one vertical scrolling column at most 760 px wide,
// centred horizontally, over a transparent background (the HUD backdrop shows through).
class TabBody : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int maxContentWidth = 760;
  static constexpr int padding = 16;

  explicit TabBody(const QList<QWidget*>& children = {}, QWidget* parent = nullptr);

  void addWidget(QWidget* child);
  void insertWidget(int index, QWidget* child);
  // The column's layout, for screens that rebuild part of their content.
  QVBoxLayout* column() const { return _column; }
  QWidget* columnWidget() const { return _columnWidget; }

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _centreColumn();
  QWidget* _columnWidget;
  QVBoxLayout* _column;
  QHBoxLayout* _row;
  bool _measurePending = false;  // a content measure was skipped while hidden
};

}  // namespace vaastu
