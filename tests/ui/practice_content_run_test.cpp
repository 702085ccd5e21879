// Which practice content the practice tabs of one run show: the document known when the run
// started, whichever tab is opened first and whatever a content refresh stores meanwhile.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPromise>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/build_info.h"
#include "engine/practice.h"
#include "platform/platform.h"
#include "screens/audit_editor.h"
#include "screens/audit_screen.h"
#include "screens/buy_rent_screen.h"
#include "screens/plan_screen.h"
#include "screens/screen_table.h"
#include "screens_support.h"
#include "store/practice_store.h"
#include "suite/tavo_content.h"
#include "support/env_guard.h"
#include "utils/practice_content.h"

namespace vaastu {
namespace {

using namespace screentest;

// The shipped document as a downloaded one of `version`, its texts marked with `mark`, so a
// tab shows which of two documents it reads.
std::string markedContent(qint64 version, const std::string& mark) {
  Json doc = Json::parse(shippedPracticeContent());
  doc["version"] = version;
  doc["due_diligence"][0] = mark + " step";
  doc["plans"]["home"]["title"] = mark + " plan";
  doc["audit"]["stages"][0]["key"] = mark + "_stage";
  return doc.dump();
}

enum class Tab { BuyRent, Plan, Audit };

struct TabOrder {
  std::string name;
  std::vector<Tab> tabs;
};

void PrintTo(const TabOrder& c, std::ostream* os) {
  *os << c.name;
}

class PracticeContentRunTest : public ScreenTest, public ::testing::WithParamInterface<TabOrder> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(_data.isValid());
    // The content folder of this test alone.
    _env.setDataHome(_data.path());
    ScreenTest::SetUp();
    practice = std::make_unique<PracticeStore>();
    ASSERT_TRUE(waitFor(practice->init()));
    context.vaastu = store.get();
    context.practice = practice.get();
    holder = std::make_unique<QWidget>();
    context.window = holder.get();
    PracticeData::resetCache();
  }

  void TearDown() override {
    holder.reset();
    settle();
    ScreenTest::TearDown();
    practice.reset();
    // The next tests read the packaged content again.
    PracticeData::resetCache();
    setPracticeContentReader({});
    _env.restore();
  }

  // Stores `text` as the downloaded practice content of `version`, as a refresh does.
  static void download(qint64 version, const std::string& text) {
    QDir().mkpath(vaastu::contentFolder());
    ASSERT_TRUE(platform::writeFileAtomic(
        platform::joinPath(vaastu::contentFolder(), QStringLiteral("practice.json")),
        QByteArray::fromStdString(text)));
    saveContentVersions({{QStringLiteral("practice.json"), version}});
  }

  // Opens `tab` and gives the marked text it shows, once its content is there.
  std::string open(Tab tab) {
    switch (tab) {
      case Tab::BuyRent: {
        auto* s = new BuyRentScreen(practice.get(), holder.get(), holder.get());
        QLabel* step = nullptr;
        waitUntil([&] { return (step = s->findChild<QLabel*>(QStringLiteral("buyrent.step"))); },
                  5000);
        return step ? step->text().toStdString() : "(no content)";
      }
      case Tab::Plan: {
        auto* s = new PlanScreen(practice.get(), {}, holder.get());
        QLabel* title = nullptr;
        waitUntil([&] { return (title = s->findChild<QLabel*>(QStringLiteral("plan.title"))); },
                  5000);
        return title ? title->text().toStdString() : "(no content)";
      }
      case Tab::Audit: {
        auto* s = new AuditScreen(context, holder.get());
        waitUntil([&] { return s->isLoaded(); }, 5000);
        if (!s->isLoaded()) return "(no content)";
        AuditEditor* editor = s->open(s->newAudit());
        for (const char* mark : {"Start", "Newer"})
          if (editor->findChild<QWidget*>(QStringLiteral("audit.stage.") + QLatin1String(mark) +
                                          QStringLiteral("_stage")))
            return std::string(mark) + " stage";
        return "(unmarked)";
      }
    }
    return {};
  }

  std::unique_ptr<PracticeStore> practice;
  ScreenContext context;
  std::unique_ptr<QWidget> holder;

 private:
  QTemporaryDir _data;
  testing::EnvGuard _env;
};

TEST_P(PracticeContentRunTest, EveryTabShowsTheContentKnownAtTheStart) {
  download(tavoBuild + 1, markedContent(tavoBuild + 1, "Start"));
  // The start-up: the run's content is the newest usable one once the preferences are read.
  auto start = std::make_shared<QPromise<std::string>>();
  start->start();
  setPracticeContentSource(start->future());
  start->addResult(tavoContentText());
  start->finish();
  // A refresh during the run stores newer content.
  download(tavoBuild + 2, markedContent(tavoBuild + 2, "Newer"));
  ASSERT_NE(tavoContentText().find("Newer step"), std::string::npos);

  const std::map<Tab, std::string> expected = {
      {Tab::BuyRent, "1. Start step"}, {Tab::Plan, "Start plan"}, {Tab::Audit, "Start stage"}};
  for (Tab tab : GetParam().tabs) EXPECT_EQ(open(tab), expected.at(tab));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, PracticeContentRunTest,
    ::testing::Values(TabOrder{"AuditFirst", {Tab::Audit, Tab::BuyRent, Tab::Plan}},
                      TabOrder{"BuyRentFirst", {Tab::BuyRent, Tab::Audit, Tab::Plan}},
                      TabOrder{"PlanFirst", {Tab::Plan, Tab::Audit, Tab::BuyRent}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vaastu
