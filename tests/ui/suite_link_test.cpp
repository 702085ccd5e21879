// Links that reach the running application: the shell shows the link's tab and the store
// takes its plot values, as a second start of the application would cause.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <ostream>
#include <string>

#include "i18n/i18n.h"
#include "screens/vaastu_tabs.h"
#include "shell/home_shell.h"
#include "shell/vaastu_app.h"
#include "store/preferences.h"
#include "store/vaastu_store.h"
#include "suite/tavo_jump.h"
#include "suite/tavo_link.h"
#include "ui_test_support.h"

namespace vaastu {
namespace {

using uitest::settle;
using uitest::waitFor;
using uitest::waitUntil;

// One case of a link reaching the running app: the link text, the key of the tab the shell must
// show after it, and the plot length and cut the store must then hold. Links without plot values
// leave the store defaults, so those cases expect length 40 and an empty cut.
struct ArrivingLink {
  std::string name;
  QString link;
  std::string tab;  // the tab shown afterwards
  double length;
  std::string cut;
};
// gtest prints only the case name when a parameter is reported, instead of dumping the struct's
// bytes.
void PrintTo(const ArrivingLink& c, std::ostream* os) {
  *os << c.name;
}

class SuiteLinkApp : public ::testing::TestWithParam<ArrivingLink> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(_dir.isValid());
    // Preferences are read from a file in the temporary directory. The singleton is reset right
    // after, so each case starts with no saved settings.
    qputenv("VAASTU_PREFS_FILE", QFile::encodeName(_dir.filePath(QStringLiteral("prefs.json"))));
    // No shared profile of this machine's user reaches the test.
    qputenv("APPDATA", QFile::encodeName(_dir.filePath(QStringLiteral("roaming"))));
    Preferences::resetInstanceForTesting();
    tavoJump().clear();
    // The pending jump is cleared and English is loaded before the app starts, so the tab labels
    // and the store are not affected by an earlier case.
    ASSERT_TRUE(waitFor(setLang(QStringLiteral("en"))));
  }
  void TearDown() override {
    // The link handler and profile lookup are emptied before settle() runs the queued events, so
    // nothing left from this app's start is called once the app is gone.
    setTavoLinkHandler({});
    setTavoProfileOf({});
    tavoJump().clear();
    settle();
    Preferences::resetInstanceForTesting();
    qunsetenv("APPDATA");
  }
  QTemporaryDir _dir;
};

TEST_P(SuiteLinkApp, ShowsTheTabAndTakesThePlot) {
  VaastuApp app;
  app.start(false);
  app.shell()->resize(1000, 700);
  app.shell()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(app.shell()));
  // The link is delivered only when the shell is full and the app reports its start-up link step
  // as done. It therefore arrives at an application that is already running.
  ASSERT_TRUE(waitUntil([&] { return app.shell()->isFullShell() && app.suiteLinkApplied(); }));
  settle();
  const auto link = parseTavoLink(GetParam().link);
  ASSERT_TRUE(link);
  deliverTavoLink(*link);
  settle();
  // The dereference assumes each case's tab key is one tabIndexOfKey knows.
  EXPECT_EQ(app.shell()->currentTab(), *tabIndexOfKey(GetParam().tab));
  EXPECT_DOUBLE_EQ(app.vaastuStore()->aayadiLength(), GetParam().length);
  EXPECT_EQ(app.vaastuStore()->plotCut(), GetParam().cut);
}

// The name generator gives each instance its case name, e.g.
// Links/SuiteLinkApp.ShowsTheTabAndTakesThePlot/PlanOnly.
INSTANTIATE_TEST_SUITE_P(
    Links, SuiteLinkApp,
    ::testing::Values(
        ArrivingLink{"PlotWithSizeAndCorner", QStringLiteral("davuzazizo://plot?l=60&b=40&ne=cut"),
                     "plot", 60, "NE"},
        ArrivingLink{"PlanOnly", QStringLiteral("davuzazizo://plan"), "plan", 40, ""},
        ArrivingLink{"HomeStaysOnCompass", QStringLiteral("davuzazizo://home"), "compass", 40, ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vaastu
