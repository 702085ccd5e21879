#pragma once
// The editor of one property, over the whole window: its name, whether the user rents, the
// checklist score with its band and advice, the hard limits and fixable points, the
// essentials it meets, a rating per Vaastu point and notes. Every change is stored at once;
// a new property reaches the store with its first change, so an untouched one leaves no trace.
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/practice_records.h"
#include "widgets/full_page.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace vaastu {

class Callout;
class HudSwitch;
class PracticeData;
class PracticeStore;
class ScoreRing;
class TabBody;

class PropertyEditor : public FullPage {
  Q_OBJECT
 public:
  static constexpr std::array<std::string_view, 15> fixedTexts = {"Plot checklist",
                                                                  "Flat checklist",
                                                                  "Delete",
                                                                  "Name or address",
                                                                  "I am renting, not buying",
                                                                  "Score",
                                                                  "Rate the points below",
                                                                  "Hard limits — think twice",
                                                                  "Fixable with remedies",
                                                                  "First, the essentials",
                                                                  "Vaastu points",
                                                                  "High impact",
                                                                  "Notes",
                                                                  "Delete this property?",
                                                                  "Back"};

  // Edits a working copy of `property` (made through its JSON form).
  PropertyEditor(std::shared_ptr<const PracticeData> data, PracticeStore* store,
                 const PropertyEval& property, QWidget* window);

  // The working copy; the store holds this very record from the first change on.
  const PropertyEval& property() const { return *_p; }

  QLineEdit* nameField() const { return _name; }
  HudSwitch* rentalSwitch() const { return _rental; }
  QLabel* rentalNote() const { return _rentalNote; }
  QPlainTextEdit* notesField() const { return _notes; }
  QToolButton* deleteButton() const { return _delete; }
  ScoreRing* scoreRing() const;
  // The band label beside the ring, or "Rate the points below" while there is no score.
  QString scoreText() const;
  QString adviceText() const;
  // The call-outs, null while they have no line.
  Callout* hardLimitsCallout() const;
  Callout* fixablesCallout() const;
  QList<QPushButton*> essentialChips() const { return _essentialChips; }
  // The segment of a rating of a checklist point (null for unknown keys).
  QPushButton* ratingButton(const std::string& itemKey, const std::string& ratingKey) const;
  // The "High impact" mark of a point (shown or hidden).
  QLabel* highImpactMark(const std::string& itemKey) const {
    return _highImpact.value(qs(itemKey));
  }

  // Asks "Delete this property?" and deletes on "Delete".
  void requestDelete();

 private:
  static QString qs(const std::string& s) { return QString::fromStdString(s); }
  QWidget* _buildIdentityCard();
  QWidget* _buildEssentialsCard();
  QWidget* _buildPointsCard();
  QWidget* _buildNotesCard();
  void _save();
  void _refresh();
  void _rate(const std::string& itemKey, const std::string& ratingKey);

  std::shared_ptr<const PracticeData> _data;
  PracticeStore* _store;
  std::shared_ptr<PropertyEval> _p;
  TabBody* _body = nullptr;
  QLineEdit* _name = nullptr;
  HudSwitch* _rental = nullptr;
  QLabel* _rentalNote = nullptr;
  QPlainTextEdit* _notes = nullptr;
  QToolButton* _delete = nullptr;
  QVBoxLayout* _resultLayout = nullptr;
  // The score card and the call-outs, made once and updated by _refresh().
  QWidget* _scoreCard = nullptr;
  ScoreRing* _ring = nullptr;
  QLabel* _hint = nullptr;
  QLabel* _band = nullptr;
  QLabel* _advice = nullptr;
  Callout* _hardLimits = nullptr;
  Callout* _fixables = nullptr;
  QList<QPushButton*> _essentialChips;
  QHash<QString, QList<QPushButton*>> _ratingButtons;  // item key -> segments in scale order
  QHash<QString, QLabel*> _highImpact;
  bool _deleting = false;
};

}  // namespace vaastu
