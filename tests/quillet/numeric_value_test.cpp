// The numeric field's value logic without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quillet/numeric_value.h"

namespace {

// Settings for one field under test, shared by the rewrite and step tables below. make_field turns
// them into a CNumericText, whose text is parsed by GetValue, limited by Clamp and formatted again
// by SetValue or a step.
struct FieldSetup {
  NumericMode mode;
  double minimum, maximum, step, pageStep;
  uint16_t decimals;
};

constexpr FieldSetup Latitude{NumericFloat, -90.0, 90.0, 0.1, 1.0, 3};
// The two decimals have no effect here, because integer mode shows whole numbers.
constexpr FieldSetup Radius{NumericInteger, 0.0, 150.0, 1.0, 10.0, 2};
// Equal minimum and maximum mean no limit, which lets this field reach FFFFFFFF.
constexpr FieldSetup HexFree{NumericHex, 0.0, 0.0, 1.0, 10.0, 2};
// Same values as a newly constructed field, so it is unlimited too.
constexpr FieldSetup Fresh{NumericInteger, 0.0, 0.0, 1.0, 10.0, 2};

// The mode comes before the step because changing the mode can alter a step already set. The text
// goes in last and is stored as given, even when it is out of range.
CNumericText make_field(const FieldSetup& s, const std::string& text) {
  CNumericText field;
  field.SetMode(s.mode);
  field.SetMaximum(s.maximum);
  field.SetMinimum(s.minimum);
  field.SetStep(s.step);
  field.SetPageStep(s.pageStep);
  field.SetDecimals(s.decimals);
  field.SetText(text);
  return field;
}

TEST(NumericValue, NewFieldHasTheDocumentedDefaults) {
  CNumericText field;
  EXPECT_EQ(field.GetMode(), NumericInteger);
  EXPECT_EQ(field.GetMinimum(), 0.0);
  EXPECT_EQ(field.GetMaximum(), 0.0);
  EXPECT_EQ(field.GetStep(), 1.0);
  EXPECT_EQ(field.GetPageStep(), 10.0);
  EXPECT_EQ(field.GetDecimals(), 2);
}

// What the field shows after losing the focus: SetValue of GetValue.
struct RewriteCase {
  // Becomes part of the generated test name, so it must be unique in its table and hold only
  // letters, digits or underscores.
  const char* name;
  FieldSetup setup;
  const char* typed;
  const char* shown;
};

// GoogleTest finds this overload through the parameter's namespace and prints the name instead of
// the raw bytes of the struct.
void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class Rewrite : public testing::TestWithParam<RewriteCase> {};

TEST_P(Rewrite, FocusLossWritesTheCanonicalText) {
  const RewriteCase& c = GetParam();
  CNumericText field = make_field(c.setup, c.typed);
  // GetValue parses without limiting and SetValue limits and formats: "-1e3" is read as -1000,
  // limited to -90 and written as "-90.000".
  field.SetValue(field.GetValue());
  EXPECT_EQ(field.GetText(), c.shown);
}

// Parsing stops at the first character that doesn't fit, and text without a number counts as 0.
// Overflow still ends inside the range: "1e999" becomes infinity and then 90. A negative underflow
// keeps its sign as "-0.000", and hex shows negative values as 32-bit two's complement.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rewrite,
    testing::Values(
        RewriteCase{"EmptyInteger", Radius, "", "0"},
        RewriteCase{"EmptyFloat", Latitude, "", "0.000"},
        RewriteCase{"EmptyHex", HexFree, "", "0"},
        RewriteCase{"FloatAboveRange", Latitude, "123", "90.000"},
        RewriteCase{"FloatBelowRange", Latitude, "-1e3", "-90.000"},
        RewriteCase{"FloatRounded", Latitude, "-33.94615", "-33.946"},
        RewriteCase{"IntegerBelowRange", Radius, "-5", "0"},
        RewriteCase{"IntegerAboveRange", Radius, "500", "150"},
        RewriteCase{"IntegerStopsAtLetters", Radius, "12abc", "12"},
        RewriteCase{"IntegerLeadingBlanksAndSign", Radius, "  +42", "42"},
        RewriteCase{"IntegerLoneSign", Radius, "-", "0"},
        RewriteCase{"IntegerNoRangeKeepsAnyValue", Fresh, "123456789", "123456789"},
        RewriteCase{"IntegerSaturatesAt32Bits", Fresh, "99999999999", "2147483647"},
        RewriteCase{"HexLowerCaseRead", HexFree, "ff", "FF"},
        RewriteCase{"HexPrefixRead", HexFree, "0x1a", "1A"},
        RewriteCase{"HexNegativeWrapsLikeX", HexFree, "-1", "FFFFFFFF"},
        RewriteCase{"FloatNotANumberAtAll", Latitude, "abc", "0.000"},
        RewriteCase{"FloatHugeExponentIsInfinite", Latitude, "1e999", "90.000"},
        RewriteCase{"FloatTinyExponentIsZero", Latitude, "-1e-999", "-0.000"},
        RewriteCase{"FloatNanGivesMinimum", Latitude, "nan", "-90.000"},
        RewriteCase{"FloatDoubleSignIsNoNumber", Latitude, "+-5", "0.000"}),
    [](const testing::TestParamInfo<RewriteCase>& info) { return std::string(info.param.name); });

// The limit is off whenever both ends are equal, not just when both are 0; 5 and 5 do not pin the
// value to 5.
TEST(NumericValue, MinimumEqualToMaximumDoesNotLimit) {
  CNumericText field = make_field({NumericInteger, 5.0, 5.0, 1.0, 10.0, 2}, "");
  EXPECT_EQ(field.Clamp(1000.0), 1000.0);
  EXPECT_EQ(field.Clamp(-1000.0), -1000.0);
}

TEST(NumericValue, ClampTakesNanToTheMinimum) {
  CNumericText field = make_field(Latitude, "");
  // NaN compares false with everything, so plain less-than and greater-than tests would let it
  // through.
  EXPECT_EQ(field.Clamp(std::numeric_limits<double>::quiet_NaN()), -90.0);
  EXPECT_EQ(field.Clamp(-90.0), -90.0);
  EXPECT_EQ(field.Clamp(90.0), 90.0);
}

// No limiting happens on reading: 500 comes back although the maximum is 150. In hex the sign
// stands before the prefix, and the prefix may have either case.
TEST(NumericValue, GetValueReadsTheTextAsTyped) {
  EXPECT_EQ(make_field(Radius, "500").GetValue(), 500.0);
  EXPECT_EQ(make_field(Latitude, "123.5xyz").GetValue(), 123.5);
  EXPECT_EQ(make_field(Latitude, "1.5e1").GetValue(), 15.0);
  EXPECT_EQ(make_field(HexFree, "ff").GetValue(), 255.0);
  EXPECT_EQ(make_field(HexFree, "-0X10").GetValue(), -16.0);
}

struct StepCase {
  const char* name;
  FieldSetup setup;
  const char* text;
  bool up;
  // Selects the page step instead of the single step.
  bool modifier;
  const char* shown;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class Step : public testing::TestWithParam<StepCase> {};

TEST_P(Step, ArrowKeysStepFromTheTypedText) {
  const StepCase& c = GetParam();
  CNumericText field = make_field(c.setup, c.text);
  if (c.up) field.StepUp(c.modifier);
  else field.StepDown(c.modifier);
  EXPECT_EQ(field.GetText(), c.shown);
}

// The sum is limited before it is written: 89.95 + 0.1 = 90.05 gives "90.000". Hex steps are
// numeric, so FF, 255, goes to 256, shown as "100". Fresh has no range and may go below 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Step,
    testing::Values(StepCase{"FreshUp", Fresh, "7", true, false, "8"},
                    StepCase{"FreshPageUp", Fresh, "7", true, true, "17"},
                    StepCase{"FreshDownBelowZero", Fresh, "0", false, false, "-1"},
                    StepCase{"LatitudeUpToLimit", Latitude, "89.95", true, false, "90.000"},
                    StepCase{"LatitudePageDownToLimit", Latitude, "-89.5", false, true, "-90.000"},
                    StepCase{"LatitudeDown", Latitude, "1", false, false, "0.900"},
                    StepCase{"RadiusFromOutOfRangeText", Radius, "500", true, false, "150"},
                    StepCase{"RadiusPageDown", Radius, "25", false, true, "15"},
                    StepCase{"HexUp", HexFree, "FF", true, false, "100"}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

struct ModeStepCase {
  NumericMode from;
  double step;
  NumericMode to;
  double expected;
};

TEST(NumericValue, SetModeRoundsTheStepOutsideFloatMode) {
  const ModeStepCase cases[] = {
      {NumericInteger, 0.5, NumericHex, 1.0},    // whole part 0 is raised to 1
      {NumericFloat, 2.7, NumericInteger, 2.0},  // truncated toward zero
      {NumericFloat, -3.5, NumericHex, 1.0},
      {NumericInteger, 0.5, NumericFloat, 0.5},  // float keeps the step
      {NumericInteger, 0.5, NumericInteger, 0.5},  // same mode: nothing happens
  };
  for (const ModeStepCase& c : cases) {
    CNumericText field;
    field.SetMode(c.from);
    field.SetStep(c.step);
    field.SetPageStep(2.5);
    field.SetMode(c.to);
    EXPECT_EQ(field.GetStep(), c.expected) << c.from << " -> " << c.to << " step " << c.step;
    EXPECT_EQ(field.GetPageStep(), 2.5);
  }
}

TEST(NumericValue, SetStepKeepsFractionsInIntegerMode) {
  CNumericText field;
  field.SetStep(0.5);
  EXPECT_EQ(field.GetStep(), 0.5);
  field.SetText("2");
  field.StepUp(false);
  EXPECT_EQ(field.GetText(), "2");  // 2.5 shown as the nearest even whole number
  // The text is the only memory of the value: this step reads "2" again, reaches 2.5 again and
  // shows "2" again, so the field never moves on.
  field.StepUp(false);
  EXPECT_EQ(field.GetText(), "2");
}

// Integer mode rounds to the nearest whole number, unlike hex mode, which cuts the fraction off.
// The default range is off, so -7.6 can show as "-8".
TEST(NumericValue, IntegerModeRoundsFractionalValues) {
  CNumericText field;
  const std::pair<double, const char*> cases[] = {{2.4, "2"}, {2.6, "3"}, {3.5, "4"}, {-7.6, "-8"}};
  for (const auto& [value, shown] : cases) {
    field.SetValue(value);
    EXPECT_EQ(field.GetText(), shown) << value;
  }
}

// The value is cut to a signed 32-bit integer and its bits are printed: -1.9 becomes -1, hence
// FFFFFFFF, while 1e12 stops at the largest positive value, 7FFFFFFF.
TEST(NumericValue, HexTruncatesTowardZeroAndSaturates) {
  CNumericText field = make_field(HexFree, "");
  const std::pair<double, const char*> cases[] = {
      {255.9, "FF"}, {-1.9, "FFFFFFFF"}, {1e12, "7FFFFFFF"}, {-1e12, "80000000"}};
  for (const auto& [value, shown] : cases) {
    field.SetValue(value);
    EXPECT_EQ(field.GetText(), shown) << value;
  }
}

TEST(NumericValue, CharacterFilterFollowsTheMode) {
  struct Case {
    NumericMode mode;
    const char* accepted;
    const char* rejected;
  };
  // Editing control codes must pass or Backspace would stop working. Hex refuses a typed x even
  // though the parser reads a "0x" prefix, and an unknown mode refuses everything listed,
  // Backspace included.
  const Case cases[] = {
      {NumericInteger, "+-0123456789\b\x03\x16\x18", ".eEaAfFx ,/"},
      {NumericFloat, "+-0123456789.eE\b", "aAfFx ,/"},
      {NumericHex, "+-0123456789abcdefABCDEF\b", ".gGxX ,"},
      {static_cast<NumericMode>(3), "", "\b0+-."},
  };
  for (const Case& c : cases) {
    CNumericText field;
    field.SetMode(c.mode);
    // The loop ends at the terminating zero, so character 0 itself is not covered by these tables.
    for (const char* p = c.accepted; *p; ++p)
      EXPECT_TRUE(field.AcceptsChar(static_cast<unsigned char>(*p))) << c.mode << " '" << *p << "'";
    for (const char* p = c.rejected; *p; ++p)
      EXPECT_FALSE(field.AcceptsChar(static_cast<unsigned char>(*p))) << c.mode << " '" << *p << "'";
    EXPECT_FALSE(field.AcceptsChar(0xE9)) << c.mode;  // no letters beyond ASCII
  }
}

// A mode outside the enumeration ignores the value and writes a fixed "0".
TEST(NumericValue, UnknownModeShowsZero) {
  CNumericText field;
  field.SetMode(static_cast<NumericMode>(7));
  field.SetValue(42.0);
  EXPECT_EQ(field.GetText(), "0");
}

// A derived class can replace the range rule; every limiting goes through it.
class CEvenOnly : public CNumericText {
 public:
  // Rounds to a multiple of two: 3.2 / 2 = 1.6 rounds to 2, giving 4.
  double Clamp(double value) const override { return 2.0 * std::round(value / 2.0); }
};

TEST(NumericValue, ClampIsTheOneRangeRule) {
  CEvenOnly field;
  field.SetText("7");
  field.StepUp(false);
  EXPECT_EQ(field.GetText(), "8");
  field.SetValue(3.2);
  EXPECT_EQ(field.GetText(), "4");
}

// Field whose text cannot be read, to drive the error path of GetValue; writing is a no-op because
// the test looks at the value alone.
class CUnreadable : public CNumericValue {
 protected:
  std::string ReadValueText() const override { throw std::bad_alloc(); }
  void WriteValueText(const std::string&) override {}
};

TEST(NumericValue, UnreadableTextGivesTheMinimum) {
  CUnreadable field;
  field.SetMinimum(-2.5);
  field.SetMaximum(3.0);
  // The exception does not escape GetValue. The minimum stands in, as a whole number in integer
  // mode, so -2.5 gives -2; float mode below returns it unchanged.
  EXPECT_EQ(field.GetValue(), -2.0);
  field.SetMode(NumericFloat);
  EXPECT_EQ(field.GetValue(), -2.5);
}

TEST(NumberText, FormatsIgnoreTheLocaleAndMatchPrintf) {
  EXPECT_EQ(format_fixed(12.3456, 3), "12.346");
  EXPECT_EQ(format_fixed(-0.5, 3), "-0.500");
  // 2.5 is exactly halfway in binary, and the tie goes to the even digit.
  EXPECT_EQ(format_fixed(2.5, 0), "2");
  EXPECT_EQ(format_exponent(-33.946), "-3.394600e+01");
  EXPECT_EQ(format_exponent(0.0), "0.000000e+00");
  EXPECT_EQ(format_exponent(151.177), "1.511770e+02");
  EXPECT_EQ(format_exponent(1e-5), "1.000000e-05");
}

// A plain cast of NaN or an out-of-range double to int is undefined in C++, so this function maps
// NaN to 0 and stops at the nearest 32-bit limit.
TEST(NumberText, TruncationIsAlwaysDefined) {
  EXPECT_EQ(truncate_to_int32(25.9), 25);
  EXPECT_EQ(truncate_to_int32(-25.9), -25);
  EXPECT_EQ(truncate_to_int32(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(truncate_to_int32(std::numeric_limits<double>::infinity()), 2147483647);
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the minimum has no
  // direct literal.
  EXPECT_EQ(truncate_to_int32(-1e300), -2147483647 - 1);
}

}  // namespace
