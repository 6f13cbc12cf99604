// What the map draws, projected once into the local plane: shapes in draw
// order with their boxes, so painting culls to the view and never goes
// back to the XML.
#pragma once

#include <string>
#include <vector>

#include "quillet/map/map_geometry.h"
#include "fsdata/document.h"

namespace map {

// Styles in draw order: later ones are drawn over earlier ones. The
// library's maps add exclusion areas (under everything), the runways of
// hidden definitions (in outline over those in effect), the parts a delete
// removed (dashed over what stays), and the airports of the library
// overview with the frame of those whose checks found errors.
enum class Style {
  Exclusion, CfgExclusion, Geopol, Boundary, Apron, Taxiway, ClosedTaxiway, Runway, HiddenRunway, Helipad, Parking,
  Mark, RemovedPart, RunwayNumber, AirportName, LibraryAirport, ConflictedAirport, ErrorAirport,
};
// Tables indexed by Style have this many rows.
inline constexpr size_t kStyleCount = static_cast<size_t>(Style::ErrorAirport) + 1;

struct Shape {
  Style style = Style::Mark;
  std::vector<Vec2> points;  // polygon or line; one point for circles, marks and texts
  double size = 0;           // line width or circle radius in metres (0: hairline)
  double heading = 0;        // degrees, for marks drawn along a direction
  double spread = 0;         // ILS course width, degrees
  fsdata::MarkKind mark = fsdata::MarkKind::SceneryObject;
  std::string label;
  Box box;
  int source = 0;            // a hidden definition's or a file's colour: its row among the legend's sources
};

struct AirportView {
  std::string ident, name;
  Box extent;
};

// A row of the library maps' own legend: a sample of `style` (in the colour
// of `source` for hidden runways and a file's parts) and its text.
struct LegendEntry {
  Style style = Style::Runway;
  int source = 0;
  std::string text;
  bool file = false;  // names the file whose parts are drawn in the colour of `source`
};

struct Scene {
  CProjection projection;
  std::vector<Shape> shapes;
  std::vector<AirportView> airports;
  Box extent;
  size_t skipped = 0;
  bool wellFormed = true;
  std::vector<LegendEntry> legend;  // drawn in a box of its own when not empty
  // The airport's parts are drawn in the colours of their files (the
  // shapes' `source`) rather than those of their kinds.
  bool bySource = false;
};

// Adds a shape of `points` with its box to the scene; returns it for the
// fields a caller sets further.
Shape& add_shape(Scene& scene, Style style, std::vector<Vec2> points, double size = 0, std::string label = {});

// Projects the document around the centre of its data and builds the shapes.
Scene build_scene(const fsdata::Document& document);

// Adds the parts of `airport` (aprons, taxiway paths, runways with their
// numbers, helipads, parking spots, marks) in the scene's projection, each
// shape with `source`; no name and no entry in the list of airports.
// Returns the box of the shapes added. The caller sorts the shapes into
// draw order (sort_shapes) once it has added them all.
Box add_airport_parts(Scene& scene, const fsdata::Airport& airport, int source = 0);

// Puts the shapes in draw order and sets the scene's extent.
void sort_shapes(Scene& scene);

// The outline's path in the plane: lines, arcs around the last origin and
// circles, as polylines (a circle starts a polyline of its own).
std::vector<std::vector<Vec2>> outline_paths(const fsdata::Outline& outline, const CProjection& projection);

}  // namespace map
