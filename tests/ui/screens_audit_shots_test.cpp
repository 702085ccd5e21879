// Pictures of the Site audit tab for looking at by eye: the list, each editor section open, the
// finding sheet and the remedy picker, in both themes, wide and narrow, English and Hindi.
// Saved only when VAASTU_SHOTS_DIR names a folder; otherwise the test only checks that each
// state can be shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTimer>

#include "engine/i18n.h"
#include "screens/audit_editor.h"
#include "screens/audit_screen.h"
#include "screens/audit_widgets.h"
#include "screens/finding_sheet.h"
#include "screens_support.h"
#include "store/practice_store.h"
#include "theme/theme.h"
#include "widgets/card_button.h"
#include "widgets/expandable_card.h"
#include "widgets/hud_background.h"

namespace vaastu {
namespace {

using namespace screentest;

class AuditShots : public ScreenTest {
 protected:
  // Waits for the widget to settle, then grabs it. A null grab fails the test in every run, but a
  // file is written only when dir is set. The name gets ".png" added and is placed in dir, so
  // "en-dark-wide-list" is written as en-dark-wide-list.png.
  void save(QWidget* w, const QString& name) {
    settle(3);
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    if (!dir.isEmpty()) shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
  }
  // Read once for each fixture. When it is empty, every state is still grabbed and checked, but
  // nothing is written to disk.
  QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR");
};

TEST_F(AuditShots, EveryStateInBothThemesSizesAndLanguages) {
  // mkpath also creates any missing parent folders, so the later saves have somewhere to write.
  if (!dir.isEmpty()) QDir().mkpath(dir);
  PracticeStore practice;
  ASSERT_TRUE(waitFor(practice.init()));
  // These placements give the editor's zone fill something to copy for the snack-bar shot.
  store->setAnalyzer("Kitchen", "NE");
  store->setAnalyzer("Master Bedroom", "SW");
  store->setAnalyzer("Living / Drawing Room", "N");

  using Variant = screentest::ShotVariant;
  // The four variants cover each language, theme and size, but not every combination of them. The
  // tag starts every file name that one variant saves.
  const Variant variants[] = {
      {"en", Brightness::Dark, QSize(1280, 800), "en-dark-wide"},
      {"en", Brightness::Light, QSize(600, 900), "en-light-narrow"},
      {"hi", Brightness::Light, QSize(1280, 800), "hi-light-wide"},
      {"hi", Brightness::Dark, QSize(600, 900), "hi-dark-narrow"},
  };
  for (const Variant& v : variants) {
    const QString tag = QString::fromLatin1(v.tag);
    // Declared inside the loop body, so its scope ends with each variant.
    LanguageScope lang(v.lang);
    applyHudTheme(v.brightness);
    ScreenContext context;
    context.vaastu = store.get();
    context.practice = &practice;

    auto* screen = new AuditScreen(context);
    auto* backdrop = new HudBackground(screen);
    host(backdrop, v.size);
    // Set only after host, because window is the fixture's host window, which host fills in.
    context.window = window.get();
    ASSERT_TRUE(waitUntil([screen] { return screen->isLoaded(); }));
    // practice is declared outside the loop, so the sample audits are added on the first pass only
    // and reused by every later variant.
    if (practice.audits().empty()) {
      Audit a("shot1", "2025-03-07", "R. Rao", "2025-03-28");
      a.client = "Anita Mehta";
      a.type = "Flat";
      a.address = "12 Lake Road, Pune";
      a.stages = {"intake", "orientation", "plan_shape"};
      a.concerns = {"Health", "Sleep"};
      a.intake = {{"goal", "Better sleep for the family"}};
      a.summary = "A bright flat with a few fixable issues.";
      a.findings = {Finding("f1", "NE", "Toilet in the north-east", "Drains health", "high",
                            "Keep the door shut and place sea salt", false, true),
                    Finding("f2", "N", "Clutter near the entrance", "", "low", "", true, false)};
      a.strengths = {"Bright, open north-east balcony", "Master bedroom in the south-west"};
      waitFor(practice.upsertAudit(std::make_shared<Audit>(a)));
      // A second audit with empty date and names sits beside the full one in the list.
      Audit b("shot2", "", "", "");
      waitFor(practice.upsertAudit(std::make_shared<Audit>(b)));
    }
    settle();
    save(window.get(), tag + QStringLiteral("-list"));

    // Each section of the editor open on its own.
    auto* row = screen->findChild<CardButton*>(QStringLiteral("audit.row.shot1"));
    ASSERT_NE(row, nullptr);
    row->click();
    settle();
    AuditEditor* e = screen->editor();
    ASSERT_NE(e, nullptr);
    // Sections are indexed 0 to 6. Each pass expands exactly one section and collapses the rest,
    // then scrolls the body so that section is in view. File numbers start at 1, so i = 3 is saved
    // as "-section4".
    for (int i = 0; i < 7; ++i) {
      for (int j = 0; j < 7; ++j) e->section(j)->setExpanded(j == i);
      settle();
      auto* body = e->findChild<QScrollArea*>(QStringLiteral("auditEditor.body"));
      // If the body scroll area is not found, the shot is taken without scrolling.
      if (body) body->ensureWidgetVisible(e->section(i), 0, 0);
      settle();
      save(window.get(), tag + QStringLiteral("-section%1").arg(i + 1));
    }
    // Only the first variant does this. It calls _fillZones directly, not through its button, and
    // opens section 3 to capture the snack bar it raises.
    if (QString::fromLatin1(v.tag) == QStringLiteral("en-dark-wide")) {
      e->_fillZones();
      e->section(3)->setExpanded(true);
      settle();
      save(window.get(), tag + QStringLiteral("-snack"));
    }

    // The finding sheet over the editor, then the remedy picker over the sheet.
    auto* finding = e->findChild<CardButton*>(QStringLiteral("audit.finding.f1"));
    // Section 4 holds the finding rows. It is expanded so that the row found above can be clicked.
    e->section(4)->setExpanded(true);
    settle();
    ASSERT_NE(finding, nullptr);
    finding->click();
    settle();
    auto* sheet = e->findChild<FindingSheet*>();
    ASSERT_NE(sheet, nullptr);
    settle();
    save(sheet, tag + QStringLiteral("-finding"));
    // Queued before _pickRemedy is called, because that call opens a modal picker. This callback
    // waits up to 3000 ms for a RemedyPicker to become the active modal widget, saves it, and
    // closes it so _pickRemedy can return.
    QTimer::singleShot(0, [this, tag] {
      QWidget* modal = nullptr;
      waitUntil(
          [&] {
            return (modal = QApplication::activeModalWidget()) &&
                   qobject_cast<RemedyPicker*>(modal);
          },
          3000);
      // If no modal widget showed within the wait, nothing is saved.
      if (!modal) return;
      save(modal, tag + QStringLiteral("-remedies"));
      modal->close();
    });
    sheet->_pickRemedy();
    sheet->reject();
    settle();
    e->close();
    settle();
    // Releasing the host window lets the next variant start from a fresh screen.
    window.reset();
    settle();
  }
  // Leaves the theme dark whichever variant ran last.
  applyHudTheme(Brightness::Dark);
}

}  // namespace
}  // namespace vaastu
