/*
 * Turns a stored site into the text of a site file and back. Export asks SiteStore for the site,
 * so the one in use carries its live inputs and plan. It embeds the plan image as base64 when the
 * copy can be read, then writes the file atomically. Import checks the size, parses with
 * readSiteFile and maps each SiteFileError reason onto a SiteImport problem. It then checks the
 * picture, stores it under a name taken from its content, and adds the site under a name no other
 * site has. siteImportMessage turns the problem into the text shown to the user.
 */
#include "store/site_files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

#include "engine/vaastu_site.h"
#include "i18n/i18n.h"
#include "platform/platform.h"
#include "store/floor_plan_store.h"
#include "store/site_store.h"

namespace vaastu {

namespace {

// Empty when the plan is not an object (a null plan included) or its "image" member is missing or
// not a string; callers read empty as "no picture".
std::string planImageOf(const Site& site) {
  if (!site.plan.is_object()) return {};
  const auto it = site.plan.find("image");
  return it != site.plan.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The first of "name", "name (2)", "name (3)", … that no site in the list has.
std::string unusedName(const SiteStore& sites, const std::string& name) {
  const std::vector<SiteEntry> list = sites.sites();
  auto taken = [&list](const std::string& n) {
    return std::any_of(list.begin(), list.end(),
                       [&n](const SiteEntry& e) { return e.site.name == n; });
  };
  if (!taken(name)) return name;
  // Counts from 2 without bound; it ends because the list is finite, so at most list.size() + 1
  // names are tried. Example: with "Flat" and "Flat (2)" taken, "Flat (3)" is returned.
  for (int i = 2;; ++i) {
    std::string numbered = name + " (" + std::to_string(i) + ")";
    if (!taken(numbered)) return numbered;
  }
}

// Only problem and detail are set; id and name stay empty.
SiteImport failed(SiteImport::Problem problem, std::string detail) {
  SiteImport r;
  r.problem = problem;
  r.detail = std::move(detail);
  return r;
}

}  // namespace

// Empty when the id is unknown, which exportSiteFile reports as "no such site".
QByteArray siteFileText(const SiteStore& sites, const std::string& id) {
  const std::optional<Site> site = sites.site(id);
  if (!site) return {};
  SiteFile file;
  file.site = *site;
  const std::string image = planImageOf(file.site);
  if (!image.empty()) {
    // The picture is read with the cap a whole site file has, so an embedded picture never exceeds
    // what import accepts; bytes that are unreadable or empty take the else branch.
    bool ok = false;
    const QByteArray bytes =
        platform::readFileCapped(FloorPlanStore::imagePath(image), qint64(kSiteFileMaxBytes), &ok);
    if (ok && !bytes.isEmpty()) {
      file.imageName = image;
      file.imageBase64 = bytes.toBase64().toStdString();
    } else {
      // The copy has gone: the plan travels without its picture rather than naming a missing one.
      file.site.plan["image"] = "";
    }
  }
  return QByteArray::fromStdString(writeSiteFile(file));
}

bool exportSiteFile(const SiteStore& sites, const std::string& id, const QString& path,
                    QString* error) {
  const QByteArray text = siteFileText(sites, id);
  if (text.isEmpty()) {
    if (error) *error = QStringLiteral("no such site");
    return false;
  }
  return platform::writeFileAtomic(path, text, error);
}

SiteImport importSiteFile(SiteStore& sites, const QString& path) {
  using Problem = SiteImport::Problem;
  // The size is checked from the directory entry before reading, and readFileCapped still caps the
  // read to the same limit.
  const QFileInfo info(path);
  if (!info.isFile()) return failed(Problem::CannotRead, "not a file");
  // Refused before a byte is read.
  if (info.size() > qint64(kSiteFileMaxBytes))
    return failed(Problem::TooLarge, "the file is larger than 64 MB");
  bool ok = false;
  const QByteArray bytes = platform::readFileCapped(path, qint64(kSiteFileMaxBytes), &ok);
  if (!ok) return failed(Problem::CannotRead, "the file could not be read");

  SiteFile file;
  try {
    file = readSiteFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  } catch (const SiteFileError& e) {
    switch (e.reason) {
      // A match in the first 256 bytes marks a cut-short site file. Example: a truncated file
      // whose start contains "vaastu-site" in quotes is reported as Invalid, not NotASiteFile.
      case SiteFileError::Reason::NotASiteFile:
        // A site file cut short no longer parses; it is still a damaged site file.
        if (bytes.left(256).contains("\"vaastu-site\"")) return failed(Problem::Invalid, e.what());
        return failed(Problem::NotASiteFile, e.what());
      case SiteFileError::Reason::NewerVersion:
        return failed(Problem::NewerVersion, e.what());
      case SiteFileError::Reason::TooLarge:
        return failed(Problem::TooLarge, e.what());
      case SiteFileError::Reason::Invalid:
        break;
    }
    return failed(Problem::Invalid, e.what());
  }

  Site site = std::move(file.site);
  if (!file.imageName.empty()) {
    // A payload that decodes to nothing, or to bytes no image plugin can read, is refused just
    // below.
    const QByteArray image = QByteArray::fromBase64(QByteArray::fromStdString(file.imageBase64));
    QBuffer buffer;
    buffer.setData(image);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is asked before read() and is passed with the bytes to imageNameFor.
    const QByteArray format = reader.format();
    if (image.isEmpty() || reader.read().isNull())
      return failed(Problem::ImageUnreadable, "the plan image is not a picture");
    // Named by its content like every plan image, whatever the file called it.
    const QString name = FloorPlanStore::imageNameFor(image, format);
    const QString target = FloorPlanStore::imagePath(name.toStdString());
    // A file already under that content-derived name holds the same picture, so it is reused;
    // importing one file twice keeps one copy.
    if (!QFileInfo::exists(target) && !platform::writeFileAtomic(target, image))
      return failed(Problem::CannotSave, "the plan image could not be copied");
    site.plan["image"] = name.toStdString();
  }
  // Renamed before add so the result reports the name actually used.
  site.name = unusedName(sites, site.name);
  SiteImport result;
  result.name = site.name;
  QFuture<bool> added = sites.add(std::move(site), &result.id);
  // add() starts its write at once; a refusal is known before it returns.
  if (added.isFinished() && !added.result()) return failed(Problem::CannotSave, "not added");
  return result;
}

// The translated sentences come from tq; detail never reaches the user.
QString siteImportMessage(const SiteImport& result) {
  using Problem = SiteImport::Problem;
  switch (result.problem) {
    case Problem::None:
      return {};
    case Problem::CannotRead:
      return tq("The file could not be read.");
    case Problem::NotASiteFile:
      return tq("This file is not a Vaastu site file.");
    case Problem::NewerVersion:
      return tq(
          "This site file was saved by a newer version of Vaastu. Update the app to open it.");
    case Problem::TooLarge:
      return tq("This file is larger than 64 MB, too large for a site file.");
    case Problem::Invalid:
      return tq("This site file is damaged: some of its values cannot be used.");
    case Problem::ImageUnreadable:
      return tq("The plan image inside this site file is not a picture the app can open.");
    case Problem::CannotSave:
      return tq("The site could not be added: it could not be saved.");
  }
  return {};
}

}  // namespace vaastu
