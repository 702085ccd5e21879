/*
 * Chooses the singular or plural English text for a count by the current language's rule,
 * translates it through `t`, and puts the decimal number wherever "%n" appears.
 */
#include "engine/i18n_plural.h"

#include <algorithm>
#include <array>

#include "engine/i18n.h"

namespace vaastu {

bool takesSingular(std::string_view code, long long n) {
  static constexpr std::array<std::string_view, 7> kZeroToo = {"hi", "bn", "gu", "kn",
                                                               "as", "pa", "doi"};
  if (n == 1) return true;
  // Zero is singular only for the listed codes; every other count except 1, negatives included,
  // takes the plural.
  return n == 0 && std::find(kZeroToo.begin(), kZeroToo.end(), code) != kZeroToo.end();
}

std::string tn(long long n, std::string_view one, std::string_view other) {
  const std::string_view text = t(takesSingular(currentLanguage(), n) ? one : other);
  const std::string number = std::to_string(n);
  std::string out;
  out.reserve(text.size() + number.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' not followed by 'n' is copied unchanged, so with n = 3, "%n hard limits" gives "3 hard
    // limits".
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += number;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace vaastu
