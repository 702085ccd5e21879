#pragma once
// The finding sheet: a modal sheet in which the consultant writes or changes one finding of an
// audit (zone, what is wrong, why, impact, reversibility, link to the client's concern and the
// remedy), with the live severity chip and the remedy picker. It works on a copy: nothing
// reaches the audit until it closes with a result and the editor stores it.
#include <QDialog>
#include <memory>
#include <optional>

#include "engine/practice.h"
#include "engine/practice_records.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vaastu {

class DirDropdown;
class GrowingTextEdit;
class HudSwitch;
class SevChip;

class FindingSheet : public QDialog {
  Q_OBJECT
 public:
  FindingSheet(std::shared_ptr<const PracticeData> data, const Finding& finding,
               QWidget* parent = nullptr);

  // The finding the sheet closed with (saved, or with an empty issue to be deleted); nothing
  // after Back or when dismissed.
  const std::optional<Finding>& result() const { return _result; }
  // The working copy with the three fields' texts, trimmed.
  Finding _out();

  SevChip* sevChip() const { return _chip; }
  DirDropdown* zoneField() const { return _zone; }
  QLineEdit* issueField() const { return _issue; }
  QLineEdit* reasonField() const { return _reason; }
  GrowingTextEdit* remedyField() const { return _remedy; }
  QToolButton* pickRemedyButton() const { return _pick; }
  HudSwitch* reversibleSwitch() const { return _reversible; }
  HudSwitch* relevantSwitch() const { return _relevant; }
  QPushButton* deleteButton() const { return _delete; }
  QPushButton* backButton() const { return _back; }
  QPushButton* saveButton() const { return _save; }

  // Shows the remedy list; a picked remedy (in the PDF's language) replaces the remedy text.
  void _pickRemedy();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void _refreshChip();
  void _closeWith(std::optional<Finding> result);

  std::shared_ptr<const PracticeData> _data;
  Finding _f;
  std::optional<Finding> _result;
  SevChip* _chip = nullptr;
  DirDropdown* _zone = nullptr;
  QLineEdit* _issue = nullptr;
  QLineEdit* _reason = nullptr;
  GrowingTextEdit* _remedy = nullptr;
  QToolButton* _pick = nullptr;
  QButtonGroup* _impact = nullptr;
  HudSwitch* _reversible = nullptr;
  HudSwitch* _relevant = nullptr;
  QPushButton* _delete = nullptr;
  QPushButton* _back = nullptr;
  QPushButton* _save = nullptr;
};

// The remedy list of the finding sheet: the sixteen rows of the remedies table. Gives the
// picked row's remedy in the PDF's language, or nothing when dismissed.
class RemedyPicker : public QDialog {
  Q_OBJECT
 public:
  explicit RemedyPicker(QWidget* parent = nullptr);
  const std::optional<std::string>& picked() const { return _picked; }

 private:
  std::optional<std::string> _picked;
};

}  // namespace vaastu
