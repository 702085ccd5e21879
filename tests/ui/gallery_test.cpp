// Renders every building block together in both themes. Saves the pictures when
// VAASTU_GALLERY_DIR names a folder, for looking at them by eye.
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "theme/theme.h"
#include "ui_test_support.h"
#include "widgets/dir_dropdown.h"
#include "widgets/hud_background.h"
#include "widgets/kv_row.h"
#include "widgets/plain_card.h"
#include "widgets/quality_chip.h"
#include "widgets/score_ring.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"

namespace vaastu {
namespace {

// Builds one sample of each building block for the theme in force and returns it wrapped in a
// HudBackground over a TabBody of four cards. Every inner widget is handed to a layout or a card,
// so the caller owns only the returned widget, which the test keeps in a unique_ptr.
QWidget* gallery() {
  auto* chips = new QWidget;
  auto* chipRow = new QHBoxLayout(chips);
  chipRow->setContentsMargins(0, 0, 0, 0);
  // The labels mix capitalised words with a lowercase one and a two-word one, so the picture shows
  // a chip for each kind of spelling.
  for (const char* label : {"Excellent", "good", "Mixed", "Avoid", "Needs attention"})
    chipRow->addWidget(new QualityChip(QString::fromLatin1(label)));
  chipRow->addStretch(1);

  auto* rings = new QWidget;
  auto* ringRow = new QHBoxLayout(rings);
  // The scores take in both ends, 0 and 100, as well as values in between.
  for (int score : {92, 64, 31, 0, 100}) ringRow->addWidget(new ScoreRing(score, 96));
  ringRow->addStretch(1);

  auto* fields = new QWidget;
  auto* fieldColumn = new QVBoxLayout(fields);
  fieldColumn->setContentsMargins(0, 0, 0, 0);
  const QStringList codes{QStringLiteral("N"), QStringLiteral("NE"), QStringLiteral("E")};
  // One dropdown gets an empty second argument and the other gets "NE", one of the codes, so both
  // states are shown.
  fieldColumn->addWidget(new DirDropdown(QStringLiteral("Entrance facing"), QString(), codes, {}));
  fieldColumn->addWidget(
      new DirDropdown(QStringLiteral("Cut corner"), QStringLiteral("NE"), codes, {}));
  fieldColumn->addWidget(
      new KV(QStringLiteral("Governs"), QStringLiteral("Wealth, career and opportunities"), true));
  fieldColumn->addWidget(new KV(QStringLiteral("Colours"), QStringLiteral("Green, blue")));
  auto* buttons = new QHBoxLayout;
  auto* filled = new QPushButton(QStringLiteral("Filled"));
  // The style picks a button's look from these dynamic properties; the unmarked button is the
  // outlined kind, as the cases in the HUD style test show.
  filled->setProperty("variant", QStringLiteral("filled"));
  buttons->addWidget(filled);
  buttons->addWidget(new QPushButton(QStringLiteral("Outlined")));
  auto* chip = new QPushButton(QStringLiteral("Chip"));
  chip->setProperty("chip", true);
  // Checkable and checked, so the chip is drawn in its selected state.
  chip->setCheckable(true);
  chip->setChecked(true);
  buttons->addWidget(chip);
  buttons->addStretch(1);
  fieldColumn->addLayout(buttons);

  auto* body = new TabBody(
      {new SectionCard(QStringLiteral("Quality labels"), "verified", chips),
       new SectionCard(QStringLiteral("Scores"), "speed", rings),
       new SectionCard(QStringLiteral("Inputs"), "edit", fields),
       new PlainCard(QStringLiteral("Nothing saved yet. Start an audit from the button below."))});
  return new HudBackground(body);
}

TEST(Gallery, BuildingBlocksRenderInBothThemes) {
  const QString dir = qEnvironmentVariable("VAASTU_GALLERY_DIR");
  for (Brightness b : {Brightness::Dark, Brightness::Light}) {
    applyHudTheme(b);
    // The gallery is built anew after each theme change, so any widget that reads the theme when
    // it is constructed uses the theme just applied.
    std::unique_ptr<QWidget> w(gallery());
    w->resize(900, 900);
    w->show();
    uitest::settle();
    const QImage shot = w->grab().toImage();
    // grab() returns device pixels, so on a screen with a pixel ratio of 2 the image is 1800 by
    // 1800 rather than 900 by 900.
    EXPECT_EQ(shot.size(), QSize(900, 900) * shot.devicePixelRatio());
    // Pictures are saved only when the variable names a folder; with it unset or empty, nothing is
    // written.
    if (!dir.isEmpty())
      shot.save(QDir(dir).filePath(b == Brightness::Dark ? QStringLiteral("gallery_dark.png")
                                                         : QStringLiteral("gallery_light.png")));
  }
  // The loop ends in the light theme, so the dark theme is applied again for the tests that run
  // after this one.
  applyHudTheme(Brightness::Dark);
}

}  // namespace
}  // namespace vaastu
