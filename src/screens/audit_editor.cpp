/*
 * Edits one site audit on a full page, working on its own Audit built from the JSON of the one
 * passed in and held in a shared pointer. _build makes seven expandable sections whose widgets
 * write straight into that copy. Discrete changes such as toggles, dates, findings and strengths
 * go through _save, which upserts the copy into the practice store and redraws every derived part.
 * Typed text goes through _fieldEdited, which upserts but only refreshes the title bar, so the
 * field being typed in is not rebuilt. The finding, strength and action-plan widgets are
 * reconciled in place on each redraw, and the Analyzer actions read room placements from the
 * VaastuStore.
 */
#include "screens/audit_editor.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/practice_audit.h"
#include "engine/practice_reports.h"
#include "engine/practice_scoring.h"
#include "i18n/i18n.h"
#include "screens/audit_pdf.h"
#include "screens/audit_widgets.h"
#include "screens/finding_sheet.h"
#include "screens/practice_widgets.h"
#include "store/practice_store.h"
#include "store/vaastu_store.h"
#include "theme/theme.h"
#include "utils/practice_share.h"
#include "utils/when_done.h"
#include "widgets/card_button.h"
#include "widgets/clear_layout.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dir_dropdown.h"
#include "widgets/expandable_card.h"
#include "widgets/floating_message.h"
#include "widgets/flow_layout.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"
#include "widgets/tab_body.h"

namespace vaastu {

namespace {

// A sub-heading label: the BodyMedium style with the same semi-bold hudFont call that checkRow
// uses for titles that have a subtitle, wrapped.
QLabel* semiBold(const QString& text) {
  auto* l = hudLabel(text, TextStyle::BodyMedium);
  l->setFont(hudFont(14, 600, 0, text));
  l->setWordWrap(true);
  return l;
}

// A secondary-role small label, wrapped, used for hints, tips and row subtitles.
QLabel* smallText(const QString& text) {
  auto* l = hudLabel(text, TextStyle::BodySmall, "secondary");
  l->setWordWrap(true);
  return l;
}

// Hands the layout back through the out parameter so that a caller can keep it (as with
// _findingList and _strengthList) while it adds the returned widget to its own layout.
QWidget* column(QVBoxLayout** layout, int spacing = 10) {
  auto* w = new QWidget;
  auto* col = new QVBoxLayout(w);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(spacing);
  *layout = col;
  return w;
}

// A dense check box row: the title in semi-bold and, under it, a secondary text.
QWidget* checkRow(const QString& objectName, const QString& title, const QString& subtitle,
                  bool checked, std::function<void(bool)> onToggled) {
  auto* box = new QWidget;
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 2, 0, 2);
  col->setSpacing(0);
  auto* check = new QCheckBox(title);
  check->setObjectName(objectName);
  check->setChecked(checked);
  // The title is semi-bold only when a subtitle follows it; a lone title stays at the regular
  // weight.
  check->setFont(hudFont(14, subtitle.isEmpty() ? 400 : 600, 0, title));
  check->setAccessibleDescription(subtitle);
  // The check box is the connection context, so the callback goes away together with the row.
  QObject::connect(check, &QCheckBox::toggled, check, std::move(onToggled));
  col->addWidget(check);
  if (!subtitle.isEmpty()) {
    auto* sub = smallText(subtitle);
    // The 22 px left margin puts the subtitle under the check box's text rather than under its
    // indicator.
    sub->setContentsMargins(22, 0, 0, 0);
    col->addWidget(sub);
  }
  return box;
}

QPushButton* button(std::string_view iconName, const QString& text, const char* variant,
                    const QString& objectName) {
  const HudTheme& theme = currentHudTheme();
  // On a "filled" button the icon takes onPrimary so it shows against the filled background; every
  // other variant uses primary.
  const QColor colour = QByteArray(variant) == "filled" ? theme.onPrimary : theme.primary;
  auto* b =
      iconName.empty() ? new QPushButton(text) : new QPushButton(icon(iconName, 18, colour), text);
  b->setObjectName(objectName);
  b->setAccessibleName(text);
  b->setProperty("variant", QString::fromLatin1(variant));
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

}  // namespace

AuditEditor::AuditEditor(PracticeStore* practice, VaastuStore* vaastu,
                         std::shared_ptr<const PracticeData> data, const Audit& audit,
                         QWidget* host)
    : FullPage(tq("Site audit"), host),
      _practice(practice),
      _vaastu(vaastu),
      _data(std::move(data)),
      _a(std::make_shared<Audit>(Audit::fromJson(audit.toJson()))) {
  setObjectName(QStringLiteral("auditEditor"));
  backButton()->setObjectName(QStringLiteral("auditEditor.back"));
  // Whether this action shows is decided in _refreshBar, from isStored.
  _deleteButton = addAction("delete", tq("Delete"), QStringLiteral("auditEditor.delete"),
                            [this] { _delete(); });
  // Must come after _data and _a are set, because every section body reads them while it is built.
  _build();
}

AuditEditor::~AuditEditor() = default;

// True only when the store holds an audit with this id; false with no store at all. Null entries
// in the list are skipped.
bool AuditEditor::isStored() const {
  if (!_practice) return false;
  const auto& audits = _practice->audits();
  return std::any_of(audits.begin(), audits.end(),
                     [this](const auto& a) { return a && a->id == _a->id; });
}

void AuditEditor::_build() {
  auto* body = new TabBody;
  body->setObjectName(QStringLiteral("auditEditor.body"));
  setBody(body);

  // A new audit opens Stages and Client & property; a stored one opens only Report.
  const bool stored = isStored();
  struct Section {
    const char* title;
    std::string_view icon;
    QWidget* body;
    bool open;
  };
  // The order matters: _redraw sets header subtitles by index (0 Stages, 4 Findings, 5 Strengths).
  // Building the bodies here also creates _findingList, _strengthList, _actionPlan and
  // _englishNote before the _redraw below needs them.
  const Section sections[] = {
      {"Stages", "timeline", _stagesBody(), !stored},
      {"Client & property", "person", _clientBody(), !stored},
      {"Intake", "quiz", _intakeBody(), false},
      {"Site visit", "explore", _siteBody(), false},
      {"Findings", "warning", _findingsBody(), false},
      {"Strengths", "thumb_up", _strengthsBody(), false},
      {"Report", "picture_as_pdf", _reportBody(), stored},
  };
  int index = 0;
  for (const Section& s : sections) {
    auto* section = new ExpandableCard(tq(s.title), ExpandableCard::Frame::Panel);
    ExpandHeader* header = section->header();
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->setLeading(s.icon, QColor(hud::accent));
    header->titleLabel()->setObjectName(QStringLiteral("sectionTitle"));
    header->subtitleLabel()->setObjectName(QStringLiteral("sectionSubtitle"));
    section->bodyLayout()->addWidget(s.body);
    section->setExpanded(s.open);
    // Sections are named by position, auditEditor.section.0 to auditEditor.section.6.
    section->setObjectName(QStringLiteral("auditEditor.section.") + QString::number(index++));
    _sections << section;
    body->addWidget(section);
  }
  // The first redraw fills in the subtitles, the date labels and the finding, strength and
  // action-plan lists.
  _redraw();
}

// textEdited fires only on the user's edits, never on setText, so _redraw can refresh a zone field
// without writing the text back into the record.
QLineEdit* AuditEditor::_line(const QString& objectName, const std::string& value,
                              std::function<void(const std::string&)> onChanged) {
  auto* edit = new QLineEdit(qs(value));
  edit->setObjectName(objectName);
  // Typed text takes the light path of _fieldEdited; counts and lists catch up at the next _save.
  connect(edit, &QLineEdit::textEdited, this, [this, onChanged](const QString& text) {
    onChanged(text.toStdString());
    _fieldEdited();
  });
  return edit;
}

GrowingTextEdit* AuditEditor::_text(const QString& objectName, const std::string& value, int lines,
                                    std::function<void(const std::string&)> onChanged) {
  // The text-area counterpart of _line; each change hands onChanged the whole plain text.
  auto* edit = new GrowingTextEdit(lines);
  edit->setObjectName(objectName);
  edit->setPlainText(qs(value));
  // Connected after the text is set, so only the user's edits reach the record.
  connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, onChanged] {
    onChanged(edit->toPlainText().toStdString());
    _fieldEdited();
  });
  return edit;
}

QWidget* AuditEditor::_stagesBody() {
  QVBoxLayout* col = nullptr;
  QWidget* body = column(&col, 4);
  for (const AuditStage& stage : _data->stages()) {
    // The key is copied into the lambda so that the callback holds its own string.
    const std::string key = stage.key;
    col->addWidget(checkRow(QStringLiteral("audit.stage.") + qs(key), tq(stage.title),
                            tq(stage.text), _a->stages.contains(key), [this, key](bool on) {
                              // Adds or drops the stage key in the set, then _save updates the
                              // "done / total" subtitle.
                              if (on)
                                _a->stages.insert(key);
                              else
                                _a->stages.erase(key);
                              _save();
                            }));
  }
  return body;
}

QWidget* AuditEditor::_clientBody() {
  QVBoxLayout* col = nullptr;
  QWidget* body = column(&col, 12);
  col->addWidget(
      labelledField(tq("Client name"), _line(QStringLiteral("audit.client"), _a->client,
                                             [this](const auto& t) { _a->client = trimmed(t); })));
  auto* phone = _line(QStringLiteral("audit.phone"), _a->phone,
                      [this](const auto& t) { _a->phone = trimmed(t); });
  phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  col->addWidget(labelledField(tq("Phone"), phone));

  const std::vector<std::string> types = _data->propertyTypes();
  DirDropdown::Items items;
  for (const std::string& type : types) items.emplace_back(qs(type), tq(type));
  // A stored type that is not in the offered list makes the drop-down show the first type, or
  // nothing when the list is empty. _a->type keeps its old value until the user picks one.
  const bool known = std::find(types.begin(), types.end(), _a->type) != types.end();
  const QString selected = known ? qs(_a->type) : (types.empty() ? QString() : qs(types.front()));
  auto* type = new DirDropdown(tq("Property type"), items, tq("Select…"), selected,
                               [this](const QString& value) {
                                 _a->type = value.toStdString();
                                 _save();
                               });
  type->setObjectName(QStringLiteral("audit.type"));
  col->addWidget(type);

  col->addWidget(
      labelledField(tq("Address"), _text(QStringLiteral("audit.address"), _a->address, 2,
                                         [this](const auto& t) { _a->address = trimmed(t); })));
  col->addWidget(labelledField(tq("Consultant"),
                               _line(QStringLiteral("audit.consultant"), _a->consultant,
                                     [this](const auto& t) { _a->consultant = trimmed(t); })));
  // dateRow gives its value label back through _dateValue, which _redraw fills with niceDate of
  // the date or a dash.
  CardButton* date = dateRow("event", tq("Date of visit"), &_dateValue);
  date->setObjectName(QStringLiteral("audit.date"));
  connect(date, &CardButton::clicked, this, [this] { _pickDate("date"); });
  col->addWidget(date);

  col->addWidget(semiBold(tq("Client's concerns")));
  auto* chips = new QWidget;
  auto* flow = new FlowLayout(8, 8, chips);
  flow->setContentsMargins(0, 0, 0, 0);
  // Each concern is a checkable chip whose state mirrors membership in _a->concerns; every toggle
  // saves.
  for (const std::string& concern : _data->concerns()) {
    auto* chip = new QPushButton(tq(concern));
    chip->setObjectName(QStringLiteral("audit.concern.") + qs(concern));
    chip->setProperty("chip", true);
    chip->setCheckable(true);
    chip->setChecked(_a->concerns.contains(concern));
    chip->setCursor(Qt::PointingHandCursor);
    connect(chip, &QPushButton::toggled, this, [this, concern](bool on) {
      if (on)
        _a->concerns.insert(concern);
      else
        _a->concerns.erase(concern);
      _save();
    });
    flow->addWidget(chip);
  }
  col->addWidget(chips);
  return body;
}

QWidget* AuditEditor::_intakeBody() {
  QVBoxLayout* col = nullptr;
  QWidget* body = column(&col, 12);
  for (const IntakeQuestion& question : _data->intake()) {
    const std::string key = question.key;
    auto it = _a->intake.find(key);
    // A question with no stored answer starts empty. Answers are kept untrimmed, keyed by question
    // key.
    const std::string answer = it == _a->intake.end() ? std::string() : it->second;
    col->addWidget(labelledField(tq(question.question),
                                 _text(QStringLiteral("audit.intake.") + qs(key), answer, 2,
                                       [this, key](const auto& t) { _a->intake[key] = t; })));
  }
  return body;
}

QWidget* AuditEditor::_siteBody() {
  QVBoxLayout* col = nullptr;
  QWidget* body = column(&col, 8);
  col->addWidget(semiBold(tq("Document")));
  for (const std::string& item : _data->document()) {
    col->addWidget(checkRow(QStringLiteral("audit.document.") + qs(item), tq(item), QString(),
                            _a->documented.contains(item), [this, item](bool on) {
                              if (on)
                                _a->documented.insert(item);
                              else
                                _a->documented.erase(item);
                              _save();
                            }));
  }
  auto* zoneHead = new QHBoxLayout;
  zoneHead->setContentsMargins(0, 10, 0, 0);
  zoneHead->addWidget(semiBold(tq("Zone by zone")), 1);
  auto* fill =
      button("download", tq("Fill from Analyzer"), "text", QStringLiteral("audit.fillZones"));
  connect(fill, &QPushButton::clicked, this, &AuditEditor::_fillZones);
  zoneHead->addWidget(fill);
  col->addLayout(zoneHead);

  for (const std::string& code : _data->zones()) {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("audit.zone.") + qs(code));
    auto* b = new QVBoxLayout(block);
    b->setContentsMargins(0, 6, 0, 6);
    b->setSpacing(6);
    // A zone with no name in the data is shown by its code.
    const QString name = tq(_data->zoneName(code).value_or(code));
    auto* title = new QLabel(name);
    title->setFont(hudFont(14, 700, 0, name));
    title->setProperty("role", QStringLiteral("accent"));
    b->addWidget(title);
    // Reads a zone field without inserting anything; entries in _a->zones appear only when the
    // user types.
    auto value = [this, code](const char* key) {
      auto zone = _a->zones.find(code);
      if (zone == _a->zones.end()) return std::string();
      auto it = zone->second.find(key);
      return it == zone->second.end() ? std::string() : it->second;
    };
    auto* there =
        _line(QStringLiteral("audit.zone.") + qs(code) + QStringLiteral(".there"), value("there"),
              [this, code](const auto& t) { _a->zones[code]["there"] = t; });
    auto* notes =
        _line(QStringLiteral("audit.zone.") + qs(code) + QStringLiteral(".notes"), value("notes"),
              [this, code](const auto& t) { _a->zones[code]["notes"] = t; });
    there->setAccessibleName(name + QStringLiteral(": ") + tq("What is there"));
    notes->setAccessibleName(name + QStringLiteral(": ") + tq("Notes"));
    // Only the "there" fields are kept, so that _redraw can show the text that _fillZones writes
    // into the record. Notes are never filled that way.
    _zoneThere.insert(qs(code), there);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(10);
    fields->addWidget(labelledField(tq("What is there"), there), 1);
    fields->addWidget(labelledField(tq("Notes"), notes), 1);
    b->addLayout(fields);
    col->addWidget(block);
  }
  return body;
}

QWidget* AuditEditor::_findingsBody() {
  QVBoxLayout* col = nullptr;
  QWidget* body = column(&col, 10);
  auto* buttons = new QWidget;
  auto* flow = new FlowLayout(8, 8, buttons);
  flow->setContentsMargins(0, 0, 0, 0);
  auto* add = button("add", tq("Add finding"), "tonal", QStringLiteral("audit.addFinding"));
  connect(add, &QPushButton::clicked, this, [this] { _editFinding(std::nullopt); });
  flow->addWidget(add);
  auto* suggest = button("auto_fix_high", tq("Suggest from Analyzer"), "outlined",
                         QStringLiteral("audit.suggest"));
  connect(suggest, &QPushButton::clicked, this, &AuditEditor::_suggestFindings);
  flow->addWidget(suggest);
  col->addWidget(buttons);
  const std::vector<std::string> tips = _data->tips();
  // Shows at most the first three tips.
  for (std::size_t i = 0; i < std::min<std::size_t>(3, tips.size()); ++i) {
    auto* tip = smallText(QStringLiteral("• ") + tq(tips[i]));
    tip->setObjectName(QStringLiteral("audit.tip"));
    col->addWidget(tip);
  }
  // The list's layout is kept in _findingList for _updateFindings.
  auto* list = column(&_findingList, 8);
  list->setObjectName(QStringLiteral("audit.findings"));
  col->addWidget(list);
  return body;
}

QWidget* AuditEditor::_strengthsBody() {
  QVBoxLayout* col = nullptr;
  QWidget* body = column(&col, 6);
  col->addWidget(smallText(tq("Start the report with what is good about the property.")));
  // The list's layout is kept in _strengthList for _updateStrengths.
  auto* list = column(&_strengthList, 2);
  list->setObjectName(QStringLiteral("audit.strengths"));
  col->addWidget(list);
  auto* add = button("add", tq("Add a strength"), "text", QStringLiteral("audit.addStrength"));
  connect(add, &QPushButton::clicked, this, &AuditEditor::_addStrength);
  col->addWidget(add, 0, Qt::AlignLeft);
  return body;
}

QWidget* AuditEditor::_reportBody() {
  QVBoxLayout* col = nullptr;
  QWidget* body = column(&col, 12);
  col->addWidget(labelledField(tq("Summary for the client"),
                               _text(QStringLiteral("audit.summary"), _a->summary, 3,
                                     [this](const auto& t) { _a->summary = t; })));
  CardButton* followup = dateRow("event_repeat", tq("Follow-up check-in"), &_followupValue);
  followup->setObjectName(QStringLiteral("audit.followup"));
  connect(followup, &CardButton::clicked, this, [this] { _pickDate("followup"); });
  col->addWidget(followup);
  col->addWidget(labelledField(tq("Notes"), _text(QStringLiteral("audit.notes"), _a->notes, 2,
                                                  [this](const auto& t) { _a->notes = t; })));
  // The action plan is filled by _updateActionPlan; this column starts empty.
  auto* plan = column(&_actionPlan, 4);
  plan->setObjectName(QStringLiteral("audit.actionPlan"));
  col->addWidget(plan);

  auto* buttons = new QWidget;
  auto* flow = new FlowLayout(8, 8, buttons);
  flow->setContentsMargins(0, 4, 0, 0);
  auto* pdf = button("picture_as_pdf", tq("PDF report"), "filled", QStringLiteral("audit.pdf"));
  connect(pdf, &QPushButton::clicked, this, &AuditEditor::_pdfReport);
  flow->addWidget(pdf);
  auto* share = button("share", tq("Share summary"), "outlined", QStringLiteral("audit.share"));
  connect(share, &QPushButton::clicked, this, &AuditEditor::_shareSummary);
  flow->addWidget(share);
  col->addWidget(buttons);
  col->addWidget(smallText(
      tq("The PDF is made by TAVO and needs the internet. Nothing is stored on the server.")));
  // Shown or hidden by _redraw, depending on the PDF language and the current language.
  _englishNote = smallText(
      tq("The PDF is written in English, as its fonts cover English and Devanagari only."));
  _englishNote->setObjectName(QStringLiteral("audit.englishNote"));
  col->addWidget(_englishNote);
  return body;
}

// ---------------------------------------------------------------------------------------------

void AuditEditor::_save() {
  // The path for discrete changes: store the record, then redraw everything that is derived from
  // it.
  if (_practice) _practice->upsertAudit(_a);
  _redraw();
}

void AuditEditor::_fieldEdited() {
  // The path for typed text: store the record, but refresh only the title and the Delete button.
  if (_practice) _practice->upsertAudit(_a);
  _refreshBar();
}

void AuditEditor::_refreshBar() {
  // The page title is the client's name, or "Site audit" while it is empty.
  setTitle(_a->client.empty() ? tq("Site audit") : qs(_a->client));
  // Delete appears only once the store holds this audit, so a new audit gets it after its first
  // upsert.
  _deleteButton->setVisible(isStored());
}

void AuditEditor::_redraw() {
  _refreshBar();
  const auto& stages = _data->stages();
  // For example, 3 of 8 stages ticked gives "3 / 8".
  _sections[0]->header()->setSubtitle(QString::number(_a->stages.size()) + QStringLiteral(" / ") +
                                      QString::number(stages.size()));
  // The Findings count uses rankedFindings, the same list that the rows and the action plan show.
  const auto ranked = rankedFindings(*_a);
  _sections[4]->header()->setSubtitle(QString::number(ranked.size()));
  _sections[5]->header()->setSubtitle(QString::number(_a->strengths.size()));
  setLabelText(_dateValue, _a->date.empty() ? QStringLiteral("—") : qs(niceDate(_a->date)));
  setLabelText(_followupValue,
               _a->followup.empty() ? QStringLiteral("—") : qs(niceDate(_a->followup)));
  // Zone texts that Fill from Analyzer changed.
  for (auto it = _zoneThere.begin(); it != _zoneThere.end(); ++it) {
    auto zone = _a->zones.find(it.key().toStdString());
    QString there;
    if (zone != _a->zones.end()) {
      auto t = zone->second.find("there");
      if (t != zone->second.end()) there = qs(t->second);
    }
    // setText runs only on a difference, so a field whose text already matches keeps its cursor.
    // setText does not fire textEdited, so nothing is written back.
    if (it.value()->text() != there) it.value()->setText(there);
  }
  // The note shows only when the PDF language is English while the app runs in another language.
  _englishNote->setVisible(pdfLang() == "en" && currentLanguage() != "en");
  _updateFindings();
  _updateStrengths();
  _updateActionPlan();
}

// One finding of the list: severity, issue, zone and remedy; click, Space or Enter edits it.
class FindingRow : public CardButton {
 public:
  // One row per finding id, made once; showFinding refreshes its texts on each redraw. The chip
  // starts at "Low" until then.
  explicit FindingRow(const QString& id) {
    setObjectName(QStringLiteral("audit.finding.") + id);
    _chip = new SevChip(QStringLiteral("Low"));
    row()->addWidget(_chip, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    _issue = wrapLabel(QString(), TextStyle::BodyMedium);
    _issue->setTextInteractionFlags(Qt::NoTextInteraction);
    _issue->setObjectName(QStringLiteral("findingIssue"));
    texts->addWidget(_issue);
    _subtitle = smallText(QString());
    _subtitle->setObjectName(QStringLiteral("findingSubtitle"));
    texts->addWidget(_subtitle);
    row()->addLayout(texts, 1);
  }

  void showFinding(const PracticeData& data, const Finding& f) {
    // Severity comes from the finding's impact, reversibility and relevance, the same rule the
    // action plan uses.
    const QString sev = qs(severity(f.impact, f.reversible, f.relevant));
    _chip->setSeverity(sev);
    const QString issue = qs(f.issue);
    setLabelText(_issue, issue, hudFont(14, 600, 0, issue));
    // The subtitle is "zone  → remedy"; without a remedy it is just the zone.
    QString sub = tq(data.zoneName(f.zone).value_or(f.zone));
    if (!f.remedy.empty()) sub += QStringLiteral("  → ") + qs(f.remedy);
    setLabelText(_subtitle, sub, textFont(TextStyle::BodySmall, sub));
    const QString accessible = tq(sev.toStdString()) + QStringLiteral(": ") + issue;
    // The accessible name is "severity: issue", set only when it differs.
    if (accessibleName() != accessible) setAccessibleName(accessible);
  }

 private:
  SevChip* _chip;
  QLabel* _issue;
  QLabel* _subtitle;
};

// Reconciles rows by finding id: it drops rows whose id is gone, creates missing rows at their
// rank and moves rows whose position changed. For example, with ranked [b, a] and rows [a, b], b
// moves to index 0 and a is then already at 1.
void AuditEditor::_updateFindings() {
  const auto ranked = rankedFindings(*_a);
  QSet<QString> ids;
  for (const Finding& f : ranked) ids.insert(qs(f.id));
  for (auto it = _findingRows.begin(); it != _findingRows.end();) {
    if (ids.contains(it.key())) {
      ++it;
      continue;
    }
    _findingList->removeWidget(it.value());
    discardWidget(it.value());
    it = _findingRows.erase(it);
  }
  int index = 0;
  for (const Finding& f : ranked) {
    const QString id = qs(f.id);
    FindingRow* row = _findingRows.value(id);
    if (!row) {
      row = new FindingRow(id);
      const std::string key = f.id;
      // Captures the id, not the finding, and looks it up in _a->findings on click, so the sheet
      // opens with current data. If the finding is gone, nothing happens.
      connect(row, &CardButton::clicked, this, [this, key] {
        for (const Finding& g : _a->findings)
          if (g.id == key) return _editFinding(g);
      });
      _findingRows.insert(id, row);
      _findingList->insertWidget(index, row);
    } else if (_findingList->indexOf(row) != index) {
      _findingList->removeWidget(row);
      _findingList->insertWidget(index, row);
    }
    row->showFinding(*_data, f);
    ++index;
  }
}

// Rows are matched by position: surplus rows go from the end, missing ones are appended, then
// every row's text is rewritten. Removing the first of [x, y, z] drops the last row and relabels
// the other two as y and z.
void AuditEditor::_updateStrengths() {
  const std::size_t count = _a->strengths.size();
  while (static_cast<std::size_t>(_strengthRows.size()) > count) {
    QWidget* row = _strengthRows.takeLast();
    _strengthList->removeWidget(row);
    discardWidget(row);
  }
  const QColor good = readableTextColour(QColor(hud::good));
  for (std::size_t i = 0; i < count; ++i) {
    const QString text = qs(_a->strengths[i]);
    if (i >= static_cast<std::size_t>(_strengthRows.size())) {
      auto* row = new QWidget;
      row->setObjectName(QStringLiteral("audit.strength.") + QString::number(i));
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(0, 0, 0, 0);
      h->setSpacing(8);
      h->addWidget(iconLabel("check", 18, good), 0, Qt::AlignVCenter);
      auto* label = wrapLabel(text, TextStyle::BodyMedium);
      label->setObjectName(QStringLiteral("strengthText"));
      h->addWidget(label, 1);
      auto* remove = new QToolButton;
      remove->setObjectName(QStringLiteral("audit.strength.remove"));
      remove->setIcon(icon("close", 18, currentHudTheme().onSurfaceVariant));
      remove->setAutoRaise(true);
      remove->setToolTip(tq("Remove"));
      remove->setCursor(Qt::PointingHandCursor);
      // By position, so that of two equal strengths only the one asked for goes.
      connect(remove, &QToolButton::clicked, this, [this, i] {
        // Ignores a stale index rather than erasing past the end.
        if (i >= _a->strengths.size()) return;
        _a->strengths.erase(_a->strengths.begin() + static_cast<std::ptrdiff_t>(i));
        _save();
      });
      h->addWidget(remove, 0, Qt::AlignVCenter);
      _strengthList->addWidget(row);
      _strengthRows.append(row);
    }
    QWidget* row = _strengthRows[static_cast<int>(i)];
    // The row's parts are found again by object name, since only the row widget is kept.
    setLabelText(row->findChild<QLabel*>(QStringLiteral("strengthText")), text,
                 textFont(TextStyle::BodyMedium, text));
    auto* remove = row->findChild<QToolButton*>(QStringLiteral("audit.strength.remove"));
    const QString name = tq("Remove") + QStringLiteral(": ") + text;
    if (remove->accessibleName() != name) remove->setAccessibleName(name);
  }
}

// Groups the ranked findings into High, Medium and Low lines, each line being the remedy or, when
// that is empty, the issue. A group is created the first time it has lines, and after that it is
// only hidden when it is empty, never deleted.
void AuditEditor::_updateActionPlan() {
  const auto ranked = rankedFindings(*_a);
  if (!_actionTitle) {
    _actionTitle = semiBold(tq("Action plan"));
    _actionPlan->addWidget(_actionTitle);
  }
  // The "Action plan" title hides when there are no findings.
  _actionTitle->setVisible(!ranked.empty());
  const std::array<const char*, 3> severities = {"High", "Medium", "Low"};
  for (std::size_t s = 0; s < severities.size(); ++s) {
    const char* sev = severities[s];
    QStringList lines;
    for (const Finding& f : ranked)
      if (severity(f.impact, f.reversible, f.relevant) == sev)
        lines << QStringLiteral("• ") + qs(f.remedy.empty() ? f.issue : f.remedy);
    ActionGroup& g = _actionGroups[s];
    if (!g.group && !lines.isEmpty()) {
      QVBoxLayout* col = nullptr;
      g.group = column(&col, 4);
      // The group heading comes from actionWhenText for the severity, empty when the data has
      // none.
      const QString when = tq(_data->actionWhenText(sev).value_or(std::string()));
      g.head = wrapLabel(when, TextStyle::BodyMedium,
                         readableTextColour(SevChip::colourOf(QString::fromLatin1(sev))));
      g.head->setFont(hudFont(14, 700, 0, when));
      g.head->setObjectName(QStringLiteral("audit.action.") + QString::fromLatin1(sev));
      col->addWidget(g.head);
      // After the title and the groups of higher severity.
      int at = 1;
      for (std::size_t before = 0; before < s; ++before)
        if (_actionGroups[before].group) ++at;
      _actionPlan->insertWidget(at, g.group);
    }
    if (!g.group) continue;
    g.group->setVisible(!lines.isEmpty());
    auto* col = static_cast<QVBoxLayout*>(g.group->layout());
    // Lines are reconciled by position: surplus ones are removed from the end, the rest are
    // relabelled and new ones are appended.
    while (g.lines.size() > lines.size()) {
      QLabel* line = g.lines.takeLast();
      col->removeWidget(line);
      discardWidget(line);
    }
    for (int i = 0; i < lines.size(); ++i) {
      if (i < g.lines.size()) {
        setLabelText(g.lines[i], lines[i], textFont(TextStyle::BodySmall, lines[i]));
        continue;
      }
      auto* line = wrapLabel(lines[i], TextStyle::BodySmall);
      line->setObjectName(QStringLiteral("audit.actionLine"));
      col->addWidget(line);
      g.lines.append(line);
    }
  }
}

// ---------------------------------------------------------------------------------------------

void AuditEditor::_pickDate(const std::string& which) {
  // "date" picks the visit date; any other value picks the follow-up.
  std::string& field = which == "date" ? _a->date : _a->followup;
  QDate initial;
  if (auto d = parseDate(field))
    initial =
        QDate(static_cast<int>(d->year()), static_cast<int>(static_cast<unsigned>(d->month())),
              static_cast<int>(static_cast<unsigned>(d->day())));
  // An empty or unreadable stored date starts the picker on istToday.
  if (!initial.isValid()) {
    const auto today = istToday();
    initial = QDate(static_cast<int>(today.year()),
                    static_cast<int>(static_cast<unsigned>(today.month())),
                    static_cast<int>(static_cast<unsigned>(today.day())));
  }
  // The page may be destroyed or dismissed while the picker is open; both are checked before the
  // record is touched.
  QPointer<AuditEditor> self(this);
  const std::optional<QDate> picked = pickDate(this, initial);
  if (!self || !picked || isDismissed()) return;
  using namespace std::chrono;
  // The picked date is stored as ymd text, which _redraw shows through niceDate.
  field = ymd(year_month_day{year{picked->year()}, month{static_cast<unsigned>(picked->month())},
                             day{static_cast<unsigned>(picked->day())}});
  _save();
}

void AuditEditor::_delete() {
  auto* dialog =
      askToConfirm(this, tq("Delete this audit?"), QString(), tq("Delete"), [this](bool yes) {
        if (!yes || isDismissed() || !_practice) return;
        // The page closes only after the removal completes, and only if it was not dismissed
        // meanwhile.
        whenDone(_practice->removeAudit(_a->id), this, [this] {
          if (!isDismissed()) close();
        });
      });
  dialog->setObjectName(QStringLiteral("deleteAuditDialog"));
}

void AuditEditor::_addStrength() {
  // On the heap and watched: the page may be closed while the dialog is open.
  QPointer<QDialog> dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("addStrengthDialog"));
  dialog->setWindowTitle(tq("Add a strength"));
  auto* col = new QVBoxLayout(dialog);
  col->setContentsMargins(24, 22, 24, 16);
  col->setSpacing(14);
  col->addWidget(hudLabel(tq("Add a strength"), TextStyle::TitleMedium));
  auto* edit = new QLineEdit;
  edit->setObjectName(QStringLiteral("addStrengthDialog.text"));
  edit->setPlaceholderText(tq("e.g. Bright, open North-East"));
  edit->setAccessibleName(tq("Add a strength"));
  edit->setMinimumWidth(320);
  col->addWidget(edit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* back = new QPushButton(tq("Back"));
  back->setObjectName(QStringLiteral("addStrengthDialog.back"));
  back->setProperty("variant", QStringLiteral("text"));
  back->setAutoDefault(false);
  auto* add = new QPushButton(tq("Add"));
  add->setObjectName(QStringLiteral("addStrengthDialog.add"));
  add->setProperty("variant", QStringLiteral("filled"));
  add->setDefault(true);
  buttons->addWidget(back);
  buttons->addWidget(add);
  col->addLayout(buttons);
  connect(back, &QPushButton::clicked, dialog, &QDialog::reject);
  connect(add, &QPushButton::clicked, dialog, &QDialog::accept);
  edit->setFocus();
  const bool ok = dialog->exec() == QDialog::Accepted;
  if (!dialog) return;  // the page went away meanwhile
  // The text is read before the dialog, and the edit with it, is deleted.
  const std::string text = trimmed(edit->text().toStdString());
  delete dialog;
  // Cancel, blank or whitespace-only text, or a dismissed page all add nothing.
  if (!ok || text.empty() || isDismissed()) return;
  _a->strengths.push_back(text);
  _save();
}

void AuditEditor::_editFinding(std::optional<Finding> finding) {
  const Finding start =
      finding ? *finding : Finding(newId(), "C", "", "", "medium", "", true, false);
  auto* sheet = new FindingSheet(_data, start, this);
  // The sheet deletes itself once closed; the finished handler below reads its result before that.
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  connect(sheet, &QDialog::finished, this, [this, sheet](int) {
    const std::optional<Finding> result = sheet->result();
    // An empty result, as from a cancel, changes nothing.
    if (!result || isDismissed()) return;
    auto found = std::find_if(_a->findings.begin(), _a->findings.end(),
                              [&](const Finding& f) { return f.id == result->id; });
    // A finding whose issue trims to nothing is removed if it exists and dropped if it is new.
    // Otherwise it replaces the finding with the same id, or is appended.
    if (!trimmed(result->issue).empty()) {
      if (found != _a->findings.end())
        *found = *result;
      else
        _a->findings.push_back(*result);
    } else if (found != _a->findings.end()) {
      _a->findings.erase(found);
    }
    _save();
  });
  sheet->open();
}

void AuditEditor::_fillZones() {
  // With no Vaastu store the placements are empty.
  const Placements analyzer = _vaastu ? _vaastu->analyzer() : Placements{};
  // A false return leaves the record unsaved and shows a hint instead.
  if (!fillZones(*_a, analyzer)) {
    _say(tq("Place the rooms on the Analyzer tab first."));
    return;
  }
  _save();
  _say(tq("Zones filled from the Analyzer."));
}

void AuditEditor::_suggestFindings() {
  const Placements analyzer = _vaastu ? _vaastu->analyzer() : Placements{};
  if (analyzer.empty()) {
    _say(tq("Place the rooms on the Analyzer tab first."));
    return;
  }
  // Saves even when nothing was added. With out.added = 2 the message reads "2 findings added from
  // the Analyzer."
  const SuggestOutcome out = suggestFindings(*_data, *_a, analyzer);
  _save();
  if (out.added > 0)
    _say(tq("{n} findings added from the Analyzer.")
             .replace(QStringLiteral("{n}"), QString::number(out.added)));
  else
    _say(tq("No wrongly placed rooms on the Analyzer."));
}

void AuditEditor::_say(const QString& text) {
  showFloatingMessage(this, text);
}

void AuditEditor::_pdfReport() {
  const Placements analyzer = _vaastu ? _vaastu->analyzer() : Placements{};
  // The report gets the current Analyzer placements along with the audit.
  downloadAuditPdf(this, *_data, *_a, analyzer);
}

void AuditEditor::_shareSummary() {
  // Shares the plain-text summary that auditText builds from the data and the audit.
  shareText(qs(auditText(*_data, *_a)), tq("Vaastu audit"));
}

}  // namespace vaastu
