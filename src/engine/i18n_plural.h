#pragma once
// Counts with their nouns ("1 hard limit", "3 hard limits") in every language offered.
#include <string>
#include <string_view>

namespace vaastu {

// Whether `n` takes the singular form in language `code`. Most of the languages offered use
// it for 1 only; Hindi, Bengali, Gujarati, Kannada, Assamese, Punjabi and Dogri also for 0.
bool takesSingular(std::string_view code, long long n);

// `one` or `other` (English texts holding "%n"), chosen by the current language's rule for
// `n`, translated, with every "%n" replaced by the number.
std::string tn(long long n, std::string_view one, std::string_view other);

}  // namespace vaastu
