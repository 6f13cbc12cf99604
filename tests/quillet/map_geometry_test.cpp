// The map's geometry: the projection, runway corners and ends, arcs and
// circles (the runway numbers: tests/fsdata/runway_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "quillet/map/map_geometry.h"

namespace {

using namespace map;

// Checks the plane geometry behind the map, with x to the east, y to the north and lengths in
// metres. The projection is tested first, in both directions, since the other tests work on points
// already in the plane. The runway tests turn a centre, heading, length and width into corners and
// ends, and a number into the labels of both ends. The arc and circle tests count points as well
// as place them, so a change of the 5-degree step shows up here.
constexpr double Metre = 1e-6;

TEST(MapProjection, MetresAroundTheCentre) {
  const CProjection projection({60.0, 10.0});
  const struct {
    GeoPoint p;
    Vec2 expected;
  } cases[] = {
      {{60.0, 10.0}, {0, 0}},
      {{61.0, 10.0}, {0, 111130.5556}},
      {{60.0, 11.0}, {55565.2778, 0}},  // cos 60 halves a degree of longitude
      {{59.0, 9.0}, {-55565.2778, -111130.5556}},
  };
  for (const auto& c : cases) {
    const Vec2 v = projection.Project(c.p);
    EXPECT_NEAR(v.x, c.expected.x, 1e-3);
    EXPECT_NEAR(v.y, c.expected.y, 1e-3);
    // Unproject has to undo Project, so each case also makes the round trip back to degrees.
    const GeoPoint back = projection.Unproject(v);
    EXPECT_NEAR(back.lat, c.p.lat, 1e-9);
    EXPECT_NEAR(back.lon, c.p.lon, 1e-9);
  }
  // Across the date line the short way round.
  const CProjection dateLine({0.0, 179.5});
  // The raw difference in longitude is -359 degrees and has to be wrapped to +1. On the equator
  // the cosine is 1, so the result is one full degree to the east.
  EXPECT_NEAR(dateLine.Project({0.0, -179.5}).x, 111130.5556, 1e-3);
}

TEST(MapRunway, CornersFollowHeading) {
  const struct {
    double heading;
    Vec2 startLeft, endRight;
  } cases[] = {
      {0, {-15, -1000}, {15, 1000}},
      {90, {-1000, 15}, {1000, -15}},
      {180, {15, 1000}, {-15, -1000}},
      {270, {1000, -15}, {-1000, 15}},
  };
  for (const auto& c : cases) {
    // Corner 0 is the start's left and corner 2 the end's right, seen along the heading. At
    // heading 90 the start lies west and left is north, which gives (-1000, 15): half the length
    // and half the width.
    const auto corners = rectangle_corners({0, 0}, c.heading, 2000, 30);
    EXPECT_NEAR(corners[0].x, c.startLeft.x, Metre) << c.heading;
    EXPECT_NEAR(corners[0].y, c.startLeft.y, Metre) << c.heading;
    EXPECT_NEAR(corners[2].x, c.endRight.x, Metre) << c.heading;
    EXPECT_NEAR(corners[2].y, c.endRight.y, Metre) << c.heading;
  }
  // Half the length is the square root of 2, which at 45 degrees is 1 m east and 1 m north of
  // (100, 200). With no width, corner 1 falls on the centre line at (101, 201).
  const auto corners = rectangle_corners({100, 200}, 45, 2 * std::sqrt(2.0), 0);
  EXPECT_NEAR(corners[1].x, 101, Metre);
  EXPECT_NEAR(corners[1].y, 201, Metre);
  // The first end lies behind the centre, against the heading: 1500 m back along 160 is about 1410
  // m north. The second end is about 513 m east.
  const auto ends = runway_ends({0, 0}, 160, 3000);
  EXPECT_NEAR(ends[0].y, 1500 * std::cos(20 * std::numbers::pi / 180), Metre);  // runway 16 starts in the north
  EXPECT_NEAR(ends[1].x, 1500 * std::sin(20 * std::numbers::pi / 180), Metre);
}

TEST(MapArcs, ArcsTurnTheWayTheySay) {
  const struct {
    bool clockwise;
    Vec2 middle;  // the point halfway along
    size_t points;
  } cases[] = {
      {false, {0, 10}, 37},  // east to west over the north: 180 degrees in 5-degree steps
      {true, {0, -10}, 37},  // east to west over the south
  };
  for (const auto& c : cases) {
    const auto points = arc_points({0, 0}, {10, 0}, {-10, 0}, c.clockwise);
    // Stops the test when the count is off, because points[18] is read next.
    ASSERT_EQ(points.size(), c.points);
    EXPECT_NEAR(points[18].x, c.middle.x, Metre);
    EXPECT_NEAR(points[18].y, c.middle.y, Metre);
    EXPECT_NEAR(points.back().x, -10, Metre);
    for (Vec2 p : points) EXPECT_NEAR(std::hypot(p.x, p.y), 10, Metre);
  }
  // A quarter clockwise from north to east is short; counter-clockwise it is long.
  EXPECT_EQ(arc_points({0, 0}, {0, 5}, {5, 0}, true).size(), 19u);
  // The number of points is the steps plus one: 90 / 5 + 1 = 19 the short way, 270 / 5 + 1 = 55
  // the long way.
  EXPECT_EQ(arc_points({0, 0}, {0, 5}, {5, 0}, false).size(), 55u);
}

TEST(MapArcs, CircleIsClosed) {
  const auto points = circle_points({100, 100}, 50);
  // 360 / 5 = 72 steps, and the first point is repeated at the end to close the line.
  ASSERT_EQ(points.size(), 73u);
  EXPECT_NEAR(points.front().x, points.back().x, Metre);
  EXPECT_NEAR(points.front().y, points.back().y, Metre);
  for (Vec2 p : points) EXPECT_NEAR(std::hypot(p.x - 100, p.y - 100), 50, Metre);
  EXPECT_EQ(circle_points({0, 0}, 0).size(), 73u);  // a zero radius still ends
}

}  // namespace
