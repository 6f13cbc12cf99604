// A runway's idents and corners: every designator word the decoder writes,
// both ends, and the rectangle on the plane and on the earth.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fsdata/runway.h"
#include "vexor/units.h"

namespace {

using namespace fsdata;

TEST(RunwayEnds, IdentsOfEveryDesignatorWord) {
  const struct {
    const char *number, *designator, *ident, *far_end;
  } cases[] = {
      // Each designator word, as the decoder writes it for bytes 0 to 7.
      {"04", "NONE", "04", "22"},         {"01", "LEFT", "01L", "19R"},      {"09", "RIGHT", "09R", "27L"},
      {"27", "CENTER", "27C", "09C"},     {"04", "WATER", "04W", "22W"},     {"04", "BOTH", "04A", "22A"},
      {"04", "6", "04B", "22B"},          {"04", "7", "04", "22"},           {"04", "A", "04A", "22A"},
      {"04", "B", "04B", "22B"},          {"04", "", "04", "22"},            {"04", "X", "04", "22"},
      // Numbers: 0 comes out as 36, the digit count is kept, compass words turn.
      {"16", "NONE", "16", "34"},         {"34", "RIGHT", "34R", "16L"},     {"36", "NONE", "36", "18"},
      {"18", "NONE", "18", "36"},         {"36", "CENTER", "36C", "18C"},    {"9", "NONE", "9", "27"},
      {"9", "LEFT", "9L", "27R"},         {"1", "WATER", "1W", "19W"},       {"27", "NONE", "27", "09"},
      {"NORTH", "NONE", "NORTH", "SOUTH"}, {"NORTHWEST", "NONE", "NORTHWEST", "SOUTHEAST"},
      {"EAST", "LEFT", "EASTL", "WESTR"},
      // No runway number: the decoder's 45 to 255, and what no decoder writes.
      {"77", "NONE", "77", ""},           {"37", "NONE", "37", ""},          {"00", "NONE", "00", ""},
      {"0", "LEFT", "0L", ""},            {"123", "NONE", "123", ""},        {"1A", "NONE", "1A", ""},
      {"", "LEFT", "", ""},               {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " " << c.designator);
    EXPECT_EQ(runway_ident(c.number, c.designator), c.ident);
    EXPECT_EQ(far_end_ident(c.number, c.designator), c.far_end);
  }
}

TEST(RunwayCorners, FollowTheHeading) {
  const struct {
    double heading;
    GroundOffset start_left, end_right;
  } cases[] = {
      {0, {-15, -1000}, {15, 1000}},
      {90, {-1000, 15}, {1000, -15}},
      {180, {15, 1000}, {-15, -1000}},
      {270, {1000, -15}, {-1000, 15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    const auto corners = rectangle_offsets(c.heading, 2000, 30);
    EXPECT_NEAR(corners[0].east, c.start_left.east, 1e-9);
    EXPECT_NEAR(corners[0].north, c.start_left.north, 1e-9);
    EXPECT_NEAR(corners[2].east, c.end_right.east, 1e-9);
    EXPECT_NEAR(corners[2].north, c.end_right.north, 1e-9);
    // The end left lies a length ahead of the start left.
    EXPECT_NEAR(std::hypot(corners[1].east - corners[0].east, corners[1].north - corners[0].north), 2000, 1e-9);
  }
}

// On the earth with the decoder's radius: a degree of latitude is
// 111130.56 m, a degree of longitude that times the cosine of the latitude.
TEST(RunwayCorners, OnTheEarthWithTheDecodersRadius) {
  const double metres_per_degree = kEarthRadius * std::numbers::pi / 180;
  EXPECT_NEAR(metres_per_degree, 111130.5556, 1e-4);
  const auto north = rectangle_corners({60.0, 10.0}, 0, 2 * metres_per_degree, 2 * metres_per_degree);
  EXPECT_NEAR(north[0].lat, 59.0, 1e-12);  // start left: south-west
  EXPECT_NEAR(north[0].lon, 8.0, 1e-9);    // cos 60 doubles a degree of longitude
  EXPECT_NEAR(north[2].lat, 61.0, 1e-12);  // end right: north-east
  EXPECT_NEAR(north[2].lon, 12.0, 1e-9);
  const auto east = rectangle_corners({0.0, 179.9}, 90, 1000, 0);
  EXPECT_NEAR(east[1].lon - east[0].lon, 1000 / metres_per_degree, 1e-12);
  EXPECT_NEAR(east[1].lat, 0.0, 1e-12);
}

}  // namespace
