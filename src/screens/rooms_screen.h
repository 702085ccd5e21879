#pragma once
// The Rooms tab: a read-only guide to where each room of the home belongs, where it is
// acceptable, where it must not be, and the remedy when it is misplaced.
#include <QAbstractButton>
#include <QList>

#include <array>
#include <string_view>

#include "engine/vaastu.h"
#include "widgets/common.h"

class QLabel;

namespace vaastu {

// The always-visible row of a room card; pressing it (click, Space or Enter) shows or hides
// the details. Checked while expanded.
class RoomCardHeader : public QAbstractButton {
  Q_OBJECT
 public:
  RoomCardHeader(const RoomRule& rule, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QLabel* _chevron;
  bool _hover = false;
};

class RoomsScreen : public TabBody {
  Q_OBJECT
 public:
  static constexpr std::array<std::string_view, 3> fixedTexts = {"Ideal", "Acceptable", "Avoid"};

  // Direction codes as English names joined by ", " (a code outside the direction table
  // shows as itself).
  static QString directionNames(const CodeList& codes);

  explicit RoomsScreen(QWidget* parent = nullptr);

  int cardCount() const { return static_cast<int>(_headers.size()); }
  RoomCardHeader* header(int index) const { return _headers.value(index); }
  QWidget* details(int index) const { return _details.value(index); }
  bool isExpanded(int index) const;
  void setExpanded(int index, bool expanded);

 private:
  QWidget* _buildCard(const RoomRule& rule);
  QList<RoomCardHeader*> _headers;
  QList<QWidget*> _details;
};

}  // namespace vaastu
