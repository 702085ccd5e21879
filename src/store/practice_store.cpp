/*
 * Keeps the practice records in memory and mirrors them to four preference keys. Each mutator
 * changes the in-memory state and then calls notifyChanged. notifyChanged emits changed() and
 * returns the future from _save, which settles once the preference store reports a write covering
 * the last key set. StoreLoading gates both sides: _load reads each key through readStoredText,
 * and _save writes nothing until admitSave allows it. The readList and listText templates share
 * the array format used for properties and audits.
 */
#include "store/practice_store.h"

#include <QPointer>
#include <QPromise>
#include <algorithm>

#include "engine/practice.h"
#include "store/pref_keys.h"
#include "store/preferences.h"
#include "store/store_loading.h"

namespace vaastu {

namespace {

// Returns an already finished future, for calls that neither change nor save anything: a null
// record, or a save that admitSave refused.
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
  // Null pointers are skipped, so the stored array never holds null entries.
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
  return _loading.start(
      this, [this](Preferences& prefs) { _load(prefs); }, [this] { _save(); },
      [this] { emit changed(); });
}

std::vector<std::shared_ptr<PropertyEval>> PracticeStore::readProperties(const std::string& text) {
  return readList<PropertyEval>(text);
}

std::map<std::string, std::shared_ptr<PlanRun>> PracticeStore::readPlans(const std::string& text) {
  Json doc = parseJson(text);
  if (!doc.is_object()) throw PracticeError("not a JSON object");
  std::map<std::string, std::shared_ptr<PlanRun>> plans;
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_object()) throw PracticeError("a plan run is not an object");
    plans[key] = std::make_shared<PlanRun>(PlanRun::fromJson(value));
  }
  return plans;
}

std::vector<std::shared_ptr<Audit>> PracticeStore::readAudits(const std::string& text) {
  return readList<Audit>(text);
}

void PracticeStore::_load(Preferences& prefs) {
  // Each key is read on its own: one unreadable value must not leave the others unloaded,
  // or the next save would replace them with empty values.
  readStoredText(prefs, prefkey::kPracticeProperties,
                 [this](const std::string& text) { _properties = readProperties(text); });
  readStoredText(prefs, prefkey::kPracticePlans,
                 [this](const std::string& text) { _plans = readPlans(text); });
  readStoredText(prefs, prefkey::kPracticeAudits,
                 [this](const std::string& text) { _audits = readAudits(text); });
  readStoredText(prefs, prefkey::kPracticeConsultant,
                 [this](const std::string& text) { _consultant = text; });
}

QFuture<void> PracticeStore::upsertAudit(std::shared_ptr<Audit> audit) {
  if (!audit) return readyVoid();
  // Matching is by id; null entries are skipped rather than dereferenced.
  auto it = std::find_if(_audits.begin(), _audits.end(),
                         [&](const auto& a) { return a && a->id == audit->id; });
  if (it == _audits.end())
    _audits.insert(_audits.begin(), audit);
  else
    *it = audit;
  // An audit with an empty consultant leaves the previous name in place.
  if (!audit->consultant.empty()) _consultant = audit->consultant;
  return notifyChanged();
}

QFuture<void> PracticeStore::removeAudit(const std::string& id) {
  // Null entries are dropped too, along with every audit matching the id.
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
  // The map's old run pointer is released. Holders of that shared_ptr elsewhere keep the old
  // object, which is no longer saved.
  _plans[key] = std::make_shared<PlanRun>(start);
  return notifyChanged();
}

QFuture<void> PracticeStore::notifyChanged() {
  // changed() is emitted before saving, so watchers redraw at once without waiting for the disk.
  emit changed();
  return _save();
}

std::string PracticeStore::propertiesText() const {
  return listText(_properties);
}

std::string PracticeStore::plansText() const {
  Json out = Json::object();
  // Null runs are skipped, so their keys are not written.
  for (const auto& [key, run] : _plans)
    if (run) out[key] = run->toJson();
  return dumpJson(out);
}

std::string PracticeStore::auditsText() const {
  return listText(_audits);
}

QFuture<void> PracticeStore::_save() {
  // Never write before the stored state has been read (and anything unreadable set aside).
  if (!_loading.admitSave()) return readyVoid();
  // The promise is shared with the continuation, because the future returned here must settle
  // after this call has returned.
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> done = promise->future();
  // The QPointer guards against the store being destroyed before the preferences are ready. In
  // that case the promise is still finished, so callers do not wait forever.
  Preferences::instance().then([self = QPointer<PracticeStore>(this), promise](Preferences* prefs) {
    if (!self || !prefs) {
      promise->finish();
      return;
    }
    // Built now rather than when the save was asked for, so the latest state is written.
    prefs->setString(prefkey::kPracticeProperties.qkey(),
                     QString::fromStdString(self->propertiesText()));
    prefs->setString(prefkey::kPracticePlans.qkey(), QString::fromStdString(self->plansText()));
    prefs->setString(prefkey::kPracticeAudits.qkey(), QString::fromStdString(self->auditsText()));
    // Waiting on the last setString is enough. Its sequence number is the highest of the four, and
    // _onWritten settles every waiter whose sequence the write covered. An unchanged value returns
    // flush(), which waits for the current sequence just the same.
    prefs->setString(prefkey::kPracticeConsultant.qkey(), QString::fromStdString(self->_consultant))
        .then([promise](bool) { promise->finish(); });
  });
  return done;
}

}  // namespace vaastu
