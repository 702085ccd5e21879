#pragma once
// The Plot tab: shape, cut and extended corners, road and slope of a plot of land, each stored
// at once, with the plot's score, band and scored factors.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <string_view>

#include "engine/vaastu.h"
#include "screens/screen_table.h"
#include "widgets/dir_dropdown.h"
#include "widgets/keyed_rows.h"
#include "widgets/tab_body.h"

class QVBoxLayout;

namespace vaastu {

class DirDropdown;
class PlainCard;
class ScoreCard;
class SectionCard;
class VaastuStore;

class PlotScreen : public TabBody {
  Q_OBJECT
 public:
  static constexpr std::array<std::string_view, 12> fixedTexts = {
      "Describe your plot",
      "Plot shape",
      "Select…",
      "None",
      "Cut / missing corner",
      "Extended corner",
      "Road / thrust from",
      "Slope down toward",
      "Pick at least the plot shape to analyze.",
      "Plot score",
      "Factors",
      "Remedy"};

  // The five inputs, in the order of their fields.
  enum class Field { Shape, Cut, Ext, Road, Slope };

  // The codes a corner field offers.
  static QStringList codesOf(Field field);

  explicit PlotScreen(VaastuStore* store, QWidget* parent = nullptr);

  DirDropdown* field(Field field) const { return _fields.value(static_cast<int>(field)); }

 private:
  void _update();
  void _choose(Field field, const QString& value);
  QString _stored(Field field) const;
  void _buildResultCards();
  void _showResult(const PlotResult& result);

  VaastuStore* _store;
  QList<DirDropdown*> _fields;
  QVBoxLayout* _resultLayout = nullptr;
  // The result cards, made the first time they are needed and hidden while they do not apply.
  PlainCard* _hint = nullptr;
  ScoreCard* _score = nullptr;
  SectionCard* _factorsCard = nullptr;
  std::unique_ptr<KeyedRows> _factors;
};

// The screen of the tab, for the screen table.
QWidget* makePlotScreen(ScreenContext& context);

}  // namespace vaastu
