/*
 * A card button that launches the suite's floor-plan app for the stored plot. The constructor lays
 * out the card's row with an icon, a column holding the title and subtitle, and an open-in-new
 * icon. The card stays enabled only while the suite's app list holds that app, and it checks again
 * whenever the registry version changes. A click asks openTavoApp for the "plan" view with
 * parameters built from the store and the business key. The answer goes out through the opened
 * signal, with a floating message when the launch fails.
 */
#include "screens/zarvel_card.h"

#include <QLabel>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "store/vaastu_store.h"
#include "suite/tavo_apps.h"
#include "suite/tavo_registry.h"
#include "suite/zarvel_link.h"
#include "theme/theme.h"
#include "utils/when_done.h"
#include "widgets/floating_message.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"
#include "widgets/section_card.h"

namespace vaastu {

ZarvelCard::ZarvelCard(VaastuStore* store, const QString& biz, QWidget* parent)
    : CardButton(parent), _store(store), _biz(biz) {
  setObjectName(QStringLiteral("zarvelLink"));
  setInset(SectionCard::glowMargin(), 4);
  const QString title = tq("Design the zarvel");
  const QString subtitle =
      tq("Opens the Vaastu Zarvel app with this plot: a furnished layout for every floor, cost "
         "and 3D.");
  setAccessibleName(title);
  setAccessibleDescription(subtitle);

  addToRow(iconLabel("architecture", 30, QColor(hud::accent)), 0, Qt::AlignVCenter);
  auto* texts = new QWidget;
  auto* column = new QVBoxLayout(texts);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* titleLabel = hudLabel(title, TextStyle::TitleSmall, nullptr, texts);
  titleLabel->setObjectName(QStringLiteral("zarvelLink.title"));
  titleLabel->setFont(hudFont(15, 700, 0, title));
  titleLabel->setWordWrap(true);
  auto* subtitleLabel = hudLabel(subtitle, TextStyle::BodySmall, "secondary", texts);
  subtitleLabel->setObjectName(QStringLiteral("zarvelLink.subtitle"));
  subtitleLabel->setWordWrap(true);
  column->addWidget(titleLabel);
  column->addWidget(subtitleLabel);
  addToRow(texts, 1, Qt::AlignVCenter);
  addToRow(iconLabel("open_in_new", 20, currentHudTheme().onSurfaceVariant), 0, Qt::AlignVCenter);

  connect(this, &QAbstractButton::clicked, this, &ZarvelCard::_open);
  connect(&tavoRegistryVersion(), &IntNotifier::changed, this, &ZarvelCard::_updateAvailability);
  // Called once here so that the card starts in the right state before the registry ever changes.
  _updateAvailability();
}

void ZarvelCard::_updateAvailability() {
  const bool available = tavoAppById(kZarvelId).has_value();
  setEnabled(available);
  // A disabled card cannot be focused; the reason still shows on hovering.
  setToolTip(available ? QString() : tq("The floor-plan app is not available."));
}

void ZarvelCard::_open() {
  // A click while a launch is still pending does nothing, so one card never starts two launches.
  if (_opening) return;
  const std::optional<TavoApp> zarvel = tavoAppById(kZarvelId);
  // _store is a QPointer, so a deleted store is caught here as well as a missing app.
  if (!zarvel || !_store) {
    showFloatingMessage(this, tq("Could not open Vaastu Zarvel."));
    emit opened(false);
    return;
  }
  _opening = true;
  QFuture<bool> launch =
      openTavoApp(*zarvel, QStringLiteral("plan"), zarvelParams(*_store, _biz.toStdString()));
  // The future is captured by value so that its result can still be read when it finishes.
  // _opening is cleared on every answer, failed ones included, so the next click is accepted.
  whenDone(launch, this, [this, launch] {
    _opening = false;
    // A future that ends without any result counts as a failure, as does a false result.
    const bool ok = launch.resultCount() > 0 && launch.result();
    if (!ok) showFloatingMessage(this, tq("Could not open Vaastu Zarvel."));
    emit opened(ok);
  });
}

}  // namespace vaastu
