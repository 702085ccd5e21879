// setShown: a widget ends up shown or hidden as asked, in a parent shown or not yet shown, and a
// new widget in a parent not shown yet is left to appear with it (not polished or laid out at
// a size it does not have yet).
#include "widgets/shown.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

namespace vaastu {
namespace {

TEST(SetShown, EndsAsAskedWhetherTheParentIsShownOrNot) {
  for (bool parentShown : {false, true}) {
    for (bool shownFirst : {false, true}) {
      for (bool shownThen : {false, true}) {
        QWidget parent;
        auto* layout = new QVBoxLayout(&parent);
        if (parentShown) parent.show();
        auto* child = new QLabel(QStringLiteral("text"));
        layout->addWidget(child);
        setShown(child, shownFirst);
        setShown(child, shownThen);
        parent.show();
        EXPECT_EQ(child->isVisible(), shownThen)
            << "parent shown " << parentShown << ", " << shownFirst << " then " << shownThen;
      }
    }
  }
}

TEST(SetShown, ANewWidgetInAHiddenParentIsNotLaidOutEarly) {
  QWidget parent;
  auto* outer = new QVBoxLayout(&parent);
  auto* host = new QWidget;
  auto* inner = new QVBoxLayout(host);
  inner->addWidget(new QLabel(QStringLiteral("a line of text")));
  outer->addWidget(host);
  setShown(host, true);
  EXPECT_FALSE(host->testAttribute(Qt::WA_WState_Polished));
  EXPECT_FALSE(inner->geometry().isValid()) << "not laid out before the window is";
  parent.show();
  EXPECT_TRUE(host->isVisible());
}

}  // namespace
}  // namespace vaastu
