/*
 * Tests parseJsonLimited, which parses text under size and depth limits and reports through an out
 * parameter why it refused. Each table case checks the refusal and requires any accepted value to
 * equal what Json::parse gives. Two further tests cover key order with duplicate keys and an
 * object of a hundred thousand members.
 */
#include "engine/json_util.h"

#include <gtest/gtest.h>

#include <string>

namespace vaastu {
namespace {

// nested(3) gives "[[[]]]": `depth` openers followed by as many closers.
std::string nested(int depth, char open = '[', char close = ']') {
  return std::string(static_cast<size_t>(depth), open) +
         std::string(static_cast<size_t>(depth), close);
}

// deepObjects(2) gives {"a":{"a":1}}, nesting objects instead of arrays.
std::string deepObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  return text + "1" + std::string(static_cast<size_t>(depth), '}');
}

struct LimitedCase {
  const char* name;
  std::string text;
  JsonLimits limits;
  JsonRefusal expected;
};

class ParseJsonLimited : public ::testing::TestWithParam<LimitedCase> {};

TEST_P(ParseJsonLimited, AcceptsOrRefusesAsExpected) {
  const LimitedCase& c = GetParam();
  // Because `why` starts as Invalid, a None case passes only if the parser writes None itself.
  JsonRefusal why = JsonRefusal::Invalid;
  const std::optional<Json> value = parseJsonLimited(c.text, c.limits, &why);
  EXPECT_EQ(why, c.expected);
  // A value must come back exactly when the refusal is None.
  EXPECT_EQ(value.has_value(), c.expected == JsonRefusal::None);
  if (value) {
    EXPECT_EQ(*value, Json::parse(c.text));
  }
}

// With default limits, 64 levels pass and 65 do not. A 200000-bracket text that never closes is
// refused as TooDeep, not Invalid, so depth is judged while reading and before the end is reached.
// The 18-character object exceeds the first limit of {10, 64} and is refused as TooLarge. Trailing
// text, a cut-off value, invalid UTF-8 and leading control bytes are all Invalid.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseJsonLimited,
    ::testing::Values(
        LimitedCase{"object", R"({"b":1,"a":[true,null,"x",2.5,-3]})", {}, JsonRefusal::None},
        LimitedCase{"scalar", "42", {}, JsonRefusal::None},
        LimitedCase{"atTheDepthLimit", nested(64), {}, JsonRefusal::None},
        LimitedCase{"oneDeeper", nested(65), {}, JsonRefusal::TooDeep},
        LimitedCase{"objectsTooDeep", deepObjects(70), {}, JsonRefusal::TooDeep},
        LimitedCase{"hundredThousandDeep", nested(100000), {}, JsonRefusal::TooDeep},
        LimitedCase{"unclosedDeep", std::string(200000, '['), {}, JsonRefusal::TooDeep},
        LimitedCase{"tooLarge", R"({"a":"0123456789"})", {10, 64}, JsonRefusal::TooLarge},
        LimitedCase{"empty", "", {}, JsonRefusal::Invalid},
        LimitedCase{"truncated", R"({"a":[1,2)", {}, JsonRefusal::Invalid},
        LimitedCase{"trailingText", R"({"a":1} x)", {}, JsonRefusal::Invalid},
        LimitedCase{"invalidUtf8", "\"\xff\xfe\"", {}, JsonRefusal::Invalid},
        LimitedCase{"binaryNoise", std::string("\x00\x01\x02{", 4), {}, JsonRefusal::Invalid}),
    [](const auto& info) { return std::string(info.param.name); });

// The later "z":4 replaces the value but keeps the first position of "z", and the inner keys stay
// unsorted.
TEST(ParseJsonLimited, KeepsKeyOrderAndTheLastOfDuplicateKeysInTheFirstPlace) {
  const auto value = parseJsonLimited(R"({"z":1,"a":{"y":2,"b":3},"z":4,"m":5})");
  ASSERT_TRUE(value);
  EXPECT_EQ(dumpJson(*value), R"({"z":4,"a":{"y":2,"b":3},"m":5})");
}

TEST(ParseJsonLimited, ReadsAHundredThousandKeys) {
  std::string text = "{";
  for (int i = 0; i < 100000; ++i) {
    if (i) text += ',';
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
  }
  text += '}';
  // The default limits refuse nothing at this size with kDocument, and begin() being "k0" shows
  // insertion order is kept.
  const auto value = parseJsonLimited(text, json_limits::kDocument);
  ASSERT_TRUE(value);
  ASSERT_EQ(value->size(), 100000u);
  EXPECT_EQ(value->begin().key(), "k0");
  EXPECT_EQ((*value)["k99999"], 99999);
}

}  // namespace
}  // namespace vaastu
