/*
 * Converts between geographic positions and a flat plane in metres, and builds boxes, runway
 * outlines and arcs on that plane. CProjection fixes the scale at its centre, so points from two
 * projections with different centres cannot be compared. Headings run clockwise from north, while
 * the arc code works with mathematical angles, counter-clockwise from east.
 */
#include "quillet/map/map_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fsdata/runway.h"
#include "vexor/units.h"

namespace map {

namespace {

constexpr double Pi = std::numbers::pi;
// The map's own angles are exact: the decoder's degree factor is a little
// short of pi/180, and arcs step in whole fractions of a turn. Distances
// take the decoder's earth radius.
constexpr double RadiansPerDegree = Pi / 180.0;
constexpr double ArcStepDegrees = 5.0;

}  // namespace

void Box::Add(Vec2 p) {
  // The first point replaces the empty box's 0 and -1 limits; taking the minimum with them would
  // stretch the box to the origin.
  if (Empty()) {
    minX = maxX = p.x;
    minY = maxY = p.y;
    return;
  }
  minX = std::min(minX, p.x);
  maxX = std::max(maxX, p.x);
  minY = std::min(minY, p.y);
  maxY = std::max(maxY, p.y);
}

void Box::Add(const Box& other) {
  // An empty box still has numbers in its limits, and adding those as corners would enlarge this
  // one.
  if (other.Empty()) return;
  Add(Vec2{other.minX, other.minY});
  Add(Vec2{other.maxX, other.maxY});
}

bool Box::Intersects(const Box& other) const {
  // Boxes that merely touch count as meeting, so the box of a single point, with no extent, can
  // still be found in view.
  return !Empty() && !other.Empty() && minX <= other.maxX && other.minX <= maxX && minY <= other.maxY &&
         other.minY <= maxY;
}

// The cosine is held at 0.01 or more, because it approaches 0 at the poles and Unproject divides
// by it.
CProjection::CProjection(GeoPoint centre)
    : m_centre(centre), m_cosLat(std::max(0.01, std::cos(centre.lat * RadiansPerDegree))) {}

Vec2 CProjection::Project(GeoPoint p) const {
  // Longitudes are taken the short way round from the centre.
  double dLon = std::fmod(p.lon - m_centre.lon, 360.0);
  // From a centre at 179 degrees, a point at -179 first gives -358, which becomes 2 degrees east.
  if (dLon > 180.0) dLon -= 360.0;
  if (dLon < -180.0) dLon += 360.0;
  return {dLon * RadiansPerDegree * kEarthRadius * m_cosLat, (p.lat - m_centre.lat) * RadiansPerDegree * kEarthRadius};
}

GeoPoint CProjection::Unproject(Vec2 v) const {
  // The longitude is not wrapped: 2 degrees east of a centre at 179 comes back as 181.
  return {m_centre.lat + v.y / (RadiansPerDegree * kEarthRadius),
          m_centre.lon + v.x / (RadiansPerDegree * kEarthRadius * m_cosLat)};
}

Vec2 heading_vector(double headingDeg) {
  return {std::sin(headingDeg * RadiansPerDegree), std::cos(headingDeg * RadiansPerDegree)};
}

std::array<Vec2, 4> rectangle_corners(Vec2 centre, double headingDeg, double length, double width) {
  const std::array<fsdata::GroundOffset, 4> offsets = fsdata::rectangle_offsets(headingDeg, length, width);
  std::array<Vec2, 4> corners;
  for (size_t i = 0; i < 4; ++i) corners[i] = {centre.x + offsets[i].east, centre.y + offsets[i].north};
  return corners;
}

std::array<Vec2, 2> runway_ends(Vec2 centre, double headingDeg, double length) {
  const Vec2 along = heading_vector(headingDeg);
  const double a = length / 2;
  // For heading 90 and length 3000 around the origin, the ends are (-1500, 0) and (1500, 0).
  return {Vec2{centre.x - along.x * a, centre.y - along.y * a}, Vec2{centre.x + along.x * a, centre.y + along.y * a}};
}

std::vector<Vec2> arc_points(Vec2 origin, Vec2 from, Vec2 to, bool clockwise) {
  const double r0 = std::hypot(from.x - origin.x, from.y - origin.y);
  const double r1 = std::hypot(to.x - origin.x, to.y - origin.y);
  const double a0 = std::atan2(from.y - origin.y, from.x - origin.x);
  const double a1 = std::atan2(to.y - origin.y, to.x - origin.x);
  // The sweep in mathematical (counter-clockwise) sense, in (0, 2 pi].
  double sweep = clockwise ? a0 - a1 : a1 - a0;
  while (sweep <= 1e-12) sweep += 2 * Pi;
  while (sweep > 2 * Pi) sweep -= 2 * Pi;
  // Rounding up keeps each step within 5 degrees: a sweep of 92 degrees takes 19 steps and gives
  // 20 points. At least one step also keeps the division by steps below valid.
  const int steps = std::max(1, static_cast<int>(std::ceil(sweep / (ArcStepDegrees * RadiansPerDegree))));
  std::vector<Vec2> points;
  points.reserve(static_cast<size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double angle = a0 + (clockwise ? -1.0 : 1.0) * sweep * t;
    const double r = r0 + (r1 - r0) * t;
    points.push_back({origin.x + r * std::cos(angle), origin.y + r * std::sin(angle)});
  }
  // The exact end replaces the computed one, so rounding leaves no gap to whatever continues from
  // there.
  points.back() = to;
  return points;
}

std::vector<Vec2> circle_points(Vec2 origin, double radius) {
  const Vec2 start{origin.x + radius, origin.y};
  // Equal ends give a sweep of 0, which arc_points raises to a full turn.
  return arc_points(origin, start, start, false);
}

}  // namespace map
