#pragma once
// The Remedies tab: the common doshas (Vaastu faults), each a card that expands to show its
// effect and remedy, and a closing disclaimer.
#include <QAbstractButton>
#include <QFrame>
#include <QList>
#include <array>
#include <string_view>

#include "engine/vaastu_reference.h"
#include "widgets/common.h"

class QLabel;

namespace vaastu {

class ClampedText;
struct ScreenContext;

// The always-visible row of a remedy card: icon, dosha and its effect cut to two lines.
// Pressing it (click, Space or Enter) shows or hides the details; checked while expanded.
class RemedyCardHeader : public QAbstractButton {
  Q_OBJECT
 public:
  explicit RemedyCardHeader(const RemedyRow& row, QWidget* parent = nullptr);
  ClampedText* subtitle() const { return _subtitle; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  ClampedText* _subtitle;
  QLabel* _chevron;
  bool _hover = false;
};

class RemedyCard : public QFrame {
  Q_OBJECT
 public:
  explicit RemedyCard(const RemedyRow& row, QWidget* parent = nullptr);
  RemedyCardHeader* header() const { return _header; }
  QWidget* details() const { return _details; }
  bool isExpanded() const;
  void setExpanded(bool expanded);

 private:
  RemedyCardHeader* _header;
  QWidget* _details;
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
  QLabel* disclaimer() const { return _disclaimer; }

 private:
  QList<RemedyCard*> _cards;
  QLabel* _disclaimer = nullptr;
};

QWidget* makeRemediesScreen(ScreenContext& context);

}  // namespace vaastu
