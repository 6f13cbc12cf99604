// What the map draws, projected once into the local plane: shapes in draw
// order with their boxes, so painting culls to the view and never goes
// back to the XML.
#pragma once

#include <string>
#include <vector>

#include "map_geometry.h"
#include "fsdata/document.h"

namespace map {

// Styles in draw order: later ones are drawn over earlier ones.
enum class Style {
  Geopol, Boundary, Apron, Taxiway, ClosedTaxiway, Runway, Helipad, Parking, Mark, RunwayNumber, AirportName,
};
// Tables indexed by Style have this many rows.
inline constexpr size_t kStyleCount = static_cast<size_t>(Style::AirportName) + 1;

struct Shape {
  Style style = Style::Mark;
  std::vector<Vec2> points;  // polygon or line; one point for circles, marks and texts
  double size = 0;           // line width or circle radius in metres (0: hairline)
  double heading = 0;        // degrees, for marks drawn along a direction
  double spread = 0;         // ILS course width, degrees
  fsdata::MarkKind mark = fsdata::MarkKind::SceneryObject;
  std::string label;
  Box box;
};

struct AirportView {
  std::string ident, name;
  Box extent;
};

struct Scene {
  CProjection projection;
  std::vector<Shape> shapes;
  std::vector<AirportView> airports;
  Box extent;
  size_t skipped = 0;
  bool wellFormed = true;
};

// Projects the document around the centre of its data and builds the shapes.
Scene build_scene(const fsdata::Document& document);

// The outline's path in the plane: lines, arcs around the last origin and
// circles, as polylines (a circle starts a polyline of its own).
std::vector<std::vector<Vec2>> outline_paths(const fsdata::Outline& outline, const CProjection& projection);

}  // namespace map
