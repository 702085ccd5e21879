#pragma once
// "Export site…" and "Import site…": the file dialogs around site files and what the user is
// told afterwards.
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace vaastu {

class SiteStore;

// Asks for a file name (the dialog shows `suggested`); empty when the user cancels. Tests put
// their own in place of the file dialogs.
using SiteFileChooser =
    std::function<QString(QWidget* parent, bool saving, const QString& suggested)>;
void setSiteFileChooser(SiteFileChooser chooser);

// Writes the site in use to a file the user chooses ("<name>.vaastu" suggested).
void exportSiteWithDialog(QWidget* window, SiteStore* sites);
// Reads a file the user chooses and adds its site; the message offers to open it.
void importSiteWithDialog(QWidget* window, SiteStore* sites);
// The same, for a file already chosen (a dropped file, a test). True when a site was added.
bool importSiteFrom(QWidget* window, SiteStore* sites, const QString& path);

}  // namespace vaastu
