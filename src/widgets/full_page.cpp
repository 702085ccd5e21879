/*
 * Implements a page that covers its whole window as a child widget, kept full size by filtering
 * the window's Resize events. An AppBar (back button, elided title, trailing actions) sits above a
 * HudBackground that holds the body. open() remembers the outside focus, covers the window, raises
 * the page and moves focus inside it. dismiss() emits closing, stops filtering, hides the page,
 * restores focus and deletes it later; _dismissed makes this one-shot. The back button, Esc and
 * Alt+Left all go through dismiss, and focusNextPrevChild keeps Tab among the page's own controls.
 */
#include "widgets/full_page.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/hud_background.h"
#include "widgets/icons.h"

namespace vaastu {

namespace {

constexpr int kIconButton = 40;

// The app bar's own look (background and the accent hairline under it), painted here so the
// page needs nothing from the application's style sheet.
class AppBar : public QWidget {
 public:
  explicit AppBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fullPageBar"));
    setFixedHeight(FullPage::appBarHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const HudTheme& th = currentHudTheme();
    p.fillRect(rect(), th.appBar);
    // A 1 px accent line along the bottom edge; the bar row's bottom margin of 1 keeps the buttons
    // off it.
    p.fillRect(QRect(0, height() - 1, width(), 1), withOpacity(th.primary, 0.35));
  }
};

// A one-line title cut with an ellipsis when the bar is too narrow; text() stays whole.
class TitleLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // A zero minimum width lets the bar shrink below the title's text width, and paintEvent then
  // elides the title.
  QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    // The title is elided only when painted, so text() and the accessible name keep the full
    // title.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, shown);
  }
};

QToolButton* barButton(std::string_view iconName, const QString& label, const QString& name,
                       QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setIcon(icon(iconName, 22, currentHudTheme().onSurface));
  b->setIconSize(QSize(22, 22));
  b->setToolTip(label);
  b->setAccessibleName(label);
  b->setFixedSize(kIconButton, kIconButton);
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

}  // namespace

FullPage::FullPage(const QString& title, QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("fullPage"));
  // Qt skips erasing the background, since the app bar and the backdrop fill the whole page.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Hidden until open(), so constructing the page does not cover the window.
  hide();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  _bar = new AppBar(this);
  _barRow = new QHBoxLayout(_bar);
  _barRow->setContentsMargins(8, 0, 8, 1);
  _barRow->setSpacing(4);
  _back = barButton("arrow_back", tq("Back"), QStringLiteral("fullPage.back"), _bar);
  connect(_back, &QToolButton::clicked, this, &FullPage::dismiss);
  _barRow->addWidget(_back);
  _barRow->addSpacing(8);
  _title = new TitleLabel(_bar);
  _title->setObjectName(QStringLiteral("fullPage.title"));
  // Ignored horizontally, so the title takes only leftover space and never pushes trailing actions
  // off the bar.
  _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  _barRow->addWidget(_title, 1);
  setTitle(title);
  column->addWidget(_bar);

  _backdrop = new HudBackground(nullptr, this);
  column->addWidget(_backdrop, 1);

  for (const QKeySequence& key :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
    auto* shortcut = new QShortcut(key, this);
    // The keys act only while focus is inside the page, not while it is in the shell underneath.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &FullPage::dismiss);
  }

  // The window's Resize events keep the page covering it; dismiss removes this filter.
  if (window) window->installEventFilter(this);
}

void FullPage::setTitle(const QString& title) {
  // Skips the font rebuild and relayout when neither the title nor the accessible name changes.
  if (_title->text() == title && accessibleName() == title) return;
  _title->setText(title);
  _title->setFont(hudFont(19, 700, 1.2, title));
  _title->setAccessibleName(title);
  setAccessibleName(title);
}

QString FullPage::title() const {
  return _title->text();
}

QToolButton* FullPage::addAction(std::string_view iconName, const QString& label,
                                 const QString& objectName, std::function<void()> onClick) {
  auto* b = barButton(iconName, label, objectName, _bar);
  // An empty onClick leaves the button doing nothing when clicked.
  connect(b, &QToolButton::clicked, this, [onClick = std::move(onClick)] {
    if (onClick) onClick();
  });
  _barRow->addWidget(b);
  return b;
}

void FullPage::setBody(QWidget* body) {
  _backdrop->setChild(body);
}

QWidget* FullPage::body() const {
  return _backdrop->child();
}

void FullPage::open() {
  // A dismissed page is waiting to be deleted and cannot be shown again.
  if (_dismissed) return;
  QWidget* focus = QApplication::focusWidget();
  // Only focus outside the page is remembered, so reopening with focus inside keeps the earlier
  // target.
  if (focus && !isAncestorOf(focus)) _previousFocus = focus;
  // Covered before show, so the first paint is already full-window.
  _cover();
  show();
  raise();
  // The first control of the page, so keyboard users start at the top.
  if (!focusNextPrevChild(true)) setFocus(Qt::OtherFocusReason);
}

void FullPage::dismiss() {
  if (_dismissed) return;
  _dismissed = true;
  emit closing();
  // Removed before deletion, so the window's resizes no longer reach a page that is going away.
  if (parentWidget()) parentWidget()->removeEventFilter(this);
  hide();
  // The QPointer is null if that widget was deleted meanwhile, and a hidden widget does not get
  // the focus back.
  if (_previousFocus && _previousFocus->isVisible()) _previousFocus->setFocus(Qt::OtherFocusReason);
  deleteLater();
}

void FullPage::setOwner(QWidget* owner) {
  if (!owner) return;
  // Marking the page dismissed makes any later dismiss() do nothing, so closing is not emitted in
  // this path.
  connect(owner, &QObject::destroyed, this, [this] {
    _dismissed = true;
    hide();
    deleteLater();
  });
}

void FullPage::_cover() {
  if (QWidget* window = parentWidget()) setGeometry(window->rect());
}

bool FullPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) _cover();
  return QWidget::eventFilter(watched, event);
}

void FullPage::keyPressEvent(QKeyEvent* event) {
  // Keys that no control took stop here rather than reaching the shell underneath.
  event->accept();
}

bool FullPage::focusNextPrevChild(bool next) {
  // The window's focus chain runs through the shell underneath as well: walk it, keeping
  // only this page's own controls.
  QWidget* start = QApplication::focusWidget();
  // With focus outside the page, the walk starts from the page itself.
  if (!start || !isAncestorOf(start)) start = this;
  QWidget* candidate = start;
  // The counter bounds the walk in case the chain never comes back to start.
  for (int guard = 0; guard < 10000; ++guard) {
    candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    if (!candidate || candidate == start) break;
    // Skips widgets outside the page, disabled ones, and ones hidden relative to the page.
    if (!isAncestorOf(candidate) || !candidate->isEnabled() || !candidate->isVisibleTo(this))
      continue;
    // Widgets that forward their focus to a proxy are passed over.
    if (candidate->focusProxy()) continue;
    // Only widgets that accept Tab focus qualify, so click-only controls are passed over.
    if ((candidate->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
    candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  // This is false when the page has no tabbable control, and open() then focuses the page itself.
  return false;
}

}  // namespace vaastu
