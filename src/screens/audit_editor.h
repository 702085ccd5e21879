#pragma once
// The audit editor: a full-window page over the shell that walks the consultant through one
// site audit in seven collapsible sections (stages, client and property, intake, site visit,
// findings, strengths, report). It edits a working copy of the audit; every change goes into
// PracticeStore at once, so there is no save button and nothing typed is lost. A new audit
// reaches the store only with its first change.
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/practice.h"
#include "engine/practice_records.h"
#include "widgets/full_page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace vaastu {

class DirDropdown;
class ExpandableCard;
class FindingRow;
class GrowingTextEdit;
class PracticeStore;
class VaastuStore;

class AuditEditor : public FullPage {
  Q_OBJECT
 public:
  // `host` is the window the page covers; open() shows it. The stores outlive the page.
  AuditEditor(PracticeStore* practice, VaastuStore* vaastu,
              std::shared_ptr<const PracticeData> data, const Audit& audit, QWidget* host);
  ~AuditEditor() override;

  // The working copy.
  const Audit& audit() const { return *_a; }
  bool isStored() const;

  // Closes the page (what Back, Esc and Alt+Left do).
  void close() { dismiss(); }

  // The editor's operations, public for the tests and the keyboard.
  void _save();
  void _pickDate(const std::string& which);
  void _delete();
  void _addStrength();
  void _editFinding(std::optional<Finding> finding);
  void _fillZones();
  void _suggestFindings();
  void _say(const QString& text);
  void _pdfReport();
  void _shareSummary();

  ExpandableCard* section(int index) const { return _sections.value(index); }
  QToolButton* deleteButton() const { return _deleteButton; }
  QString titleText() const { return title(); }

 private:
  void _build();
  QWidget* _stagesBody();
  QWidget* _clientBody();
  QWidget* _intakeBody();
  QWidget* _siteBody();
  QWidget* _findingsBody();
  QWidget* _strengthsBody();
  QWidget* _reportBody();
  QLineEdit* _line(const QString& objectName, const std::string& value,
                   std::function<void(const std::string&)> onChanged);
  GrowingTextEdit* _text(const QString& objectName, const std::string& value, int lines,
                         std::function<void(const std::string&)> onChanged);
  // After an edit of a field: store the copy without redrawing the page.
  void _fieldEdited();
  // Redraws what depends on the record: bar, subtitles, date rows, lists, action plan.
  void _redraw();
  void _refreshBar();
  // The lists follow the record in place: findings by id in rank order, strengths by
  // position, the action plan by severity.
  void _updateFindings();
  void _updateStrengths();
  void _updateActionPlan();

  PracticeStore* _practice;
  VaastuStore* _vaastu;
  std::shared_ptr<const PracticeData> _data;
  std::shared_ptr<Audit> _a;
  QToolButton* _deleteButton = nullptr;
  QList<ExpandableCard*> _sections;
  QLabel* _dateValue = nullptr;
  QLabel* _followupValue = nullptr;
  QMap<QString, QLineEdit*> _zoneThere;
  QVBoxLayout* _findingList = nullptr;
  QVBoxLayout* _strengthList = nullptr;
  QVBoxLayout* _actionPlan = nullptr;
  QHash<QString, FindingRow*> _findingRows;  // by finding id
  QList<QWidget*> _strengthRows;
  QLabel* _actionTitle = nullptr;
  struct ActionGroup {
    QWidget* group = nullptr;
    QLabel* head = nullptr;
    QList<QLabel*> lines;
  };
  std::array<ActionGroup, 3> _actionGroups;  // High, Medium, Low
  QLabel* _englishNote = nullptr;
};

}  // namespace vaastu
