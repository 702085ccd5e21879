#pragma once
// Site files (".vaastu") on disk: one site with its plan image inside, written to hand a site
// on and read back as a new site.
#include <QByteArray>
#include <QString>
#include <string>

namespace vaastu {

class SiteStore;

struct SiteImport {
  enum class Problem {
    None,
    CannotRead,       // the file could not be opened or read
    NotASiteFile,     // not JSON, or not a site file's format
    NewerVersion,     // written by a newer version of the format
    TooLarge,         // over the size a site file may have
    Invalid,          // a site file with a value that cannot be used
    ImageUnreadable,  // the plan image inside is not a picture
    CannotSave,       // the site could not be added to the list
  };
  Problem problem = Problem::None;
  std::string detail;  // what was wrong, in English (for the log and tests)
  std::string id;      // the new site's id
  std::string name;    // the name it was added under
};

// The site file of a site (the one in use with its inputs as they are now), its plan image
// embedded when the copy can be read. Empty when the id is unknown.
QByteArray siteFileText(const SiteStore& sites, const std::string& id);
// Writes siteFileText to `path` atomically; false (and `error`) when it could not.
bool exportSiteFile(const SiteStore& sites, const std::string& id, const QString& path,
                    QString* error = nullptr);

// Reads a site file, checks every value and the picture, copies the image among the plan
// images and adds the site at the end of the list (never replacing one, nor put in use). A
// name already in the list gets a number: "Flat (2)". Members the format does not know are
// ignored. The result names the problem, or the new site.
SiteImport importSiteFile(SiteStore& sites, const QString& path);

// What to tell the user about an import's problem (translated); empty when there was none.
QString siteImportMessage(const SiteImport& result);

}  // namespace vaastu
