// A small airport laid out in metres east and north of its reference
// point, for the network rules' tests: a runway 36 of 1000 x 40 m on the
// reference point with three runway nodes, one exit through a hold-short
// point to a taxi node, and a gate on it.  As built it breaks no rule.
//
//   R2 (0, 500)
//   |
//   R1 (0, 0) --- H (70, 0) hold short --- T (150, 0) --- parking 0 (150, 40)
//   |
//   R0 (0, -500)
#pragma once

#include <string>
#include <vector>

#include "airport_checks/checks.h"
#include "airport_checks/geometry.h"
#include "fsdata/document.h"

namespace airport_checks {

class NetworkFixture {
 public:
  // Point indices of the layout.
  static constexpr long R0 = 0, R1 = 1, R2 = 2, H = 3, T = 4;

  NetworkFixture() : plane_(centre()) {
    a.ident = "KNET";
    a.at = centre();
    runway(0, 0, 0, 1000, 40, "36");
    for (const Vec p : {Vec{0, -500}, Vec{0, 0}, Vec{0, 500}}) point(p.x, p.y);
    point(70, 0, "HOLD_SHORT");
    point(150, 0);
    parking(150, 40);
    path("RUNWAY", R0, R1, 40, "36");
    path("RUNWAY", R1, R2, 40, "36");
    path("TAXI", R1, H);
    path("TAXI", H, T);
    path("PARKING", T, 0);
  }

  static fsdata::GeoPoint centre() { return {47.5, -122.3}; }
  fsdata::GeoPoint at(double east, double north) const { return plane_.point({east, north}); }

  // Each returns the new element's index in its list.
  long point(double east, double north, const std::string& type = "NORMAL") {
    const long index = static_cast<long>(a.network.points.size());
    a.network.points.push_back({index, type, "FORWARD", at(east, north), 0x100});
    return index;
  }
  long parking(double east, double north, double radius = 20) {
    fsdata::Parking p;
    p.centre = at(east, north);
    p.radius = radius;
    p.index = static_cast<long>(a.parkings.size());
    p.name = "GATE_A " + std::to_string(p.index + 1);
    p.type = "GATE_MEDIUM";
    p.offset = 0x200;
    a.parkings.push_back(p);
    return p.index;
  }
  long path(const std::string& type, long start, long end, double width = 20, const std::string& runway = "") {
    fsdata::TaxiwayPath p;
    p.type = type;
    p.start = start;
    p.end = end;
    p.width = width;
    p.surface = "ASPHALT";
    if (type == "RUNWAY") p.runway_number = runway, p.runway_designator = "NONE";
    else p.name = 0;
    p.offset = 0x300;
    a.network.paths.push_back(p);
    return static_cast<long>(a.network.paths.size()) - 1;
  }
  // A link between two new points, the first made first.
  long link(const std::string& type, Vec from, Vec to, const std::string& first_type = "NORMAL") {
    const long a = point(from.x, from.y, first_type);
    return path(type, a, point(to.x, to.y));
  }
  void runway(double east, double north, double heading, double length, double width, const std::string& number,
              const std::string& surface = "ASPHALT") {
    fsdata::Runway r;
    r.centre = at(east, north);
    r.heading = heading;
    r.length = length;
    r.width = width;
    r.number = number;
    r.designator = "NONE";
    r.surface = surface;
    r.offset = 0x80;
    a.runways.push_back(r);
  }
  void move(long point_index, double east, double north) { a.network.points[point_index].at = at(east, north); }

  // The findings of the network rules alone.
  std::vector<Finding> check() const {
    std::vector<Finding> found;
    for (const Rule& r : network_rules()) r.check(a, found);
    return found;
  }

  fsdata::Airport a;

 private:
  Plane plane_;
};

}  // namespace airport_checks
