// "Export site…" and "Import site…" as the user meets them: the file dialog, then a message
// that says what happened (and for an import, offers to open the site).
#include "shell/site_file_actions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "engine/vaastu_site.h"
#include "screens_support.h"
#include "store/site_store.h"
#include "support/env_guard.h"

namespace vaastu {
namespace {

using screentest::settle;
using screentest::waitFor;

// Each test starts with one site in a site store kept under the fixture's folder, a hosted 700×500
// window, and a file chooser that records every request as (saving, suggested) in `asked` and
// returns `answer`.
class SiteFileActionsTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The data home is set before the store is made, so the store's files land in the fixture's
    // folder.
    _env.setDataHome(_dir.filePath(QStringLiteral("data")));
    sites = std::make_unique<SiteStore>(store.get());
    // A failed init stops the test, since every check below needs the store.
    ASSERT_TRUE(waitFor(sites->init()));
    host(new QWidget, QSize(700, 500));
    setSiteFileChooser([this](QWidget*, bool saving, const QString& suggested) {
      asked.push_back({saving, suggested});
      return answer;
    });
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: chooser, store, environment, then the base fixture.
    setSiteFileChooser({});
    sites.reset();
    _env.restore();
    ScreenTest::TearDown();
  }
  // Returns the text of the first visible snack bar, whether it is a QLabel itself or holds one;
  // an empty string when none is visible.
  QString messageText() {
    for (auto* w : window->findChildren<QWidget*>(QStringLiteral("snackBar")))
      if (w->isVisible()) {
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
        if (auto* label = w->findChild<QLabel*>()) return label->text();
      }
    return {};
  }
  QString file(const char* name) { return _dir.filePath(QString::fromLatin1(name)); }

  std::unique_ptr<SiteStore> sites;
  std::vector<std::pair<bool, QString>> asked;
  QString answer;
  testing::EnvGuard _env;
};

TEST_F(SiteFileActionsTest, AnExportedSiteComesBackAsANewSiteTheMessageCanOpen) {
  store->setEntrance("NE");
  ASSERT_TRUE(waitFor(sites->rename(sites->currentId(), "Flat 4B / east")));
  // The same path is answered for the export and for the import below, so the import reads back
  // the file just written.
  answer = file("flat.vaastu");
  exportSiteWithDialog(window.get(), sites.get());
  settle();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].first);
  // The suggestion is the site's name, with what file systems refuse replaced.
  EXPECT_TRUE(asked[0].second.endsWith(QStringLiteral("Flat 4B - east.vaastu")))
      << asked[0].second.toStdString();
  ASSERT_TRUE(QFile::exists(answer));
  EXPECT_TRUE(messageText().contains(QStringLiteral("flat.vaastu"))) << messageText().toStdString();

  // Changing the current site to "S" lets the test tell that the import did not replace it, and
  // that Open later brings back the exported "NE".
  store->setEntrance("S");
  importSiteWithDialog(window.get(), sites.get());
  settle();
  ASSERT_EQ(sites->count(), 2);
  EXPECT_EQ(store->entranceFacing(), "S");  // added, not put in use
  // The imported name gets " (2)" because a site of that name is already there.
  EXPECT_EQ(messageText(), QStringLiteral("“Flat 4B / east (2)” was added to your sites."));
  QPushButton* open = nullptr;
  // The last visible "snackBar.action" button is kept, which is the action of the newest message.
  for (auto* b : window->findChildren<QPushButton*>(QStringLiteral("snackBar.action")))
    if (b->isVisible()) open = b;
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->text(), QStringLiteral("Open"));
  open->click();
  settle();
  EXPECT_EQ(sites->currentId(), sites->sites().back().id);
  EXPECT_EQ(store->entranceFacing(), "NE");
}

TEST_F(SiteFileActionsTest, ARefusedFileIsExplainedAndNothingIsAdded) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QString message;
  };
  const std::vector<Case> cases = {
      {"a photo", "\x89PNG\r\n\x1a\n not a site",
       QStringLiteral("This file is not a Vaastu site file.")},
      {"newer", R"({"format":"vaastu-site","version":99,"site":{}})",
       QStringLiteral("This site file was saved by a newer version of Vaastu. Update the app to "
                      "open it.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer = file("in.vaastu");
    QFile f(answer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    importSiteWithDialog(window.get(), sites.get());
    settle();
    EXPECT_EQ(messageText(), c.message);
    EXPECT_EQ(sites->count(), 1);
    // With VAASTU_SHOTS_DIR set, each error message is also saved as a screenshot named after its
    // case.
    if (const QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR"); !dir.isEmpty()) {
      QDir().mkpath(dir);
      window->grab().save(QDir(dir).filePath(
          QStringLiteral("site-import-error-%1.png")
              .arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')))));
    }
  }
  // A cancelled dialog does nothing.
  answer.clear();
  // With `answer` empty the chooser returns an empty path, as a cancelled dialog does.
  importSiteWithDialog(window.get(), sites.get());
  EXPECT_EQ(sites->count(), 1);
}

}  // namespace
}  // namespace vaastu
