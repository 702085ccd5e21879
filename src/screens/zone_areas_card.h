#pragma once
// The floor-plan page's reading of the outline: how its area spreads over the zones around the
// centre (a bar per zone, the fair share marked, zones well below it marked cut and well above
// extended), and the cut and extended corners its shape shows, which a button puts on the Plot
// tab.
#include <QWidget>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/vaastu_zone_areas.h"

class QLabel;
class QAbstractButton;

namespace vaastu {

class VaastuStore;

// One row per zone: its name, a bar of its share with the fair share marked, the percentage.
class ZoneBars : public QWidget {
  Q_OBJECT
 public:
  explicit ZoneBars(QWidget* parent = nullptr);
  void setShares(std::vector<ZoneShare> shares);
  const std::vector<ZoneShare>& shares() const { return _shares; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<ZoneShare> _shares;
  int _nameWidth = 0;
  int _codeWidth = 0;
  int _valueWidth = 0;
};

class ZoneAreasCard : public QWidget {
  Q_OBJECT
 public:
  // A zone below this part of its fair share is cut, above the other extended.
  static constexpr double cutBelow = kZoneCutBelow;
  static constexpr double extendedAbove = kZoneExtendedAbove;
  static constexpr std::array<std::string_view, 15> fixedTexts = {
      "Zone areas",
      "Each zone's share of the area around the centre. The line marks a fair share (an eighth, "
      "or a sixteenth with 16 zones); a zone with less than half of it is marked cut, one with "
      "more than one and a half times extended.",
      "cut",
      "extended",
      "Draw the outline to see how its area spreads over the zones.",
      "Corners read from the outline",
      "Cut corner",
      "Extended corner",
      "None",
      "A corner is cut when at least half of its corner ninth of the main rectangle is missing; "
      "a part standing out beyond the main rectangle extends the corner it is nearest.",
      "Use on the Plot tab",
      "Replace the Plot tab's corners?",
      "The Plot tab already has corners set. Use the ones read from the outline instead?",
      "Corners set on the Plot tab.",
      "Replace"};

  // Whether a share is cut, extended or neither: -1, 1 or 0.
  static int markOf(double share, int zones);

  explicit ZoneAreasCard(VaastuStore* store, QWidget* parent = nullptr);

  // Reads the outline again; costs a few microseconds, so it may follow every drag.
  void setPlan(std::span<const PlanPoint> outline, PlanPoint centre, double bearing, int zones);

  ZoneBars* bars() const { return _bars; }
  QAbstractButton* useOnPlotButton() const { return _usePlot; }
  const OutlineCorners& corners() const { return _corners; }
  QString cornersText() const;

 private:
  void _useOnPlot();
  void _setOnPlot();

  VaastuStore* _store;
  ZoneBars* _bars;
  QLabel* _empty;
  QLabel* _cornerLine;
  QAbstractButton* _usePlot;
  OutlineCorners _corners;
  // What was read last.
  bool _read = false;
  std::vector<PlanPoint> _outline;
  PlanPoint _centre;
  double _bearing = 0;
  int _zones = 0;
};

}  // namespace vaastu
