/*
 * Turns a parsed document into a flat list of shapes in plane metres. build_scene picks a
 * projection from the data's positions, then a CBuilder projects outlines, airports and loose
 * marks and appends them through add_shape, which computes each box. Shapes go in as they are met,
 * so sort_shapes has to run last to set the draw order and the scene's extent. add_airport_parts
 * uses the same builder on a scene whose projection is already set, and leaves the sorting to its
 * caller.
 */
#include "quillet/map/map_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "fsdata/runway.h"

namespace map {

using fsdata::Airport;
using fsdata::Document;
using fsdata::Helipad;
using fsdata::Mark;
using fsdata::MarkKind;
using fsdata::Outline;
using fsdata::OutlineStep;
using fsdata::Parking;
using fsdata::Runway;
using fsdata::TaxiPath;

namespace {

// The centre of the data: the middle of the box of every position.
GeoPoint data_centre(const Document& document) {
  // Longitude goes in x and latitude in y, so the result swaps them back. Latitudes 40 and 44 give
  // 42.
  Box box;
  auto add = [&](GeoPoint p) { box.Add(Vec2{p.lon, p.lat}); };
  for (const Airport& airport : document.airports) add(airport.at);
  for (const Mark& mark : document.marks) add(mark.at);
  for (const Outline& outline : document.outlines)
    for (const OutlineStep& step : outline.steps)
      if (step.kind != OutlineStep::Circle) add(step.at);
  // Without any position the projection is centred on a default GeoPoint.
  if (box.Empty()) return {};
  return {(box.minY + box.maxY) / 2, (box.minX + box.maxX) / 2};
}

// Holds references into the scene, so the scene must outlive it and have its projection set before
// anything is added.
class CBuilder {
 public:
  CBuilder(Scene& scene, int source = 0) : m_scene(scene), m_projection(scene.projection), m_source(source) {}

  void AddAirport(const Airport& airport) {
    // The parts come first because their box becomes the airport's extent. The airport's own
    // position is added next, so an airport without parts still gets a box.
    AirportView view{airport.ident, airport.name, AddParts(airport)};
    const Vec2 at = m_projection.Project(airport.at);
    view.extent.Add(at);
    Shape& name = AddPoint(Style::AirportName, at, airport.ident);
    // The name takes the whole airport's box in place of its single point, so it counts as in view
    // while any of that box is.
    name.box = view.extent;
    m_scene.airports.push_back(std::move(view));
  }

  // The airport's parts; returns their box.
  Box AddParts(const Airport& airport) {
    // Remembers an index, not a reference, since adding shapes can reallocate the vector. It works
    // only while the shapes are unsorted.
    const size_t first = m_scene.shapes.size();
    for (const auto& apron : airport.aprons) {
      std::vector<Vec2> points;
      for (GeoPoint p : apron) points.push_back(m_projection.Project(p));
      Add(Style::Apron, std::move(points));
    }
    for (const TaxiPath& path : airport.paths) {
      const Style style = path.type == "CLOSED" ? Style::ClosedTaxiway : Style::Taxiway;
      Add(style, {m_projection.Project(path.from), m_projection.Project(path.to)}, path.width);
    }
    for (const Runway& runway : airport.runways) AddRunway(runway);
    for (const Helipad& pad : airport.helipads) {
      const Vec2 c = m_projection.Project(pad.centre);
      const auto corners = rectangle_corners(c, pad.heading, pad.length, pad.width);
      Add(Style::Helipad, {corners.begin(), corners.end()}, 0, "H");
    }
    for (const Parking& parking : airport.parkings) {
      Shape& shape = AddPoint(Style::Parking, m_projection.Project(parking.centre), parking.name);
      shape.size = parking.radius;
      // The box made from the centre alone is replaced by the square around the circle: centre
      // (100, 50) with radius 12 gives 88 to 112 by 38 to 62.
      shape.box = Box();
      const Vec2 c = shape.points[0];
      shape.box.Add(Vec2{c.x - parking.radius, c.y - parking.radius});
      shape.box.Add(Vec2{c.x + parking.radius, c.y + parking.radius});
    }
    for (const Mark& mark : airport.marks) AddMark(mark);
    Box extent;
    for (size_t i = first; i < m_scene.shapes.size(); ++i) extent.Add(m_scene.shapes[i].box);
    return extent;
  }

  void AddMark(const Mark& mark) {
    Shape& shape = AddPoint(Style::Mark, m_projection.Project(mark.at), mark.label);
    shape.mark = mark.kind;
    shape.heading = mark.heading;
    shape.spread = mark.width;
  }

  void AddOutline(const Outline& outline) {
    for (auto& path : outline_paths(outline, m_projection))
      Add(outline.boundary ? Style::Boundary : Style::Geopol, std::move(path), 0, outline.name);
  }

 private:
  // The returned reference holds only until the next shape is added.
  Shape& Add(Style style, std::vector<Vec2> points, double size = 0, std::string label = {}) {
    Shape& shape = add_shape(m_scene, style, std::move(points), size, std::move(label));
    shape.source = m_source;
    return shape;
  }

  Shape& AddPoint(Style style, Vec2 at, std::string label) {
    return Add(style, {at}, 0, std::move(label));
  }

  void AddRunway(const Runway& runway) {
    const Vec2 c = m_projection.Project(runway.centre);
    const auto corners = rectangle_corners(c, runway.heading, runway.length, runway.width);
    const std::string ident = fsdata::runway_ident(runway.number, runway.designator);
    Add(Style::Runway, {corners.begin(), corners.end()}, 0, ident);
    // The numbers stand just inside each end, read from the approach; a far
    // end that has no number of its own stays blank.
    const auto ends = runway_ends(c, runway.heading, std::max(0.0, runway.length - 2 * runway.width));
    AddPoint(Style::RunwayNumber, ends[0], ident).heading = runway.heading;
    std::string far = fsdata::far_end_ident(runway.number, runway.designator);
    if (!far.empty())
      AddPoint(Style::RunwayNumber, ends[1], std::move(far)).heading = std::fmod(runway.heading + 180.0, 360.0);
  }

  Scene& m_scene;
  const CProjection& m_projection;
  int m_source;
};

}  // namespace

std::vector<std::vector<Vec2>> outline_paths(const Outline& outline, const CProjection& projection) {
  // The first path collects lines and arcs; circles are appended behind it.
  std::vector<std::vector<Vec2>> paths(1);
  Vec2 origin{}, last{};
  bool haveLast = false;
  for (const OutlineStep& step : outline.steps) {
    const Vec2 at = projection.Project(step.at);
    switch (step.kind) {
      case OutlineStep::Origin:
        origin = at;
        // Origins and circles skip the update of `last`, so the next line or arc continues from
        // the last drawn point.
        continue;
      case OutlineStep::Circle:
        paths.push_back(circle_points(origin, step.radius));
        continue;
      case OutlineStep::ArcClockwise:
      case OutlineStep::ArcCounterClockwise:
        if (haveLast) {
          auto arc = arc_points(origin, last, at, step.kind == OutlineStep::ArcClockwise);
          // The arc's first point is dropped because the path already ends at `last`.
          paths.front().insert(paths.front().end(), arc.begin() + 1, arc.end());
          break;
        }
        // An arc with no point before it has nowhere to start, so only its end point is kept.
        [[fallthrough]];
      case OutlineStep::Start:
      case OutlineStep::Line:
        paths.front().push_back(at);
        break;
    }
    last = at;
    haveLast = true;
  }
  // Fewer than two points make no line, so an outline of circles alone returns just the circles.
  if (paths.front().size() < 2) paths.erase(paths.begin());
  return paths;
}

Shape& add_shape(Scene& scene, Style style, std::vector<Vec2> points, double size, std::string label) {
  Shape shape;
  shape.style = style;
  shape.size = size;
  shape.label = std::move(label);
  // The box must be built before the points are moved away.
  for (Vec2 p : points) shape.box.Add(p);
  shape.points = std::move(points);
  scene.shapes.push_back(std::move(shape));
  return scene.shapes.back();
}

Scene build_scene(const Document& document) {
  Scene scene;
  scene.projection = CProjection(data_centre(document));
  scene.skipped = document.skipped;
  scene.wellFormed = document.wellFormed;
  CBuilder builder(scene);
  for (const Outline& outline : document.outlines) builder.AddOutline(outline);
  for (const Airport& airport : document.airports) builder.AddAirport(airport);
  for (const Mark& mark : document.marks) builder.AddMark(mark);
  sort_shapes(scene);
  return scene;
}

Box add_airport_parts(Scene& scene, const Airport& airport, int source) {
  return CBuilder(scene, source).AddParts(airport);
}

void sort_shapes(Scene& scene) {
  // A stable sort keeps shapes of one style in the order they were added.
  std::stable_sort(scene.shapes.begin(), scene.shapes.end(),
                   [](const Shape& a, const Shape& b) { return a.style < b.style; });
  scene.extent = Box();
  for (const Shape& shape : scene.shapes) scene.extent.Add(shape.box);
}

}  // namespace map
