#pragma once
// `vaastu --report SITE.vaastu --out FILE.pdf [--lang CODE]`: the site report of a site file,
// written without a window.
#include "shell/startup.h"

namespace vaastu {

// Lets only the toolkit's serious messages reach stderr, so a report run's outcome is its one
// line there. Called before the application object exists.
void quietenForReport();

// Writes the report and returns the exit code: 0 when the PDF is written, 2 with one line on
// stderr for a missing argument, an unknown language, a site file that cannot be read or used,
// or an output that cannot be written. No output file appears on any failure, and an earlier
// one of that name is left as it was. Needs the catalogue in place (after initI18n).
int runReportCommand(const StartOptions& options);

}  // namespace vaastu
