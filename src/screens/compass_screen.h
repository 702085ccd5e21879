#pragma once
// The Compass tab: the eight directions on a tappable rose with the chosen direction's card,
// or the sixteen zones as cards, and in both views the centre (Brahmasthan).
#include <QPointer>
#include <QString>
#include <array>
#include <string_view>

#include "engine/vaastu.h"
#include "screens/screen_table.h"
#include "widgets/compass_rose.h"
#include "widgets/tab_body.h"

class QPushButton;
class QVBoxLayout;

namespace vaastu {

class CompassRose;
class KV;
class MarkLine;
class SectionCard;
class TintPill;
class VaastuStore;

class CompassScreen : public TabBody {
  Q_OBJECT
 public:
  // The screen's own fixed texts (catalogue keys).
  static constexpr std::array<std::string_view, 11> fixedTexts = {
      "8 directions", "16 zones", "Deity",    "Planet", "Governs",     "Colours",
      "Ideal",        "Avoid",    "Activate", "Centre", "Compass rose"};

  explicit CompassScreen(VaastuStore* store, QWidget* parent = nullptr);

  // The direction shown on the rose and in the direction card ("N" at creation).
  QString selectedCode() const { return _selected; }
  // Back to how a new screen shows: "N" selected (called when the tab is left).
  Q_INVOKABLE void resetView();
  // 8 while the eight-direction view is shown, 16 for the zone view.
  int shownView() const { return _view; }
  // The rose while the eight-direction view is shown, else null.
  CompassRose* rose() const;
  QPushButton* segment(int zones) const;

 private:
  void _rebuild();
  void _syncSegments();
  void _select(const QString& code);
  QWidget* _buildDirectionCard();
  void _showDirection(const QString& code);
  QWidget* _buildZoneCard(const ZoneInfo& zone);
  QWidget* _buildCentreCard();

  VaastuStore* _store;
  QString _selected = QStringLiteral("N");
  int _view = 0;
  QPushButton* _seg8 = nullptr;
  QPushButton* _seg16 = nullptr;
  QWidget* _viewHost = nullptr;
  QVBoxLayout* _viewLayout = nullptr;
  QWidget* _eightHost = nullptr;
  QWidget* _zonesHost = nullptr;
  QPointer<CompassRose> _roseWidget;
  // The direction card of the eight-direction view and its parts, which follow the selection.
  struct DirectionCard {
    SectionCard* card = nullptr;
    TintPill* element = nullptr;
    TintPill* deity = nullptr;
    TintPill* planet = nullptr;
    KV* governs = nullptr;
    KV* colours = nullptr;
    MarkLine* ideal = nullptr;
    MarkLine* avoid = nullptr;
  };
  DirectionCard _dir;
};

// The screen of the tab, for the screen table.
QWidget* makeCompassScreen(ScreenContext& context);

}  // namespace vaastu
