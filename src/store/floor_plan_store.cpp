/*
 * Loads and saves the floor-plan page's state as JSON text under one preference key, and manages
 * the copied plan images in a folder under the application's data folder. Loading and saving go
 * through StoreLoading, whose admitSave refuses writes until the stored text has been read. Image
 * copies are named by a digest of their bytes, and a registered callback lists the names other
 * sites use, so a copy that another site still names is kept. Reset moves the stored text and
 * image into a sibling ".reset" folder, from which restoreSetAside puts them back or dropSetAside
 * deletes them.
 */
#include "store/floor_plan_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "engine/json_util.h"
#include "platform/platform.h"
#include "store/pref_keys.h"
#include "store/preferences.h"

namespace vaastu {

FloorPlanStore::FloorPlanStore(QObject* parent) : QObject(parent) {}

QFuture<void> FloorPlanStore::init() {
  return _loading.start(
      this,
      [this](Preferences& prefs) {
        // _state is assigned only when readStored returns; a throw leaves it at its default value.
        readStoredText(prefs, prefkey::kFloorPlan,
                       [this](const std::string& text) { _state = readStored(text); });
      },
      [this] { _save(); }, [this] { emit changed(); });
}

FloorPlanState FloorPlanStore::readStored(const std::string& text) {
  // A nullopt result means the text is not JSON or is beyond the stored-value limits. fromJson may
  // throw as well, and callers catch both the same way.
  const std::optional<Json> doc = parseJsonLimited(text, json_limits::kStoredValue);
  if (!doc) throw std::invalid_argument("floor plan: not JSON");
  return FloorPlanState::fromJson(*doc);
}

void FloorPlanStore::setState(FloorPlanState state) {
  _state = std::move(state);
  _save();
  emit changed();
}

void FloorPlanStore::_save() {
  // Before loading ends, admitSave refuses, so nothing is written.
  if (!_loading.admitSave()) return;
  // The text is built now and captured by value, so later changes to _state do not alter this
  // write.
  const std::string text = _state.toJson().dump();
  Preferences::instance().then([text](Preferences* prefs) {
    if (prefs) prefs->setString(prefkey::kFloorPlan.qkey(), QString::fromStdString(text));
  });
}

namespace {

QString setAsideDir() {
  return FloorPlanStore::imageDir() + QStringLiteral(".reset");
}

// A function-local static shared by every static member. It stays empty until
// setImagesOfOtherSites is called.
std::function<std::vector<std::string>()>& otherSitesImages() {
  static std::function<std::vector<std::string>()> names;
  return names;
}

// The image a stored plan names; empty when none (or when the text cannot be read).
std::string imageOfStoredPlan(const std::optional<QString>& text) {
  if (!text) return {};
  try {
    return FloorPlanStore::readStored(text->toStdString()).image;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

void FloorPlanStore::setImagesOfOtherSites(std::function<std::vector<std::string>()> names) {
  otherSitesImages() = std::move(names);
}

bool FloorPlanStore::imageOfAnotherSite(const std::string& name) {
  // With no callback registered, no image counts as shared, so releaseImage deletes any copy.
  if (!otherSitesImages()) return false;
  const std::vector<std::string> names = otherSitesImages()();
  return std::find(names.begin(), names.end(), name) != names.end();
}

void FloorPlanStore::releaseImage(const std::string& name) {
  const QString path = imagePath(name);
  // An empty path means the name is not a plain file name, including the empty name returned for
  // an unreadable plan, so nothing is removed.
  if (path.isEmpty() || imageOfAnotherSite(name)) return;
  QFile::remove(path);
}

void FloorPlanStore::setAsideStored(std::function<void(SetAside)> done) {
  // Any earlier set-aside is discarded first, so only the latest reset's image can be given back.
  QDir(setAsideDir()).removeRecursively();
  Preferences::instance().then([done = std::move(done)](Preferences* prefs) mutable {
    SetAside kept;
    if (prefs) {
      kept.storedText = prefs->getString(prefkey::kFloorPlan.qkey());
      prefs->remove(prefkey::kFloorPlan.qkey());
    }
    // The image goes aside unless another site's plan is the same picture.
    const std::string image = imageOfStoredPlan(kept.storedText);
    const QString path = imagePath(image);
    if (!path.isEmpty() && QFileInfo::exists(path) && !imageOfAnotherSite(image)) {
      const QString name = QString::fromStdString(image);
      // If the move fails, the image is deleted and kept.image stays empty, so restoreSetAside
      // will not look for it.
      if (QDir().mkpath(setAsideDir()) && QFile::rename(path, QDir(setAsideDir()).filePath(name)))
        kept.image = name;
      else
        QFile::remove(path);
    }
    // done runs inside the preferences continuation, after the key has been removed from memory.
    done(std::move(kept));
  });
}

void FloorPlanStore::restoreSetAside(const SetAside& kept) {
  if (!kept.image.isEmpty()) {
    QDir().mkpath(imageDir());
    const QString target = QDir(imageDir()).filePath(kept.image);
    // QFile::rename fails when the target exists, so any copy already there is removed first.
    QFile::remove(target);
    QFile::rename(QDir(setAsideDir()).filePath(kept.image), target);
  }
  // A nullopt storedText means no plan was stored, so the key stays absent.
  if (!kept.storedText) return;
  const QString text = *kept.storedText;
  Preferences::instance().then([text](Preferences* prefs) {
    if (prefs) prefs->setString(prefkey::kFloorPlan.qkey(), text);
  });
}

void FloorPlanStore::dropSetAside() {
  QDir(setAsideDir()).removeRecursively();
}

void FloorPlanStore::clearStored() {
  dropSetAside();
  Preferences::instance().then([](Preferences* prefs) {
    if (!prefs) return;
    // The image name is read from the stored text before the key is removed, because afterwards it
    // could no longer be found.
    releaseImage(imageOfStoredPlan(prefs->getString(prefkey::kFloorPlan.qkey())));
    prefs->remove(prefkey::kFloorPlan.qkey());
  });
}

// The name is built from the first 16 hex digits of the SHA-256 digest and a lower-cased format.
// For example, "JPEG" becomes "jpeg", then "jpg", giving "plan-<16 hex>.jpg". An empty format
// gives ".img".
QString FloorPlanStore::imageNameFor(const QByteArray& bytes, const QByteArray& format) {
  const QString hash = QString::fromLatin1(
      QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
  QString ext = QString::fromLatin1(format).toLower();
  if (ext == QLatin1String("jpeg")) ext = QStringLiteral("jpg");
  if (ext.isEmpty()) ext = QStringLiteral("img");
  return QStringLiteral("plan-") + hash + QLatin1Char('.') + ext;
}

QString FloorPlanStore::imageDir() {
  return platform::joinPath(platform::appDataDir(), QStringLiteral("floor_plans"));
}

QString FloorPlanStore::imagePath(const std::string& name) {
  if (!isPlainFileName(name)) return {};
  return platform::joinPath(imageDir(), QString::fromStdString(name));
}

}  // namespace vaastu
