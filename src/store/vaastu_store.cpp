/*
 * Keeps every Vaastu input in memory and mirrors it into the preference store as one JSON text.
 * init passes the load to StoreLoading, which reads the stored text through readStored and then
 * runs any save held back meanwhile. Each setter changes its fields, starts _save and emits
 * changed() at once, without waiting for the write. _save builds the text only once the preference
 * store is ready, so overlapping saves each write the latest fields. resetAll and restoreAll
 * rewrite the fields and emit changed() only after their single save settles.
 */
#include "store/vaastu_store.h"

#include <QPointer>
#include <QPromise>
#include <stdexcept>

#include "engine/json.h"
#include "engine/json_util.h"
#include "engine/vaastu_inputs.h"
#include "store/pref_keys.h"
#include "store/preferences.h"
#include "store/store_loading.h"

namespace vaastu {
VaastuStore::VaastuStore(QObject* parent) : QObject(parent) {}

// Linear scan in insertion order; the first pair with an equal key is returned, so a later
// duplicate of that key is never seen.
std::string VaastuStore::lookup(const OrderedTextMap& map, std::string_view key) {
  for (const auto& [k, v] : map)
    if (k == key) return v;
  return {};
}

QFuture<void> VaastuStore::init() {
  return _loading.start(
      this,
      [this](Preferences& prefs) {
        // The result is ignored: readStoredText has already set an unreadable text aside, and the
        // load goes on to save and notify either way.
        readStoredText(prefs, prefkey::kVaastuState, [this](const std::string& text) {
          // What was read up to a faulty member stays; the stored text is kept aside.
          if (!readStored(text)) throw std::runtime_error("unreadable Vaastu state");
        });
      },
      [this] { _save(); }, [this] { emit changed(); });
}

bool VaastuStore::readStored(const std::string& text) {
  std::optional<Json> parsed = parseJsonLimited(text, json_limits::kStoredValue);
  if (!parsed || !parsed->is_object()) return false;
  // Seeded from the current fields and copied back whatever readJson returns, so values read
  // before a faulty member stay in the store.
  VaastuInputs in{_compassZones, _analyzer,     _biz,           _commercial,
                  _plotShape,    _plotCut,      _plotExt,       _plotRoad,
                  _plotSlope,    _aayadiLength, _aayadiBreadth, _entranceFacing};
  const bool ok = in.readJson(*parsed);
  _compassZones = in.compassZones;
  _analyzer = std::move(in.analyzer);
  _biz = std::move(in.biz);
  _commercial = std::move(in.commercial);
  _plotShape = std::move(in.plotShape);
  _plotCut = std::move(in.plotCut);
  _plotExt = std::move(in.plotExt);
  _plotRoad = std::move(in.plotRoad);
  _plotSlope = std::move(in.plotSlope);
  _aayadiLength = in.aayadiLength;
  _aayadiBreadth = in.aayadiBreadth;
  _entranceFacing = std::move(in.entranceFacing);
  return ok;
}

std::string VaastuStore::toStoredText() const {
  const VaastuInputs in{_compassZones, _analyzer,     _biz,           _commercial,
                        _plotShape,    _plotCut,      _plotExt,       _plotRoad,
                        _plotSlope,    _aayadiLength, _aayadiBreadth, _entranceFacing};
  // Indent -1 gives the compact one-line form; the replace handler substitutes invalid UTF-8
  // instead of throwing, so building the text cannot fail.
  return in.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
}

QFuture<bool> VaastuStore::_save() {
  // Never write before the stored form has been read (and, if unreadable, set aside).
  if (!_loading.admitSave()) return QtFuture::makeReadyFuture(true);
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  QFuture<bool> done = promise->future();
  Preferences::instance().then([self = QPointer<VaastuStore>(this), promise](Preferences* prefs) {
    if (!self) {
      promise->addResult(false);
      promise->finish();
      return;
    }
    // Built now, not when the save was started: a quick series of setters writes the
    // latest state each time.
    prefs->setString(prefkey::kVaastuState.qkey(), QString::fromStdString(self->toStoredText()))
        .then([promise](bool ok) {
          promise->addResult(ok);
          promise->finish();
        });
  });
  return done;
}

void VaastuStore::setCompassZones(int zones) {
  _compassZones = zones;
  _save();
  emit changed();
}

void VaastuStore::setAnalyzer(const std::string& room, const std::string& code) {
  setEntry(_analyzer, room, code);
  _save();
  emit changed();
}

void VaastuStore::clearAnalyzer() {
  _analyzer.clear();
  _save();
  emit changed();
}

void VaastuStore::setBiz(const std::string& key) {
  _biz = key;
  _commercial.clear();
  _save();
  emit changed();
}

void VaastuStore::setCommercial(const std::string& area, const std::string& code) {
  setEntry(_commercial, area, code);
  _save();
  emit changed();
}

void VaastuStore::clearCommercial() {
  _commercial.clear();
  _save();
  emit changed();
}

void VaastuStore::setPlot(const PlotUpdate& update) {
  // Only present values are applied; for example PlotUpdate{.cut = ""} empties _plotCut and leaves
  // the other four plot fields as they were.
  if (update.shape) _plotShape = *update.shape;
  if (update.cut) _plotCut = *update.cut;
  if (update.ext) _plotExt = *update.ext;
  if (update.road) _plotRoad = *update.road;
  if (update.slope) _plotSlope = *update.slope;
  _save();
  emit changed();
}

void VaastuStore::setAayadi(double length, double breadth) {
  _aayadiLength = length;
  _aayadiBreadth = breadth;
  _save();
  emit changed();
}

void VaastuStore::setEntrance(const std::string& code) {
  _entranceFacing = code;
  _save();
  emit changed();
}

void VaastuStore::_resetFields() {
  // These must match the member initialisers in the header (8 zones, "retail", 40 by 30) so that a
  // reset equals a fresh store.
  _compassZones = 8;
  _analyzer.clear();
  _biz = "retail";
  _commercial.clear();
  _plotShape.clear();
  _plotCut.clear();
  _plotExt.clear();
  _plotRoad.clear();
  _plotSlope.clear();
  _aayadiLength = 40;
  _aayadiBreadth = 30;
  _entranceFacing.clear();
}

QFuture<void> VaastuStore::resetAll() {
  _resetFields();
  return _saveAllThenNotify();
}

QFuture<void> VaastuStore::restoreAll(const std::string& storedText) {
  // A text this store wrote; should it not read completely, the defaults stand in for the rest.
  _resetFields();
  // A partial read is wiped by the second reset, so the fields end up either exactly as storedText
  // has them or entirely at their defaults.
  if (!readStored(storedText)) _resetFields();
  return _saveAllThenNotify();
}

QFuture<void> VaastuStore::_saveAllThenNotify() {
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> done = promise->future();
  // Before the load has finished, _save resolves at once without writing, so changed() follows
  // right away; a destroyed store skips the signal, but the promise still finishes.
  _save().then([self = QPointer<VaastuStore>(this), promise](bool) {
    if (self) emit self->changed();
    promise->finish();
  });
  return done;
}

}  // namespace vaastu
