#pragma once
// Shared by the practice-screen tests: a loaded PracticeStore over the test's private
// preferences, the packaged practice content, and a recorder in place of the share dialog.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "engine/practice.h"
#include "screens_support.h"
#include "store/practice_store.h"
#include "utils/practice_content.h"
#include "utils/practice_share.h"
#include "widgets/confirm_dialog.h"

namespace vaastu::screentest {

// The confirmation dialog on screen (waits a little for it), or null.
inline ConfirmDialog* shownConfirmDialog() {
  ConfirmDialog* found = nullptr;
  waitUntil(
      [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* d = qobject_cast<ConfirmDialog*>(w); d && d->isVisible()) found = d;
        return found != nullptr;
      },
      2000);
  return found;
}

class PracticeScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    practice = std::make_unique<PracticeStore>();
    ASSERT_TRUE(waitFor(practice->init()));
    auto future = loadPracticeContent();
    ASSERT_TRUE(waitFor(future));
    data = future.result();
    ASSERT_NE(data, nullptr);
    setSharePresenter([this](const QString& text, const QString& subject) {
      shared.push_back({text, subject});
    });
  }

  void TearDown() override {
    setSharePresenter({});
    // Dialogs left open by a failing test must not leak into the next one.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<ConfirmDialog*>(w)) delete w;
    ScreenTest::TearDown();
    practice.reset();
    settle();
  }

  // A second store over the same preferences, as at the next start of the program.
  std::unique_ptr<PracticeStore> restartedPractice() {
    settle();
    auto fresh = std::make_unique<PracticeStore>();
    EXPECT_TRUE(waitFor(fresh->init()));
    return fresh;
  }

  // The open confirmation dialog (waits a little for it), or null.
  static ConfirmDialog* openConfirm() { return shownConfirmDialog(); }

  struct Shared {
    QString text;
    QString subject;
  };

  std::unique_ptr<PracticeStore> practice;
  std::shared_ptr<const PracticeData> data;
  std::vector<Shared> shared;
};

}  // namespace vaastu::screentest
