#include "store/practice_store.h"

#include <QPointer>
#include <QPromise>
#include <algorithm>

#include "engine/practice.h"
#include "store/pref_keys.h"
#include "store/preferences.h"

namespace vaastu {

namespace {

QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString propertiesKey() {
  return qs(prefkey::kPracticeProperties);
}
QString plansKey() {
  return qs(prefkey::kPracticePlans);
}
QString auditsKey() {
  return qs(prefkey::kPracticeAudits);
}
QString consultantKey() {
  return qs(prefkey::kPracticeConsultant);
}
QString backupKey(const QString& key) {
  return key + qs(prefkey::kUnreadableSuffix);
}

QFuture<void> readyVoid() {
  QPromise<void> p;
  p.start();
  p.finish();
  return p.future();
}

template <typename Record>
std::vector<std::shared_ptr<Record>> readList(const std::string& text) {
  Json doc = parseJson(text);
  if (!doc.is_array()) throw PracticeError("not a JSON array");
  std::vector<std::shared_ptr<Record>> out;
  out.reserve(doc.size());
  for (const auto& element : doc) {
    if (!element.is_object()) throw PracticeError("an element is not an object");
    out.push_back(std::make_shared<Record>(Record::fromJson(element)));
  }
  return out;
}

template <typename Record>
std::string listText(const std::vector<std::shared_ptr<Record>>& records) {
  Json out = Json::array();
  for (const auto& r : records)
    if (r) out.push_back(r->toJson());
  return dumpJson(out);
}

}  // namespace

PracticeStore::PracticeStore(QObject* parent) : QObject(parent) {}

std::shared_ptr<PlanRun> PracticeStore::plan(const std::string& key) const {
  auto it = _plans.find(key);
  return it == _plans.end() ? nullptr : it->second;
}

QFuture<void> PracticeStore::init() {
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> done = promise->future();
  _initRunning = true;
  // The preference store settles its futures on this thread; the guard covers a store
  // destroyed before loading has finished.
  Preferences::instance().then([self = QPointer<PracticeStore>(this), promise](Preferences* prefs) {
    if (!self) {
      promise->finish();
      return;
    }
    if (prefs) self->_load(*prefs);
    self->_initRunning = false;
    self->_loaded = true;
    if (self->_saveAfterInit) {
      self->_saveAfterInit = false;
      self->_save();
    }
    emit self->changed();
    promise->finish();
  });
  return done;
}

void PracticeStore::_load(Preferences& prefs) {
  // Gives the stored text of `key` (or `absent` when nothing is stored) to `read`; a value
  // that cannot be read is kept aside before any save can replace it.
  auto readKey = [&prefs](const QString& key, const char* absent, auto&& read) {
    std::string text = absent;
    if (auto stored = prefs.getString(key)) {
      text = stored->toStdString();
    } else if (prefs.contains(key)) {
      prefs.setAside(key, backupKey(key));  // not a text at all
      return;
    }
    try {
      read(text);
    } catch (const std::exception&) {
      prefs.setAside(key, backupKey(key));
    }
  };

  readKey(propertiesKey(), "[]",
          [this](const std::string& text) { _properties = readList<PropertyEval>(text); });
  readKey(plansKey(), "{}", [this](const std::string& text) {
    Json doc = parseJson(text);
    if (!doc.is_object()) throw PracticeError("not a JSON object");
    std::map<std::string, std::shared_ptr<PlanRun>> plans;
    for (const auto& [key, value] : doc.items()) {
      if (!value.is_object()) throw PracticeError("a plan run is not an object");
      plans[key] = std::make_shared<PlanRun>(PlanRun::fromJson(value));
    }
    _plans = std::move(plans);
  });
  readKey(auditsKey(), "[]", [this](const std::string& text) { _audits = readList<Audit>(text); });
  readKey(consultantKey(), "", [this](const std::string& text) { _consultant = text; });
}

QFuture<void> PracticeStore::upsertAudit(std::shared_ptr<Audit> audit) {
  if (!audit) return readyVoid();
  auto it = std::find_if(_audits.begin(), _audits.end(),
                         [&](const auto& a) { return a && a->id == audit->id; });
  if (it == _audits.end())
    _audits.insert(_audits.begin(), audit);
  else
    *it = audit;
  if (!audit->consultant.empty()) _consultant = audit->consultant;
  return notifyChanged();
}

QFuture<void> PracticeStore::removeAudit(const std::string& id) {
  std::erase_if(_audits, [&](const auto& a) { return !a || a->id == id; });
  return notifyChanged();
}

QFuture<void> PracticeStore::upsertProperty(std::shared_ptr<PropertyEval> property) {
  if (!property) return readyVoid();
  auto it = std::find_if(_properties.begin(), _properties.end(),
                         [&](const auto& p) { return p && p->id == property->id; });
  if (it == _properties.end())
    _properties.push_back(property);
  else
    *it = property;
  return notifyChanged();
}

QFuture<void> PracticeStore::removeProperty(const std::string& id) {
  std::erase_if(_properties, [&](const auto& p) { return !p || p->id == id; });
  return notifyChanged();
}

QFuture<void> PracticeStore::startPlan(const std::string& key, const std::string& start) {
  _plans[key] = std::make_shared<PlanRun>(start);
  return notifyChanged();
}

QFuture<void> PracticeStore::notifyChanged() {
  emit changed();
  return _save();
}

std::string PracticeStore::propertiesText() const {
  return listText(_properties);
}

std::string PracticeStore::plansText() const {
  Json out = Json::object();
  for (const auto& [key, run] : _plans)
    if (run) out[key] = run->toJson();
  return dumpJson(out);
}

std::string PracticeStore::auditsText() const {
  return listText(_audits);
}

QFuture<void> PracticeStore::_save() {
  if (!_loaded) {
    // Never write before the stored state has been read (and anything unreadable set aside).
    if (_initRunning) _saveAfterInit = true;
    return readyVoid();
  }
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> done = promise->future();
  Preferences::instance().then([self = QPointer<PracticeStore>(this), promise](Preferences* prefs) {
    if (!self || !prefs) {
      promise->finish();
      return;
    }
    // Built now rather than when the save was asked for, so the latest state is written.
    prefs->setString(propertiesKey(), QString::fromStdString(self->propertiesText()));
    prefs->setString(plansKey(), QString::fromStdString(self->plansText()));
    prefs->setString(auditsKey(), QString::fromStdString(self->auditsText()));
    prefs->setString(consultantKey(), QString::fromStdString(self->_consultant))
        .then([promise](bool) { promise->finish(); });
  });
  return done;
}

}  // namespace vaastu
