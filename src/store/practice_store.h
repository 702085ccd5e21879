#pragma once
// Everything the practice tools create: the properties rated on the Buy / Rent tab, the runs
// of the 30-day plans, the site audits and the consultant's name. Observable (changed()) and
// persisted to the preference store after every change:
//   "vp.properties"  JSON array of PropertyEval, creation order
//   "vp.plans"       JSON object plan key -> PlanRun
//   "vp.audits"      JSON array of Audit, newest first
//   "vp.consultant"  the consultant's name, plain text
//
// The store keeps the very record objects it is given: an editor that upserted its working
// copy goes on changing that object and upserts it (or calls notifyChanged()) again.
//
// Loading is all or nothing per key: a key whose value cannot be read (not JSON, wrong shape,
// a record that fails to read) stays empty in memory, and its stored text is first kept under
// "<key>.unreadable" (or "<key>.unreadable.2", ... when an older different copy is there), so
// the next save never destroys what the user entered. The other keys load normally.
// No save writes before init() has read the stored state: one asked for earlier is made when
// init() ends, and a store that is never initialised never writes.
#include <QFuture>
#include <QObject>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/practice_records.h"
#include "store/store_loading.h"

namespace vaastu {

class Preferences;

class PracticeStore : public QObject {
  Q_OBJECT
 public:
  explicit PracticeStore(QObject* parent = nullptr);

  const std::vector<std::shared_ptr<PropertyEval>>& properties() const { return _properties; }
  // At most one run per plan key ("home", "work").
  const std::map<std::string, std::shared_ptr<PlanRun>>& plans() const { return _plans; }
  // The run under `key`, or null.
  std::shared_ptr<PlanRun> plan(const std::string& key) const;
  const std::vector<std::shared_ptr<Audit>>& audits() const { return _audits; }
  // The consultant named by the last saved audit that named one.
  const std::string& consultant() const { return _consultant; }
  // True once init() has finished, whatever it found.
  bool loaded() const { return _loading.loaded(); }

  // Loads the stored state; emits changed() once at its end in every case.
  QFuture<void> init();

  // Each of these changes the state at once, emits changed() and resolves once the save has
  // reached the disk (or failed; failures are absorbed).
  // Replaces the audit with the same id in place, or inserts it at the front; a non-empty
  // consultant becomes the store's consultant.
  QFuture<void> upsertAudit(std::shared_ptr<Audit> audit);
  // Removes every audit with that id (an unknown id still notifies and saves).
  QFuture<void> removeAudit(const std::string& id);
  // Replaces the property with the same id in place, or appends it.
  QFuture<void> upsertProperty(std::shared_ptr<PropertyEval> property);
  QFuture<void> removeProperty(const std::string& id);
  // A fresh run (nothing ticked, empty diary) under `key`, replacing any run there.
  QFuture<void> startPlan(const std::string& key, const std::string& start);

  // Emits changed() first, synchronously, so watchers redraw from the new state, then saves.
  // Callers that changed a stored record in place (ticking a task, writing the diary) call it.
  QFuture<void> notifyChanged();

  // The records a stored text holds, as loading reads them; each throws std::exception when
  // the text cannot be read completely.
  static std::vector<std::shared_ptr<PropertyEval>> readProperties(const std::string& text);
  static std::map<std::string, std::shared_ptr<PlanRun>> readPlans(const std::string& text);
  static std::vector<std::shared_ptr<Audit>> readAudits(const std::string& text);

  // The texts the next save writes under each key.
  std::string propertiesText() const;
  std::string plansText() const;
  std::string auditsText() const;

 signals:
  void changed();

 protected:
  // Writes the whole state. All four keys change in the preference store's memory together,
  // so they reach the disk in one atomic write.
  QFuture<void> _save();

 private:
  void _load(Preferences& prefs);

  std::vector<std::shared_ptr<PropertyEval>> _properties;
  std::map<std::string, std::shared_ptr<PlanRun>> _plans;
  std::vector<std::shared_ptr<Audit>> _audits;
  std::string _consultant;
  StoreLoading _loading;
};

}  // namespace vaastu
