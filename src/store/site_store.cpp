/*
 * Keeps the list of a user's sites in the preference store and swaps the site in use in and out of
 * VaastuStore and the stored floor plan. The entry of the site in use holds its details; its
 * inputs and plan are read live from VaastuStore and the preferences when asked (_liveCurrent).
 * Every other entry holds its own inputs and plan. Each change edits _entries in memory, then
 * _write stores the whole list as one text under the sites key and emits changed (and switched
 * after a switch). Writes pass through _loading.admitSave(), and several changes are refused until
 * _loading reports the load finished.
 */
#include "store/site_store.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <stdexcept>

#include "engine/i18n.h"
#include "engine/json_util.h"
#include "store/floor_plan_store.h"
#include "store/pref_keys.h"
#include "store/preferences.h"
#include "store/vaastu_store.h"

namespace vaastu {

namespace {

// The result of a change refused or skipped before any write starts.
QFuture<bool> ready(bool value) {
  return QtFuture::makeReadyFuture(value);
}

// The preference store when it has loaded (it has whenever a store has).
Preferences* loadedPrefs() {
  // Gives null while the preferences are still loading instead of blocking on the future; callers
  // then treat the read or write as not possible.
  QFuture<Preferences*> instance = Preferences::instance();
  return instance.isFinished() ? instance.result() : nullptr;
}

// Goes through VaastuStore's stored text; text that does not parse leaves default inputs.
VaastuInputs inputsOf(const VaastuStore& store) {
  VaastuInputs in;
  if (const std::optional<Json> doc = parseJsonLimited(store.toStoredText())) in.readJson(*doc);
  return in;
}

// The image a stored plan names, or empty.
std::string planImage(const Json& plan) {
  const Json& image = jsonMember(plan, "image");
  return image.is_string() ? image.get<std::string>() : std::string();
}

}  // namespace

// The callback captures this, so the destructor clears it again.
SiteStore::SiteStore(VaastuStore* vaastu, QObject* parent) : QObject(parent), _vaastu(vaastu) {
  // The floor-plan page and Reset delete a plan's image only when no other site names it.
  FloorPlanStore::setImagesOfOtherSites([this] { return _imagesOfOthers(); });
  if (_vaastu) connect(_vaastu, &VaastuStore::changed, this, &SiteStore::_onInputsChanged);
}

void SiteStore::_onInputsChanged() {
  // Ignored until both VaastuStore and the site list have loaded.
  if (!_vaastu->loaded() || !_loading.loaded()) return;
  Json now = inputsOf(*_vaastu).toJson();
  // The first look, a switch bringing another site's inputs, a save of the same inputs: no
  // change of the site's own.
  if (_seenInputs.is_null() || now == _seenInputs) {
    _seenInputs = std::move(now);
    return;
  }
  _seenInputs = std::move(now);
  // Negative only when the current id is not listed; the time is then not recorded.
  const int i = _indexOf(_current);
  if (i < 0) return;
  _entries[static_cast<std::size_t>(i)].site.changed = _now();
  // Only the first change of a burst arms the timer; later ones just move the time, which the
  // single write picks up. Example: edits at 0 ms and 800 ms are written once, at 1500 ms, with
  // the 800 ms time.
  if (_touchPending) return;
  _touchPending = true;
  QTimer::singleShot(touchDelayMs, this, [this] {
    _touchPending = false;
    _write(false);
  });
}

SiteStore::~SiteStore() {
  FloorPlanStore::setImagesOfOtherSites({});
}

// The site in use is skipped: its entry's plan is not its live one.
std::vector<std::string> SiteStore::_imagesOfOthers() const {
  std::vector<std::string> names;
  for (const SiteEntry& e : _entries)
    if (e.id != _current)
      if (std::string image = planImage(e.site.plan); !image.empty())
        names.push_back(std::move(image));
  return names;
}

std::string SiteStore::_newId() {
  return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

std::string SiteStore::_now() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

// Linear search; -1 when the id is absent.
int SiteStore::_indexOf(const std::string& id) const {
  for (std::size_t i = 0; i < _entries.size(); ++i)
    if (_entries[i].id == id) return static_cast<int>(i);
  return -1;
}

QFuture<void> SiteStore::init() {
  return _loading.start(
      this,
      [this](Preferences& prefs) {
        // _entries stays empty when no list was stored or _read refused it. Below,
        // _indexOf(_current) finds an entry either way: _read accepts a list only when it contains
        // the current id, and the first-site branch lists the id it sets. The entry then holds the
        // starting plan, which switchTo compares against.
        readStoredText(prefs, prefkey::kSites, [this](const std::string& text) { _read(text); });
        if (_entries.empty()) {
          // The inputs already there become the first site; their own keys stay as they are.
          SiteEntry first{_newId(), {}};
          first.site.name = std::string(t(firstSiteName));
          first.site.kind = "home";
          first.site.created = first.site.changed = _now();
          _current = first.id;
          _entries.push_back(std::move(first));
          _write(false);
        }
        // The plan in use as it is at the start, to see later whether it changed.
        if (const std::optional<QString> text = prefs.getString(prefkey::kFloorPlan.qkey()))
          if (std::optional<Json> plan = parseJsonLimited(text->toStdString());
              plan && plan->is_object())
            _entries[static_cast<std::size_t>(_indexOf(_current))].site.plan = std::move(*plan);
      },
      [this] { _write(false); }, [this] { emit changed(); });
}

// All or nothing: any bad part throws std::invalid_argument before _entries or _current is
// touched, so a rejected list leaves the store as it was.
void SiteStore::_read(const std::string& text) {
  const std::optional<Json> doc = parseJsonLimited(text, json_limits::kDocument);
  if (!doc || !doc->is_object()) throw std::invalid_argument("sites: not a JSON object");
  const Json& current = jsonMember(*doc, "current");
  const Json& list = jsonMember(*doc, "sites");
  if (!current.is_string() || !list.is_array() || list.empty())
    throw std::invalid_argument("sites: no list");
  std::vector<SiteEntry> entries;
  for (const Json& item : list) {
    const Json& id = jsonMember(item, "id");
    if (!id.is_string() || id.get<std::string>().empty())
      throw std::invalid_argument("sites: an entry without an id");
    // A copy, because the null "inputs" stored for the site in use is replaced with an empty
    // object so Site::fromJson accepts it.
    Json copy = item;
    // The site in use is listed without its inputs.
    if (copy["inputs"].is_null()) copy["inputs"] = Json::object();
    try {
      entries.push_back({id.get<std::string>(), Site::fromJson(copy)});
    } catch (const SiteFileError& e) {
      throw std::invalid_argument(std::string("sites: ") + e.what());
    }
  }
  const std::string currentId = current.get<std::string>();
  if (std::none_of(entries.begin(), entries.end(),
                   [&](const SiteEntry& e) { return e.id == currentId; }))
    throw std::invalid_argument("sites: the site in use is not listed");
  _entries = std::move(entries);
  _current = currentId;
}

// Json::error_handler_t::replace substitutes invalid UTF-8 instead of throwing, so a bad byte in a
// name cannot stop the list from being stored.
std::string SiteStore::toStoredText() const {
  Json list = Json::array();
  for (const SiteEntry& e : _entries) {
    Json item = Json{{"id", e.id}};
    Json site = e.site.toJson();
    if (e.id == _current) {
      site["inputs"] = nullptr;
      site["plan"] = nullptr;
    }
    // The site's members are merged into the object holding id, giving the flat entry that _read
    // passes whole to Site::fromJson.
    for (auto& [k, v] : site.items()) item[k] = v;
    list.push_back(std::move(item));
  }
  return Json{{"current", _current}, {"sites", std::move(list)}}.dump(
      -1, ' ', false, Json::error_handler_t::replace);
}

// Starts from the stored details (a default Site when the current id is not listed), then overlays
// the live inputs and the stored floor plan. The plan stays null when the preferences are not
// loaded or the plan text is missing, unparsable or not an object.
Site SiteStore::_liveCurrent() const {
  const int i = _indexOf(_current);
  Site site = i >= 0 ? _entries[static_cast<std::size_t>(i)].site : Site{};
  if (_vaastu) site.inputs = inputsOf(*_vaastu);
  site.plan = nullptr;
  if (Preferences* prefs = loadedPrefs())
    if (const std::optional<QString> text = prefs->getString(prefkey::kFloorPlan.qkey()))
      if (std::optional<Json> plan = parseJsonLimited(text->toStdString());
          plan && plan->is_object())
        site.plan = std::move(*plan);
  return site;
}

std::vector<SiteEntry> SiteStore::sites() const {
  std::vector<SiteEntry> out = _entries;
  for (SiteEntry& e : out)
    if (e.id == _current) e.site = _liveCurrent();
  return out;
}

std::optional<Site> SiteStore::site(const std::string& id) const {
  const int i = _indexOf(id);
  if (i < 0) return std::nullopt;
  return id == _current ? _liveCurrent() : _entries[static_cast<std::size_t>(i)].site;
}

QFuture<bool> SiteStore::_write(bool switched) {
  // When _loading does not admit a save, the change stays in memory and the future resolves true.
  if (!_loading.admitSave()) return ready(true);
  Preferences* prefs = loadedPrefs();
  // The change stays in memory but is reported as failed, since nothing could be written.
  if (!prefs) return ready(false);
  QFuture<bool> done =
      prefs->setString(prefkey::kSites.qkey(), QString::fromStdString(toStoredText()));
  // Emitted at once, before the write finishes; callers wait on the returned future for the disk.
  emit changed();
  if (switched) emit this->switched();
  return done;
}

QFuture<bool> SiteStore::switchTo(const std::string& id) {
  const int to = _indexOf(id);
  const int from = _indexOf(_current);
  if (to < 0 || !_loading.loaded()) return ready(false);
  if (to == from) return ready(true);
  Preferences* prefs = loadedPrefs();
  if (!prefs || !_vaastu) return ready(false);

  // Everything below happens in one turn of the event loop, so the preferences file is written
  // once with all of it: the old site back in the list, the new one's inputs in place.
  Site leaving = _liveCurrent();
  const Site& arriving = _entries[static_cast<std::size_t>(to)].site;
  // from is negative only when the current id is not listed; the leaving state is then dropped.
  if (from >= 0) {
    const Site& before = _entries[static_cast<std::size_t>(from)].site;
    // Changes of the inputs have set the time already; the plan's are seen here.
    if (leaving.plan != before.plan) leaving.changed = _now();
    _entries[static_cast<std::size_t>(from)].site = leaving;
  }
  _current = id;
  const std::string inputs =
      arriving.inputs.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
  // A site without a plan removes the key, so the leaving site's plan does not stay under it.
  if (arriving.plan.is_null())
    prefs->remove(prefkey::kFloorPlan.qkey());
  else
    prefs->setString(prefkey::kFloorPlan.qkey(), QString::fromStdString(arriving.plan.dump()));
  // The arriving inputs are not a change of the arriving site.
  _seenInputs = arriving.inputs.toJson();
  _vaastu->restoreAll(inputs);
  return _write(true);
}

QFuture<bool> SiteStore::create(const std::string& name, const std::string& kind, std::string* id) {
  if (!_loading.loaded() || name.empty()) return ready(false);
  SiteEntry entry{_newId(), {}};
  entry.site.name = name;
  entry.site.kind = kind;
  entry.site.created = entry.site.changed = _now();
  if (id) *id = entry.id;
  const std::string newId = entry.id;
  _entries.push_back(std::move(entry));
  // switchTo stores the leaving site, puts the new entry's default inputs in place and writes the
  // list with the new entry in it.
  return switchTo(newId);
}

QFuture<bool> SiteStore::rename(const std::string& id, const std::string& name) {
  const int i = _indexOf(id);
  if (i < 0 || name.empty()) return ready(false);
  _entries[static_cast<std::size_t>(i)].site.name = name;
  return _write(false);
}

QFuture<bool> SiteStore::setDetails(const std::string& id, const std::string& kind,
                                    const std::string& client, const std::string& address) {
  const int i = _indexOf(id);
  // kind must be one of kSiteKinds; client and address are taken as given, empty included.
  if (i < 0 || std::find(kSiteKinds.begin(), kSiteKinds.end(), kind) == kSiteKinds.end())
    return ready(false);
  Site& s = _entries[static_cast<std::size_t>(i)].site;
  s.kind = kind;
  s.client = client;
  s.address = address;
  return _write(false);
}

QFuture<bool> SiteStore::duplicate(const std::string& id, const std::string& name,
                                   std::string* copyId) {
  // For the site in use, site() gives the live inputs and plan, so the copy takes them as they are
  // now.
  const std::optional<Site> original = site(id);
  if (!original || name.empty()) return ready(false);
  SiteEntry copy{_newId(), *original};
  copy.site.name = name;
  copy.site.created = copy.site.changed = _now();
  if (copyId) *copyId = copy.id;
  // _indexOf runs before the insert, so the copy lands right after the original.
  _entries.insert(_entries.begin() + _indexOf(id) + 1, std::move(copy));
  return _write(false);
}

QFuture<bool> SiteStore::remove(const std::string& id) {
  const int i = _indexOf(id);
  // Refused when only one site is left, so a site stays in use.
  if (i < 0 || _entries.size() < 2) return ready(false);
  if (id == _current) {
    // Example: removing the site in use at index 2 of 3 switches to index 1; at index 0 of 3, to
    // index 1.
    const std::size_t next = static_cast<std::size_t>(i) + 1 < _entries.size()
                                 ? static_cast<std::size_t>(i) + 1
                                 : static_cast<std::size_t>(i) - 1;
    // One turn: the switch and the removal are written together.
    switchTo(_entries[next].id);
  }
  // After a switch, the entry's stored plan is the one the leaving site had live, so its image is
  // seen here.
  const std::string image = planImage(_entries[static_cast<std::size_t>(_indexOf(id))].site.plan);
  _entries.erase(_entries.begin() + _indexOf(id));
  // The copy is kept when the site now in use names the same image.
  if (!image.empty() && image != planImage(_liveCurrent().plan))
    FloorPlanStore::releaseImage(image);
  return _write(false);
}

// A fresh id is always made, so an added site never replaces one.
QFuture<bool> SiteStore::add(Site site, std::string* id) {
  if (!_loading.loaded() || site.name.empty()) return ready(false);
  SiteEntry entry{_newId(), std::move(site)};
  if (id) *id = entry.id;
  _entries.push_back(std::move(entry));
  return _write(false);
}

}  // namespace vaastu
