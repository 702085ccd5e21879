// The Site audit tab, its editor and the finding sheet, driven through their widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "engine/practice_audit.h"
#include "engine/practice_reports.h"
#include "engine/vaastu_reference.h"
#include "screens/audit_editor.h"
#include "screens/audit_screen.h"
#include "screens/audit_widgets.h"
#include "screens/finding_sheet.h"
#include "screens_support.h"
#include "store/practice_store.h"
#include "utils/practice_content.h"
#include "utils/practice_share.h"
#include "widgets/card_button.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dir_dropdown.h"
#include "widgets/expandable_card.h"
#include "widgets/hud_switch.h"
#include "widgets/share_dialog.h"

namespace vaastu {
namespace {

using namespace screentest;

// Runs `act` on the next modal dialog as soon as it is shown (for dialogs that block).
void onNextModal(std::function<void(QWidget*)> act) {
  // The zero-delay timer fires once the event loop runs. That happens inside the blocking dialog's
  // own loop after the caller opens it, so act can reach the dialog. The wait gives up after 3000
  // ms.
  QTimer::singleShot(0, [act] {
    QWidget* modal = nullptr;
    waitUntil([&] { return (modal = QApplication::activeModalWidget()) != nullptr; }, 3000);
    // A failed ASSERT here returns only from this lambda, so act is skipped and the dialog stays
    // open.
    ASSERT_NE(modal, nullptr);
    // As on a desktop, the dialog is the active window while it is open.
    QApplication::setActiveWindow(modal);
    // Lets the newly activated dialog process its pending events before act touches it.
    settle(2);
    act(modal);
  });
}

class AuditTest : public ScreenTest {
 protected:
  // Each test gets its own PracticeStore. It is awaited through init before the context points at
  // it, and store comes from ScreenTest.
  void SetUp() override {
    ScreenTest::SetUp();
    practice = std::make_unique<PracticeStore>();
    ASSERT_TRUE(waitFor(practice->init()));
    context.vaastu = store.get();
    context.practice = practice.get();
  }
  void TearDown() override {
    // Rejects any dialog a test left visible, for example after a failed assertion, but only when
    // a window was hosted. practice is released last, after the base teardown.
    if (window) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    }
    ScreenTest::TearDown();
    practice.reset();
  }

  // The load wait is an EXPECT, so the screen is returned even if it never reported itself loaded.
  AuditScreen* openScreen(QSize size = QSize(900, 1000)) {
    auto* s = new AuditScreen(context);
    host(s, size);
    context.window = window.get();
    // isLoaded is polled rather than assumed right after hosting.
    EXPECT_TRUE(waitUntil([s] { return s->isLoaded(); }));
    settle();
    return s;
  }

  // Uses the real New audit button. It returns nullptr, and records a failure, if no editor
  // opened.
  AuditEditor* newEditor(AuditScreen* s) {
    QTest::mouseClick(s->newButton(), Qt::LeftButton);
    settle();
    EXPECT_NE(s->editor(), nullptr);
    return s->editor();
  }

  // Stores a copy of audit first, so the list holds a row for it. The row is found by object name,
  // for example id "a1" gives "audit.row.a1", and clicking it opens the editor.
  AuditEditor* editStored(AuditScreen* s, const Audit& audit) {
    auto stored = std::make_shared<Audit>(audit);
    waitFor(practice->upsertAudit(stored));
    settle();
    auto* row = s->findChild<CardButton*>(QStringLiteral("audit.row.") + qs(audit.id));
    EXPECT_NE(row, nullptr);
    if (row) QTest::mouseClick(row, Qt::LeftButton);
    settle();
    return s->editor();
  }

  // Finds a widget by object name. A missing widget fails with its name in the message, and
  // nullptr is still returned.
  template <typename W>
  static W* part(QWidget* root, const QString& name) {
    W* w = root->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }

  // Focuses the field first so the key clicks arrive as a user's typing would.
  static void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClicks(edit, text);
    settle(2);
  }

  // Needs a non-empty list. The tests rely on the newest or most recently stored audit being at
  // the front.
  const Audit& storedFirst() const { return *practice->audits().front(); }

  std::unique_ptr<PracticeStore> practice;
  ScreenContext context;
};

// With no audits stored, the list shows only the New audit button and the empty hint.
TEST_F(AuditTest, EmptyStoreShowsHeaderButtonAndHint) {
  AuditScreen* s = openScreen();
  EXPECT_EQ(s->newButton()->text(), QStringLiteral("New audit"));
  auto* empty = part<QLabel>(s, QStringLiteral("audit.empty"));
  EXPECT_EQ(empty->text(), QStringLiteral("Your audits appear here. They stay on this device."));
}

TEST_F(AuditTest, NewAuditLeftUntouchedStoresNothing) {
  AuditScreen* s = openScreen();
  AuditEditor* e = newEditor(s);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->isVisible());
  EXPECT_FALSE(e->deleteButton()->isVisible());
  EXPECT_EQ(e->titleText(), QStringLiteral("Site audit"));
  // The new audit is dated today in India, with the follow-up three weeks later.
  EXPECT_EQ(e->audit().date, ymd(istToday()));
  // Nothing was typed, so Escape leaves without storing anything. The editor is gone and the empty
  // hint is back.
  QTest::keyClick(e, Qt::Key_Escape);
  settle();
  EXPECT_TRUE(practice->audits().empty());
  EXPECT_EQ(s->editor(), nullptr);
  EXPECT_NE(s->findChild<QLabel*>(QStringLiteral("audit.empty")), nullptr);
}

// The older audit is stored before the editor opens. The typed name must land in a second audit,
// placed ahead of the older one.
TEST_F(AuditTest, TypingANameStoresTheAuditAtTheTop) {
  Audit older("older", "2025-01-02", "", "");
  older.client = "Older";
  AuditScreen* s = openScreen();
  waitFor(practice->upsertAudit(std::make_shared<Audit>(older)));
  AuditEditor* e = newEditor(s);
  // Two leading blanks and one trailing blank, all dropped in the stored name.
  type(part<QLineEdit>(e, QStringLiteral("audit.client")), QStringLiteral("  Mehta "));
  ASSERT_EQ(practice->audits().size(), 2u);
  EXPECT_EQ(storedFirst().client, "Mehta");  // trimmed
  // The Delete button appears only once the audit has been stored.
  EXPECT_TRUE(e->deleteButton()->isVisible());
  EXPECT_EQ(e->titleText(), QStringLiteral("Mehta"));
  // Alt+Left goes back to the list, where the new audit is the first of the two rows.
  QTest::keyClick(e, Qt::Key_Left, Qt::AltModifier);
  settle();
  const QList<CardButton*> rows = namedChildren<CardButton>(s, QStringLiteral("audit.row."));
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0]->findChild<QLabel*>(QStringLiteral("auditTitle"))->text(),
            QStringLiteral("Mehta"));
  // The subtitle joins the type (Home by default), today's date and the number of findings with "
  // · ".
  EXPECT_EQ(
      rows[0]->findChild<QLabel*>(QStringLiteral("auditSubtitle"))->text(),
      QStringLiteral("Home · ") + qs(niceDate(ymd(istToday()))) + QStringLiteral(" · 0 findings"));
}

// A type the dropdown does not know is shown as its first entry, "Home". The stored value stays
// "Houseboat" until the user picks a type.
TEST_F(AuditTest, UnknownTypeShowsTheFirstTypeAndKeepsItsOwn) {
  Audit a("a1", "2025-03-07", "", "");
  a.type = "Houseboat";
  AuditScreen* s = openScreen();
  AuditEditor* e = editStored(s, a);
  ASSERT_NE(e, nullptr);
  auto* typeField = part<DirDropdown>(e, QStringLiteral("audit.type"));
  EXPECT_EQ(typeField->currentValue(), QStringLiteral("Home"));
  // Another change stores the audit with its own type untouched.
  type(part<QLineEdit>(e, QStringLiteral("audit.phone")), QStringLiteral("98"));
  EXPECT_EQ(storedFirst().type, "Houseboat");
  choose(typeField->comboBox(), QStringLiteral("Shop"));
  EXPECT_EQ(storedFirst().type, "Shop");
}

// Both rooms end up in the S zone's "there" field, the kitchen from SSE and the bedroom from S. A
// second fill must not repeat them.
TEST_F(AuditTest, FillFromAnalyzerTwiceAddsEachRoomOnce) {
  store->setAnalyzer("Kitchen", "SSE");
  store->setAnalyzer("Master Bedroom", "S");
  AuditScreen* s = openScreen();
  AuditEditor* e = newEditor(s);
  auto* fill = part<QPushButton>(e, QStringLiteral("audit.fillZones"));
  QTest::mouseClick(fill, Qt::LeftButton);
  settle();
  auto* south = part<QLineEdit>(e, QStringLiteral("audit.zone.S.there"));
  EXPECT_EQ(south->text(), QStringLiteral("Kitchen, Master Bedroom"));
  QTest::mouseClick(fill, Qt::LeftButton);
  settle();
  EXPECT_EQ(south->text(), QStringLiteral("Kitchen, Master Bedroom"));
  ASSERT_EQ(practice->audits().size(), 1u);
  // Zones are keyed first by zone code, then by field name.
  EXPECT_EQ(storedFirst().zones.at("S").at("there"), "Kitchen, Master Bedroom");
  auto* snack = window->findChild<QLabel*>(QStringLiteral("snackBar"));
  ASSERT_NE(snack, nullptr);
  EXPECT_EQ(snack->text(), QStringLiteral("Zones filled from the Analyzer."));
}

// With nothing placed on the Analyzer, both buttons only show the snack bar. No audit is created.
TEST_F(AuditTest, FillAndSuggestWithNothingPlacedOnlySaySo) {
  AuditScreen* s = openScreen();
  AuditEditor* e = newEditor(s);
  for (const char* name : {"audit.fillZones", "audit.suggest"}) {
    QTest::mouseClick(part<QPushButton>(e, QString::fromLatin1(name)), Qt::LeftButton);
    settle();
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("snackBar"))->text(),
              QStringLiteral("Place the rooms on the Analyzer tab first."));
  }
  EXPECT_TRUE(practice->audits().empty());
}

// The kitchen in NE becomes a finding, and the bedroom in SW becomes a strength. A second Suggest
// adds neither again and changes the message instead.
TEST_F(AuditTest, SuggestTwiceAddsFindingsAndStrengthsOnce) {
  store->setAnalyzer("Kitchen", "NE");
  store->setAnalyzer("Master Bedroom", "SW");
  AuditScreen* s = openScreen();
  AuditEditor* e = newEditor(s);
  auto* suggest = part<QPushButton>(e, QStringLiteral("audit.suggest"));
  QTest::mouseClick(suggest, Qt::LeftButton);
  settle();
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("snackBar"))->text(),
            QStringLiteral("1 findings added from the Analyzer."));
  QTest::mouseClick(suggest, Qt::LeftButton);
  settle();
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("snackBar"))->text(),
            QStringLiteral("No wrongly placed rooms on the Analyzer."));
  ASSERT_EQ(storedFirst().findings.size(), 1u);
  EXPECT_EQ(storedFirst().findings[0].issue, "Kitchen — North-east");
  EXPECT_EQ(storedFirst().strengths, (std::vector<std::string>{"Master Bedroom — South-west"}));
  const QList<CardButton*> rows = namedChildren<CardButton>(e, QStringLiteral("audit.finding."));
  ASSERT_EQ(rows.size(), 1);
  // A suggested finding is shown with the High chip.
  EXPECT_EQ(rows[0]->findChild<SevChip*>()->severity(), QStringLiteral("High"));
  // Section headers show counts: section 4 counts findings and section 5 counts strengths.
  EXPECT_EQ(e->section(4)->header()->subtitle(), QStringLiteral("1"));
  EXPECT_EQ(e->section(5)->header()->subtitle(), QStringLiteral("1"));
}

// name becomes the suffix of the instantiated test's name.
struct SuggestLangCase {
  std::string name;
  const char* lang;
  std::string issue;
};

class AuditSuggestLanguage : public AuditTest,
                             public ::testing::WithParamInterface<SuggestLangCase> {};

// Suggestions take the text of the language in scope. Hindi gives Devanagari and Tamil falls back
// to English, while the zone is always stored as its code, "NE".
TEST_P(AuditSuggestLanguage, SuggestionsAreStoredInThePdfLanguage) {
  LanguageScope scope(GetParam().lang);
  store->setAnalyzer("Kitchen", "NE");
  AuditScreen* s = openScreen();
  AuditEditor* e = newEditor(s);
  QTest::mouseClick(part<QPushButton>(e, QStringLiteral("audit.suggest")), Qt::LeftButton);
  settle();
  ASSERT_EQ(storedFirst().findings.size(), 1u);
  EXPECT_EQ(storedFirst().findings[0].issue, GetParam().issue);
  EXPECT_EQ(storedFirst().findings[0].zone, "NE");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AuditSuggestLanguage,
    ::testing::Values(SuggestLangCase{"HindiIsDevanagari", "hi", "रसोई — उत्तर-पूर्व"},
                      SuggestLangCase{"TamilGivesEnglish", "ta", "Kitchen — North-east"}),
    [](const auto& info) { return info.param.name; });

class AuditFindingTest : public AuditTest {
 protected:
  // Stores an audit with findings f1 (high impact) and f2 (low), then opens its editor.
  AuditEditor* editorWithFinding() {
    Audit a("a1", "2025-03-07", "", "");
    a.findings = {Finding("f1", "NE", "Toilet", "", "high", "Shut", false, false),
                  Finding("f2", "N", "Clutter", "", "low", "", true, false)};
    AuditScreen* s = openScreen();
    return editStored(s, a);
  }
  // Clicks the row named "audit.finding.<id>". The sheet it opens is looked up as a child of the
  // editor.
  FindingSheet* openFinding(AuditEditor* e, const char* id) {
    auto* row = part<CardButton>(e, QStringLiteral("audit.finding.") + QString::fromLatin1(id));
    row->click();
    settle();
    auto* sheet = e->findChild<FindingSheet*>();
    EXPECT_NE(sheet, nullptr);
    return sheet;
  }
  // Finding ids in stored order, so a test can check both which findings remain and their order.
  static std::vector<std::string> ids(const Audit& a) {
    std::vector<std::string> out;
    for (const auto& f : a.findings) out.push_back(f.id);
    return out;
  }
};

// Saving with an empty issue removes f1 instead of storing a blank finding.
TEST_F(AuditFindingTest, EmptyingTheIssueAndSavingDeletesTheFinding) {
  AuditEditor* e = editorWithFinding();
  FindingSheet* sheet = openFinding(e, "f1");
  ASSERT_NE(sheet, nullptr);
  sheet->issueField()->clear();
  QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(ids(storedFirst()), (std::vector<std::string>{"f2"}));
}

// The edited issue text is ignored: Delete removes f2 regardless.
TEST_F(AuditFindingTest, DeleteRemovesTheFindingWhateverTheFieldsHold) {
  AuditEditor* e = editorWithFinding();
  FindingSheet* sheet = openFinding(e, "f2");
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(sheet->deleteButton(), nullptr);
  type(sheet->issueField(), QStringLiteral(" more"));
  QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(ids(storedFirst()), (std::vector<std::string>{"f1"}));
}

// Back and Escape both drop the typed "XYZ". The stored audit is compared with a copy taken before
// the sheet opened.
TEST_F(AuditFindingTest, BackAndDismissChangeNothing) {
  AuditEditor* e = editorWithFinding();
  const Audit before = storedFirst();
  FindingSheet* sheet = openFinding(e, "f1");
  type(sheet->issueField(), QStringLiteral("XYZ"));
  QTest::mouseClick(sheet->backButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(storedFirst(), before);
  sheet = openFinding(e, "f1");
  type(sheet->issueField(), QStringLiteral("XYZ"));
  // The sheet is made the active window so Escape reaches the sheet and not the editor.
  QApplication::setActiveWindow(sheet);
  settle(2);
  QTest::keyClick(sheet->issueField(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(storedFirst(), before);
  EXPECT_TRUE(e->isVisible());  // Esc closed the sheet, not the page under it
}

// A new finding has no Delete button. It defaults to zone C, medium impact and reversible, which
// gives the Low chip. Saving it with an empty issue leaves the count at 2.
TEST_F(AuditFindingTest, NewFindingHasNoDeleteAndAnEmptyIssueAddsNothing) {
  AuditEditor* e = editorWithFinding();
  QTest::mouseClick(part<QPushButton>(e, QStringLiteral("audit.addFinding")), Qt::LeftButton);
  settle();
  auto* sheet = e->findChild<FindingSheet*>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->deleteButton(), nullptr);
  EXPECT_EQ(sheet->zoneField()->currentValue(), QStringLiteral("C"));
  EXPECT_EQ(sheet->sevChip()->severity(), QStringLiteral("Low"));  // medium, reversible
  QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(storedFirst().findings.size(), 2u);
}

// The chip follows impact and reversibility. Medium and reversible gives Low, high and reversible
// gives Medium, and high and not reversible gives High. The saved finding goes to the end of the
// list.
TEST_F(AuditFindingTest, ChipFollowsImpactAndSwitchesAndANewFindingIsAppended) {
  AuditEditor* e = editorWithFinding();
  QTest::mouseClick(part<QPushButton>(e, QStringLiteral("audit.addFinding")), Qt::LeftButton);
  settle();
  auto* sheet = e->findChild<FindingSheet*>();
  ASSERT_NE(sheet, nullptr);
  type(sheet->issueField(), QStringLiteral("Damp wall"));
  sheet->findChild<QRadioButton*>(QStringLiteral("findingSheet.impact.high"))->click();
  EXPECT_EQ(sheet->sevChip()->severity(), QStringLiteral("Medium"));
  sheet->reversibleSwitch()->click();
  EXPECT_EQ(sheet->sevChip()->severity(), QStringLiteral("High"));
  QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
  settle();
  ASSERT_EQ(storedFirst().findings.size(), 3u);
  const Finding& f = storedFirst().findings.back();
  EXPECT_EQ(f.issue, "Damp wall");
  EXPECT_EQ(f.impact, "high");
  EXPECT_FALSE(f.reversible);
}

// The callback is queued before the click because the picker blocks. It expects 16 rows and picks
// row 7, whose remedy text replaces f1's "Shut" in the field and then in the store.
TEST_F(AuditFindingTest, PickingARemedyReplacesWhatWasTyped) {
  AuditEditor* e = editorWithFinding();
  FindingSheet* sheet = openFinding(e, "f1");
  onNextModal([](QWidget* modal) {
    auto* picker = qobject_cast<RemedyPicker*>(modal);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(namedChildren<CardButton>(picker, QStringLiteral("remedyPicker.row.")).size(), 16);
    picker->findChild<CardButton*>(QStringLiteral("remedyPicker.row.7"))->click();
  });
  QTest::mouseClick(sheet->pickRemedyButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(sheet->remedyField()->toPlainText(), qs(remedyTable()[7].remedy));
  QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(storedFirst().findings[0].remedy, std::string(remedyTable()[7].remedy));
}

// Each remove button acts on its own position. Removing index 2 drops only the last "Bright", and
// the buttons are fetched again before the next click because the first click changes the rows.
TEST_F(AuditTest, DuplicateStrengthsAreRemovedOneAtATime) {
  Audit a("a1", "2025-03-07", "", "");
  a.strengths = {"Bright", "Quiet", "Bright"};
  AuditScreen* s = openScreen();
  AuditEditor* e = editStored(s, a);
  auto removes = namedChildren<QToolButton>(e, QStringLiteral("audit.strength.remove"));
  ASSERT_EQ(removes.size(), 3);
  removes[2]->click();
  settle();
  EXPECT_EQ(storedFirst().strengths, (std::vector<std::string>{"Bright", "Quiet"}));
  removes = namedChildren<QToolButton>(e, QStringLiteral("audit.strength.remove"));
  removes[0]->click();
  settle();
  EXPECT_EQ(storedFirst().strengths, (std::vector<std::string>{"Quiet"}));
}

// Backing out of the dialog stores nothing, not even the new audit. A second try types padded text
// and accepts it with Return, and the strength is stored trimmed.
TEST_F(AuditTest, AddStrengthTakesTheTrimmedTextAndBackAddsNothing) {
  AuditScreen* s = openScreen();
  AuditEditor* e = newEditor(s);
  auto* add = part<QPushButton>(e, QStringLiteral("audit.addStrength"));
  onNextModal([](QWidget* modal) {
    modal->findChild<QPushButton*>(QStringLiteral("addStrengthDialog.back"))->click();
  });
  add->click();
  settle();
  EXPECT_TRUE(practice->audits().empty());
  onNextModal([](QWidget* modal) {
    auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("addStrengthDialog.text"));
    QTest::keyClicks(edit, QStringLiteral("  Open centre "));
    QTest::keyClick(edit, Qt::Key_Return);
  });
  add->click();
  settle();
  EXPECT_EQ(storedFirst().strengths, (std::vector<std::string>{"Open centre"}));
}

// Escape dismisses the picker and leaves the stored audit as it was. Choosing a day and OK stores
// it in ISO form, and the label shows day, short month and year.
TEST_F(AuditTest, DismissedDatePickerChangesNothingAndPickingStoresTheDate) {
  Audit a("a1", "2019-05-01", "", "");
  AuditScreen* s = openScreen();
  AuditEditor* e = editStored(s, a);
  auto* date = part<CardButton>(e, QStringLiteral("audit.date"));
  const Audit before = storedFirst();
  onNextModal([](QWidget* modal) {
    auto* cal = modal->findChild<QCalendarWidget*>();
    // A stored date before the span opens on its first day.
    EXPECT_EQ(cal->selectedDate(), QDate(2020, 1, 1));
    EXPECT_EQ(cal->maximumDate(), QDate(2100, 1, 1));
    QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
  });
  date->click();
  settle();
  EXPECT_EQ(storedFirst(), before);
  onNextModal([](QWidget* modal) {
    modal->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2025, 3, 7));
    modal->findChild<QPushButton*>(QStringLiteral("datePicker.ok"))->click();
  });
  date->click();
  settle();
  EXPECT_EQ(storedFirst().date, "2025-03-07");
  EXPECT_EQ(date->findChild<QLabel*>(QStringLiteral("dateValue"))->text(),
            QStringLiteral("7 Mar 2025"));
}

// Delete opens a confirmation first. Back leaves the audit in place. Confirm removes it, and the
// editor closes later, so its absence is polled for.
TEST_F(AuditTest, DeleteAsksFirstAndClosesTheEditorAfterRemoving) {
  Audit a("a1", "2025-03-07", "", "");
  a.client = "Mehta";
  AuditScreen* s = openScreen();
  AuditEditor* e = editStored(s, a);
  ASSERT_TRUE(e->deleteButton()->isVisible());
  e->deleteButton()->click();
  settle();
  // Scans every widget for a visible ConfirmDialog and returns nullptr if there is none.
  auto openDialog = [] {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* d = qobject_cast<ConfirmDialog*>(w); d && d->isVisible()) return d;
    return static_cast<ConfirmDialog*>(nullptr);
  };
  auto* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Delete this audit?"));
  dialog->backButton()->click();
  settle();
  EXPECT_EQ(practice->audits().size(), 1u);
  e->deleteButton()->click();
  settle();
  dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->confirmButton()->click();
  EXPECT_TRUE(waitUntil([&] { return s->editor() == nullptr; }));
  EXPECT_TRUE(practice->audits().empty());
}

// The action plan groups lines by severity, with High first even though f2 is stored second. A
// line shows the remedy when there is one and the issue otherwise, so f2 gives "Keep it shut" and
// f1 gives "Clutter". With no medium-severity finding, no Medium label exists.
TEST_F(AuditTest, ReportShowsTheActionPlanBySeverity) {
  Audit a("a1", "2025-03-07", "", "");
  a.findings = {Finding("f1", "N", "Clutter", "", "low", "", true, false),
                Finding("f2", "NE", "Toilet", "", "high", "Keep it shut", false, false)};
  AuditScreen* s = openScreen();
  AuditEditor* e = editStored(s, a);
  EXPECT_TRUE(e->section(6)->isExpanded());  // a stored audit opens on its report
  EXPECT_FALSE(e->section(0)->isExpanded());
  auto* high = part<QLabel>(e, QStringLiteral("audit.action.High"));
  EXPECT_EQ(high->text(), QStringLiteral("Act within a week: these touch the client's concern or "
                                         "cannot easily be undone."));
  EXPECT_EQ(e->findChild<QLabel*>(QStringLiteral("audit.action.Medium")), nullptr);
  QStringList lines;
  for (QLabel* l : namedChildren<QLabel>(e, QStringLiteral("audit.actionLine"))) lines << l->text();
  EXPECT_EQ(lines, qsl({"• Keep it shut", "• Clutter"}));
}

// "Share summary" hands the audit text to the desktop's share dialog, as the other practice
// tools do, with the subject "Vaastu audit".
TEST_F(AuditTest, ShareSummaryOpensTheShareDialogWithTheAuditText) {
  // Routes sharing through ShareDialog. The test clears the presenter again at its end.
  installShareDialog();
  Audit a("a1", "2025-03-07", "Rao", "");
  a.client = "Mehta & Sons";
  a.summary = "Two findings, one urgent.";
  a.findings = {Finding("f2", "NE", "Toilet", "", "high", "Keep it shut", false, false)};
  AuditScreen* s = openScreen();
  AuditEditor* e = editStored(s, a);
  ASSERT_NE(e, nullptr);
  auto* share = part<QPushButton>(e, QStringLiteral("audit.share"));
  ASSERT_NE(share, nullptr);
  // The clipboard is cleared first so the empty-clipboard check below means something.
  QApplication::clipboard()->clear();
  share->click();
  ShareDialog* dialog = nullptr;
  // The share dialog is found among the visible top-level windows.
  ASSERT_TRUE(waitUntil([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<ShareDialog*>(w); d && d->isVisible()) dialog = d;
    return dialog != nullptr;
  }));
  EXPECT_EQ(dialog->subject(), QStringLiteral("Vaastu audit"));
  // The dialog text must match auditText for the loaded practice content and the same audit.
  EXPECT_EQ(dialog->text(), qs(auditText(*loadPracticeContent().result(), a)));
  EXPECT_TRUE(dialog->text().contains(QStringLiteral("Mehta & Sons")));
  EXPECT_TRUE(dialog->text().contains(QStringLiteral("Keep it shut")));
  // Nothing reaches the clipboard until the user picks Copy.
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
  // A picture of the dialog is saved only when VAASTU_SHOTS_DIR is set.
  if (const QString shots = qEnvironmentVariable("VAASTU_SHOTS_DIR"); !shots.isEmpty()) {
    settle();
    QDir().mkpath(shots);
    dialog->grab().save(QDir(shots).filePath(QStringLiteral("audit-share-dialog.png")));
  }
  dialog->closeButton()->click();
  // Empties the share presenter so it does not carry over into later tests.
  setSharePresenter({});
}

}  // namespace
}  // namespace vaastu
