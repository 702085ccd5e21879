// Texts the user meets in every language and cards that say each thing once: the toolkit's own
// dialog texts, the line under a card's title while it is open, a score ring beside its band.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "engine/i18n.h"
#include "engine/vaastu.h"
#include "i18n/qt_translations.h"
#include "screens/remedies_screen.h"
#include "screens/rooms_screen.h"
#include "screens_support.h"
#include "theme/theme.h"
#include "widgets/clamped_text.h"
#include "widgets/expandable_card.h"
#include "widgets/quality_chip.h"
#include "widgets/score_card.h"
#include "widgets/score_ring.h"

namespace vaastu {
namespace {

using namespace screentest;

class ToolkitTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loadCatalogue(
        R"({"hi": {"Close": "बंद करें", "&Open": "खोलें", "Look in:": "यहाँ देखें:",
                   "Cancel": "रद्द करें", "Name": "नाम"}})"));
    qApp->installTranslator(&_translator);
  }
  void TearDown() override {
    qApp->removeTranslator(&_translator);
    setCurrentLanguage("en");
    ASSERT_TRUE(loadCatalogue(uitest::packagedCatalogue()));
  }
  CatalogueTranslator _translator;
};

TEST_F(ToolkitTexts, DialogButtonsAndFileDialogSpeakTheCurrentLanguage) {
  LanguageScope hindi("hi");
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Close);
  EXPECT_EQ(box.button(QMessageBox::Close)->text(), QStringLiteral("बंद करें"));

  QFileDialog dialog(nullptr, QString(), QDir::tempPath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
  ASSERT_NE(lookIn, nullptr);
  EXPECT_EQ(lookIn->text(), QStringLiteral("यहाँ देखें:"));
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("रद्द करें"));
}

TEST_F(ToolkitTexts, OnlyTheToolkitsKnownTextsAreAnswered) {
  LanguageScope hindi("hi");
  EXPECT_EQ(_translator.translate("QPlatformTheme", "Close"), QStringLiteral("बंद करें"));
  // Another context, or a text the catalogue lacks, is left to the toolkit.
  EXPECT_TRUE(_translator.translate("MyDialog", "Close").isEmpty());
  EXPECT_TRUE(_translator.translate("QPlatformTheme", "Abort").isEmpty());
  setCurrentLanguage("en");
  EXPECT_TRUE(_translator.translate("QPlatformTheme", "Close").isEmpty());
}

// ---------------------------------------------------------------------------------------------

class CardsSayItOnce : public ScreenTest {};

TEST_F(CardsSayItOnce, OpenRoomAndRemedyCardsDropTheLineTheirBodyRepeats) {
  auto check = [](ExpandableCard* card, QWidget* line) {
    const std::string name = card->objectName().toStdString();
    EXPECT_TRUE(line->isVisibleTo(card)) << name;
    card->setExpanded(true);
    settle();
    EXPECT_FALSE(line->isVisibleTo(card)) << name;
    card->setExpanded(false);
    settle();
    EXPECT_TRUE(line->isVisibleTo(card)) << name;
  };
  RoomsScreen* rooms = host(new RoomsScreen);
  check(rooms->card(0), rooms->card(0)->header()->subtitleLabel());
  RemediesScreen* remedies = host(new RemediesScreen);
  check(remedies->card(0), remedies->card(0)->subtitle());
}

TEST(ScoreCardColours, TheRingTakesTheColourOfTheBandNamedBesideIt) {
  // 43 is "Average" (amber) while the ring alone would be red below 50; 62 is "Good" (green)
  // while the ring alone would be amber below 80.
  for (int score : {43, 62, 85, 20}) {
    const ScoreBand band = scoreBand(score);
    ScoreCard card(QStringLiteral("Score"), QStringLiteral("t"), score, band.band, band.verdict);
    EXPECT_EQ(card.ring()->colour(), qualityColor(band.band)) << score;
    const ScoreBand other = scoreBand(100 - score);
    card.setResult(100 - score, other.band, other.verdict);
    EXPECT_EQ(card.ring()->colour(), qualityColor(other.band)) << 100 - score;
  }
  // Alone, a ring keeps its own thresholds.
  EXPECT_EQ(ScoreRing(43).colour(), ScoreRing::bandColor(43));
}

}  // namespace
}  // namespace vaastu
