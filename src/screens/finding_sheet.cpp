/*
 * Implements the modal finding sheet and the remedy picker it opens. FindingSheet edits a private
 * copy _f of the given finding. The zone drop-down, the impact radios and both switches write into
 * _f as they change, and the three text fields reach _f only when _out reads them at close. Impact
 * and the switches also recompute the severity chip. Save and Delete close through _closeWith with
 * the trimmed copy (Delete after emptying the issue), while Back and dismissal leave result()
 * empty. RemedyPicker is a separate dialog listing the rows of remedyTable; clicking a row records
 * its remedy and accepts.
 */
#include "screens/finding_sheet.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/practice_audit.h"
#include "engine/practice_reports.h"
#include "engine/practice_scoring.h"
#include "engine/vaastu_reference.h"
#include "i18n/i18n.h"
#include "screens/audit_widgets.h"
#include "theme/theme.h"
#include "widgets/card_button.h"
#include "widgets/clamped_text.h"
#include "widgets/dir_dropdown.h"
#include "widgets/emoji_label.h"
#include "widgets/hud_label.h"
#include "widgets/hud_switch.h"
#include "widgets/icons.h"

namespace vaastu {

namespace {

// Fits a sheet to the window it opens over: a comfortable reading width, never taller than
// the window.
void sizeToWindow(QDialog* dialog, QWidget* parent, int preferredWidth, int contentHeight) {
  // Width is the preferred width unless the window is narrower: window width minus 32, but at
  // least 320. With a 500 px window and 620 preferred this gives min(620, max(320, 468)) = 468.
  // Height is the content height capped at window height minus 40 (at least 320), and that cap
  // also becomes the maximum height. With no parent a 1000 by 800 window is assumed.
  QWidget* window = parent ? parent->window() : nullptr;
  const QSize avail = window ? window->size() : QSize(1000, 800);
  const int w = std::min(preferredWidth, std::max(320, avail.width() - 32));
  const int h = std::max(320, avail.height() - 40);
  // The user can shrink the sheet down to 360 px, or to the computed width when that is already
  // narrower.
  dialog->setMinimumWidth(std::min(w, 360));
  dialog->resize(w, std::min(h, contentHeight));
  dialog->setMaximumHeight(h);
}

}  // namespace

FindingSheet::FindingSheet(std::shared_ptr<const PracticeData> data, const Finding& finding,
                           QWidget* parent)
    : QDialog(parent), _data(std::move(data)), _f(Finding::fromJson(finding.toJson())) {
  setObjectName(QStringLiteral("findingSheet"));
  setWindowTitle(tq("Finding"));
  setModal(true);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(20, 18, 20, 8);
  col->setSpacing(12);
  scroll->setWidget(content);
  outer->addWidget(scroll, 1);

  // 1. Title and the live severity.
  auto* head = new QHBoxLayout;
  auto* title = hudLabel(tq("Finding"), TextStyle::TitleLarge);
  title->setObjectName(QStringLiteral("findingSheet.title"));
  head->addWidget(title, 1);
  // The chip starts from the copy's impact, reversibility and relevance. _refreshChip recomputes
  // it each time one of those three changes.
  _chip = new SevChip(qs(severity(_f.impact, _f.reversible, _f.relevant)));
  head->addWidget(_chip, 0, Qt::AlignVCenter);
  col->addLayout(head);

  // 2. Zone.
  const std::vector<std::string> zones = _data->zones();
  // One item for each zone the data lists, in that order, labelled with zoneName, or with the bare
  // code when zoneName gives nothing.
  DirDropdown::Items items;
  for (const std::string& code : zones)
    items.emplace_back(qs(code), tq(_data->zoneName(code).value_or(code)));
  const bool known = std::find(zones.begin(), zones.end(), _f.zone) != zones.end();
  // A zone the data does not list is shown as "C". _f.zone keeps its old value until the user
  // picks a zone in the drop-down.
  _zone = new DirDropdown(tq("Zone"), items, tq("Select…"), qs(known ? _f.zone : std::string("C")),
                          [this](const QString& code) { _f.zone = code.toStdString(); });
  _zone->setObjectName(QStringLiteral("findingSheet.zone"));
  col->addWidget(_zone);

  // 3, 4. What and why.
  _issue = new QLineEdit(qs(_f.issue));
  // The line edits hold only their text. _out copies it into _f, trimmed, when the sheet closes
  // with Save or Delete.
  _issue->setObjectName(QStringLiteral("findingSheet.issue"));
  col->addWidget(labelledField(tq("What is wrong"), _issue));
  _reason = new QLineEdit(qs(_f.reason));
  _reason->setObjectName(QStringLiteral("findingSheet.reason"));
  col->addWidget(labelledField(tq("Why it matters (optional)"), _reason));

  // 5. Impact.
  auto* impactLabel = hudLabel(tq("Impact"), TextStyle::TitleSmall);
  impactLabel->setFont(hudFont(14, 600, 0, impactLabel->text()));
  col->addWidget(impactLabel);
  _impact = new QButtonGroup(this);
  _impact->setExclusive(true);
  auto* impactRow = new QVBoxLayout;
  impactRow->setSpacing(2);
  // One radio for each impact level, in data order. The radio whose key equals _f.impact starts
  // checked; if none matches, none is checked.
  for (const ImpactLevel& item : _data->impact()) {
    const QString key = qs(item.key);
    auto* radio = new QRadioButton(tq(item.label));
    radio->setObjectName(QStringLiteral("findingSheet.impact.") + key);
    radio->setProperty("impact", key);
    // Checked before the toggled connection exists, so setting up the radios neither writes _f nor
    // refreshes the chip.
    radio->setChecked(key.toStdString() == _f.impact);
    _impact->addButton(radio);
    impactRow->addWidget(radio);
    connect(radio, &QRadioButton::toggled, this, [this, key](bool on) {
      // In an exclusive group a switch also toggles the old button off. Only the newly checked
      // radio writes its key.
      if (!on) return;
      _f.impact = key.toStdString();
      _refreshChip();
    });
  }
  col->addLayout(impactRow);

  // 6, 7. The two switches.
  auto switchRow = [col](const QString& text, const QString& name, bool on) {
    // Adds a row to the column with a wrapped, non-interactive label and a HudSwitch, and returns
    // the switch so the caller can connect it.
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* label = wrapLabel(text, TextStyle::BodyMedium);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    row->addWidget(label, 1);
    auto* sw = new HudSwitch(text);
    sw->setObjectName(name);
    sw->setChecked(on);
    row->addWidget(sw, 0, Qt::AlignVCenter);
    col->addLayout(row);
    return sw;
  };
  _reversible = switchRow(tq("Can be fixed without demolition"),
                          QStringLiteral("findingSheet.reversible"), _f.reversible);
  // Each switch writes its flag into the copy and refreshes the chip straight away.
  connect(_reversible, &HudSwitch::toggled, this, [this](bool on) {
    _f.reversible = on;
    _refreshChip();
  });
  _relevant = switchRow(tq("Linked to the client's concern"),
                        QStringLiteral("findingSheet.relevant"), _f.relevant);
  connect(_relevant, &HudSwitch::toggled, this, [this](bool on) {
    _f.relevant = on;
    _refreshChip();
  });

  // 8. Remedy with the picker.
  _remedy = new GrowingTextEdit(2);
  _remedy->setObjectName(QStringLiteral("findingSheet.remedy"));
  _remedy->setPlainText(qs(_f.remedy));
  _pick = new QToolButton;
  _pick->setObjectName(QStringLiteral("findingSheet.pickRemedy"));
  _pick->setIcon(icon("healing", 20, QColor(hud::accent)));
  _pick->setIconSize(QSize(20, 20));
  _pick->setToolTip(tq("Pick a remedy"));
  _pick->setAccessibleName(tq("Pick a remedy"));
  _pick->setAutoRaise(true);
  _pick->setCursor(Qt::PointingHandCursor);
  connect(_pick, &QToolButton::clicked, this, &FindingSheet::_pickRemedy);
  auto* remedyBox = new QWidget;
  auto* remedyRow = new QHBoxLayout(remedyBox);
  remedyRow->setContentsMargins(0, 0, 0, 0);
  remedyRow->setSpacing(6);
  remedyRow->addWidget(_remedy, 1);
  remedyRow->addWidget(_pick, 0, Qt::AlignTop);
  auto* remedyField = labelledField(tq("Remedy"), remedyBox);
  _remedy->setAccessibleName(tq("Remedy"));
  col->addWidget(remedyField);
  col->addStretch(1);

  // 9. Buttons, outside the scrolling part so they are always at hand.
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(20, 8, 20, 16);
  // Delete is offered only when the finding passed in had a non-blank issue. The original is
  // tested, not the copy, so typing in the issue field does not add or remove the button.
  if (!trimmed(finding.issue).empty()) {
    _delete = new QPushButton(icon("delete", 18, QColor(hud::bad)), tq("Delete"));
    _delete->setObjectName(QStringLiteral("findingSheet.delete"));
    _delete->setProperty("variant", QStringLiteral("text"));
    connect(_delete, &QPushButton::clicked, this, [this] {
      // Emptying the issue field makes _out return a finding with an empty issue. That is all that
      // tells a delete apart from a save in result().
      _issue->clear();
      _closeWith(_out());
    });
    buttons->addWidget(_delete);
  }
  buttons->addStretch(1);
  _back = new QPushButton(tq("Back"));
  _back->setObjectName(QStringLiteral("findingSheet.back"));
  _back->setProperty("variant", QStringLiteral("text"));
  // Back closes with no result, just as dismissing the sheet does.
  connect(_back, &QPushButton::clicked, this, [this] { _closeWith(std::nullopt); });
  buttons->addWidget(_back);
  _save = new QPushButton(tq("Save"));
  _save->setObjectName(QStringLiteral("findingSheet.save"));
  _save->setProperty("variant", QStringLiteral("filled"));
  // As the default button, Save is pressed by Enter in the line edits.
  _save->setDefault(true);
  _save->setAutoDefault(true);
  connect(_save, &QPushButton::clicked, this, [this] { _closeWith(_out()); });
  buttons->addWidget(_save);
  outer->addLayout(buttons);

  // Dismissing the sheet (Esc, the window's close button) counts as Back.
  connect(this, &QDialog::rejected, this, [this] { _result.reset(); });
  // The whole sheet when the window is tall enough; the buttons row is about 70 px.
  content->setMinimumWidth(0);
  // The content is measured at the width the sheet will get: 620 px, or the window width minus 32
  // when that is smaller.
  const int contentWidth = std::min(620, parent ? parent->window()->width() - 32 : 620);
  const int contentHeight = content->hasHeightForWidth() ? content->heightForWidth(contentWidth)
                                                         : content->sizeHint().height();
  // The measured height plus the buttons row goes to sizeToWindow, which caps it at the window's
  // height.
  sizeToWindow(this, parent, 620, contentHeight + 72);
}

void FindingSheet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus goes to the issue field only when the issue is blank, which is the case for a new
  // finding.
  if (trimmed(_f.issue).empty()) _issue->setFocus();
}

Finding FindingSheet::_out() {
  // _out writes the trimmed texts into _f itself and then returns a copy, so calling it twice
  // gives the same result.
  _f.issue = trimmed(_issue->text().toStdString());
  _f.reason = trimmed(_reason->text().toStdString());
  _f.remedy = trimmed(_remedy->toPlainText().toStdString());
  return _f;
}

void FindingSheet::_refreshChip() {
  _chip->setSeverity(qs(severity(_f.impact, _f.reversible, _f.relevant)));
}

void FindingSheet::_closeWith(std::optional<Finding> result) {
  // Any result accepts and an empty one rejects. reject() emits rejected, whose slot resets
  // _result again, so a rejected sheet always ends with no result.
  _result = std::move(result);
  if (_result)
    accept();
  else
    reject();
}

void FindingSheet::_pickRemedy() {
  // On the heap and watched: the sheet may be closed under the list (its page went away).
  QPointer<RemedyPicker> picker = new RemedyPicker(this);
  // exec() runs a nested event loop. The picker is a child of the sheet, so it can be destroyed
  // while that loop runs.
  picker->exec();
  // If the picker is gone, the QPointer is null and nothing more is read from it or done to the
  // sheet.
  if (!picker) return;
  const std::optional<std::string> picked = picker->picked();
  // Deleted as soon as its answer is read. Otherwise, as a child, it would stay alive as long as
  // the sheet.
  delete picker;
  if (!picked) return;
  // The picked remedy replaces whatever remedy text had been typed, and focus moves to that field.
  _remedy->setPlainText(qs(*picked));
  _remedy->setFocus();
}

// ---------------------------------------------------------------------------------------------

RemedyPicker::RemedyPicker(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("remedyPicker"));
  setWindowTitle(tq("Pick a remedy"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* heading = hudLabel(tq("Pick a remedy"), TextStyle::TitleMedium);
  heading->setContentsMargins(20, 16, 20, 4);
  outer->addWidget(heading);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(16, 8, 16, 16);
  col->setSpacing(8);
  // The running index gives each row a distinct object name in table order.
  int index = 0;
  for (const RemedyRow& r : remedyTable()) {
    auto* row = new CardButton;
    row->setObjectName(QStringLiteral("remedyPicker.row.") + QString::number(index++));
    row->setAccessibleName(tq(r.dosha));
    row->setAccessibleDescription(tq(r.remedy));
    // The emoji column is added only for rows that have an icon, so rows without one start with
    // their text.
    if (!r.icon.empty()) row->row()->addWidget(emojiLabel(r.icon, 20), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = wrapLabel(tq(r.dosha), TextStyle::BodyMedium);
    title->setFont(hudFont(14, 700, 0, title->text()));
    title->setTextInteractionFlags(Qt::NoTextInteraction);
    texts->addWidget(title);
    // At most two lines of the remedy, cut with an ellipsis.
    const QString remedyText = tq(r.remedy);
    auto* remedy = new ClampedText(remedyText, textFont(TextStyle::BodySmall, remedyText),
                                   currentHudTheme().onSurfaceVariant, 2);
    texts->addWidget(remedy);
    row->row()->addLayout(texts, 1);
    // The lambda captures its own std::string copy of the row's remedy key.
    const std::string remedyKey(r.remedy);
    connect(row, &CardButton::clicked, this, [this, remedyKey] {
      // A click stores pt of the key and accepts. Dismissing the picker leaves _picked empty.
      _picked = pt(remedyKey);
      accept();
    });
    col->addWidget(row);
  }
  scroll->setWidget(content);
  outer->addWidget(scroll, 1);
  // Sized by the main window, not by the sheet it opens over.
  QWidget* window = parent;
  while (window && window->parentWidget()) window = window->parentWidget();
  // Sized from the top-level ancestor, not the sheet. Height is the window minus 60 (at least 360,
  // at most 720), and width is the window minus 48 (between 320 and 560). A 1200 by 900 window
  // gives 560 by 720. Without a parent the picker is 560 by 640.
  const int h = window ? std::max(360, window->height() - 60) : 640;
  const int w = window ? std::min(560, std::max(320, window->width() - 48)) : 560;
  resize(w, std::min(h, 720));
}

}  // namespace vaastu
