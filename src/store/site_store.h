#pragma once
// The sites a user keeps: houses, shops and plots, each with every input of the Vaastu tools
// and its floor plan. The site in use keeps its inputs where they have always been (VaastuStore's
// "vaastu_state_v1", the floor-plan page's "vaastu_plan_v1"); the list of sites, with the
// others' inputs, lives under "vaastu_sites_v1". Switching puts the site in use back into the
// list and takes the chosen one out, all in one write of the preferences file.
#include <QFuture>
#include <QObject>
#include <optional>
#include <string>
#include <vector>

#include "engine/vaastu_site.h"
#include "store/store_loading.h"

namespace vaastu {

class VaastuStore;

struct SiteEntry {
  std::string id;
  Site site;  // for the site in use, the inputs and plan are those of the moment it was read
};

class SiteStore : public QObject {
  Q_OBJECT
 public:
  // The name the first site gets when the list is made from the inputs already there.
  static constexpr const char* firstSiteName = "My home";

  // How long after a change of the inputs in use its time is written.
  static constexpr int touchDelayMs = 1500;

  // `vaastu` holds the site in use; it must outlive this store.
  explicit SiteStore(VaastuStore* vaastu, QObject* parent = nullptr);
  ~SiteStore() override;

  // Loads the list once the preferences are there. Without one (a first start, or a start after
  // an update), the inputs already stored become the first site, named firstSiteName in the
  // language of the moment. An unreadable list is kept aside and started afresh the same way.
  QFuture<void> init();
  bool loaded() const { return _loading.loaded(); }

  // The sites in their order, the site in use with its inputs as they are now.
  std::vector<SiteEntry> sites() const;
  const std::string& currentId() const { return _current; }
  int count() const { return static_cast<int>(_entries.size()); }

  // Each change resolves after its write (false when it did not happen: an unknown id, the last
  // site, or a write that failed).
  QFuture<bool> switchTo(const std::string& id);
  // A new site with default inputs, appended and put in use. `id` receives its id.
  QFuture<bool> create(const std::string& name, const std::string& kind, std::string* id = nullptr);
  QFuture<bool> rename(const std::string& id, const std::string& name);
  QFuture<bool> setDetails(const std::string& id, const std::string& kind,
                           const std::string& client, const std::string& address);
  // A copy of a site (its plan too), placed after it and not put in use.
  QFuture<bool> duplicate(const std::string& id, const std::string& name,
                          std::string* copyId = nullptr);
  // Removes a site; refused for the last one. Removing the site in use puts the next one (or
  // the previous, for the last in the list) in use first. The copy of its plan image goes too,
  // unless another site names the same image.
  QFuture<bool> remove(const std::string& id);
  // Adds `site` (from a site file) at the end without putting it in use; never replaces one.
  QFuture<bool> add(Site site, std::string* id = nullptr);

  // The site with its current inputs; null when the id is unknown.
  std::optional<Site> site(const std::string& id) const;

  // The stored form: {"current": id, "sites": [{"id", ...site}]}. The site in use is listed with
  // its details only ("inputs" and "plan" null), as its inputs live under their own keys.
  std::string toStoredText() const;

 signals:
  // The list or a site's details changed.
  void changed();
  // Another site is now in use: its inputs are in VaastuStore and the stored plan.
  void switched();

 private:
  QFuture<bool> _write(bool switched);
  static std::string _newId();
  static std::string _now();
  int _indexOf(const std::string& id) const;
  // The site in use as it is now: its details with the live inputs and plan.
  Site _liveCurrent() const;
  void _read(const std::string& text);
  // The inputs in use changed: the site's "changed" time is now (written a moment later, once
  // for a burst of changes).
  void _onInputsChanged();
  // The plan images named by the sites not in use.
  std::vector<std::string> _imagesOfOthers() const;

  VaastuStore* _vaastu;
  std::vector<SiteEntry> _entries;
  std::string _current;
  StoreLoading _loading;
  Json _seenInputs;  // the inputs in use when last looked at (null until first seen)
  bool _touchPending = false;
};

}  // namespace vaastu
