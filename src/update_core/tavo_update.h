#pragma once
// What the self-update decides without touching disk or network: whether the registry offers
// an update for a running build, the date a build was made, the archive's file name and the
// texts of the install scripts. Plain C++: no Qt.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tavo_suite.h"

namespace vaastu {

// One available update.
struct TavoUpdate {
  TavoApp app;
  long long build = 0;
  long long size = 0;    // archive bytes; 0 when the registry gives none
  std::string zip;       // the archive's address
  bool install = false;  // a first installation of another app; always false for this one
  std::string sig;       // base64 Ed25519 signature of the release statement; "" when none

  bool isSelf() const { return app.id == kTavoSelfId; }
  Json toJson() const;
};

// The processor types of the device; the desktop build has none to report.
std::vector<std::string> tavoDeviceAbis();

// The update the app's "windows" registry object offers to `build`: nothing when there is no
// such object, its "build" is not above `build` or its "zip" is not a non-empty text. The
// phone branch is not part of the desktop build: `phone` and `abis` are accepted and unused.
std::optional<TavoUpdate> tavoOffer(const TavoApp& app, long long build,
                                    const std::vector<std::string>& abis, bool phone,
                                    bool install = false);

// "DD-MM-YYYY" of a build in India Standard Time (builds count minutes from 2026-01-01 UTC).
std::string tavoBuildDate(long long build);

// The archive's file name in the update folder: the last segment of the address's path when
// it is a plain file name (letters, digits, ".", "_", "-"; not starting with "."; at most 120
// characters), else "<app>-<build>.zip". Addresses come from the network: nothing in them may
// steer where the file lands.
std::string tavoArchiveName(std::string_view zipUrl, std::string_view appId, long long build);

// The PowerShell install script: waits for the process, unpacks the archive, copies its top
// folder over `dest`, cleans up, logs a failure and optionally starts `exe` again. Lines end in
// CR LF; paths are single-quoted with quotes doubled.
std::string tavoApplyScript(std::string_view dest, std::string_view exe, long long pid,
                            bool restart, std::string_view work, std::string_view zip);

// The POSIX sh counterpart for Linux. The application unpacks the checked archive into `work`
// before starting it; the script waits for the process (at most 120 s) and 0.7 s more, copies
// the first folder inside `work` over `dest`, removes `work` and the archive, appends the date
// and the error to the archive's ".log" on failure and optionally starts `exe` again. Paths are
// single-quoted with "'" written as '\''.
std::string tavoApplyShellScript(std::string_view dest, std::string_view exe, long long pid,
                                 bool restart, std::string_view work, std::string_view zip);

}  // namespace vaastu
