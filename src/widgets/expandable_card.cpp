/*
 * Builds the collapsible card used across the HUD. ExpandHeader is a checkable flat button whose
 * row holds a leading icon-or-emoji label, a title and subtitle column, and a chevron.
 * ExpandableCard stacks that header over a body widget. The header's checked state is the card's
 * expanded state: toggling it swaps the chevron, re-evaluates the subtitle, and has the card build
 * its body once and show or hide it. Panel frames paint a cached HUD panel, while Card frames use
 * the frame's styled painting.
 */
#include "widgets/expandable_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/emoji_label.h"
#include "widgets/hud_panel.h"
#include "widgets/icons.h"
#include "widgets/measured_label.h"
#include "widgets/section_card.h"

namespace vaastu {

namespace {

constexpr int kLeadingSize = 24;
constexpr int kChevronSize = 22;

// Clicks on any child then fall through to the header button underneath; returning the label lets
// it be used inline during construction.
template <typename Label>
Label* transparent(Label* label) {
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

ExpandHeader::ExpandHeader(const QString& title, QWidget* parent) : CardButton(Look::Flat, parent) {
  setCheckable(true);
  setText(title);
  setAccessibleName(title);
  // Starts empty and hidden; setLeading or setLeadingEmoji later picks its mode and shows it.
  _leading = transparent(new EmojiLabel(QString(), kLeadingSize, this));
  _leading->setAlignment(Qt::AlignCenter);
  _leading->setFixedSize(kLeadingSize, kLeadingSize);
  _leading->hide();
  row()->addWidget(_leading, 0, Qt::AlignVCenter);
  _texts = new QVBoxLayout;
  _texts->setSpacing(2);
  _title = transparent(new MeasuredLabel(title, this));
  _title->setObjectName(QStringLiteral("expandTitle"));
  _title->setFont(hudFont(15, 700, 0, title));
  _title->setWordWrap(true);
  _title->setForegroundRole(QPalette::WindowText);
  _texts->addWidget(_title);
  _subtitle = transparent(new MeasuredLabel(this));
  _subtitle->setObjectName(QStringLiteral("expandSubtitle"));
  _subtitle->setFont(hudFont(12, 500));
  _subtitle->setWordWrap(true);
  _subtitle->setProperty("role", QStringLiteral("secondary"));
  _subtitle->hide();
  _texts->addWidget(_subtitle);
  row()->addLayout(_texts, 1);
  _chevron =
      transparent(iconLabel("expand_more", kChevronSize, currentHudTheme().onSurfaceVariant, this));
  row()->addWidget(_chevron, 0, Qt::AlignVCenter);
  // Runs after the checked state has changed, so _syncSubtitle already reads the new isChecked
  // value.
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    _chevron->setPixmap(iconPixmap(on ? "expand_less" : "expand_more", kChevronSize,
                                   currentHudTheme().onSurfaceVariant));
    if (_subtitleCollapsedOnly) _syncSubtitle();
  });
}

void ExpandHeader::setLeading(std::string_view iconName, const QColor& colour) {
  // The same icon and colour already on screen skip a new pixmap render; a hidden label is always
  // redrawn.
  if (_leadingName == qs(iconName) && _leadingColour == colour && !_leading->isHidden()) return;
  _leadingName = qs(iconName);
  _leadingColour = colour;
  // setPlain makes the EmojiLabel paint this pixmap through QLabel rather than its emoji path, and
  // the font is reset from the emoji font to the header's.
  _leading->setPlain();
  _leading->setFont(font());
  _leading->setPixmap(iconPixmap(iconName, kLeadingSize, colour));
  // Restores the square size in case setLeadingEmoji had widened the label.
  _leading->setFixedSize(kLeadingSize, kLeadingSize);
  _leading->show();
}

void ExpandHeader::setLeadingEmoji(std::string_view emoji) {
  _leadingName = qs(emoji);
  // Clearing the colour makes a later setLeading with the same name and a valid colour count as a
  // change and redraw.
  _leadingColour = QColor();
  _leading->setObjectName(QStringLiteral("emoji"));
  _leading->setEmoji(_leadingName, kLeadingSize);
  // As wide as an emoji label, so titles line up with the other emoji rows of the HUD.
  _leading->setFixedSize(kLeadingSize + 14, kLeadingSize + 8);
  _leading->show();
}

void ExpandHeader::setSubtitle(const QString& subtitle, const QColor& colour) {
  // Font and text are reset only when the text changes, so repeated calls with the same subtitle
  // cause no relayout.
  if (_subtitle->text() != subtitle) {
    _subtitle->setFont(hudFont(12, 500, 0, subtitle));
    _subtitle->setText(subtitle);
  }
  // A valid colour drops the secondary role and sets the palette, but only when the role is still
  // set or the colour differs. An invalid colour leaves whatever colour was set before.
  if (colour.isValid() && (_subtitle->property("role").isValid() ||
                           _subtitle->palette().color(QPalette::WindowText) != colour)) {
    _subtitle->setProperty("role", QVariant());
    QPalette pal = _subtitle->palette();
    pal.setColor(QPalette::WindowText, colour);
    _subtitle->setPalette(pal);
  }
  // Visibility follows the new text, so an empty subtitle hides the line.
  _syncSubtitle();
  if (accessibleDescription() != subtitle) setAccessibleDescription(subtitle);
}

QString ExpandHeader::subtitle() const {
  return _subtitle->text();
}

void ExpandHeader::setSubtitleWidget(QWidget* widget) {
  // The text label stays hidden from now on, because _syncSubtitle only touches the widget once
  // one is set.
  _subtitle->hide();
  _subtitleWidget = widget;
  widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  _texts->addWidget(widget);
  _syncSubtitle();
}

void ExpandHeader::setSubtitleWhileCollapsed(bool onlyThen) {
  _subtitleCollapsedOnly = onlyThen;
  _syncSubtitle();
}

void ExpandHeader::_syncSubtitle() {
  // "open" is true only when the subtitle is limited to the collapsed state and the header is
  // checked; otherwise the subtitle follows its content alone.
  const bool open = _subtitleCollapsedOnly && isChecked();
  if (_subtitleWidget) {
    _subtitleWidget->setVisible(!open);
    return;
  }
  _subtitle->setVisible(!_subtitle->text().isEmpty() && !open);
}

// ---------------------------------------------------------------------------------------------

ExpandableCard::ExpandableCard(const QString& title, Frame frame, QWidget* parent)
    : QFrame(parent), _frame(frame) {
  setFrameShape(QFrame::NoFrame);
  if (frame == Frame::Card) setProperty("card", true);
  auto* col = new QVBoxLayout(this);
  // The header sits 4 px inside the card (or panel), so its marks follow the card's corners.
  const int m = (frame == Frame::Panel ? SectionCard::glowMargin() : 0) + 4;
  col->setContentsMargins(m, m, m, m);
  col->setSpacing(0);
  _header = new ExpandHeader(title, this);
  col->addWidget(_header);
  _body = new QWidget(this);
  _bodyLayout = new QVBoxLayout(_body);
  _bodyLayout->setContentsMargins(16, 2, 16, 12);
  _bodyLayout->setSpacing(2);
  _body->setVisible(false);
  col->addWidget(_body);
  connect(_header, &QAbstractButton::toggled, this, [this](bool on) {
    // The body is built before it is shown, so its first appearance already holds its content.
    if (on) _buildBody();
    _body->setVisible(on);
  });
}

void ExpandableCard::setBodyBuilder(std::function<void()> build) {
  _bodyBuilder = std::move(build);
  // A card that is already expanded would otherwise never build, because toggled does not fire
  // again.
  if (isExpanded()) _buildBody();
}

void ExpandableCard::_buildBody() {
  if (!_bodyBuilder) return;
  // Once: moved out first, so a builder that expands the card does not run itself again.
  auto build = std::move(_bodyBuilder);
  // The explicit reset matters because a moved-from std::function is in an unspecified state; this
  // way the guard above is sure to see it empty.
  _bodyBuilder = nullptr;
  build();
}

bool ExpandableCard::isExpanded() const {
  return _header->isChecked();
}

void ExpandableCard::setExpanded(bool expanded) {
  _header->setChecked(expanded);
}

void ExpandableCard::paintAhead() {
  // Only Panel frames paint the cached HUD panel, so Card frames have nothing to prepare.
  if (_frame == Frame::Panel) paintCachedHudPanelAhead(this, SectionCard::glowMargin());
}

void ExpandableCard::paintEvent(QPaintEvent* event) {
  if (_frame == Frame::Card) {
    QFrame::paintEvent(event);
    return;
  }
  paintCachedHudPanel(this, SectionCard::glowMargin());
}

}  // namespace vaastu
