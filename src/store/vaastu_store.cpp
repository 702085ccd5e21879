#include "store/vaastu_store.h"

#include <QPointer>
#include <QPromise>
#include <limits>
#include <stdexcept>

#include "engine/json.h"
#include "engine/json_util.h"
#include "store/pref_keys.h"
#include "store/preferences.h"
#include "store/store_loading.h"

namespace vaastu {
namespace {

void setEntry(OrderedTextMap& map, const std::string& key, const std::string& value) {
  auto it = std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.first == key; });
  if (value.empty()) {
    if (it != map.end()) map.erase(it);
  } else if (it != map.end()) {
    it->second = value;
  } else {
    map.emplace_back(key, value);
  }
}

std::string asText(const Json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

Json mapToJson(const OrderedTextMap& map) {
  Json out = Json::object();
  for (const auto& [k, v] : map) out[k] = v;
  return out;
}

// Reading stops at the first member of the wrong type; this marks that.
struct WrongType {};

// null counts as absent: the member was never set.
const Json* member(const Json& doc, const char* name) {
  const Json& value = jsonMember(doc, name);
  return value.is_null() ? nullptr : &value;
}

std::string readText(const Json& doc, const char* name, const char* fallback) {
  const Json* v = member(doc, name);
  if (!v) return fallback;
  if (!v->is_string()) throw WrongType{};
  return v->get<std::string>();
}

double readReal(const Json& doc, const char* name, double fallback) {
  const Json* v = member(doc, name);
  if (!v) return fallback;
  if (!v->is_number()) throw WrongType{};
  return v->get<double>();
}

OrderedTextMap readMap(const Json& doc, const char* name) {
  OrderedTextMap out;
  const Json* v = member(doc, name);
  if (!v) return out;
  if (!v->is_object()) throw WrongType{};
  for (auto& [key, value] : v->items()) setEntry(out, key, asText(value));
  return out;
}

}  // namespace

VaastuStore::VaastuStore(QObject* parent) : QObject(parent) {}

std::string VaastuStore::lookup(const OrderedTextMap& map, std::string_view key) {
  for (const auto& [k, v] : map)
    if (k == key) return v;
  return {};
}

QFuture<void> VaastuStore::init() {
  return _loading.start(
      this,
      [this](Preferences& prefs) {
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
  const Json doc = std::move(*parsed);
  try {
    if (const Json* v = member(doc, "compassZones")) {
      if (!v->is_number_integer()) throw WrongType{};
      // Positive numbers parse as unsigned; both kinds must fit an int.
      if (v->is_number_unsigned() ? v->get<quint64>() > quint64(std::numeric_limits<int>::max())
                                  : (v->get<qint64>() < std::numeric_limits<int>::min() ||
                                     v->get<qint64>() > std::numeric_limits<int>::max()))
        throw WrongType{};
      _compassZones = v->get<int>();
    } else {
      _compassZones = 8;
    }
    _analyzer = readMap(doc, "analyzer");
    _biz = readText(doc, "biz", "retail");
    _commercial = readMap(doc, "commercial");
    _plotShape = readText(doc, "plotShape", "");
    _plotCut = readText(doc, "plotCut", "");
    _plotExt = readText(doc, "plotExt", "");
    _plotRoad = readText(doc, "plotRoad", "");
    _plotSlope = readText(doc, "plotSlope", "");
    _aayadiLength = readReal(doc, "aayadiLength", 40);
    _aayadiBreadth = readReal(doc, "aayadiBreadth", 30);
    _entranceFacing = readText(doc, "entranceFacing", "");
  } catch (const WrongType&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::string VaastuStore::toStoredText() const {
  Json doc = Json::object();
  doc["compassZones"] = _compassZones;
  doc["analyzer"] = mapToJson(_analyzer);
  doc["biz"] = _biz;
  doc["commercial"] = mapToJson(_commercial);
  doc["plotShape"] = _plotShape;
  doc["plotCut"] = _plotCut;
  doc["plotExt"] = _plotExt;
  doc["plotRoad"] = _plotRoad;
  doc["plotSlope"] = _plotSlope;
  doc["aayadiLength"] = _aayadiLength;
  doc["aayadiBreadth"] = _aayadiBreadth;
  doc["entranceFacing"] = _entranceFacing;
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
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
  if (!readStored(storedText)) _resetFields();
  return _saveAllThenNotify();
}

QFuture<void> VaastuStore::_saveAllThenNotify() {
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> done = promise->future();
  _save().then([self = QPointer<VaastuStore>(this), promise](bool) {
    if (self) emit self->changed();
    promise->finish();
  });
  return done;
}

}  // namespace vaastu
