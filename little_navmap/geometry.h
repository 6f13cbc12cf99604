// Positions and the planner's binary forms: points moved along a heading,
// bounding rectangles across the 180° meridian, and the big-endian
// count-then-floats blobs the planner reads for outlines and the
// declination grid.
#ifndef LITTLE_NAVMAP_GEOMETRY_H
#define LITTLE_NAVMAP_GEOMETRY_H

#include <cstdint>
#include <vector>

namespace little_navmap {

struct LonLat {
  double lon = 0, lat = 0;
};

// The point `metres` from `from` along the true heading `heading_deg`, on
// a sphere of the decoder's earth radius (short distances: east-west
// metres scaled by the cosine of the latitude).
LonLat moved(LonLat from, double heading_deg, double metres);

// A longitude in [-180, 180).
double normal_lon(double lon);

// The rectangle that holds every point added: west may lie east of east
// when it crosses the 180° meridian.  Longitudes are taken within half a
// world of the first point.
class Bounds {
 public:
  void add(LonLat p);
  bool empty() const { return !any_; }
  double west() const { return normal_lon(west_); }
  double east() const { return normal_lon(east_); }
  double north() const { return north_; }
  double south() const { return south_; }

 private:
  bool any_ = false;
  double ref_ = 0, west_ = 0, east_ = 0, north_ = 0, south_ = 0;
};

// The planner's point list: a big-endian u32 count, then per point the
// longitude and the latitude as big-endian IEEE single floats.
std::vector<std::uint8_t> point_list_blob(const std::vector<LonLat>& points);

// The planner's float list: a big-endian u32 count, then the values as
// big-endian IEEE single floats.
std::vector<std::uint8_t> float_list_blob(const std::vector<float>& values);

// One step of an outline as the index stores it.
struct OutlineStep {
  enum Kind { start, line, origin, arc_clockwise, arc_counter_clockwise, circle } kind = line;
  LonLat at;
  double radius_m = 0;
};

// The polygon of an outline: points of starts and lines as they are, arcs
// around the last origin from the point before to their own in steps of at
// most 7.5°, circles around the last origin as 48 points; origins are no
// points.  Latitudes are held within ±89.9°.
std::vector<LonLat> outline_polygon(const std::vector<OutlineStep>& steps);

}  // namespace little_navmap

#endif
