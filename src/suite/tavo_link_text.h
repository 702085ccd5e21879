#pragma once
// The suite texts as QString, for the suite page and the apps button.
#include <QString>
#include <string_view>

#include "engine/tavo_texts.h"
#include "i18n/i18n.h"

namespace vaastu {

inline QString rtq(std::string_view text) {
  return qs(rt(text));
}

}  // namespace vaastu
