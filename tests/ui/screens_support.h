#pragma once
// Shared by the tool-screen tests: a private preferences file and a loaded VaastuStore per
// test, a window to host a screen, and helpers that act as the user does.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <string>

#include "engine/i18n.h"
#include "engine/json.h"
#include "i18n/i18n.h"
#include "store/preferences.h"
#include "store/vaastu_store.h"
#include "theme/theme.h"
#include "ui_test_support.h"

namespace vaastu::screentest {

using uitest::settle;
using uitest::waitFor;
using uitest::waitUntil;

// One picture of a screenshot test: language, theme, window size and the tag of its file name.
struct ShotVariant {
  const char* lang;
  Brightness brightness;
  QSize size;
  const char* tag;
};

// Runs the rest of a scope in a catalogue language (engine lookup only: nothing is saved).
class LanguageScope {
 public:
  explicit LanguageScope(const char* code) { setCurrentLanguage(code); }
  ~LanguageScope() { setCurrentLanguage("en"); }
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(_dir.isValid());
    qputenv("VAASTU_PREFS_FILE", QFile::encodeName(_dir.filePath(QStringLiteral("prefs.json"))));
    Preferences::resetInstanceForTesting();
    setCurrentLanguage("en");
    store = std::make_unique<VaastuStore>();
    ASSERT_TRUE(waitFor(store->init()));
  }

  void TearDown() override {
    window.reset();
    settle();
    store.reset();
    setCurrentLanguage("en");
    settle();
    Preferences::resetInstanceForTesting();
  }

  // An empty window of `size` on screen, for the pages laid over a window.
  QWidget* showEmptyWindow(QSize size) {
    window = std::make_unique<QWidget>();
    window->resize(size);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window.get();
  }

  // Shows `screen` in a window of `size` and lets it lay out.
  template <typename S>
  S* host(S* screen, QSize size = QSize(900, 1000)) {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    window->resize(size);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    settle();
    return screen;
  }

  // A second store over the same preferences, loaded as at the next start of the program.
  std::unique_ptr<VaastuStore> restartedStore() {
    settle();
    auto fresh = std::make_unique<VaastuStore>();
    EXPECT_TRUE(waitFor(fresh->init()));
    return fresh;
  }

  QTemporaryDir _dir;
  std::unique_ptr<VaastuStore> store;
  std::unique_ptr<QWidget> window;
};

// Picks the item of `value` from the combo's open list with the mouse, as a user does.
inline void choose(QComboBox* combo, const QString& value) {
  ASSERT_NE(combo, nullptr);
  const int row = combo->findData(value);
  ASSERT_GE(row, 0) << value.toStdString();
  combo->showPopup();
  settle(2);
  QAbstractItemView* view = combo->view();
  const QModelIndex index = combo->model()->index(row, combo->modelColumn());
  view->scrollTo(index);
  settle(1);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  settle();
}

// The texts of a combo's items, in order.
inline QStringList itemTexts(const QComboBox* combo) {
  QStringList out;
  for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
  return out;
}

// The children of `root` with objectName starting with `prefix`, top to bottom on screen.
template <typename W>
QList<W*> namedChildren(const QWidget* root, const QString& prefix) {
  QList<W*> out;
  for (W* w : root->findChildren<W*>())
    if (w->objectName().startsWith(prefix)) out << w;
  std::stable_sort(out.begin(), out.end(), [root](W* a, W* b) {
    return a->mapTo(root, QPoint()).y() < b->mapTo(root, QPoint()).y();
  });
  return out;
}

// Every label text under `root`, in creation order.
inline QStringList labelTexts(const QWidget* root) {
  QStringList out;
  for (const QLabel* l : root->findChildren<QLabel*>()) out << l->text();
  return out;
}

// Whether `w` exists and is shown within `root` (result cards that do not apply are hidden).
inline bool shownIn(const QWidget* root, const QWidget* w) {
  return w && w->isVisibleTo(root);
}

inline QStringList qsl(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* i : items) out << QString::fromUtf8(i);
  return out;
}

inline QString str(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

}  // namespace vaastu::screentest
