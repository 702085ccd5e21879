#pragma once
// The Entrance tab: which way the main door faces, stored at once, with the guidance for that
// facing and the eight entrance padas (door positions) of each side the facing touches.
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <string_view>

#include "engine/vaastu_reference.h"
#include "widgets/dir_dropdown.h"
#include "widgets/tab_body.h"

class QComboBox;
class QVBoxLayout;

namespace vaastu {

class KV;
class PlainCard;
class QualityChip;
class SectionCard;
class VaastuStore;
struct ScreenContext;

class EntranceScreen : public TabBody {
  Q_OBJECT
 public:
  // The screen's own fixed texts (catalogue keys).
  static constexpr std::array<std::string_view, 7> fixedTexts = {
      "Which way does your main door face?",
      "Main entrance faces",
      "Pick a facing direction to see the entrance guidance.",
      "Brings",
      "Best",
      "Caution",
      "side gates (padas)"};

  // The eight direction codes, N to NW, and code → English name.
  static const QStringList& codes();
  // The icon of a pada's quality: star, thumbs-up, circle with a minus sign or warning.
  static std::string_view qualityIcon(std::string_view quality);

  explicit EntranceScreen(VaastuStore* store, QWidget* parent = nullptr);

  DirDropdown* facingDropdown() const { return _facing; }

 private:
  void _update();
  void _buildResultCards();
  void _showGuide(const EntranceGuide& guide);
  void _showSides(const QStringList& sides);
  static QWidget* _buildSideCard(const QString& side);

  VaastuStore* _store;
  DirDropdown* _facing = nullptr;
  QVBoxLayout* _resultLayout = nullptr;
  // The result cards, made the first time they are needed and hidden while they do not apply.
  PlainCard* _hint = nullptr;
  SectionCard* _guidance = nullptr;
  QualityChip* _quality = nullptr;
  KV* _brings = nullptr;
  KV* _best = nullptr;
  KV* _caution = nullptr;
  QWidget* _sideHost = nullptr;
  QVBoxLayout* _sideLayout = nullptr;
  QMap<QString, QWidget*> _sideCards;  // by side code
  QStringList _shownSides;
};

QWidget* makeEntranceScreen(ScreenContext& context);

}  // namespace vaastu
