/*
 * Builds the Elements tab as two section cards stacked in a TabBody: one row for each entry of the
 * element table, then one row for each entry of the activity table. Each row is a plain widget
 * made by a helper in the anonymous namespace. The constructor walks the two tables, appends the
 * rows to a card body's column and wraps that body in a SectionCard. Nothing is kept or refreshed
 * after construction, so the screen shows the tables as they are when it is made.
 */
#include "screens/elements_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "engine/vaastu_reference.h"
#include "i18n/i18n.h"
#include "screens/screen_table.h"
#include "theme/theme.h"
#include "widgets/element_badge.h"
#include "widgets/emoji_label.h"
#include "widgets/hud_label.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"

namespace vaastu {

namespace {

// Lays out one element as a badge of its direction on the left and a column of three wrapped texts
// on the right: title, what it governs and how to balance it. Stretch 1 gives the column all the
// width the badge leaves.
QWidget* elementRow(const ElementRow& e) {
  auto* row = new QWidget;
  // The element key in the object name gives each row its own name, as long as the table's element
  // keys differ.
  row->setObjectName(QStringLiteral("elements.element.") + qs(e.element));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 4, 0, 4);
  line->setSpacing(14);
  const QColor colour = elementColor(e.element);
  // Direction codes stay codes; "Centre" is a word.
  line->addWidget(new ElementBadge(tq(e.dir), colour, 46), 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  // The title joins the element and its colour with a middle dot, and it gets a bold 14 px HUD
  // font built for that exact text.
  const QString head = tq(e.element) + QStringLiteral(" · ") + tq(e.color);
  auto* title = wrapLabel(head, TextStyle::BodyMedium);
  title->setFont(hudFont(14, 700, 0, head));
  title->setObjectName(QStringLiteral("elementTitle"));
  texts->addWidget(title);
  auto* governs = wrapLabel(tq(e.governs), TextStyle::BodySmall);
  governs->setObjectName(QStringLiteral("elementGoverns"));
  texts->addWidget(governs);
  // The balance advice is drawn in the accent colour, passed through readableTextColour.
  auto* balance =
      wrapLabel(tq(e.balance), TextStyle::BodySmall, readableTextColour(QColor(hud::accent)));
  balance->setObjectName(QStringLiteral("elementBalance"));
  texts->addWidget(balance);
  line->addLayout(texts, 1);
  return row;
}

// Same shape as elementRow, with an emoji in place of the badge and four texts: the activity, the
// direction to face (good colour), the reason, and what never to do (bad colour).
QWidget* activityRow(const ActivityRow& a) {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("elements.activity.") + qs(a.act));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 4, 0, 4);
  line->setSpacing(12);
  line->addWidget(emojiLabel(a.icon, 24), 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  const QString act = tq(a.act);
  auto* title = wrapLabel(act, TextStyle::BodyMedium);
  title->setFont(hudFont(14, 700, 0, act));
  title->setObjectName(QStringLiteral("activityTitle"));
  texts->addWidget(title);
  const QString faceText = tq(a.face);
  auto* face = wrapLabel(faceText, TextStyle::BodyMedium, readableTextColour(QColor(hud::good)));
  face->setFont(hudFont(13, 600, 0, faceText));
  face->setObjectName(QStringLiteral("activityFace"));
  texts->addWidget(face);
  auto* why = wrapLabel(tq(a.why), TextStyle::BodySmall);
  why->setObjectName(QStringLiteral("activityWhy"));
  texts->addWidget(why);
  auto* never = wrapLabel(tq(a.never), TextStyle::BodySmall, readableTextColour(QColor(hud::bad)));
  never->setObjectName(QStringLiteral("activityNever"));
  texts->addWidget(never);
  line->addLayout(texts, 1);
  return row;
}

// An empty, margin-free column. Callers add rows through body->layout(), which is this
// QVBoxLayout.
QWidget* cardBody(int spacing) {
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(spacing);
  return body;
}

}  // namespace

ElementsScreen::ElementsScreen(QWidget* parent) : TabBody({}, parent) {
  setObjectName(QStringLiteral("screen_elements"));

  QWidget* elements = cardBody(12);
  // Rows appear in table order, 12 px apart.
  for (const ElementRow& e : elementTable()) elements->layout()->addWidget(elementRow(e));
  auto* elementCard = new SectionCard(tq("Five Elements (Panchabhuta)"), "bubble_chart", elements);
  elementCard->setObjectName(QStringLiteral("elements.elementCard"));
  addWidget(elementCard);

  QWidget* activities = cardBody(12);
  for (const ActivityRow& a : activityTable()) activities->layout()->addWidget(activityRow(a));
  auto* activityCard =
      new SectionCard(tq("Personal best-directions"), "self_improvement", activities);
  activityCard->setObjectName(QStringLiteral("elements.activityCard"));
  addWidget(activityCard);
}

QWidget* makeElementsScreen(ScreenContext&) {
  return new ElementsScreen;
}

}  // namespace vaastu
