#include "suite/tavo_hookup.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <cmath>
#include <memory>

#include "engine/vaastu.h"
#include "store/preferences.h"
#include "store/vaastu_store.h"
#include "suite/tavo_jump.h"
#include "utils/when_done.h"

namespace vaastu {

namespace hookup {

namespace {

std::optional<double> number(const QMap<QString, QString>& values, const QString& key,
                             const QString& fallbackKey) {
  const auto it = values.contains(key) ? values.find(key) : values.find(fallbackKey);
  if (it == values.end()) return std::nullopt;
  bool ok = false;
  const double v = it->trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The first of the four corners whose value is `mark`, upper case; empty when none.
std::string cornerMarked(const QMap<QString, QString>& params, QLatin1String mark) {
  for (const char* corner : {"ne", "se", "sw", "nw"})
    if (params.value(QString::fromLatin1(corner)) == mark)
      return QByteArray(corner).toUpper().toStdString();
  return {};
}

// One of the sixteen direction codes (any case): anything else is not a facing.
bool isDirectionCode(const QString& text) {
  if (text.size() > 3) return false;
  const std::string up = text.toUpper().toStdString();
  for (const DirectionInfo& d : directionTable())
    if (d.code == up) return true;
  for (std::string_view zone : sub16())
    if (zone == up) return true;
  return false;
}

// Far beyond any plot measured in feet; a larger number is a mistake or a probe.
constexpr double kMaxPlotSide = 100000;

}  // namespace

void plot(VaastuStore& store, const QMap<QString, QString>& values) {
  const auto length = number(values, QStringLiteral("plot_l"), QStringLiteral("l"));
  const auto breadth = number(values, QStringLiteral("plot_b"), QStringLiteral("b"));
  auto usable = [](const std::optional<double>& side) {
    return side && *side > 0 && *side <= kMaxPlotSide;
  };
  if (usable(length) && usable(breadth)) store.setAayadi(*length, *breadth);
  const QString facing = values.value(QStringLiteral("facing")).trimmed();
  if (isDirectionCode(facing)) store.setEntrance(to8(facing.toStdString()));
}

void take(VaastuStore& store, const TavoLinkIn& link) {
  jumpTo(link.tab, link.params);
  if (link.tab != QLatin1String("plot") && !link.params.contains(QStringLiteral("l"))) return;
  plot(store, link.params);
  const std::string cut = cornerMarked(link.params, QLatin1String("cut"));
  const std::string ext = cornerMarked(link.params, QLatin1String("extended"));
  if (cut.empty() && ext.empty()) return;
  PlotUpdate update;
  update.cut = cut;
  update.ext = ext;
  store.setPlot(update);
}

}  // namespace hookup

QFuture<void> hookUpTavo(VaastuStore& store) {
  QPointer<VaastuStore> guarded(&store);
  setTavoProfileOf([guarded] {
    TavoProfile offer;
    if (!guarded) return offer;
    offer.insert(QStringLiteral("plot_l"), profileNumber(guarded->aayadiLength()));
    offer.insert(QStringLiteral("plot_b"), profileNumber(guarded->aayadiBreadth()));
    if (!guarded->entranceFacing().empty())
      offer.insert(QStringLiteral("facing"), QString::fromStdString(guarded->entranceFacing()));
    return offer;
  });

  auto plotter = [guarded](const TavoProfile& profile) {
    if (guarded) hookup::plot(*guarded, profile);
  };
  auto taker = [guarded](const TavoLinkIn& link) {
    if (guarded) hookup::take(*guarded, link);
  };

  ProfileWatch* watch = watchTavoProfile(plotter, &store);

  // Done when the start-up profile and link are in and everything they changed is on disk.
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> done = promise->future();
  auto pending = std::make_shared<int>(2);
  auto oneDone = [promise, pending] {
    if (--*pending > 0) return;
    auto prefs = Preferences::instance();
    whenDone(prefs, QCoreApplication::instance(), [prefs, promise] {
      whenDone(prefs.result()->flush(), QCoreApplication::instance(),
               [promise] { promise->finish(); });
    });
  };
  whenDone(watch->lastSync(), QCoreApplication::instance(), oneDone);
  auto initial = initialTavoLink();
  whenDone(initial, QCoreApplication::instance(), [initial, taker, oneDone] {
    taker(initial.result());
    // Later links (a second start of the application) are taken the same way.
    setTavoLinkHandler(taker);
    oneDone();
  });
  return done;
}

}  // namespace vaastu
