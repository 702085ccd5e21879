/*
 * Tests joinOnce, which joins two texts with a separator but says a word only once when the second
 * text starts with the first as a whole word, and uses the other text alone when one side is
 * empty.
 */
#include "i18n/text_join.h"

#include <gtest/gtest.h>

namespace vaastu {
namespace {

// Case and a trailing space do not make a different word: "North" with "north " gives just
// "North".
TEST(JoinOnce, AWordThatTwoEnglishWordsShareIsSaidOnce) {
  const QString dash = QStringLiteral(" — ");
  const struct {
    const char* first;
    const char* second;
    const char* joined;
  } cases[] = {
      {"Simha", "lion — power", "Simha — lion — power"},
      {"सिंह", "सिंह — शक्ति", "सिंह — शक्ति"},  // the description begins with the name
      {"उत्तर", "उत्तर", "उत्तर"},
      {"North", "north ", "North"},
      {"North", "", "North"},
      {"", "lion", "lion"},
      {"सिंह", "सिंहासन — x", "सिंह — सिंहासन — x"},  // a longer word is another word
  };
  for (const auto& c : cases)
    EXPECT_EQ(joinOnce(QString::fromUtf8(c.first), dash, QString::fromUtf8(c.second)),
              QString::fromUtf8(c.joined))
        << c.first << " | " << c.second;
}

}  // namespace
}  // namespace vaastu
