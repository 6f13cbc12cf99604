// An airport's ground layout for the generated library, drawn on a plane
// of metres around the airport's reference point: runways with a runway
// path along each, entries with hold-short points, parallel taxiways,
// aprons with parking spots, starts at both runway ends and frequencies.
// A layout made here is clean by construction (no rule of the airport
// checks fires on it); planted errors change one thing of it afterwards.
#ifndef BENCH_AIRPORT_LAYOUT_H
#define BENCH_AIRPORT_LAYOUT_H

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/airport_records.h"

namespace layout {

// splitmix64: the same numbers on every platform and library, which the
// standard distributions do not promise.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1 (n > 0).
  std::uint64_t below(std::uint64_t n) { return next() % n; }
  int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<std::uint64_t>(hi - lo + 1))); }
  bool one_in(std::uint64_t n) { return below(n) == 0; }
  double real(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

// A seed of its own for every ident and purpose, so an airport's layout
// does not move when the library around it changes.
std::uint64_t seed_of(const std::string& ident, std::uint64_t purpose);

struct Vec {
  double x = 0;  // metres east
  double y = 0;  // metres north
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double dot(Vec a, Vec b);
double cross(Vec a, Vec b);
double length(Vec a);
Vec heading_vector(double heading_deg);  // unit vector, degrees clockwise from north
double distance_to_segment(Vec p, Vec a, Vec b);
// Whether segments a-b and c-d meet at a point that is not an end of both.
bool segments_cross(Vec a, Vec b, Vec c, Vec d);

// Metres east and north of a centre, on the decoder's sphere: the
// equirectangular plane an airport's few kilometres need.
class Plane {
 public:
  explicit Plane(LatLon centre);
  Vec at(LatLon p) const;
  LatLon point(Vec v) const;

 private:
  LatLon centre_;
  double cos_lat_;
};

// Runway surfaces: 1 grass, 4 concrete.
inline constexpr std::uint32_t kGrass = 1, kConcrete = 4;
// Taxiway point, parking and path types as stored.
inline constexpr std::uint32_t kNormal = 1, kHoldShort = 2, kIlsHoldShort = 4;
inline constexpr std::uint32_t kRampGaSmall = 2, kRampGaMedium = 3, kRampCargo = 5, kGateMedium = 9,
                               kGateHeavy = 10;
inline constexpr std::uint32_t kTaxi = 1, kRunwayPath = 2, kParkingPath = 3;
inline constexpr std::uint32_t kNameParking = 1, kNameGateA = 12;
// COM types.
inline constexpr std::uint32_t kAtis = 1, kUnicom = 3, kGround = 5, kTower = 6;

struct Runway {
  Vec centre;
  double heading = 0;
  double length = 0;
  double width = 0;
  std::uint32_t surface = kConcrete;
  std::uint32_t number = 0;  // of the primary end
  std::uint32_t designator = 0;
  std::uint32_t markings = 0;
  std::uint32_t lights = 0;
  std::vector<Bytes> nested;  // VASI, approach lights, offset thresholds
  Vec along() const { return heading_vector(heading); }
  Vec across() const { return heading_vector(heading + 90.0); }
  Vec at(double x, double y) const { return centre + along() * x + across() * y; }
};

// The number of the runway end that faces `heading`.
std::uint32_t runway_number(double heading);

struct Point {
  std::uint32_t type = kNormal;
  Vec at;
};

struct Parking {
  std::uint32_t name = kNameParking;
  std::uint32_t type = kRampGaSmall;
  std::uint32_t number = 0;
  double radius = 0;
  double heading = 0;
  Vec at;
  std::vector<std::string> airlines;
};

struct Path {
  std::uint32_t type = kTaxi;
  std::uint32_t start = 0;
  std::uint32_t end = 0;  // a point, or for a parking path a parking
  std::uint32_t number_or_name = 0;  // runway number, or taxi name index
  std::uint32_t designator = 0;
  double width = 0;
};

struct Start {
  std::uint32_t number = 0;
  std::uint32_t designator = 0;
  std::uint32_t type = 1;  // 1 runway, 3 helipad
  Vec at;
  double heading = 0;
};

struct Com {
  std::uint32_t type = kUnicom;
  std::int32_t hz = 0;
  std::string name;
};

struct Helipad {
  Vec at;
  double length = 20, width = 20, heading = 0;
};

struct Layout {
  std::vector<Runway> runways;
  std::vector<Start> starts;
  std::vector<Com> coms;
  std::vector<Helipad> helipads;
  std::vector<Point> points;
  std::vector<Parking> parkings;
  std::vector<Path> paths;
  std::vector<std::string> names;
  std::vector<std::vector<Vec>> aprons;
  std::vector<Bytes> extra;  // further sub-records, as given (planted errors)

  std::uint32_t add_point(std::uint32_t type, Vec at);
  void add_path(std::uint32_t type, std::uint32_t start, std::uint32_t end, double width,
                std::uint32_t number_or_name = 0, std::uint32_t designator = 0);
};

// What the generator knows of an airport before its layout.
struct Plan {
  int size = 0;  // 0 small, 1 medium, 2 large
  double heading = 0;
  std::vector<std::pair<Vec, double>> runways;  // centre and heading, the main one first
  std::vector<std::int32_t> com_hz;             // drawn by the caller, in the order unicom, tower, ground, ATIS
  std::vector<bool> gate_airline;               // the first gates' "HPA" codes, drawn by the caller
  bool helipad = false;
  Vec helipad_at;
  bool network = true;   // false: runways, starts and frequencies only
  int bare_runway = -1;  // a runway left out of the network
};

Layout make_layout(const Plan& plan, Rng& rng);

// The runways of a field of `size` whose main runway has `heading`, as the
// library places them about the reference point: one for a small field,
// a second crossing it 700 m to the right for a medium one, a third
// parallel to the main one 900 m to its left for a large one.
std::vector<std::pair<Vec, double>> runway_places(int size, double heading);
// The designator of runway `index` there: the two parallel runways of a
// large field are right (the main one) and left; the others have none.
std::uint32_t runway_designator(int size, std::size_t index);

// The airport's sub-records: runways, starts, frequencies, helipads, the
// taxiway network, its names and the aprons, then `extra`.
std::vector<Bytes> layout_records(const Layout& l, const Plane& plane, std::int32_t alt_mm);

// --- What a clean layout must satisfy (the generator's own checks) ------

// One sentence per fault found; empty for a clean layout.
std::vector<std::string> layout_faults(const Layout& l);

}  // namespace layout

#endif
