#pragma once
// Readable names for the cases of parameterised tests. GoogleTest accepts only [A-Za-z0-9_] in a
// case name, so every other byte becomes '_' (runs collapse to one) and an empty text is "Empty".
#include <algorithm>
#include <string>
#include <string_view>

namespace vaastu::test {

inline std::string paramName(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (ok) {
      out += static_cast<char>(c);
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out.empty() ? std::string("Empty") : out;
}

// A name that keeps every difference between texts (case, spaces, bytes that are not letters):
// letters and digits stay, a space reads '_', any other ASCII byte "x<hex>", a UTF-8 character
// "U<code point>" and a byte that is not valid UTF-8 "x<hex>". An empty text is "Empty".
inline std::string exactName(std::string_view text) {
  if (text.empty()) return "Empty";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  auto hexByte = [&](unsigned char c) {
    out += 'x';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c == ' ') {
      out += '_';
      ++i;
      continue;
    }
    const std::size_t len = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
    bool valid = len > 1 && c < 0xF8 && i + len <= text.size();
    char32_t cp = len == 4 ? c & 7 : len == 3 ? c & 15 : c & 31;
    for (std::size_t k = 1; valid && k < len; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      valid = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 63);
    }
    if (!valid) {
      hexByte(c);
      ++i;
      continue;
    }
    out += 'U';
    std::string digits;
    for (; cp; cp >>= 4) digits.insert(digits.begin(), kHex[cp & 15]);
    out += std::string(4 - std::min<std::size_t>(4, digits.size()), '0') + digits;
    i += len;
  }
  return out;
}

// A number as a name part: "-5" reads "Minus5", "2.5" reads "2_5".
inline std::string numberName(double value) {
  std::string text = std::to_string(value);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (!text.empty() && text.front() == '-') text = "Minus" + text.substr(1);
  return paramName(text);
}

}  // namespace vaastu::test
