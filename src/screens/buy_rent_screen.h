#pragma once
// The Buy / Rent tab: the due-diligence guide, "Check a flat" / "Check a plot", the
// properties rated so far as tiles ranked by their checklist score, and a comparison of them
// to share. A tile or a new checklist opens the PropertyEditor over the whole window.
#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/practice_records.h"
#include "screens/property_editor.h"
#include "widgets/card_button.h"
#include "widgets/tab_body.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vaastu {

class PlainCard;
class PracticeData;
class PracticeStore;
class PropertyEditor;
class ScoreRing;
struct ScreenContext;

// The properties ranked by score, highest first; unscored ones count as -1 and equal scores
// keep their order in the store.
std::vector<std::shared_ptr<PropertyEval>> rankedProperties(
    const PracticeData& data, const std::vector<std::shared_ptr<PropertyEval>>& properties);

// One property in the list: score ring (or the kind's icon while unscored), name, the
// subtitle pieces and a chevron. Click, Space or Enter opens it.
class PropertyTile : public CardButton {
  Q_OBJECT
 public:
  PropertyTile(const PracticeData& data, const PropertyEval& property, QWidget* parent = nullptr);
  // Shows `property` (the same record, changed): ring or icon, texts and accessible texts.
  void showProperty(const PracticeData& data, const PropertyEval& property);
  QString title() const;
  QString subtitle() const;
  // The score shown in the ring, or -1 when the kind's icon is shown instead.
  int shownScore() const { return _score; }

  // The subtitle pieces joined by " · ".
  static QString subtitleOf(const PracticeData& data, const PropertyEval& property);

 private:
  QHBoxLayout* _row;
  ScoreRing* _ring = nullptr;
  QLabel* _kindIcon = nullptr;
  QString _kind;
  QLabel* _title;
  QLabel* _subtitle;
  int _score = -1;
};

class BuyRentScreen : public TabBody {
  Q_OBJECT
 public:
  static constexpr std::array<std::string_view, 15> fixedTexts = {
      "Before you buy or rent",
      "Check a flat",
      "Check a plot",
      "Share comparison",
      "Vaastu property comparison",
      "Add each property you are considering, rate it, and the best options rise to the top.",
      "Your options",
      "Your options, best first",
      "Unnamed property",
      "Plot",
      "Flat",
      "renting",
      "rated",
      "%n hard limit",
      "%n hard limits"};

  // `window` is where the editor opens (the main window); null means this screen's window.
  BuyRentScreen(PracticeStore* store, QWidget* window = nullptr, QWidget* parent = nullptr);

  // True once the practice content is there and the body is shown.
  bool isReady() const { return _data != nullptr; }
  QPushButton* checkFlatButton() const { return _checkFlat; }
  QPushButton* checkPlotButton() const { return _checkPlot; }
  QPushButton* shareButton() const { return _share; }
  // The tiles in list order.
  QList<PropertyTile*> tiles() const;
  // The title over the list ("Your options…"), or null while the store is empty.
  QLabel* listTitle() const;
  // The editor open over the window, or null.
  PropertyEditor* editor() const { return _editor; }

  // Opens the editor for `property` (a new record or one of the store's).
  PropertyEditor* openProperty(std::shared_ptr<PropertyEval> property);

 private:
  void _build();
  // Brings the list in line with the store: tiles are kept by property id, updated in place,
  // and moved only when the ranking changed.
  void _update();
  void _newProperty(const char* kind);
  void _shareComparison();

  PracticeStore* _store;
  QPointer<QWidget> _window;
  std::shared_ptr<const PracticeData> _data;
  QWidget* _waiting = nullptr;
  QPushButton* _checkFlat = nullptr;
  QPushButton* _checkPlot = nullptr;
  QPushButton* _share = nullptr;
  QVBoxLayout* _listLayout = nullptr;
  PlainCard* _empty = nullptr;
  QLabel* _listTitle = nullptr;
  struct Row {
    QWidget* host;
    PropertyTile* tile;
  };
  QHash<QString, Row> _rows;  // by property id
  QPointer<PropertyEditor> _editor;
};

// The tab's factory.
QWidget* makeBuyRentScreen(ScreenContext& context);

}  // namespace vaastu
