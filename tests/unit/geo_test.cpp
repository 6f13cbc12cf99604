// Coordinates, units, distances, bearings and the partial-decoding circle.
#include <gtest/gtest.h>

#include <cmath>

#include "vexor/geo.h"
#include "vexor/run.h"
#include "vexor/vexor.h"

namespace {

// Checks coordinate decoding, text formatting, distance, angle parsing and the circle functions
// against fixed values, mostly by running a table of cases through one loop. Each test builds its
// own Switches, PartialCircle or Run, so the tests share no state and can run in any order.
// Tolerances are given where trigonometry or division rounds.
TEST(Geo, PackedCoordinates) {
  EXPECT_DOUBLE_EQ(decode_latitude(0), 90.0);
  // 536870912 units span the 180 degrees from pole to pole, and the stored number grows
  // southwards: 0 is the north pole.
  EXPECT_DOUBLE_EQ(decode_latitude(536870912), -90.0);
  EXPECT_DOUBLE_EQ(decode_longitude(0), -180.0);
  // Longitude grows eastwards from -180, and half a turn is 402653184 units, so a whole turn is
  // 805306368.
  EXPECT_NEAR(decode_longitude(402653184), 0.0, 1e-9);
}

struct FormatCase {
  int degrees_minutes, feet, nautical_miles;
  enum { kLatLon, kAltMm, kAltM, kRange } kind;
  double value;
  const char* text;
};

TEST(Geo, Formatters) {
  // With degrees and minutes, -0.5 must keep its sign although its whole degrees are 0, and 47.51
  // gives 0.51 * 60 = 30.6 minutes.
  const FormatCase cases[] = {
      {0, 0, 0, FormatCase::kLatLon, -122.5, "-122.500000"},
      {1, 0, 0, FormatCase::kLatLon, -0.5, "-0 30.00000"},
      {1, 0, 0, FormatCase::kLatLon, 47.51, "47 30.60000"},
      {0, 0, 0, FormatCase::kAltMm, 1000, "\"1.00\""},
      {0, 1, 0, FormatCase::kAltMm, 1000, "\"3.281F\""},
      {0, 0, 0, FormatCase::kAltMm, -2147483648.0, "\"-2147483.65\""},
      {0, 0, 0, FormatCase::kAltM, 12.345f, "\"12.35\""},
      {0, 1, 0, FormatCase::kAltM, 10.0f, "\"32.808F\""},
      {0, 0, 0, FormatCase::kRange, 18532.0f, "\"18532.00\""},
      {0, 0, 1, FormatCase::kRange, 18532.0f, "\"10.00N\""},
      // Too wide for the usual 23 characters: written whole, never cut.
      {0, 0, 0, FormatCase::kRange, 3.0e38f, "\"300000000549775575777803994281145270272.00\""},
  };
  for (const FormatCase& c : cases) {
    Switches sw;
    sw.degrees_minutes = c.degrees_minutes;
    sw.feet = c.feet;
    sw.nautical_miles = c.nautical_miles;
    std::string text;
    // All values are held as double and cast back to the type each formatter takes. -2147483648.0
    // is exactly the lowest int32, so that cast stays in range.
    switch (c.kind) {
      case FormatCase::kLatLon: text = std::string(format_latlon(sw, c.value)); break;
      case FormatCase::kAltMm: text = std::string(format_altitude_mm(sw, static_cast<std::int32_t>(c.value))); break;
      case FormatCase::kAltM: text = std::string(format_altitude_m(sw, static_cast<float>(c.value))); break;
      // 18532 m must read 10.00N; dividing by 1852 m would give 10.01.
      case FormatCase::kRange: text = std::string(format_range_m(sw, static_cast<float>(c.value))); break;
    }
    EXPECT_EQ(text, c.text) << "value " << c.value;
  }
}

TEST(Geo, DistanceAndBearing) {
  EXPECT_DOUBLE_EQ(great_circle_distance(47.5, 8.5, 47.5, 8.5), 0.0);
  // One degree along the equator is the sphere's radius times pi / 180, about 111130.56 m.
  EXPECT_NEAR(great_circle_distance(0, 0, 0, 1), 6367311.808279064484 * M_PI / 180.0, 1e-6);
  EXPECT_NEAR(great_circle_distance(0, 0, 0, 1), 111130.56, 0.01);
  EXPECT_NEAR(initial_bearing(0, 0, 0, 1), 90.0, 1e-9);
  // West is 270, not -90: bearings are expected as positive degrees.
  EXPECT_NEAR(initial_bearing(0, 0, 0, -1), 270.0, 1e-9);
  EXPECT_NEAR(initial_bearing(0, 0, 1, 0), 0.0, 1e-9);
}

TEST(Geo, ParseAngle) {
  // Empty fields between colons are skipped, so E::8::30 is 8 degrees 30 minutes. A fourth field
  // is ignored, and a lower-case n is no hemisphere letter, which gives 0.
  const struct {
    const char* text;
    double degrees;
  } cases[] = {
      {"N47:30:36", 47.51}, {"W122.5", -122.5}, {"-33:52", -33.0 - 52.0 / 60.0}, {"47.5", 47.5},
      {"S", 0.0},           {"n47", 0.0},       {"", 0.0},                        {"E::8::30", 8.5},
      {"+1:2:3:4", 1.0 + 2.0 / 60.0 + 3.0 / 3600.0}, {"abc", 0.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(parse_angle(c.text), c.degrees, 1e-12) << c.text;
}

TEST(Geo, PartialCircleBoundaryIsInside) {
  PartialCircle circle;
  circle.active = 1;
  circle.center_lat = 47.0;
  circle.center_lon = 8.0;
  // Using the computed distance itself as the radius puts the point exactly on the edge, and a
  // millimetre less puts it outside.
  double d = great_circle_distance(47.0, 8.0, 47.1, 8.0);
  circle.radius_m = d;
  EXPECT_TRUE(in_partial_circle(circle, 47.1, 8.0));
  circle.radius_m = d - 0.001;
  EXPECT_FALSE(in_partial_circle(circle, 47.1, 8.0));
  // A circle that is not active lets every position through, even one in the other hemisphere.
  circle.active = 0;
  EXPECT_TRUE(in_partial_circle(circle, -47.0, 100.0));
}

// The circle is on whenever both centre texts and a radius are given;
// a centre on the prime meridian or the equator counts like any other.
TEST(Geo, PartialCircleSetUp) {
  // Kilometres become metres, so 10 gives 10000.0, and 10000 km is held to 4000000 m. A radius of
  // 0 or a null text leaves the circle off.
  const struct {
    const char* lat;
    const char* lon;
    unsigned long radius_km;
    int active;
    double radius_m;
  } cases[] = {
      {"51.5", "0", 10, 1, 10000.0},        {"0", "0", 10, 1, 10000.0},
      {"47", "8", 0, 0, 0.0},               {"47", nullptr, 10, 0, 0.0},
      {nullptr, "8", 10, 0, 0.0},           {"47", "8", 10000, 1, 4000000.0},
  };
  for (const auto& c : cases) {
    ::Run run;
    run.switches.center_lat_text = c.lat;
    run.switches.center_lon_text = c.lon;
    run.switches.radius_km = c.radius_km;
    set_partial_circle(run);
    EXPECT_EQ(run.partial_circle.active, c.active) << (c.lat ? c.lat : "-") << " " << (c.lon ? c.lon : "-");
    EXPECT_EQ(run.partial_circle.radius_m, c.radius_m);
  }
}

TEST(Geo, DoubleToS32NeverOverflows) {
  EXPECT_EQ(double_to_s32(1e300), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(double_to_s32(-1e300), -2147483647 - 1);
  // NaN fails every ordered comparison, so range checks alone would not catch it.
  EXPECT_EQ(double_to_s32(NAN), 0);
  EXPECT_EQ(double_to_s32(-3.9), -3);
}

}  // namespace
