/*
 * Shows the suite apps button with an update-count badge. The constructor wires clicks to
 * _openPage and the suite's update count to _setCount, which refreshes the tooltip, accessible
 * name and badge. paintEvent draws the badge and, on its first call, schedules the suite's
 * start-up check. _openPage keeps at most one suite page open, tracked in _page.
 */
#include "shell/tavo_apps_button.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "i18n/i18n.h"
#include "shell/tavo_apps_page.h"
#include "suite/tavo_link_text.h"
#include "theme/theme.h"
#include "update/tavo_suite_updates.h"
#include "widgets/icons.h"

namespace vaastu {
TavoAppsButton::TavoAppsButton(QWidget* parent) : QToolButton(parent) {
  setObjectName(QStringLiteral("tavoAppsButton"));
  setIcon(vaastu::icon("apps", 22, currentHudTheme().onSurface));
  setIconSize(QSize(22, 22));
  setFixedSize(40, 40);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QToolButton::clicked, this, &TavoAppsButton::_openPage);
  connect(&tavoUpdateCount(), &IntNotifier::changed, this, &TavoAppsButton::_setCount);
  // Starting at -1 makes the next call differ even for a count of 0, so the tooltip and accessible
  // name are always set once.
  _count = -1;
  _setCount(tavoUpdateCount().value());
}

void TavoAppsButton::_setCount(int count) {
  if (count == _count) return;
  _count = count;
  QString tip = rtq("TAVO apps");
  if (count > 0) tip += QStringLiteral(" · ") + rtq("Update available");
  setToolTip(tip);
  setAccessibleName(tip);
  update();
}

TavoAppsPage* TavoAppsButton::page() const {
  return qobject_cast<TavoAppsPage*>(_page);
}

void TavoAppsButton::_openPage() {
  // A press while the page is open does nothing.
  if (_page) return;
  auto* page = new TavoAppsPage(window());
  _page = page;
  // _page clears on closing or destruction, whichever comes first; comparing with `page` stops a
  // late signal from an older page clearing a newer one.
  connect(page, &QObject::destroyed, this, [this, page] {
    if (_page == page) _page = nullptr;
  });
  connect(page, &FullPage::closing, this, [this, page] {
    if (_page == page) _page = nullptr;
  });
  page->open();
}

void TavoAppsButton::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  if (!_firstFrame) {
    _firstFrame = true;
    // A moment after the first frame: the registry fetch brings up the TLS stack (several MB
    // of libraries and their set-up), which would otherwise compete with the first frames and
    // the user's first clicks.
    QTimer::singleShot(startupCheckDelayMs, this, [this] { startTavoStartupCheck(this); });
  }
  // This returns only after the first-frame check above, so the start-up check is scheduled even
  // with no badge.
  if (_count <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const HudTheme& th = currentHudTheme();
  const QString text = _count > 9 ? QStringLiteral("9+") : QString::number(_count);
  QFont font = hudFont(10, 800);
  p.setFont(font);
  // Text advance plus 8 px padding, at least 16 px: one digit gives a 16×16 circle with the radius
  // of 8.
  const int w = std::max(16, QFontMetrics(font).horizontalAdvance(text) + 8);
  const QRectF badge(width() - w - 2, 3, w, 16);
  p.setPen(QPen(th.appBar, 1.5));
  p.setBrush(th.primary);
  p.drawRoundedRect(badge, 8, 8);
  p.setPen(th.onPrimary);
  p.drawText(badge, Qt::AlignCenter, text);
}

}  // namespace vaastu
