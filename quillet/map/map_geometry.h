// Geometry of the map, free of any window: the local projection, runway
// corners and ends, and the points of arcs and circles.
#pragma once

#include <array>
#include <vector>

#include "fsdata/values.h"

namespace map {

using fsdata::GeoPoint;


// A point of the local plane in metres: x east, y north.
struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

struct Box {
  double minX = 0.0, minY = 0.0, maxX = -1.0, maxY = -1.0;  // empty while min > max

  bool Empty() const { return minX > maxX; }
  void Add(Vec2 p);
  void Add(const Box& other);
  bool Intersects(const Box& other) const;
  Vec2 Centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
};

// Equirectangular projection around a centre: east-west distances are
// scaled by the cosine of the centre's latitude, which keeps shapes true
// within an airport and a few hundred kilometres around it.
class CProjection {
 public:
  CProjection() = default;
  explicit CProjection(GeoPoint centre);

  Vec2 Project(GeoPoint p) const;
  GeoPoint Unproject(Vec2 v) const;
  GeoPoint Centre() const { return m_centre; }

 private:
  GeoPoint m_centre;
  double m_cosLat = 1.0;
};

// The unit vector of a heading in degrees clockwise from north.
Vec2 heading_vector(double headingDeg);

// The four corners of a runway-like rectangle around `centre`, `length`
// along the heading and `width` across it, in the order: start left, end
// left, end right, start right (the start lies behind the centre); the
// runway's own corners (fsdata/runway.h) placed on the plane.
std::array<Vec2, 4> rectangle_corners(Vec2 centre, double headingDeg, double length, double width);

// The two ends of a runway: the start end, where the primary number is
// painted, and the far end.
std::array<Vec2, 2> runway_ends(Vec2 centre, double headingDeg, double length);

// Points along an arc around `origin` from `from` to `to`, turning clockwise
// or counter-clockwise, both ends included; the radius goes linearly from
// the start's to the end's. Equal ends give a whole circle. At most one
// point every 5 degrees.
std::vector<Vec2> arc_points(Vec2 origin, Vec2 from, Vec2 to, bool clockwise);

// A closed circle as a polygon, one point every 5 degrees (the first point
// repeated at the end).
std::vector<Vec2> circle_points(Vec2 origin, double radius);

}  // namespace map
