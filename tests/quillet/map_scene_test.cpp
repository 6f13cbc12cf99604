// The document projected into the map's shapes: boundaries with arcs and
// circles, runways with their numbers, shapes in draw order.
#include <gtest/gtest.h>

#include <cmath>

#include "fsdata/document.h"
#include "map_scene.h"

namespace {

using namespace map;

// One airport with one runway and a boundary of a start, an arc around an
// origin, a line and a circle, in the decoder's layout.
const char* const kDocument =
    "<?xml version=\"1.0\"?>\r\n<FSData version=\"9.0\">\r\n"
    "\t<Airport ident=\"KHPF\" name=\"Harbor Point Field\" lat=\"47.502683\" lon=\"-122.306833\" alt=\"95.00\">\r\n"
    "\t\t<Runway lat=\"47.502683\" lon=\"-122.306833\" heading=\"160.00\" length=\"3000.00\" width=\"45.00\" "
    "number=\"16\" designator=\"LEFT\" surface=\"ASPHALT\" />\r\n"
    "\t</Airport>\r\n"
    "\t<Boundary type=\"CLASS_C\" name=\"Harbor Class C\">\r\n"
    "\t\t<BoundaryStart lat=\"47.5\" lon=\"-122.5\" />\r\n"
    "\t\t<Origin lat=\"47.5\" lon=\"-122.25\" />\r\n"
    "\t\t<Arc type=\"CLOCKWISE\" index=\"1\" lat=\"47.5\" lon=\"-122.0\" />\r\n"
    "\t\t<Line lat=\"47.75\" lon=\"-122.5\" />\r\n"
    "\t\t<Circle index=\"3\" radius=\"9266.00\" />\r\n"
    "\t</Boundary>\r\n"
    "</FSData>\r\n";

TEST(MapScene, BoundaryArcsAndCirclesBecomePaths) {
  const fsdata::Document doc = fsdata::read_document_text(kDocument);
  const Scene scene = build_scene(doc);
  ASSERT_EQ(doc.outlines.size(), 1u);
  const fsdata::Outline& boundary = doc.outlines[0];
  const auto paths = outline_paths(boundary, scene.projection);
  ASSERT_EQ(paths.size(), 2u);
  // Start, a half circle clockwise over the north in 5-degree steps, a line.
  EXPECT_EQ(paths[0].size(), 1u + 36u + 1u);
  const Vec2 top = paths[0][18];
  const Vec2 origin = scene.projection.Project({47.5, -122.25});
  EXPECT_NEAR(top.x, origin.x, 1.0);
  EXPECT_GT(top.y, origin.y + 18000);
  EXPECT_EQ(paths[1].size(), 73u);
  EXPECT_NEAR(std::hypot(paths[1][10].x - origin.x, paths[1][10].y - origin.y), 9266.0, 1e-6);

  ASSERT_EQ(scene.airports.size(), 1u);
  EXPECT_EQ(scene.airports[0].ident, "KHPF");
  EXPECT_FALSE(scene.airports[0].extent.Empty());
  size_t runways = 0, numbers = 0;
  for (const Shape& shape : scene.shapes) {
    runways += shape.style == Style::Runway;
    numbers += shape.style == Style::RunwayNumber;
  }
  EXPECT_EQ(runways, 1u);
  EXPECT_EQ(numbers, 2u);
  for (size_t i = 1; i < scene.shapes.size(); ++i) EXPECT_LE(scene.shapes[i - 1].style, scene.shapes[i].style);
}

}  // namespace
