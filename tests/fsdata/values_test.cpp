// The decoder's attribute texts read back into numbers, in every unit form.
#include <gtest/gtest.h>

#include "fsdata/values.h"

namespace {

using namespace fsdata;

// On rows with ok false no number is expected, and the 0 in value is never compared.
struct TextCase {
  const char* text;
  bool ok;
  double value;
};

TEST(Values, Coordinates) {
  // The sign holds for degrees and minutes together: "-0 30.00000" is -0.5, though a degree number
  // of -0 alone would lose it. Minutes must stay below 60, with a single blank before them.
  const TextCase cases[] = {
      {"47.503853", true, 47.503853},     {"-33.946100", true, -33.9461},
      {"47 30.60000", true, 47.51},       {"-33 52.12462", true, -(33 + 52.12462 / 60)},
      {"-0 30.00000", true, -0.5},        {"0 0.00000", true, 0.0},
      {"", false, 0},                     {"abc", false, 0},
      {"47.5x", false, 0},                {"+47.5", false, 0},
      {"47 60.00000", false, 0},          {"47 -1.0", false, 0},
      {"47  30.0", false, 0},             {"4 7 30.0", false, 0},
      {"91.0", false, 0},                 {"nan", false, 0},
      {"1e3", false, 0},                  {"47,5", false, 0},
  };
  for (const TextCase& c : cases) {
    // The second argument is the largest size allowed, 90 for a latitude, so "91.0" is refused.
    const auto value = parse_coordinate(c.text, 90.0);
    EXPECT_EQ(value.has_value(), c.ok) << c.text;
    if (value && c.ok) {
      EXPECT_NEAR(*value, c.value, 1e-12) << c.text;
    }
  }
  EXPECT_NEAR(*parse_coordinate("-179 59.99999", 180.0), -(179 + 59.99999 / 60), 1e-12);
}

TEST(Values, LengthsInEachUnit) {
  // No letter means metres. F divides by 3.2808, so 9842.4 gives 3000; N multiplies by 1853.2, so
  // 10 gives 18532. The letter must be a capital directly after the number.
  const TextCase cases[] = {
      {"3000.00", true, 3000.0},     {"3.281F", true, 3.281 / 3.2808},  {"9842.400F", true, 3000.0},
      {"10.00N", true, 18532.0},     {"0.00", true, 0.0},               {"-5.00", true, -5.0},
      {"F", false, 0},               {"N", false, 0},                   {"10.00 N", false, 0},
      {"10.00n", false, 0},          {"10.00M", false, 0},              {"", false, 0},
  };
  for (const TextCase& c : cases) {
    const auto value = parse_length(c.text);
    EXPECT_EQ(value.has_value(), c.ok) << c.text;
    // A wrong has_value is already reported above; this keeps an empty value from being
    // dereferenced.
    if (value && c.ok) {
      EXPECT_NEAR(*value, c.value, 1e-6) << c.text;
    }
  }
}

}  // namespace
