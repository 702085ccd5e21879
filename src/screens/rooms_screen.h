#pragma once
// The Rooms tab: a read-only guide to where each room of the home belongs, where it is
// acceptable, where it must not be, and the remedy when it is misplaced.
#include <QAbstractButton>
#include <QFrame>
#include <QList>
#include <array>
#include <string_view>

#include "engine/vaastu.h"
#include "screens/screen_table.h"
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

// One room of the guide: the header row and, while expanded, the note, the direction lines
// and the remedy. The expansion belongs to the card alone.
class RoomCard : public QFrame {
  Q_OBJECT
 public:
  explicit RoomCard(const RoomRule& rule, QWidget* parent = nullptr);
  RoomCardHeader* header() const { return _header; }
  QWidget* details() const { return _details; }
  bool isExpanded() const;
  void setExpanded(bool expanded);

 private:
  RoomCardHeader* _header;
  QWidget* _details;
};

class RoomsScreen : public TabBody {
  Q_OBJECT
 public:
  static constexpr std::array<std::string_view, 3> fixedTexts = {"Ideal", "Acceptable", "Avoid"};

  // Direction codes as English names joined by ", " (a code outside the direction table
  // shows as itself).
  static QString directionNames(const CodeList& codes);

  explicit RoomsScreen(QWidget* parent = nullptr);

  int cardCount() const { return static_cast<int>(_cards.size()); }
  RoomCard* card(int index) const { return _cards.value(index); }

 private:
  QList<RoomCard*> _cards;
};

// The screen of the tab, for the screen table.
QWidget* makeRoomsScreen(ScreenContext& context);

}  // namespace vaastu
