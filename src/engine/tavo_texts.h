#pragma once
// The suite's own texts. The suite page, the apps button and the update messages look and read
// the same in every app of the TAVO suite, so their translations travel with the suite code as
// one constant table instead of living in this application's language catalogue.
#include <array>
#include <string>
#include <string_view>

namespace vaastu {

struct TavoApp;

// The twelve languages the table has a column for, in column order.
inline constexpr std::array<std::string_view, 12> kTavoTextLanguages{
    "hi", "mr", "bn", "te", "ta", "gu", "kn", "ml", "pa", "or", "as", "ne"};

struct TavoTextRow {
  std::string_view english;
  std::array<std::string_view, 12> translations;
};

// Every row of the table, in table order.
const TavoTextRow* tavoTextRows();
std::size_t tavoTextRowCount();
// The row keyed by `english`, or nullptr.
const TavoTextRow* findTavoText(std::string_view english);

// `text` in language `lang`: the table's entry when the language has a column and the table a
// row, else the catalogue lookup `t` (which gives `text` itself for English and unknown texts).
// `t` only answers for the current language, so for another language than the current one a
// missing row gives `text`.
std::string_view rtIn(std::string_view lang, std::string_view text);
// `text` in the current language.
std::string_view rt(std::string_view text);

// The app's description in the current language: its own "about_t" entry when it has a
// non-empty one, else rt of its English "about".
std::string tavoAbout(const TavoApp& app);

}  // namespace vaastu
