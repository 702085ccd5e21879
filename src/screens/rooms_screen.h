#pragma once
// The Rooms tab: a read-only guide to where each room of the home belongs, where it is
// acceptable, where it must not be, and the remedy when it is misplaced.
#include <QList>
#include <array>
#include <string_view>

#include "engine/vaastu.h"
#include "screens/screen_table.h"
#include "widgets/expandable_card.h"
#include "widgets/tab_body.h"

class QLabel;

namespace vaastu {

// One room of the guide: the room as the header and, while expanded, the note, the direction
// lines and the remedy. The expansion belongs to the card alone.
class RoomCard : public ExpandableCard {
  Q_OBJECT
 public:
  explicit RoomCard(const RoomRule& rule, QWidget* parent = nullptr);
  QWidget* details() const { return body(); }

 private:
  void _buildDetails(const RoomRule& rule);
};

class RoomsScreen : public TabBody {
  Q_OBJECT
 public:
  static constexpr std::array<std::string_view, 3> fixedTexts = {"Ideal", "Acceptable", "Avoid"};

  // Direction codes as names in the current language joined by ", " (a code outside the
  // direction table shows as itself).
  static QString directionNames(const CodeList& codes);

  explicit RoomsScreen(QWidget* parent = nullptr);

  int cardCount() const { return static_cast<int>(_cards.size()); }
  RoomCard* card(int index) const { return _cards.value(index); }
  // Back to how a new screen shows: every card collapsed. The shell keeps a screen when its
  // tab is left and calls this, so that coming back looks as it always did.
  Q_INVOKABLE void resetView();

 private:
  QList<RoomCard*> _cards;
};

// The screen of the tab, for the screen table.
QWidget* makeRoomsScreen(ScreenContext& context);

}  // namespace vaastu
