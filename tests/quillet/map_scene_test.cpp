// The committed demo document projected into the map's shapes: the
// boundary's lines, arcs and circle, runways with their numbers, shapes in
// draw order.
#include <gtest/gtest.h>

#include <cmath>

#include "fsdata/document.h"
#include "quillet/map/map_scene.h"

namespace {

using namespace map;

void expect_at(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-6);
  EXPECT_NEAR(got.y, want.y, 1e-6);
}

TEST(MapScene, DemoBoundaryAndRunwaysBecomeShapes) {
  const fsdata::Document doc = fsdata::read_document(QUILLET_DEMO_XML);
  ASSERT_TRUE(doc.wellFormed) << doc.parseError;
  const Scene scene = build_scene(doc);
  ASSERT_EQ(doc.outlines.size(), 2u);
  const fsdata::Outline& boundary = doc.outlines[1];
  const auto paths = outline_paths(boundary, scene.projection);
  ASSERT_EQ(paths.size(), 2u);
  // Start, a line north, a clockwise arc to the east of the origin, then a
  // half circle counter-clockwise over the north back to the start, in
  // 5-degree steps.
  const std::vector<Vec2>& outline = paths[0];
  const Vec2 start = scene.projection.Project({47.5, -122.5});
  const Vec2 origin = scene.projection.Project({47.5, -122.25});
  ASSERT_GT(outline.size(), 2u + 36u);
  expect_at(outline[0], start);
  expect_at(outline[1], scene.projection.Project({47.75, -122.5}));
  expect_at(outline.back(), start);
  const Vec2 top = outline[outline.size() - 1 - 18];
  EXPECT_NEAR(top.x, origin.x, 1.0);
  EXPECT_GT(top.y, origin.y + 18000);
  // The circle around the same origin.
  EXPECT_EQ(paths[1].size(), 73u);
  for (const Vec2 p : paths[1]) EXPECT_NEAR(std::hypot(p.x - origin.x, p.y - origin.y), 9260.0, 1e-6);

  ASSERT_EQ(scene.airports.size(), 1u);
  EXPECT_EQ(scene.airports[0].ident, "KHPF");
  EXPECT_FALSE(scene.airports[0].extent.Empty());
  size_t runways = 0, numbers = 0;
  for (const Shape& shape : scene.shapes) {
    runways += shape.style == Style::Runway;
    numbers += shape.style == Style::RunwayNumber;
  }
  EXPECT_EQ(runways, 2u);
  EXPECT_EQ(numbers, 4u);
  for (size_t i = 1; i < scene.shapes.size(); ++i) EXPECT_LE(scene.shapes[i - 1].style, scene.shapes[i].style);
}

}  // namespace
