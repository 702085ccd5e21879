// An app's entry in the registry as the self-update reads it: the app, the update it offers,
// the archive's file name and the install scripts built from it.
#include "engine/json_util.h"
#include "fuzz_qt.h"
#include "update_core/tavo_update.h"

using namespace vaastu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<Json> row = parseJsonLimited(
      std::string_view(reinterpret_cast<const char*>(data), size), json_limits::kDocument);
  if (!row || !row->is_object()) return 0;
  const TavoApp app = TavoApp::fromJson(*row);
  for (const long long build : {0LL, 425130LL}) {
    const std::optional<TavoUpdate> offer = tavoOffer(app, build, tavoDeviceAbis(), false);
    if (!offer) continue;
    (void)dumpJson(offer->toJson());
    (void)tavoBuildDate(offer->build);
    const std::string name = tavoArchiveName(offer->zip, app.id, offer->build);
    (void)tavoApplyShellScript("/opt/app", "/opt/app/vaastu", 42, true, "/tmp/work", name);
    (void)tavoApplyScript("C:\\app", "C:\\app\\vaastu.exe", 42, true, "C:\\work", name);
  }
  return 0;
}
