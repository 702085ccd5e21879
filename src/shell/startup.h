#pragma once
// Start-up of the desktop application: the toolkit's set-up, the developer switches and the
// path from the language catalogue to the first frame. The program entry only calls run().
#include <QApplication>
#include <QSize>
#include <QString>
#include <QStringList>

namespace vaastu {

// Developer switches (not advertised): "--smoke" exits 0 once the full shell has painted and
// the start-up profile and link are applied and saved (1 if that takes longer than 10 s);
// "--screenshot FILE" saves the window after its first full frame, with "--size WxH", "--lang
// CODE", "--light", "--tab KEY", "--drawer" and
// "--menu language|overflow" (then the whole screen is saved, popup included) to set the scene.
// "--report SITE.vaastu --out FILE.pdf [--lang CODE]" writes the site report of a site file
// without a window (see runReportCommand).
struct StartOptions {
  bool smoke = false;
  QString screenshot;
  QSize size;
  QString lang;
  bool light = false;
  QString tab;
  bool drawer = false;
  QString menu;
  bool reportRun = false;  // "--report" was given
  QString report;          // a site file
  QString out;             // the PDF to write
};

StartOptions parseStartOptions(const QStringList& args);

// Names the application before the QApplication exists, and starts decoding the catalogue. A
// report run (`--report` among the arguments) gets the offscreen platform: it shows no window.
void beforeApplication(int argc, char** argv);

// How long after the first frame the application's icon (for windows opened later) is set.
inline constexpr int appIconDelayMs = 1000;

// Runs the application until it quits; returns the exit code.
int runApplication(QApplication& app);

}  // namespace vaastu
