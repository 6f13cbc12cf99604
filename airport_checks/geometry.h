// The plane the checks measure on: metres east and north of a centre,
// with the decoder's earth radius.  An airport spans a few kilometres, so
// the flat projection errs by far less than any threshold of the rules.
#pragma once

#include <cmath>

#include "fsdata/values.h"
#include "vexor/units.h"

namespace airport_checks {

struct Vec {
  double x = 0;  // metres east
  double y = 0;  // metres north
};

inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
inline double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
// A square root of the sum of squares costs a fraction of std::hypot, and
// the rules weigh every link and pair; the plane's distances are far too
// small for the squares to overflow (a hostile position far enough away
// gives infinity, as far as any threshold goes).
inline double length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y); }

class Plane {
 public:
  explicit Plane(fsdata::GeoPoint centre)
      : centre_(centre), cos_lat_(std::cos(centre.lat * kRadiansPerDegree)) {}

  Vec at(fsdata::GeoPoint p) const {
    double dlon = p.lon - centre_.lon;
    if (dlon > 180) dlon -= 360;
    if (dlon < -180) dlon += 360;
    return {dlon * kRadiansPerDegree * kEarthRadius * cos_lat_, (p.lat - centre_.lat) * kRadiansPerDegree * kEarthRadius};
  }
  fsdata::GeoPoint point(Vec v) const {
    const double cos_lat = cos_lat_ > 1e-9 ? cos_lat_ : 1e-9;
    return {centre_.lat + v.y / (kRadiansPerDegree * kEarthRadius),
            centre_.lon + v.x / (kRadiansPerDegree * kEarthRadius * cos_lat)};
  }
  double distance(fsdata::GeoPoint a, fsdata::GeoPoint b) const { return length(at(a) - at(b)); }

 private:
  fsdata::GeoPoint centre_;
  double cos_lat_;
};

// The unit vector of a heading in degrees clockwise from true north.
inline Vec heading_vector(double heading_deg) {
  const double r = heading_deg * kRadiansPerDegree;
  return {std::sin(r), std::cos(r)};
}

// The smallest angle between two headings, 0 to 180 degrees.
inline double heading_difference(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// The distance from `p` to the segment a-b.
inline double distance_to_segment(Vec p, Vec a, Vec b) {
  const Vec ab = b - a;
  const double l2 = dot(ab, ab);
  const double t = l2 > 0 ? std::fmax(0.0, std::fmin(1.0, dot(p - a, ab) / l2)) : 0.0;
  return length(p - (a + ab * t));
}

}  // namespace airport_checks
