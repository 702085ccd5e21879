// Aayadi: income, expense, Yoni and the almanac numbers of a floor area.
#include <algorithm>
#include <cmath>

#include "engine/vaastu.h"

namespace vaastu {
namespace {

// Turns a length and breadth into the Aayadi figures. The product is rounded to a whole area, then
// fixed multiples of it are reduced modulo small bases to pick income (aaya), expense (vyaya), a
// Yoni row from this table and three almanac indices. The aaya/vyaya comparison and the Yoni's
// favourable flag together choose the band and verdict.
constexpr std::array<YoniRow, 8> kYoni{{
    {"Dhwaja", "flag — victory & gain", true},
    {"Dhooma", "smoke — loss", false},
    {"Simha", "lion — power & prosperity", true},
    {"Shwana", "dog — restlessness", false},
    {"Vrishabha", "bull — wealth & strength", true},
    {"Khara", "donkey — hardship", false},
    {"Gaja", "elephant — abundance", true},
    {"Dhwanksha", "crow — obstacles", false},
}};

// Large enough for any real floor, small enough that 9 × area fits a 64-bit integer.
constexpr double kAreaLimit = 9e17;

// x mod n in 0 .. n-1, whatever the sign of x.
long long floorMod(long long x, long long n) {
  // In C++ the sign of % follows x, so -5 % 12 is -5; adding n turns that into 7.
  const long long r = x % n;
  return r < 0 ? r + n : r;
}

}  // namespace

std::span<const YoniRow> yoniTable() {
  return kYoni;
}

Json AayadiResult::toJson() const {
  return Json{{"area", area},      {"aaya", aaya},           {"vyaya", vyaya},
              {"aaya_ok", aayaOk}, {"yoni", yoni},           {"yoni_desc", yoniDesc},
              {"yoni_ok", yoniOk}, {"nakshatra", nakshatra}, {"vara", vara},
              {"tithi", tithi},    {"band", band},           {"verdict", verdict}};
}

AayadiResult aayadi(double length, double breadth) {
  double rounded = std::round(length * breadth);
  // std::clamp passes NaN through, and converting NaN to long long is undefined. A NaN product, as
  // from an infinite side times zero, therefore becomes area 0 first.
  if (std::isnan(rounded)) rounded = 0;
  // Infinite products clamp to ±kAreaLimit. Negative areas are kept, and floorMod folds their
  // remainders into range.
  const long long a = static_cast<long long>(std::clamp(rounded, -kAreaLimit, kAreaLimit));

  AayadiResult r;
  r.area = a;
  r.aaya = static_cast<int>(floorMod(8 * a, 12));
  // A remainder of 0 stands for the full cycle, so aaya runs 1..12 and vyaya 1..10, never 0. For
  // area 10: 80 mod 12 = 8, and 90 mod 10 = 0 gives vyaya 10, so aayaOk is false.
  if (r.aaya == 0) r.aaya = 12;
  r.vyaya = static_cast<int>(floorMod(9 * a, 10));
  if (r.vyaya == 0) r.vyaya = 10;
  // Favourable rows sit at indices 0, 2, 4 and 6 (the first, third, fifth and seventh), which the
  // verdicts call odd yonis. Area 10 gives 30 mod 8 = 6, which is Gaja.
  const YoniRow& yoni = kYoni[static_cast<std::size_t>(floorMod(3 * a, 8))];
  r.yoni = yoni.name;
  r.yoniDesc = yoni.desc;
  r.yoniOk = yoni.favourable;
  // These three are shifted to start at 1; area 10 gives nakshatra 27, vara 7 and tithi 6.
  r.nakshatra = static_cast<int>(floorMod(8 * a, 27)) + 1;
  r.vara = static_cast<int>(floorMod(9 * a, 7)) + 1;
  r.tithi = static_cast<int>(floorMod(8 * a, 15)) + 1;
  // The comparison is strict, so equal income and expense does not count as favourable.
  r.aayaOk = r.aaya > r.vyaya;

  if (r.aayaOk && r.yoniOk) {
    r.band = "Excellent";
    r.verdict =
        "Auspicious dimensions — income (Aaya) exceeds expense (Vyaya) and the yoni is "
        "favourable.";
  } else if (r.aayaOk || r.yoniOk) {
    r.band = "Average";
    r.verdict =
        "Partly favourable — adjust length/breadth slightly so that BOTH Aaya > Vyaya and the "
        "yoni is odd (Dhwaja/Simha/Vrishabha/Gaja).";
  } else {
    r.band = "Needs attention";
    r.verdict =
        "Inauspicious — resize so Aaya exceeds Vyaya and the yoni becomes odd (auspicious).";
  }
  return r;
}

}  // namespace vaastu
