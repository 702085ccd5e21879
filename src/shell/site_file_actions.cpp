/*
 * Wraps site export and import in file dialogs and the messages shown afterwards. chooseFile uses
 * a chooser installed with setSiteFileChooser when one is set, and the toolkit's file dialogs
 * otherwise. Export suggests a file in the documents folder named after the site. Import shows the
 * store's message on failure. On success it offers an Open action that switches to the new site.
 */
#include "shell/site_file_actions.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

#include "i18n/i18n.h"
#include "store/site_files.h"
#include "store/site_store.h"
#include "widgets/floating_message.h"

namespace vaastu {

namespace {

constexpr int kMessageMs = 8000;

// A function-local static, so the chooser exists on first use. An empty function means the dialogs
// are used.
SiteFileChooser& chooser() {
  static SiteFileChooser c;
  return c;
}

QString chooseFile(QWidget* parent, bool saving, const QString& suggested) {
  if (chooser()) return chooser()(parent, saving, suggested);
  const QString filter = tq("Vaastu site files") + QStringLiteral(" (*.vaastu)");
  if (saving) {
    QString path = QFileDialog::getSaveFileName(parent, tq("Export site…"), suggested, filter);
    // The extension is added unless it is already there in any case, so "plan.VAASTU" stays as it
    // is; a cancelled dialog's empty path stays empty.
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".vaastu"), Qt::CaseInsensitive))
      path += QStringLiteral(".vaastu");
    return path;
  }
  return QFileDialog::getOpenFileName(parent, tq("Import site…"), suggested, filter);
}

QString documentsDir() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// A file name from a site's name: the characters no file system takes become "-".
QString fileNameFor(const std::string& name) {
  QString base = QString::fromStdString(name).trimmed();
  static const QString kRefused = QStringLiteral("\\/:*?\"<>|");
  for (QChar& c : base)
    if (kRefused.contains(c) || c.unicode() < 0x20) c = QLatin1Char('-');
  // An empty name, or one starting with a dot, gets "site" in front: an empty name gives
  // "site.vaastu" and ".x" gives "site.x.vaastu".
  if (base.isEmpty() || base.startsWith(QLatin1Char('.'))) base.prepend(QStringLiteral("site"));
  return base + QStringLiteral(".vaastu");
}

}  // namespace

void setSiteFileChooser(SiteFileChooser c) {
  chooser() = std::move(c);
}

void exportSiteWithDialog(QWidget* window, SiteStore* sites) {
  if (!sites) return;
  const std::string id = sites->currentId();
  const std::optional<Site> site = sites->site(id);
  if (!site) return;
  const QString path =
      chooseFile(window, true, QDir(documentsDir()).filePath(fileNameFor(site->name)));
  if (path.isEmpty()) return;
  // Both outcomes name the path in the platform's own separators and stay on screen for
  // kMessageMs.
  if (exportSiteFile(*sites, id, path)) {
    showFloatingMessage(window, tq("Site saved to %1").arg(QDir::toNativeSeparators(path)),
                        kMessageMs);
  } else {
    showFloatingMessage(window,
                        tq("The site could not be saved to %1").arg(QDir::toNativeSeparators(path)),
                        kMessageMs);
  }
}

void importSiteWithDialog(QWidget* window, SiteStore* sites) {
  if (!sites) return;
  const QString path = chooseFile(window, false, documentsDir());
  if (!path.isEmpty()) importSiteFrom(window, sites, path);
}

bool importSiteFrom(QWidget* window, SiteStore* sites, const QString& path) {
  if (!sites) return false;
  const SiteImport result = importSiteFile(*sites, path);
  if (result.problem != SiteImport::Problem::None) {
    showFloatingMessage(window, siteImportMessage(result), kMessageMs);
    return false;
  }
  // The Open action can run after the store is gone; QPointer then makes it do nothing. The id is
  // copied into the lambda so it outlives result.
  const QPointer<SiteStore> guarded(sites);
  const std::string id = result.id;
  showActionMessage(
      window, tq("“%1” was added to your sites.").arg(QString::fromStdString(result.name)),
      tq("Open"),
      [guarded, id] {
        if (guarded) guarded->switchTo(id);
      },
      kMessageMs);
  return true;
}

}  // namespace vaastu
