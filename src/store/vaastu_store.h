#pragma once
// Every input of the Vaastu tools, persisted as one JSON text under "vaastu_state_v1".
// Holds inputs only; screens compute results from them at every build.
#include <QFuture>
#include <QObject>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/store_loading.h"

namespace vaastu {

// Insertion-ordered text → text map (room → direction code, area → direction code).
using OrderedTextMap = std::vector<std::pair<std::string, std::string>>;

// The plot values to change; a value that is absent stays, an empty text clears its field.
struct PlotUpdate {
  std::optional<std::string> shape = std::nullopt;
  std::optional<std::string> cut = std::nullopt;
  std::optional<std::string> ext = std::nullopt;
  std::optional<std::string> road = std::nullopt;
  std::optional<std::string> slope = std::nullopt;
};

class VaastuStore : public QObject {
  Q_OBJECT
 public:
  explicit VaastuStore(QObject* parent = nullptr);

  int compassZones() const { return _compassZones; }
  const OrderedTextMap& analyzer() const { return _analyzer; }
  const std::string& biz() const { return _biz; }
  const OrderedTextMap& commercial() const { return _commercial; }
  const std::string& plotShape() const { return _plotShape; }
  const std::string& plotCut() const { return _plotCut; }
  const std::string& plotExt() const { return _plotExt; }
  const std::string& plotRoad() const { return _plotRoad; }
  const std::string& plotSlope() const { return _plotSlope; }
  double aayadiLength() const { return _aayadiLength; }
  double aayadiBreadth() const { return _aayadiBreadth; }
  const std::string& entranceFacing() const { return _entranceFacing; }
  bool loaded() const { return _loading.loaded(); }

  // The value of `key` in `map`, or "" when absent.
  static std::string lookup(const OrderedTextMap& map, std::string_view key);

  // Loads the stored form; `loaded` is true and changed() emitted when it ends, whatever
  // happened.
  QFuture<void> init();

  void setCompassZones(int zones);
  void setAnalyzer(const std::string& room, const std::string& code);
  void clearAnalyzer();
  void setBiz(const std::string& key);
  void setCommercial(const std::string& area, const std::string& code);
  void clearCommercial();
  void setPlot(const PlotUpdate& update);
  void setAayadi(double length, double breadth);
  void setEntrance(const std::string& code);
  // Every field back to its default; resolves after the save, then notifies.
  QFuture<void> resetAll();
  // Every field as `storedText` (a toStoredText) has it, in one save; resolves after the save,
  // then notifies. For taking a reset back.
  QFuture<void> restoreAll(const std::string& storedText);

  // The stored form of the current fields (the text written under "vaastu_state_v1").
  std::string toStoredText() const;
  // Reads a stored form into the fields; false when it could not be read completely (what was
  // read up to a faulty member stays).
  bool readStored(const std::string& text);

 signals:
  void changed();

 private:
  QFuture<bool> _save();
  // Saves once, then notifies and resolves.
  QFuture<void> _saveAllThenNotify();
  void _resetFields();

  int _compassZones = 8;
  OrderedTextMap _analyzer;
  std::string _biz = "retail";
  OrderedTextMap _commercial;
  std::string _plotShape, _plotCut, _plotExt, _plotRoad, _plotSlope;
  double _aayadiLength = 40;
  double _aayadiBreadth = 30;
  std::string _entranceFacing;
  StoreLoading _loading;
};

}  // namespace vaastu
