// The "Compare sites" page driven through its widgets: which sites are picked and how many may
// be, the values and best marks the table shows, the page following the site list, the keyboard,
// and pictures of it (saved only when VAASTU_SHOTS_DIR names a folder).
#include "screens/compare_sites_page.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "engine/i18n.h"
#include "floor_plan_support.h"
#include "screens_support.h"
#include "store/site_store.h"
#include "theme/theme.h"
#include "widgets/check_button.h"
#include "widgets/plain_card.h"
#include "widgets/quality_chip.h"
#include "widgets/tab_body.h"

namespace vaastu {
namespace {

using namespace screentest;

// Sites with every compared value known, each best somewhere.
Site site(const char* name, const char* kind, TextPairs rooms, const char* shape,
          const char* facing, double length, double breadth) {
  Site s;
  s.name = name;
  s.kind = kind;
  s.inputs.analyzer = std::move(rooms);
  s.inputs.plotShape = shape;
  s.inputs.entranceFacing = facing;
  s.inputs.aayadiLength = length;
  s.inputs.aayadiBreadth = breadth;
  return s;
}

class CompareSitesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    sites = std::make_unique<SiteStore>(store.get());
    ASSERT_TRUE(waitFor(sites->init()));
    home = sites->currentId();  // "My home", every input at its default
  }
  void TearDown() override {
    if (page) page->dismiss();
    settle();
    applyHudTheme(Brightness::Dark);
    window.reset();
    settle();
    sites.reset();
    ScreenTest::TearDown();
  }

  std::string add(const Site& s) {
    std::string id;
    auto made = sites->add(s, &id);
    EXPECT_TRUE(waitFor(made) && made.result());
    return id;
  }
  // Flat 4B: the best house; Shop 3: two doshas, south-west door; Plot 7: the best plot.
  void addThree() {
    flat = add(site("Flat 4B", "home", {{"Kitchen", "SE"}}, "rect_ns", "N", 40, 30));
    shop = add(site("Shop 3", "commercial", {{"Kitchen", "NE"}, {"Pooja / Prayer Room", "SW"}},
                    "lshape", "SW", 10, 10));
    plot = add(site("Plot 7", "plot", {{"Kitchen", "NW"}}, "square", "E", 25.5, 20.2));
  }

  CompareSitesPage* open(QSize size = QSize(1100, 900)) {
    if (page) page->dismiss();
    settle();
    showEmptyWindow(size);
    page = new CompareSitesPage(sites.get(), window.get());
    page->open();
    settle(3);
    return page;
  }

  void click(const std::string& id) {
    CheckButton* c = page->chip(id);
    ASSERT_NE(c, nullptr);
    QTest::mouseClick(c, Qt::LeftButton);
    settle(2);
  }

  QString cellName(CompareRow row, int column) {
    QWidget* c = page->table()->cell(row, column);
    return c ? c->accessibleName() : QStringLiteral("(none)");
  }

  bool tableShown() { return page->table()->isVisibleTo(page); }

  std::unique_ptr<SiteStore> sites;
  QPointer<CompareSitesPage> page;
  std::string home, flat, shop, plot;
};

TEST_F(CompareSitesTest, StartsWithTheSiteInUseAndTheNextOne) {
  addThree();
  open();
  EXPECT_EQ(page->title(), QStringLiteral("Compare sites"));
  EXPECT_EQ(page->selectedIds(), (std::vector<std::string>{home, flat}));
  const QList<CheckButton*> chips = page->chips();
  ASSERT_EQ(chips.size(), 4);
  EXPECT_EQ(chips[0]->accessibleName(), QStringLiteral("My home"));
  EXPECT_EQ(chips[2]->accessibleName(), QStringLiteral("Shop 3"));
  EXPECT_EQ(chips[2]->accessibleDescription(), QStringLiteral("Commercial"));
  EXPECT_TRUE(chips[0]->isChecked());
  EXPECT_TRUE(chips[1]->isChecked());
  EXPECT_FALSE(chips[2]->isChecked());
  EXPECT_TRUE(tableShown());
  EXPECT_FALSE(page->hint()->isVisibleTo(page));
  EXPECT_EQ(page->table()->columnCount(), 2);
  EXPECT_EQ(page->table()->header(1)->accessibleName(), QStringLiteral("Flat 4B"));

  // With the last site in use, the one after it is the first.
  ASSERT_TRUE(waitFor(sites->switchTo(plot)));
  open();
  EXPECT_EQ(page->selectedIds(), (std::vector<std::string>{home, plot}));
}

TEST_F(CompareSitesTest, TwoToFourSitesArePicked) {
  addThree();
  const std::string fifth = add(site("Villa", "home", {}, "", "", 40, 30));
  open();
  click(shop);
  click(plot);
  EXPECT_EQ(page->selectedIds(), (std::vector<std::string>{home, flat, shop, plot}));
  EXPECT_EQ(page->table()->columnCount(), 4);
  // Four are picked: the fifth cannot be, and says why.
  CheckButton* villa = page->chip(fifth);
  EXPECT_FALSE(villa->isEnabled());
  EXPECT_FALSE(villa->toolTip().isEmpty());
  click(fifth);
  EXPECT_FALSE(villa->isChecked());
  EXPECT_EQ(page->selectedIds().size(), 4u);
  // Dropping one frees it.
  click(home);
  EXPECT_TRUE(villa->isEnabled());
  click(fifth);
  EXPECT_EQ(page->selectedIds(), (std::vector<std::string>{flat, shop, plot, fifth}));
  // Columns follow the site list, not the order of the clicks.
  EXPECT_EQ(page->table()->header(3)->accessibleName(), QStringLiteral("Villa"));

  // Below two the table gives way to a hint.
  click(flat);
  click(shop);
  EXPECT_EQ(page->table()->columnCount(), 2);
  click(plot);
  EXPECT_EQ(page->selectedIds(), (std::vector<std::string>{fifth}));
  EXPECT_FALSE(tableShown());
  ASSERT_TRUE(page->hint()->isVisibleTo(page));
  EXPECT_EQ(page->hint()->label()->text(), QStringLiteral("Pick at least two sites to compare."));
  for (CheckButton* c : page->chips()) EXPECT_TRUE(c->isEnabled());
  click(flat);
  EXPECT_TRUE(tableShown());
}

TEST_F(CompareSitesTest, ShowsTheEngineValuesAndMarksTheBest) {
  addThree();
  open();
  page->setSelectedIds({plot, shop, flat, home});
  settle(2);
  ASSERT_EQ(page->table()->columnCount(), 4);
  struct Expect {
    CompareRow row;
    std::array<const char*, 4> cells;  // My home, Flat 4B, Shop 3, Plot 7
  };
  const Expect expected[] = {
      {CompareRow::HouseScore,
       {"House score, My home: Not set", "House score, Flat 4B: 100 Excellent, Best",
        "House score, Shop 3: 0 Needs attention", "House score, Plot 7: 60 Good"}},
      {CompareRow::PlotScore,
       {"Plot score, My home: Not set", "Plot score, Flat 4B: 75 Good",
        "Plot score, Shop 3: 35 Needs attention", "Plot score, Plot 7: 85 Excellent, Best"}},
      {CompareRow::Entrance,
       {"Entrance, My home: Not set", "Entrance, Flat 4B: Excellent, Best",
        "Entrance, Shop 3: Inauspicious", "Entrance, Plot 7: Very good"}},
      // The default size is an auspicious one.
      {CompareRow::Aayadi,
       {"Aayadi, My home: Excellent, Best", "Aayadi, Flat 4B: Excellent, Best",
        "Aayadi, Shop 3: Average", "Aayadi, Plot 7: Needs attention"}},
      // Fewer doshas are better: two sites tie at none.
      {CompareRow::Doshas,
       {"Doshas, My home: Not set", "Doshas, Flat 4B: 0, Best", "Doshas, Shop 3: 2",
        "Doshas, Plot 7: 0, Best"}},
  };
  const SiteComparison& cmp = page->comparison();
  for (const Expect& e : expected)
    for (int c = 0; c < 4; ++c) {
      SCOPED_TRACE(std::string(compareRowLabel(e.row)) + " " + std::to_string(c));
      QWidget* cell = page->table()->cell(e.row, c);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->accessibleName(), QString::fromUtf8(e.cells[std::size_t(c)]));
      const bool best = cmp.line(e.row).cells[std::size_t(c)].best;
      EXPECT_EQ(cell->property("best").toBool(), best);
      // The mark is seen, not only announced.
      QWidget* badge = cell->findChild<QWidget*>(QStringLiteral("compareSites.best"));
      EXPECT_EQ(badge != nullptr && badge->isVisibleTo(cell), best);
    }
  // Band words are the chips the tool tabs show, in their colours.
  auto* chip = page->table()->cell(CompareRow::Entrance, 2)->findChild<QualityChip*>();
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->text(), QStringLiteral("Inauspicious"));
  EXPECT_EQ(chip->colour(), qualityColor(std::string_view("Inauspicious")));
}

TEST_F(CompareSitesTest, FollowsRenamesAndRemovals) {
  addThree();
  open();
  page->setSelectedIds({home, flat, shop});
  settle(2);
  ASSERT_TRUE(waitFor(sites->rename(flat, "Flat 4B (sea view)")));
  settle(2);
  EXPECT_EQ(page->chip(flat)->text(), QStringLiteral("Flat 4B (sea view)"));
  EXPECT_EQ(page->chip(flat)->accessibleName(), QStringLiteral("Flat 4B (sea view)"));
  EXPECT_EQ(page->table()->header(1)->accessibleName(), QStringLiteral("Flat 4B (sea view)"));
  EXPECT_EQ(cellName(CompareRow::Entrance, 1),
            QStringLiteral("Entrance, Flat 4B (sea view): Excellent, Best"));

  // A long name is cut short on its chip only.
  const QString longName = QStringLiteral("Flat 4B, Lake View Apartments, Block C, Second Floor");
  ASSERT_TRUE(waitFor(sites->rename(flat, longName.toStdString())));
  settle(2);
  CheckButton* chip = page->chip(flat);
  EXPECT_TRUE(chip->text().endsWith(QChar(0x2026))) << chip->text().toStdString();
  EXPECT_EQ(chip->accessibleName(), longName);
  EXPECT_EQ(chip->toolTip(), longName);
  EXPECT_EQ(page->table()->header(1)->accessibleName(), longName);

  // A picked site removed: its column goes; the others stay picked.
  ASSERT_TRUE(waitFor(sites->remove(flat)));
  settle(2);
  EXPECT_EQ(page->chip(flat), nullptr);
  EXPECT_EQ(page->chips().size(), 3);
  EXPECT_EQ(page->selectedIds(), (std::vector<std::string>{home, shop}));
  EXPECT_EQ(page->table()->columnCount(), 2);
  EXPECT_EQ(cellName(CompareRow::Entrance, 1), QStringLiteral("Entrance, Shop 3: Inauspicious"));

  // One more gone leaves one picked: the hint.
  ASSERT_TRUE(waitFor(sites->remove(shop)));
  settle(2);
  EXPECT_FALSE(tableShown());
  EXPECT_TRUE(page->hint()->isVisibleTo(page));
  // A new site comes as a chip, not picked.
  const std::string added = add(site("Villa", "home", {}, "", "", 40, 30));
  settle(2);
  ASSERT_NE(page->chip(added), nullptr);
  EXPECT_FALSE(page->chip(added)->isChecked());
  EXPECT_EQ(page->chips().last(), page->chip(added));
  // Down to one site: nothing to pick from.
  ASSERT_TRUE(waitFor(sites->remove(added)));
  ASSERT_TRUE(waitFor(sites->remove(plot)));
  settle(2);
  EXPECT_EQ(page->chips().size(), 1);
  EXPECT_EQ(page->hint()->label()->text(),
            QStringLiteral("Add another site to compare it with this one."));
}

TEST_F(CompareSitesTest, ChipsWorkFromTheKeyboard) {
  addThree();
  open();
  CheckButton* first = page->chips().first();
  // The page starts at its first control, Back; the chips follow (after the scrolling body,
  // which takes the focus for the arrow keys), in the order of the list.
  EXPECT_TRUE(page->backButton()->hasFocus());
  auto tab = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle(1);
  };
  for (int i = 0; i < 3 && !first->hasFocus(); ++i) tab();
  ASSERT_TRUE(first->hasFocus());
  tab();
  EXPECT_TRUE(page->chip(flat)->hasFocus());
  tab();
  CheckButton* third = page->chip(shop);
  ASSERT_TRUE(third->hasFocus());
  QTest::keyClick(third, Qt::Key_Space);
  settle(2);
  EXPECT_TRUE(third->isChecked());
  EXPECT_EQ(page->table()->columnCount(), 3);
  QTest::keyClick(third, Qt::Key_Return);
  settle(2);
  EXPECT_FALSE(third->isChecked());
  EXPECT_EQ(page->table()->columnCount(), 2);
  QTest::keyClick(third, Qt::Key_Enter);
  settle(2);
  EXPECT_TRUE(third->isChecked());
  // With four picked, the chip of a fifth site is out of the Tab order.
  const std::string fifth = add(site("Villa", "home", {}, "", "", 40, 30));
  settle(2);
  click(plot);
  ASSERT_FALSE(page->chip(fifth)->isEnabled());
  page->chip(plot)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(page->chip(plot), Qt::Key_Tab);
  EXPECT_FALSE(page->chip(fifth)->hasFocus());
  EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(CompareSitesTest, NarrowWindowsStackTheRowsWideOnesShareTheWidth) {
  addThree();
  open(QSize(1100, 900));
  page->setSelectedIds({home, flat, shop, plot});
  settle(3);
  CompareTable* table = page->table();
  EXPECT_FALSE(table->isStacked());
  // Four columns of one width.
  const int w0 = table->cell(CompareRow::HouseScore, 0)->width();
  for (int c = 1; c < 4; ++c)
    EXPECT_NEAR(table->cell(CompareRow::HouseScore, c)->width(), w0, 2) << c;
  // Every cell lies inside the card: nothing runs off to the right.
  auto* body = qobject_cast<QScrollArea*>(page->body());
  ASSERT_NE(body, nullptr);
  auto inside = [&] {
    const int right = body->viewport()->width();
    for (CompareRow row : kCompareRows)
      for (int c = 0; c < table->columnCount(); ++c) {
        QWidget* cell = table->cell(row, c);
        const QRect r(cell->mapTo(body->viewport(), QPoint()), cell->size());
        if (r.right() > right || r.left() < 0) return false;
      }
    return true;
  };
  EXPECT_TRUE(inside());

  for (int width : {360, 480}) {
    window->resize(width, 800);
    settle(4);
    EXPECT_TRUE(table->isStacked()) << width;
    EXPECT_TRUE(inside()) << width;
  }
  // Two sites fit side by side at 480.
  page->setSelectedIds({home, flat});
  settle(4);
  EXPECT_FALSE(table->isStacked());
  EXPECT_TRUE(inside());
  window->resize(1100, 900);
  page->setSelectedIds({home, flat, shop, plot});
  settle(4);
  EXPECT_FALSE(table->isStacked());
}

TEST_F(CompareSitesTest, EveryTextIsTranslated) {
  ASSERT_TRUE(loadCatalogue(uitest::packagedCatalogue()));
  std::vector<std::string_view> keys(CompareSitesPage::fixedTexts.begin(),
                                     CompareSitesPage::fixedTexts.end());
  for (CompareRow row : kCompareRows) keys.push_back(compareRowLabel(row));
  for (const char* kind : {"Home", "Commercial", "Plot"}) keys.push_back(kind);
  std::string missing;
  for (const Language& lang : languages()) {
    if (lang.code == "en") continue;
    for (std::string_view key : keys)
      if (!hasTranslation(lang.code, key))
        missing += std::string(lang.code) + ": " + std::string(key) + "\n";
  }
  EXPECT_TRUE(missing.empty()) << missing;
}

TEST_F(CompareSitesTest, Pictures) {
  const QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR");
  if (!dir.isEmpty()) QDir().mkpath(dir);
  addThree();
  plantest::AppFontScope font;
  using Variant = screentest::ShotVariant;
  const Variant variants[] = {
      {"en", Brightness::Dark, QSize(1100, 820), "en-dark-wide"},
      {"en", Brightness::Light, QSize(1100, 820), "en-light-wide"},
      {"en", Brightness::Dark, QSize(360, 760), "en-dark-narrow"},
      {"en", Brightness::Light, QSize(360, 760), "en-light-narrow"},
      {"hi", Brightness::Light, QSize(1100, 820), "hi-light-wide"},
      {"hi", Brightness::Dark, QSize(360, 760), "hi-dark-narrow"},
      {"ta", Brightness::Dark, QSize(1100, 820), "ta-dark-wide"},
      {"ta", Brightness::Light, QSize(420, 760), "ta-light-narrow"},
  };
  auto save = [&](const QString& name) {
    settle(4);
    const QPixmap shot = window->grab();
    EXPECT_FALSE(shot.isNull());
    if (!dir.isEmpty()) shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
  };
  for (const Variant& v : variants) {
    LanguageScope lang(v.lang);
    applyHudTheme(v.brightness);
    open(v.size);
    page->setSelectedIds({home, flat, shop, plot});
    const QString tag = QString::fromLatin1(v.tag);
    save(QStringLiteral("compare-four-") + tag);
    auto* body = qobject_cast<QScrollArea*>(page->body());
    ASSERT_NE(body, nullptr);
    if (v.size.width() < 600) {
      body->ensureWidgetVisible(page->table()->cell(CompareRow::Doshas, 3));
      save(QStringLiteral("compare-four-end-") + tag);
    }
    page->setSelectedIds({flat, shop});
    save(QStringLiteral("compare-two-") + tag);
    page->setSelectedIds({flat});
    save(QStringLiteral("compare-hint-") + tag);
  }
  // Four picked out of five: the fifth chip is disabled; a chip with the keyboard focus.
  applyHudTheme(Brightness::Dark);
  const std::string villa = add(site("Villa with a very long name by the lake", "home",
                                     {{"Kitchen", "SE"}}, "square", "NE", 40, 30));
  for (QSize size : {QSize(1100, 820), QSize(360, 760)}) {
    open(size);
    page->setSelectedIds({home, flat, shop, villa});
    page->chip(flat)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->chip(flat), Qt::Key_Tab);
    save(QStringLiteral("compare-limit-en-dark-") + QString::number(size.width()));
  }
}

}  // namespace
}  // namespace vaastu
