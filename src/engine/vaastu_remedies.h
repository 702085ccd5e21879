#pragma once
// The remedies table: sixteen common doshas with their effect and remedy, in the order the
// Remedies tab and the finding sheet's remedy picker show them. Every text is a catalogue key.
#include <span>
#include <string_view>

#include "engine/json.h"

namespace vaastu {

struct RemedyRow {
  std::string_view dosha;  // the row's name and key; unique
  std::string_view icon;
  std::string_view effect;
  std::string_view remedy;

  // "dosha", "icon", "effect", "remedy".
  Json toJson() const;
};

std::span<const RemedyRow> remediesTable();
// The row whose dosha is `dosha`, or nullptr.
const RemedyRow* findRemedy(std::string_view dosha);

}  // namespace vaastu
