#pragma once
// The Commercial tab: a business type, its layout advice, the placement of the areas that
// matter for it (each stored at once) and the commercial score with its doshas.
#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vaastu.h"
#include "widgets/dir_dropdown.h"
#include "widgets/keyed_rows.h"
#include "widgets/tab_body.h"
#include "widgets/tint_box.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vaastu {

class DirDropdown;
class DoshaCard;
class PlainCard;
class ScoreCard;
class TintBox;
class VaastuStore;
struct ScreenContext;

class CommercialScreen : public TabBody {
  Q_OBJECT
 public:
  static constexpr std::array<std::string_view, 9> fixedTexts = {
      "Business type",
      "Type",
      "Place your areas",
      "Clear",
      "Set at least one area to see the score.",
      "Commercial Vastu score",
      "Doshas & remedies",
      "— not set —",
      "Select…"};

  explicit CommercialScreen(VaastuStore* store, QWidget* parent = nullptr);

  DirDropdown* typeField() const { return _type; }
  QPushButton* clearButton() const { return _clear; }
  // The drop-downs of the current business type's areas, in order.
  const QList<DirDropdown*>& areaDropdowns() const { return _dropdowns; }
  DirDropdown* dropdown(std::string_view area) const;

 private:
  void _update();
  void _syncAreas(const std::string& biz);

  VaastuStore* _store;
  DirDropdown* _type = nullptr;
  class ZarvelCard* _zarvel = nullptr;
  TintBox* _adviceBox = nullptr;
  QLabel* _advice = nullptr;
  QPushButton* _clear = nullptr;
  std::unique_ptr<KeyedRows> _areaRows;
  QList<DirDropdown*> _dropdowns;
  std::vector<std::string> _areas;  // store keys of _dropdowns
  std::string _areasBiz;
  bool _areasBuilt = false;
  QVBoxLayout* _resultLayout = nullptr;
  // The result cards, made the first time they are needed and hidden while they do not apply.
  PlainCard* _hint = nullptr;
  ScoreCard* _score = nullptr;
  DoshaCard* _doshas = nullptr;
};

QWidget* makeCommercialScreen(ScreenContext& context);

}  // namespace vaastu
