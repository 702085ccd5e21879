#pragma once
// Small text helpers shared by the Vaastu engine sources (not part of the public API).
#include <string>
#include <string_view>

namespace vaastu {

// Upper-cases ASCII letters only, so any byte sequence (UTF-8 or not) passes through intact.
inline std::string asciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace vaastu
