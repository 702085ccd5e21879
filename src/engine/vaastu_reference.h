#pragma once
// The reference tables of the Entrance, Commercial, Elements and Remedies tabs: guidance per
// entrance facing, the 32 entrance padas, the one-line layout advice per business type, the
// five elements, the best directions for everyday activities and the common doshas with their
// remedies. Constant, read-only, in the documented order; every text is an English catalogue
// key (except icons, direction codes and the element table's dir column).
#include <array>
#include <span>
#include <string_view>

#include "engine/json.h"

namespace vaastu {

// ---------------------------------------------------------------------------------------
// Entrance

struct EntranceGuide {
  std::string_view facing;  // "N" ... "NW"
  std::string_view quality;
  std::string_view brings;
  std::string_view best;
  std::string_view caution;

  // "facing", "quality", "brings", "best", "caution".
  Json toJson() const;
};

struct Pada {
  std::string_view name;
  std::string_view quality;
  std::string_view meaning;

  // "name", "quality", "meaning".
  Json toJson() const;
};

// The eight padas (door positions) of one side of a house, in order along the side.
struct PadaSide {
  std::string_view side;  // "N", "E", "S" or "W"
  std::string_view name;  // "North", ...
  std::array<Pada, 8> padas;
};

// One row per facing, in the order N, NE, E, SE, S, SW, W, NW.
std::span<const EntranceGuide> entranceGuides();
// The row of a facing (exact code), or nullptr.
const EntranceGuide* findEntranceGuide(std::string_view facing);
// The four sides N, E, S, W with their padas.
std::span<const PadaSide> padaSides();
// The side of a code (exact), or nullptr.
const PadaSide* findPadaSide(std::string_view side);
// The English name of a side ("North"); the code itself for anything else.
std::string_view sideName(std::string_view side);

// ---------------------------------------------------------------------------------------
// Commercial

// The layout advice of a business type, empty for an unknown key.
std::string_view businessAdvice(std::string_view key);

// ---------------------------------------------------------------------------------------
// Elements

struct ElementRow {
  std::string_view element;  // "Water (Jal)", ...
  std::string_view dir;      // a direction code ("NE", ...) or "Centre"
  std::string_view color;
  std::string_view governs;
  std::string_view balance;

  // "element", "dir", "color", "governs", "balance".
  Json toJson() const;
};

struct ActivityRow {
  std::string_view act;
  std::string_view icon;
  std::string_view face;
  std::string_view why;
  std::string_view never;

  // "act", "icon", "face", "why", "never".
  Json toJson() const;
};

// The five elements (Panchabhuta), water first.
std::span<const ElementRow> elementTable();
// The seven everyday activities with their best directions.
std::span<const ActivityRow> activityTable();

// ---------------------------------------------------------------------------------------
// Remedies

struct RemedyRow {
  std::string_view dosha;  // unique: the row's key
  std::string_view icon;
  std::string_view effect;
  std::string_view remedy;

  // "dosha", "icon", "effect", "remedy".
  Json toJson() const;
};

// The sixteen common doshas in their fixed order; also the list a consultant picks a
// finding's remedy from.
std::span<const RemedyRow> remedyTable();
// The row of a dosha name (exact), or nullptr.
const RemedyRow* findRemedy(std::string_view dosha);
// A fresh JSON list of the rows.
Json remedyTableJson();

}  // namespace vaastu
