// Switches between the sites of a preferences file in a loop until it is killed, printing each
// round's number once that switch is on disk. The crash-safety test of the site list kills it
// at random moments and checks that the file holds one site in use, whole.
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "store/preferences.h"
#include "store/site_store.h"
#include "store/vaastu_store.h"

namespace {

void runRound(vaastu::SiteStore* sites, long long round) {
  const std::vector<vaastu::SiteEntry> list = sites->sites();
  const std::string& next = list[0].id == sites->currentId() ? list[1].id : list[0].id;
  sites->switchTo(next).then([sites, round](bool ok) {
    if (ok) {
      std::printf("%lld\n", round);
      std::fflush(stdout);
    }
    runRound(sites, round + 1);
  });
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  auto* vaastu = new vaastu::VaastuStore(&app);
  auto* sites = new vaastu::SiteStore(vaastu, &app);
  vaastu->init().then([vaastu, sites] {
    sites->init().then([sites] {
      if (sites->count() < 2) QCoreApplication::exit(2);
      runRound(sites, 1);
    });
  });
  return app.exec();
}
