#pragma once
// The Remedies tab: the common doshas (Vaastu faults), each a card that expands to show its
// effect and remedy, and a closing disclaimer.
#include <QList>
#include <array>
#include <string_view>

#include "engine/vaastu_reference.h"
#include "widgets/expandable_card.h"
#include "widgets/tab_body.h"

class QLabel;

namespace vaastu {

class ClampedText;
struct ScreenContext;

// One dosha: icon, dosha and its effect cut to two lines as the header and, while expanded,
// the effect and the remedy. Pressing the header (click, Space or Enter) shows or hides them.
class RemedyCard : public ExpandableCard {
  Q_OBJECT
 public:
  explicit RemedyCard(const RemedyRow& row, QWidget* parent = nullptr);
  // The effect under the title, cut to two lines.
  ClampedText* subtitle() const { return _subtitle; }
  QWidget* details() const { return body(); }

 private:
  void _buildDetails(const RemedyRow& row);

  ClampedText* _subtitle;
};

class RemediesScreen : public TabBody {
  Q_OBJECT
 public:
  static constexpr std::array<std::string_view, 3> fixedTexts = {
      "Effect", "Remedy",
      "Vaastu is for guidance; combine it with sound engineering and professional advice. "
      "Prefer non-structural remedies before any demolition."};

  explicit RemediesScreen(QWidget* parent = nullptr);

  int cardCount() const { return static_cast<int>(_cards.size()); }
  RemedyCard* card(int index) const { return _cards.value(index); }
  // Back to how a new screen shows: every card collapsed (called when the tab is left).
  Q_INVOKABLE void resetView();
  QLabel* disclaimer() const { return _disclaimer; }

 private:
  QList<RemedyCard*> _cards;
  QLabel* _disclaimer = nullptr;
};

QWidget* makeRemediesScreen(ScreenContext& context);

}  // namespace vaastu
