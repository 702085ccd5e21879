// Incoming links: what counts as a link, and what taking one does to the store and the tabs.
#include "suite/tavo_link.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <optional>
#include <ostream>
#include <string>

#include "link_fixture.h"
#include "suite/tavo_hookup.h"
#include "suite/tavo_jump.h"

namespace vaastu {
namespace {

using testing::waitFor;
using Params = QMap<QString, QString>;

struct ParseCase {
  std::string name;
  QString text;
  std::optional<TavoLinkIn> link;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name;
}
class LinkParse : public ::testing::TestWithParam<ParseCase> {};

// Compares the whole optional, so a row passes only when the accept/reject outcome, the tab and
// the full parameter map all match.
TEST_P(LinkParse, TakesOnlyWellFormedLinks) {
  EXPECT_EQ(parseTavoLink(GetParam().text), GetParam().link);
}

// About 100 KiB of digits in an otherwise well-formed query, so the row checks that length alone
// is enough to reject a link.
const QString kLong =
    QStringLiteral("davuzazizo://plot?l=") + QString(100 * 1024, QLatin1Char('9'));

// Accepted rows show the rules: the scheme matches in any case, the tab is lower-cased, a trailing
// slash is dropped, and values are percent-decoded as UTF-8. Empty pairs and pairs with an empty
// key are skipped. Rejected rows cover other schemes, a missing tab, bad or cut-off escapes,
// decoded bytes that are not UTF-8, a tab with path segments or a space, oversize text and a bare
// word.
INSTANTIATE_TEST_SUITE_P(
    Texts, LinkParse,
    ::testing::Values(
        ParseCase{"TabOnly", QStringLiteral("davuzazizo://plan"),
                  TavoLinkIn{QStringLiteral("plan"), {}}},
        ParseCase{"TabWithSlash", QStringLiteral("davuzazizo://plan/"),
                  TavoLinkIn{QStringLiteral("plan"), {}}},
        ParseCase{"SchemeAnyCase", QStringLiteral("DavuZazizo://Compass"),
                  TavoLinkIn{QStringLiteral("compass"), {}}},
        ParseCase{"Parameters", QStringLiteral("davuzazizo://plot?l=60&b=40&ne=cut&sw=extended"),
                  TavoLinkIn{QStringLiteral("plot"),
                             Params{{QStringLiteral("l"), QStringLiteral("60")},
                                    {QStringLiteral("b"), QStringLiteral("40")},
                                    {QStringLiteral("ne"), QStringLiteral("cut")},
                                    {QStringLiteral("sw"), QStringLiteral("extended")}}}},
        ParseCase{"PercentDecoded",
                  QStringLiteral("davuzazizo://audit?name=Asha%20Mehta&city=%E0%A4%9C"),
                  TavoLinkIn{QStringLiteral("audit"),
                             Params{{QStringLiteral("name"), QStringLiteral("Asha Mehta")},
                                    {QStringLiteral("city"), QString::fromUtf8("\xE0\xA4\x9C")}}}},
        ParseCase{
            "EmptyPairsSkipped", QStringLiteral("davuzazizo://plot?&l=1&&=x"),
            TavoLinkIn{QStringLiteral("plot"), Params{{QStringLiteral("l"), QStringLiteral("1")}}}},
        ParseCase{"WrongScheme", QStringLiteral("https://plot?l=60"), std::nullopt},
        ParseCase{"OtherAppScheme", QStringLiteral("zarvel://plot"), std::nullopt},
        ParseCase{"NoTab", QStringLiteral("davuzazizo://?l=60"), std::nullopt},
        ParseCase{"NoTabAtAll", QStringLiteral("davuzazizo://"), std::nullopt},
        ParseCase{"BadEscape", QStringLiteral("davuzazizo://plot?l=6%G0"), std::nullopt},
        ParseCase{"CutEscape", QStringLiteral("davuzazizo://plot?l=60%2"), std::nullopt},
        ParseCase{"NotUtf8", QStringLiteral("davuzazizo://plot?name=%FF%FE"), std::nullopt},
        ParseCase{"TabWithPath", QStringLiteral("davuzazizo://plot/../../etc"), std::nullopt},
        ParseCase{"TabOddCharacters", QStringLiteral("davuzazizo://pl ot"), std::nullopt},
        ParseCase{"HundredKilobytes", kLong, std::nullopt},
        ParseCase{"PlainWord", QStringLiteral("plot"), std::nullopt}),
    [](const auto& info) { return info.param.name; });

// tavoLinkFromArguments returns the first argument that parses as a link, passing over flags and
// other schemes. Here "rooms" is taken, not the later "plot".
TEST(LinkArguments, FirstLinkAmongTheArgumentsCounts) {
  const QStringList args{QStringLiteral("vaastu"), QStringLiteral("--smoke"),
                         QStringLiteral("junk://x"), QStringLiteral("davuzazizo://rooms"),
                         QStringLiteral("davuzazizo://plot")};
  EXPECT_EQ(tavoLinkFromArguments(args), (TavoLinkIn{QStringLiteral("rooms"), {}}));
  // The first argument is never searched, so a valid link standing alone there still yields
  // nothing.
  EXPECT_EQ(tavoLinkFromArguments({QStringLiteral("davuzazizo://plot")}),
            std::nullopt);  // the program
}

// One row for taking a parsed link. It holds the link text, the tab the jump should name, and the
// store values expected after hookup::take. Rows that leave a value alone expect the fixture's 40
// by 30 size and the NW cut set in the test body.
struct TakeCase {
  std::string name;
  QString link;
  QString jump;  // the tab asked for ("" none)
  double length, breadth;
  // Corner and facing codes in upper case; an empty string means the store holds none.
  std::string cut, ext, facing;
};
void PrintTo(const TakeCase& c, std::ostream* os) {
  *os << c.name;
}
// LinkFixture supplies store(), the profile helpers and prefs(); each TakeCase row runs against
// them.
class LinkTake : public testing::LinkFixture, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(LinkTake, SetsTheTabAndThePlot) {
  const TakeCase& c = GetParam();
  VaastuStore& s = store();
  PlotUpdate corners;
  corners.cut = "NW";  // a corner set earlier, to see whether the link replaces it
  s.setPlot(corners);
  // The jump notifier is global, so a value left by an earlier row would otherwise be mistaken for
  // this row's jump.
  tavoJump().clear();
  const auto link = parseTavoLink(c.link);
  // A row whose link fails to parse stops here rather than dereferencing an empty optional.
  ASSERT_TRUE(link);
  // take writes the link's parameters into the store and records a jump to its tab; both effects
  // are checked below.
  hookup::take(s, *link);
  // Only the "home" row has no jump; for it value() must stay empty rather than naming "home".
  if (c.jump.isEmpty()) {
    EXPECT_FALSE(tavoJump().value());
  } else {
    ASSERT_TRUE(tavoJump().value());
    EXPECT_EQ(tavoJump().value()->tab, c.jump);
  }
  // Exact double comparison is fine here because every expected size is either parsed from short
  // decimal text or is the untouched default.
  EXPECT_DOUBLE_EQ(s.aayadiLength(), c.length);
  EXPECT_DOUBLE_EQ(s.aayadiBreadth(), c.breadth);
  EXPECT_EQ(s.plotCut(), c.cut);
  EXPECT_EQ(s.plotExt(), c.ext);
  EXPECT_EQ(s.entranceFacing(), c.facing);
}

// Corner keys take "cut" or "extended". A link with only a cut clears the extended corner, while a
// link without corner keys keeps the earlier NW cut. With both nw and se cut, SE is kept, so
// corners are checked in a fixed order and not in link order. Facing "ene" folds to "E" and "sw"
// is upper-cased. The plan tab only switches, while aayadi takes sizes. Negative, non-numeric,
// 1e308 and infinite sizes are dropped, and 100000 is still taken.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkTake,
    ::testing::Values(
        TakeCase{"PlotWithCorners",
                 QStringLiteral("davuzazizo://plot?l=60&b=40&ne=cut&sw=extended"),
                 QStringLiteral("plot"), 60, 40, "NE", "SW", ""},
        TakeCase{"PlotCutOnlyClearsExtended", QStringLiteral("davuzazizo://plot?se=cut"),
                 QStringLiteral("plot"), 40, 30, "SE", "", ""},
        TakeCase{"FirstCornerInOrderWins", QStringLiteral("davuzazizo://plot?nw=cut&se=cut"),
                 QStringLiteral("plot"), 40, 30, "SE", "", ""},
        TakeCase{"PlotWithoutCornersKeepsThem", QStringLiteral("davuzazizo://plot?l=50&b=20"),
                 QStringLiteral("plot"), 50, 20, "NW", "", ""},
        TakeCase{"PlotFacing", QStringLiteral("davuzazizo://plot?facing=ene"),
                 QStringLiteral("plot"), 40, 30, "NW", "", "E"},
        TakeCase{"PlanOnlySwitches", QStringLiteral("davuzazizo://plan?b=40&ne=cut"),
                 QStringLiteral("plan"), 40, 30, "NW", "", ""},
        TakeCase{"OtherTabWithLength", QStringLiteral("davuzazizo://aayadi?l=22&b=11"),
                 QStringLiteral("aayadi"), 22, 11, "NW", "", ""},
        TakeCase{"NegativeSizeIgnored", QStringLiteral("davuzazizo://plot?l=-5&b=40"),
                 QStringLiteral("plot"), 40, 30, "NW", "", ""},
        TakeCase{"SizeNotANumber", QStringLiteral("davuzazizo://plot?l=abc&b=40"),
                 QStringLiteral("plot"), 40, 30, "NW", "", ""},
        TakeCase{"SizeHuge", QStringLiteral("davuzazizo://plot?l=1e308&b=40"),
                 QStringLiteral("plot"), 40, 30, "NW", "", ""},
        TakeCase{"SizeInfinite", QStringLiteral("davuzazizo://plot?l=inf&b=40"),
                 QStringLiteral("plot"), 40, 30, "NW", "", ""},
        TakeCase{"SizeAtTheBound", QStringLiteral("davuzazizo://plot?l=100000&b=40"),
                 QStringLiteral("plot"), 100000, 40, "NW", "", ""},
        // A facing that is not a direction code is ignored; the rest of the link applies.
        TakeCase{"FacingNotACode", QStringLiteral("davuzazizo://plot?l=50&b=20&facing=northish"),
                 QStringLiteral("plot"), 50, 20, "NW", "", ""},
        TakeCase{"FacingLongText",
                 QStringLiteral("davuzazizo://plot?facing=") + QString(3000, QLatin1Char('N')),
                 QStringLiteral("plot"), 40, 30, "NW", "", ""},
        TakeCase{"FacingMainCode", QStringLiteral("davuzazizo://plot?facing=sw"),
                 QStringLiteral("plot"), 40, 30, "NW", "", "SW"},
        TakeCase{"HomeChangesNothing", QStringLiteral("davuzazizo://home"), QString(), 40, 30, "NW",
                 "", ""}),
    [](const auto& info) { return info.param.name; });

// jumpTo emits changed for every named tab, including a repeat of the same one. "home" and an
// empty name emit nothing, so these four calls give two signals.
TEST(Jumps, SameTabTwiceNotifiesTwice) {
  tavoJump().clear();
  QSignalSpy spy(&tavoJump(), &TavoJumpNotifier::changed);
  jumpTo(QStringLiteral("buyrent"));
  jumpTo(QStringLiteral("buyrent"));
  jumpTo(QStringLiteral("home"));
  jumpTo(QString());
  EXPECT_EQ(spy.count(), 2);
}

class LinkHookUp : public testing::LinkFixture {};

TEST_F(LinkHookUp, LinksArrivingLaterAreTakenAndEarlyOnesWait) {
  // A link that arrives before the store is hooked up waits for it.
  deliverTavoLink(*parseTavoLink(QStringLiteral("davuzazizo://plot?l=61&b=41&ne=extended")));
  VaastuStore& s = store();
  tavoJump().clear();
  // Hooking up takes the waiting link into the store, so its length and extended NE corner are
  // visible once the returned future finishes.
  ASSERT_TRUE(waitFor(hookUpTavo(s)));
  EXPECT_DOUBLE_EQ(s.aayadiLength(), 61);
  EXPECT_EQ(s.plotExt(), "NE");
  // Once hooked up, delivery acts at once: the jump is already recorded when deliverTavoLink
  // returns.
  deliverTavoLink(*parseTavoLink(QStringLiteral("davuzazizo://commercial")));
  ASSERT_TRUE(tavoJump().value());
  EXPECT_EQ(tavoJump().value()->tab, QStringLiteral("commercial"));
  // Removes the link handler and profile provider that hookUpTavo installed, so later tests start
  // with no store hooked up.
  setTavoLinkHandler({});
  setTavoProfileOf({});
}

TEST_F(LinkHookUp, StartUpProfileIsAppliedAndSavedBeforeTheHookUpFinishes) {
  // A writing from another writer with stamp 77 is newer than the empty mark, so hookup applies it
  // during startup.
  writeProfile(R"({"plot_l":"52","plot_b":"33","facing":"s","_at":"77","_by":"zarvel"})");
  VaastuStore& s = store();
  ASSERT_TRUE(waitFor(hookUpTavo(s)));
  EXPECT_DOUBLE_EQ(s.aayadiLength(), 52);
  // Already on disk: the file read now holds the change.
  const Json saved = testing::readPrefsFile(_path);
  ASSERT_TRUE(saved.is_object());
  // The mark takes the writing's stamp, so the same writing is not applied again on a later start.
  EXPECT_EQ(saved["tavo.profile_seen.vaastu"], 77);
  // The store's saved state is a JSON string; finding "52" in it shows the applied length reached
  // the saved state as well as the store in memory.
  EXPECT_NE(saved["vaastu_state_v1"].get<std::string>().find("52"), std::string::npos);
  setTavoLinkHandler({});
  setTavoProfileOf({});
}

}  // namespace
}  // namespace vaastu
