#pragma once
// The site report on paper: laid out on A4 pages with the site's name in a running header and
// "Page n / N" below, vector text in every script the screens show, and the floor plan with
// its overlays at print resolution. Written as a PDF file, printed with a preview, or saved
// where the user chooses.
#include <QDate>
#include <QImage>
#include <QString>
#include <functional>
#include <string>

#include "engine/vaastu_site.h"

class QPagedPaintDevice;
class QWidget;

namespace vaastu {

// Texts of this file's own (catalogue keys), for the translation checks.
inline constexpr std::string_view kSiteReportPdfTexts[] = {
    "Page %1 / %2",  "Export report…",     "Print…",
    "PDF documents", "Report saved to %1", "The report could not be saved to %1",
};

// The plan image a site names, read from the application's plan folder; null when the site
// has no plan image or it cannot be read.
QImage sitePlanImage(const Site& site);

// Lays the report of `site` (current language, today's date) out on `device`'s pages and paints
// them; `planImage` null leaves the floor plan out. False when nothing could be painted.
bool paintSiteReport(QPagedPaintDevice* device, const Site& site, const QImage& planImage);

// Writes the report as a PDF to `path` atomically: the file appears whole or not at all, and an
// earlier file of that name stays as it was when writing fails. The pages are those
// paintSiteReport paints, drawn with Cairo and Pango so that the text searched or copied out of
// the PDF is the text as written in every script. `error` receives a short
// English reason. The first form reads the plan image with sitePlanImage.
bool writeSiteReportPdf(const Site& site, const QString& path, QString* error = nullptr);
bool writeSiteReportPdf(const Site& site, const QImage& planImage, const QString& path,
                        QString* error = nullptr);

// The standard print dialog with a preview of the report.
void printSiteReport(const Site& site, QWidget* parent);

// "<site name> <yyyy-MM-dd>.pdf", the characters file systems refuse replaced by "-".
QString siteReportFileName(const std::string& siteName, const QDate& date);

// Asks where to save (the dialog suggests siteReportFileName in the documents folder), writes
// the report and says how it went in a floating message. Tests put their own chooser in place
// of the file dialog; it returns an empty path for a cancel.
using ReportFileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
void setReportFileChooser(ReportFileChooser chooser);
void exportSiteReportWithDialog(const Site& site, QWidget* window);

}  // namespace vaastu
