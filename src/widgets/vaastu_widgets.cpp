/*
 * Builders for small widget trees shared by the tool screens. Each one creates its widgets, sets
 * object names that screens and tests look them up by, and returns the top widget under the given
 * parent or none. wrapLabel supplies the text labels of markLine's counterpart and of scoreCard,
 * which wraps a ScoreRing, a QualityChip and the verdict in a SectionCard. clearLayout empties a
 * layout for screens that rebuild their content, deferring widget deletion.
 */
#include "widgets/vaastu_widgets.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "i18n/i18n.h"
#include "widgets/common.h"
#include "widgets/hud.h"
#include "widgets/icons.h"

namespace vaastu {

// ---------------------------------------------------------------------------------------------

QWidget* markLine(std::string_view iconName, const QColor& colour, const QString& label,
                  const QString& text, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("markLine"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->setSpacing(8);
  // Top alignment keeps the icon beside the first line when the text wraps to several.
  layout->addWidget(iconLabel(iconName, 18, colour, row), 0, Qt::AlignTop);
  auto* body = new MeasuredLabel(row);
  body->setTextFormat(Qt::RichText);
  // Both parts are HTML-escaped because the label is rich text, so a "<" in the text shows as
  // itself. The accessible name below uses the plain strings without tags.
  body->setText(QStringLiteral("<b>") + label.toHtmlEscaped() + QStringLiteral("</b>: ") +
                text.toHtmlEscaped());
  body->setFont(textFont(TextStyle::BodyMedium, text));
  body->setWordWrap(true);
  body->setTextInteractionFlags(Qt::TextSelectableByMouse);
  body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  body->setAccessibleName(label + QStringLiteral(": ") + text);
  layout->addWidget(body, 1);
  return row;
}

QFrame* plainCardFrame(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setProperty("card", true);
  frame->setFrameShape(QFrame::NoFrame);
  return frame;
}

QWidget* alignedCard(QWidget* card, QWidget* parent) {
  auto* host = new QWidget(parent);
  // The name is "<card name>.host", so the host can be found from the card's name.
  host->setObjectName(card->objectName() + QStringLiteral(".host"));
  auto* layout = new QVBoxLayout(host);
  const int m = SectionCard::glowMargin();
  layout->setContentsMargins(m, 4, m, 4);
  layout->addWidget(card);
  return host;
}

QFont emojiFont(int pixelSize) {
  QFont f = QApplication::font();
  // Families are tried in order. The application font's own family is the last fallback.
  f.setFamilies({QStringLiteral("Noto Color Emoji"), QStringLiteral("Apple Color Emoji"),
                 QStringLiteral("Segoe UI Emoji"), f.family()});
  f.setPixelSize(pixelSize);
  return f;
}

QLabel* emojiLabel(std::string_view icon, int pixelSize, QWidget* parent) {
  auto* label = new QLabel(qs(icon), parent);
  label->setObjectName(QStringLiteral("emoji"));
  label->setFont(emojiFont(pixelSize));
  // A fixed width of pixelSize + 14 (38 px for 24) lines up emoji of different widths in a column.
  label->setFixedWidth(pixelSize + 14);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QLabel* wrapLabel(const QString& text, TextStyle style, const QColor& colour, QWidget* parent) {
  auto* label = new MeasuredLabel(text, parent);
  label->setFont(textFont(style, text));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // An invalid colour keeps the inherited palette. A valid one is set in both the palette and the
  // label's own style sheet, since a colour rule from an ancestor's style sheet would override the
  // palette alone.
  if (colour.isValid()) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setStyleSheet(QStringLiteral("color: ") + cssColor(colour) + QLatin1Char(';'));
  }
  return label;
}

void clearLayout(QLayout* layout) {
  if (!layout) return;
  // takeAt(0) until it returns null empties the layout from front to back.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Out of the tree at once (lookups no longer find it), destroyed once control is back
      // in the event loop.
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    } else if (QLayout* child = item->layout()) {
      // Nested layouts are emptied recursively, so their widgets are deferred in the same way.
      clearLayout(child);
    }
    delete item;  // a nested layout is its own item
  }
}

QWidget* scoreCard(const QString& title, const QString& prefix, int score, std::string_view band,
                   std::string_view verdict, QWidget* below) {
  auto* body = new QWidget;
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(18);
  row->addWidget(new ScoreRing(score, 92), 0, Qt::AlignVCenter);
  auto* col = new QVBoxLayout;
  col->setSpacing(6);
  // The stretches above and below centre the chip and the verdict vertically beside the ring.
  col->addStretch(1);
  col->addWidget(new QualityChip(qs(band)), 0, Qt::AlignLeft);
  auto* verdictLabel = wrapLabel(tq(verdict), TextStyle::BodyMedium);
  verdictLabel->setObjectName(prefix + QStringLiteral(".verdict"));
  col->addWidget(verdictLabel);
  // below is optional. When it is null, only the chip and the verdict are added.
  if (below) col->addWidget(below);
  col->addStretch(1);
  row->addLayout(col, 1);
  auto* card = new SectionCard(title, "speed", body);
  card->setObjectName(prefix + QStringLiteral(".scoreCard"));
  return card;
}

}  // namespace vaastu
