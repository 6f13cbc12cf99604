/*
 * Works out positions on a spherical earth and packs them as big-endian bytes. An outline's steps
 * are walked once in order, the current origin carried along; an arc is put into headings and
 * distances around that origin, swept, and moved back into longitudes and latitudes. Longitude
 * differences are wrapped, which keeps shapes and rectangles whole across the 180° meridian.
 */
#include "little_navmap/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "vexor/units.h"

namespace little_navmap {

namespace {

constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kArcStepDeg = 7.5;
constexpr int kCirclePoints = 48;
constexpr double kMaxLat = 89.9;

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The bits are copied into an integer so that put_u32 sets the byte order, whatever the machine's
// own.
void put_float(std::vector<std::uint8_t>& out, double value) {
  const float f = static_cast<float>(value);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  put_u32(out, bits);
}

// Metres east and north of `centre` as a heading and a distance.
struct Polar {
  double heading_deg, metres;
};

Polar polar_of(LonLat centre, LonLat p) {
  const double north = (p.lat - centre.lat) * kRad * ::kEarthRadius;
  const double east = normal_lon(p.lon - centre.lon) * kRad * ::kEarthRadius * std::cos(centre.lat * kRad);
  return {std::atan2(east, north) / kRad, std::hypot(east, north)};
}

LonLat held(LonLat p) { return {normal_lon(p.lon), std::clamp(p.lat, -kMaxLat, kMaxLat)}; }

// The points of an arc around `centre` from `from` to `to`, `to` included,
// `from` not.
void add_arc(std::vector<LonLat>& out, LonLat centre, LonLat from, LonLat to, bool clockwise) {
  const Polar a = polar_of(centre, from), b = polar_of(centre, to);
  // Adding 720 keeps the dividend positive, so the sweep starts in [0, 360). From heading -10 to
  // 20 it is 30 clockwise and -330 the other way. Equal headings give no sweep in either
  // direction, not a full circle.
  double sweep = std::fmod(b.heading_deg - a.heading_deg + 720.0, 360.0);
  if (!clockwise) sweep -= 360.0;
  if (sweep == -360.0) sweep = 0;
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kArcStepDeg)));
  for (int i = 1; i < steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    // The distance is blended too, so the arc meets both ends even when they lie unequally far
    // from the centre.
    out.push_back(held(moved(centre, a.heading_deg + sweep * t, a.metres + (b.metres - a.metres) * t)));
  }
  out.push_back(held(to));
}

}  // namespace

double normal_lon(double lon) {
  if (!std::isfinite(lon)) return 0;
  double l = std::fmod(lon + 180.0, 360.0);
  // fmod keeps the sign of its dividend: -190 gives -10 here, then 350, and ends as 170.
  if (l < 0) l += 360.0;
  return l - 180.0;
}

LonLat moved(LonLat from, double heading_deg, double metres) {
  const double h = heading_deg * kRad;
  const double dlat = metres * std::cos(h) / ::kEarthRadius / kRad;
  const double c = std::cos(from.lat * kRad);
  // At a pole the cosine nears zero and the division would blow up, so the longitude stays.
  const double dlon = c > 1e-9 ? metres * std::sin(h) / (::kEarthRadius * c) / kRad : 0.0;
  return {normal_lon(from.lon + dlon), std::clamp(from.lat + dlat, -90.0, 90.0)};
}

void Bounds::add(LonLat p) {
  if (!any_) {
    any_ = true;
    ref_ = p.lon;
    west_ = east_ = p.lon;
    north_ = south_ = p.lat;
    return;
  }
  // After a first point at 179, one at -179 counts as 181, so the rectangle is 2° wide and not
  // 358°.
  const double lon = ref_ + normal_lon(p.lon - ref_);
  west_ = std::min(west_, lon);
  east_ = std::max(east_, lon);
  north_ = std::max(north_, p.lat);
  south_ = std::min(south_, p.lat);
}

std::vector<std::uint8_t> point_list_blob(const std::vector<LonLat>& points) {
  std::vector<std::uint8_t> out;
  out.reserve(4 + points.size() * 8);
  put_u32(out, static_cast<std::uint32_t>(points.size()));
  for (const LonLat& p : points) {
    put_float(out, p.lon);
    put_float(out, p.lat);
  }
  return out;
}

std::vector<std::uint8_t> float_list_blob(const std::vector<float>& values) {
  std::vector<std::uint8_t> out;
  out.reserve(4 + values.size() * 4);
  put_u32(out, static_cast<std::uint32_t>(values.size()));
  for (float v : values) put_float(out, v);
  return out;
}

std::vector<LonLat> outline_polygon(const std::vector<OutlineStep>& steps) {
  std::vector<LonLat> out;
  bool have_origin = false;
  LonLat origin;
  for (const OutlineStep& s : steps) {
    switch (s.kind) {
      case OutlineStep::origin:
        origin = s.at;
        have_origin = true;
        break;
      case OutlineStep::arc_clockwise:
      case OutlineStep::arc_counter_clockwise:
        // Without an origin or a point to start from, only the arc's end point is added.
        if (have_origin && !out.empty()) add_arc(out, origin, out.back(), s.at, s.kind == OutlineStep::arc_clockwise);
        else out.push_back(held(s.at));
        break;
      case OutlineStep::circle:
        // Written this way round, the test also drops a radius that is not a number.
        if (!have_origin || !(s.radius_m > 0)) break;
        for (int i = 0; i < kCirclePoints; ++i)
          out.push_back(held(moved(origin, 360.0 * i / kCirclePoints, s.radius_m)));
        break;
      default:
        out.push_back(held(s.at));
    }
  }
  return out;
}

}  // namespace little_navmap
