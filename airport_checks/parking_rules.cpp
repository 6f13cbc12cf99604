// The rules of parking spots, helipads, frequencies, taxi names, aprons
// and signs.  Thresholds are named constants; the pair and neighbour rules
// (parking overlap, apron crossings, signs far from the network) use the
// cell grid.
#include <algorithm>
#include <string_view>
#include <tuple>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <set>

#include "airport_checks/cell_grid.h"
#include "airport_checks/outline.h"
#include "airport_checks/network_graph.h"
#include "airport_checks/rule_support.h"

namespace airport_checks::rules {

namespace {

using fsdata::Airport;
using fsdata::MarkKind;

// A spot is identified by the index it carries itself, while com_element below uses the place in
// a.coms, so its argument has to be a valid position in that list.
Element parking_element(const fsdata::Parking& p) { return {"parking", p.index, p.offset, {}}; }
Element com_element(const Airport& a, std::size_t i) { return {"com", static_cast<long>(i), a.coms[i].offset, {}}; }

// substr cuts the prefix length down to what s has, so an s shorter than the prefix simply
// compares unequal.
bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
// An empty string does not count as digits, which is why parking_name_type tests for an empty type
// separately.
bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// --- parking ---

constexpr double kMaxGridRadius = 200.0;  // metres; a larger radius is held at this for the grid
constexpr RuleInfo kParkingOverlap{"parking-overlap", Severity::error,
                                   "parking spots that overlap: a centre inside the other spot (error), or the two "
                                   "circles crossing (warning)",
                                   "error: distance < the larger radius; warning: < the sum of the radii"};

// Up to this many spots are weighed pair by pair.
constexpr std::size_t kParkingsWeighedByPairs = 32;

// This radius only decides which cells a spot covers. NaN, infinite and negative radii become 0,
// so cell_of is never given a box made from them and a huge circle cannot fill the grid. The
// overlap tests themselves use the raw radius from the airport.
double grid_radius(const fsdata::Parking& p) {
  return std::isfinite(p.radius) ? std::clamp(p.radius, 0.0, kMaxGridRadius) : 0.0;
}

// Each spot goes into the cells its circle covers; a spot is weighed
// against the earlier ones in the first cell the two share, and reported
// once, with one of those it overlaps, so that neither the work nor the
// findings grow with the square of a crowd.  The cell is twice the median
// radius, and never under a quarter of the largest, so no spot covers more
// than a few cells.  A few spots are weighed pair by pair instead, each
// with the spot the grid would find first.
void parking_overlap(const Airport& a, std::vector<Finding>& found) {
  const std::size_t n = a.parkings.size();
  // With fewer than two spots there is no pair, and the median and largest radius below need a
  // list that is not empty.
  if (n < 2) return;
  std::vector<double> radii;
  for (const fsdata::Parking& p : a.parkings) radii.push_back(grid_radius(p));
  // Puts the median at n / 2 without a full sort. It reorders radii, whose entries then no longer
  // match the spots, so the loop below asks grid_radius again instead of reading radii[i].
  std::nth_element(radii.begin(), radii.begin() + static_cast<long>(n / 2), radii.end());
  const double median = radii[n / 2];
  const double largest = *std::max_element(radii.begin(), radii.end());
  // With a median of 15 m and a largest radius of 200 m this is max(2, 30, 50) = 50 m, so the
  // largest spot, 400 m across, spans at most 9 cells a side. The 2.0 keeps the cell above zero
  // when every radius is 0.
  CellGrid grid(std::max({2.0, 2 * median, largest / 4}));
  const Plane plane(a.at);
  std::vector<Vec> centre(n);
  std::vector<Cell> lo(n), hi(n);
  // lo and hi are the corner cells of the square round each circle, and both are part of the
  // range. The two ways of weighing below rely on the same ranges, which is what lets them agree.
  for (std::size_t i = 0; i < n; ++i) {
    centre[i] = plane.at(a.parkings[i].centre);
    const double r = grid_radius(a.parkings[i]);
    lo[i] = grid.cell_of(centre[i] - Vec{r, r});
    hi[i] = grid.cell_of(centre[i] + Vec{r, r});
  }
  // Here i is the earlier spot and j the later one, at whose centre the finding is placed. With
  // radii of 10 m and 15 m, a distance of 12 m is an error (12 < 15) and 20 m a warning, as the
  // callers have already checked that it is under the sum, 25 m.
  const auto report = [&](std::size_t i, std::size_t j, double d) {
    const fsdata::Parking &p = a.parkings[i], &q = a.parkings[j];
    const Severity s = d < std::max(p.radius, q.radius) ? Severity::error : Severity::warning;
    add(found, kParkingOverlap, s,
        text("parking %s and %s overlap: %.1f m apart, radii %.1f m and %.1f m", p.name.c_str(), q.name.c_str(), d,
             p.radius, q.radius),
        q.centre, {parking_element(p), parking_element(q)});
  };
  if (n <= kParkingsWeighedByPairs) {
    // Each spot with the one the grid would find first: of the earlier
    // spots it overlaps whose cells meet its own, the one whose first shared
    // cell comes first, row by row, then the first in the list.
    for (std::size_t j = 1; j < n; ++j) {
      // Tuples compare from left to right, so the row decides first, then the column, then the
      // place in the list. The distance is only carried along for the report: no two candidates
      // have the same spot, so it never settles the order.
      std::optional<std::tuple<long, long, std::size_t, double>> first;  // row, column, spot, distance
      for (std::size_t i = 0; i < j; ++i) {
        // Passes over spots whose cell ranges do not meet. The ranges come from the held radius
        // and the distance test from the raw one, so without this line a spot with a radius over
        // 200 m could be paired here with one that the grid would never bring it together with.
        if (lo[i].x > hi[j].x || lo[j].x > hi[i].x || lo[i].y > hi[j].y || lo[j].y > hi[i].y) continue;
        const double d = length(centre[i] - centre[j]);
        // Circles that just touch do not overlap. The negated form also drops a pair whose
        // distance or radius is NaN, since every comparison with NaN is false.
        if (!(d < a.parkings[i].radius + a.parkings[j].radius)) continue;
        // The first cell two ranges share has the larger of the two low rows and the larger of the
        // two low columns: low corners at column 2, row 3 and column 4, row 1 give column 4, row
        // 3.
        const std::tuple<long, long, std::size_t, double> at{std::max(lo[i].y, lo[j].y), std::max(lo[i].x, lo[j].x), i, d};
        if (!first || at < *first) first = at;
      }
      // At most one finding is made for each later spot, however many earlier ones it overlaps.
      if (first) report(std::get<2>(*first), j, std::get<3>(*first));
    }
    return;
  }
  // Spots must be added in list order: the visit below stops at the first number that is not below
  // j, which is right only while each cell lists its spots in rising order.
  for (std::size_t i = 0; i < n; ++i) grid.add_box(lo[i], hi[i], static_cast<std::uint32_t>(i));
  for (std::size_t j = 1; j < n; ++j) {
    bool hit = false;
    // Rows are the outer loop and columns the inner one, the same order as the tuples of the
    // pairwise branch. Changing one without the other would change which spot is named once an
    // airport passes 32 spots. A hit ends both loops.
    for (long y = lo[j].y; !hit && y <= hi[j].y; ++y)
      for (long x = lo[j].x; !hit && x <= hi[j].x; ++x)
        grid.visit_cell({x, y}, [&](std::uint32_t i) {
          if (i >= j) return false;  // the earlier spots come first: this cell has no more
          // Two spots may share several cells. They are weighed only in the first of these, found
          // from their low corners, and passed over in the others, so a pair's distance is worked
          // out once.
          if (x != std::max(lo[i].x, lo[j].x) || y != std::max(lo[i].y, lo[j].y)) return true;
          const double d = length(centre[i] - centre[j]);
          if (!(d < a.parkings[i].radius + a.parkings[j].radius)) return true;
          report(i, j, d);
          hit = true;
          return false;
        });
  }
}

constexpr RuleInfo kParkingDuplicate{"parking-duplicate", Severity::warning,
                                     "two parking spots with the same name and number", ""};

// Each spot whose name an earlier one has, with the first of them, in the
// order of the list: the spots sorted by name (and place) find them.
void parking_duplicate(const Airport& a, std::vector<Finding>& found) {
  std::vector<std::size_t> order(a.parkings.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Equal names are ordered by place in the list, so the first spot of each run of equal names is
  // also the earliest in the airport. Without the second key, std::sort could leave any of them in
  // front.
  std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
    const int c = a.parkings[i].name.compare(a.parkings[j].name);
    return c != 0 ? c < 0 : i < j;
  });
  std::vector<std::pair<std::size_t, std::size_t>> again;  // spot, the first of its name
  // Here first is a position in order, not a spot number. Names A, B, A, A sort to the spots 0, 2,
  // 3, 1; the walk pairs spots 2 and 3 with spot 0, then moves first on when it reaches B.
  for (std::size_t k = 1, first = 0; k < order.size(); ++k) {
    if (a.parkings[order[k]].name != a.parkings[order[first]].name) first = k;
    else again.emplace_back(order[k], order[first]);
  }
  // The pairs were collected by name; sorting them by their first member, the repeated spot,
  // brings the findings back to list order.
  std::sort(again.begin(), again.end());
  for (const auto& [i, first] : again)
    add(found, kParkingDuplicate, Severity::warning, text("two parking spots are named %s", a.parkings[i].name.c_str()),
        a.parkings[i].centre, {parking_element(a.parkings[first]), parking_element(a.parkings[i])});
}

constexpr double kSmallestAiRadius = 10.0;  // metres: below every AI aircraft
constexpr RuleInfo kParkingRadius{"parking-radius", Severity::warning,
                                  "a parking radius of 0 or less, or below every AI aircraft", "10 m"};

void parking_radius(const Airport& a, std::vector<Finding>& found) {
  for (const fsdata::Parking& p : a.parkings) {
    // A radius of exactly 10 m passes, and so does NaN, because the comparison with it is false.
    // Of those that go on, zero and negative radii get the second wording below.
    if (!(p.radius < kSmallestAiRadius)) continue;
    add(found, kParkingRadius, Severity::warning,
        p.radius > 0 ? text("parking %s has a radius of %.1f m: no AI aircraft fits", p.name.c_str(), p.radius)
                     : text("parking %s has no radius", p.name.c_str()),
        p.centre, {parking_element(p)});
  }
}

// The limits are converted to about 1828.8 m and 30.48 m, so that they can be compared directly
// with the runway's length and width in metres.
constexpr double kHeavyRunwayLength = 6000 / 3.28084;  // metres (6000 ft)
constexpr double kHeavyRunwayWidth = 100 / 3.28084;    // metres (100 ft)
constexpr double kHeavyRadius = 30.0;                  // metres: a spot for the largest aircraft
constexpr std::string_view kHardSurfaces[] = {"ASPHALT", "CONCRETE", "BITUMINOUS", "TARMAC", "MACADAM", "BRICK"};
constexpr RuleInfo kParkingTooLarge{"parking-too-large", Severity::warning,
                                    "a GATE_HEAVY spot or one of 30 m radius or more at an airport whose longest hard "
                                    "runway is under 6000 by 100 ft",
                                    "6000 by 100 ft; 30 m"};

// Surface, length and width must all be met by the same runway. The surface has to match a word of
// the list exactly, so any other word counts as not hard.
bool heavy_runway(const fsdata::Runway& r) {
  const bool hard = std::find(std::begin(kHardSurfaces), std::end(kHardSurfaces), r.surface) != std::end(kHardSurfaces);
  return hard && r.length >= kHeavyRunwayLength && r.width >= kHeavyRunwayWidth;
}

void parking_too_large(const Airport& a, std::vector<Finding>& found) {
  // A single heavy runway is enough to clear every spot. An airport without runways is left out as
  // well, since there is no longest runway to judge its spots by.
  if (a.runways.empty() || std::any_of(a.runways.begin(), a.runways.end(), heavy_runway)) return;
  for (const fsdata::Parking& p : a.parkings) {
    // A GATE_HEAVY spot is reported whatever its radius; for any other type the radius decides,
    // from 30 m up.
    if (std::string_view(p.type) != "GATE_HEAVY" && !(p.radius >= kHeavyRadius)) continue;
    add(found, kParkingTooLarge, Severity::warning,
        text("parking %s (%s, radius %.1f m) is for aircraft no runway here can take", p.name.c_str(), p.type.c_str(),
             p.radius),
        p.centre, {parking_element(p)});
  }
}

constexpr std::size_t kLongestAirlineCode = 4;
constexpr RuleInfo kParkingAirlineCodes{"parking-airline-codes", Severity::note,
                                        "an airline code not 1 to 4 letters and digits, or repeated",
                                        "4 characters"};

// The codes a spot takes, comma-separated; the first fault found.
std::string airline_fault(std::string_view codes) {
  // The set holds views into the text of codes and makes no copies, so it must not outlive that
  // text. Case counts: "ab" and "AB" are different codes here.
  std::set<std::string_view> seen;
  // The bound includes codes.size() so that a trailing comma is seen: for "AB," start reaches 3,
  // the size, and the code there is empty, which is a fault. For "AB,CD" start goes 0, 3, 6 and
  // the loop ends. Spaces are not trimmed, so "AB, CD" fails on its second code.
  for (std::size_t start = 0; start <= codes.size();) {
    const std::size_t end = std::min(codes.find(',', start), codes.size());
    const std::string_view code = codes.substr(start, end - start);
    // all_of is true for an empty code, hence the separate test for empty below. The cast is
    // needed because isalnum is undefined for negative char values.
    const bool alnum = std::all_of(code.begin(), code.end(),
                                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    // Appended piece by piece: GCC 12 at -O3 misreads a sum of strings as an
    // overlapping copy (-Wrestrict) in the Windows build.
    auto fault = [code](const char* what) { return (std::string("'") += code) += what; };
    if (code.empty() || code.size() > kLongestAirlineCode || !alnum) return fault("' is no airline code");
    if (!seen.insert(code).second) return fault("' is given twice");
    start = end + 1;
  }
  // An empty text means that no fault was found, and the caller relies on that.
  return {};
}

void parking_airline_codes(const Airport& a, std::vector<Finding>& found) {
  for (const fsdata::Parking& p : a.parkings) {
    // A spot without codes is fine, but airline_fault would call the empty text a bad code, so it
    // is kept from getting there.
    if (p.airline_codes.empty()) continue;
    const std::string fault = airline_fault(p.airline_codes);
    if (fault.empty()) continue;
    add(found, kParkingAirlineCodes, Severity::note, text("parking %s: %s", p.name.c_str(), fault.c_str()), p.centre,
        {parking_element(p)});
  }
}

constexpr RuleInfo kParkingNameType{"parking-name-type", Severity::warning,
                                    "a parking spot without a name or type, or with one the simulator has no word for",
                                    ""};

// The decoder writes a type beyond its words as the number, and a name
// code beyond GATE_Z as GATE_ and the character after Z.
bool known_name(std::string_view name) {
  // Names outside the GATE_ family are accepted as they are, a plain "GATE" included. Within the
  // family exactly one letter must follow, making 6 characters: "GATE_A" passes, while "GATE_["
  // fails, as '[' is the character after 'Z' in ASCII.
  if (name.empty()) return false;
  if (!starts_with(name, "GATE_")) return true;
  return name.size() == 6 && name[5] >= 'A' && name[5] <= 'Z';
}

void parking_name_type(const Airport& a, std::vector<Finding>& found) {
  for (const fsdata::Parking& p : a.parkings) {
    // The name is judged by base_name, but the finding prints the spot's full name. A type made up
    // of digits alone is one the decoder had no word for.
    if (known_name(p.base_name) && !p.type.empty() && !is_digits(p.type)) continue;
    add(found, kParkingNameType, Severity::warning,
        text("parking '%s' of type '%s': no such name or type", p.name.c_str(), p.type.c_str()), p.centre,
        {parking_element(p)});
  }
}

constexpr double kFacingAway = 120.0;  // degrees
constexpr RuleInfo kParkingFacesAway{"parking-faces-away", Severity::note,
                                     "a spot without push-back whose heading turns more than 120 degrees from the "
                                     "link it leaves by",
                                     "120 degrees"};

// An aircraft without push-back leaves its spot forward, towards the point
// of its PARKING path.
void parking_faces_away(const Airport& a, std::vector<Finding>& found) {
  // The network's graph finds a path's ends by index as the simulator does
  // (a repeated index names its first entry), and is shared with its rules.
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  // Indexed by graph node, as spot below is a node number and not a place in a.parkings.
  std::vector<bool> seen(g.node_count(), false);
  for (std::size_t i = 0; i < g.path_count(); ++i) {
    if (g.kind(i) != PathKind::parking) continue;
    const fsdata::TaxiwayPath& path = g.path(i);
    const long spot = g.parking_node(path.end), point = g.point_node(path.start);
    // The tests for kNone must come before seen is indexed with spot. A spot is marked only once
    // both ends are found, so a path with an unknown point does not use up its turn, and the first
    // path with two known ends is the one that decides.
    if (spot == NetworkGraph::kNone || point == NetworkGraph::kNone || seen[static_cast<std::size_t>(spot)]) continue;
    seen[static_cast<std::size_t>(spot)] = true;
    const fsdata::Parking& p = g.parking(spot);
    // An empty push_back is treated the same as "NONE".
    if (!p.push_back.empty() && std::string_view(p.push_back) != "NONE") continue;
    const Vec way = g.at(point) - g.at(spot);
    // When spot and point coincide there is no direction to compare, yet atan2(0, 0) gives 0,
    // which would be taken for a real bearing.
    if (length(way) <= 0) continue;
    // Passing x before y measures the angle clockwise from the y axis, as a heading is, instead of
    // anticlockwise from the x axis: a way of (10, 0) gives 90 degrees.
    const double bearing = std::atan2(way.x, way.y) * 180.0 / std::numbers::pi;
    const double off = heading_difference(p.heading, bearing);
    if (off <= kFacingAway) continue;
    const fsdata::TaxiwayPoint& link = g.point(point);
    add(found, kParkingFacesAway, Severity::note,
        text("parking %s faces %.0f degrees away from its taxi link and has no push-back", p.name.c_str(), off),
        p.centre, {parking_element(p), {"taxiway point", link.index, link.offset, {}}});
  }
}

constexpr RuleInfo kTowerWithoutParking{"tower-without-parking", Severity::warning,
                                        "a tower frequency at an airport with no gate or ramp parking", ""};

void tower_without_parking(const Airport& a, std::vector<Finding>& found) {
  // The iterator is kept, not just a yes or no, because the finding names this first tower
  // frequency by its position.
  const auto tower = std::find_if(a.coms.begin(), a.coms.end(), [](const fsdata::Com& c) { return c.type == "TOWER"; });
  if (tower == a.coms.end()) return;
  // The prefixes take in every kind of gate and ramp, and one such spot is enough to end the rule
  // without a finding.
  if (std::any_of(a.parkings.begin(), a.parkings.end(), [](const fsdata::Parking& p) {
        return starts_with(p.type, "GATE") || starts_with(p.type, "RAMP");
      }))
    return;
  add(found, kTowerWithoutParking, Severity::warning, "a tower frequency but no gate or ramp parking for AI traffic",
      a.at, {com_element(a, static_cast<std::size_t>(tower - a.coms.begin()))});
}

// --- helipads ---

constexpr double kSmallestHelipad = 1.0;  // metres
constexpr double kHelipadStart = 5.0;     // metres from its centre
constexpr RuleInfo kHelipadSize{"helipad-size", Severity::warning, "a helipad under 1 m wide or long", "1 m"};
constexpr RuleInfo kHelipadWithoutStart{"helipad-without-start", Severity::note,
                                        "a helipad with no helipad start within 5 m: the user cannot start there",
                                        "5 m"};

void helipad_size(const Airport& a, std::vector<Finding>& found) {
  for (std::size_t i = 0; i < a.helipads.size(); ++i) {
    const fsdata::Helipad& h = a.helipads[i];
    // Both sides must reach 1 m. A NaN size fails the comparison and is therefore reported too.
    if (h.width >= kSmallestHelipad && h.length >= kSmallestHelipad) continue;
    add(found, kHelipadSize, Severity::warning, text("helipad of %.2f m by %.2f m", h.length, h.width), h.centre,
        {{"helipad", static_cast<long>(i), h.offset, {}}});
  }
}

void helipad_without_start(const Airport& a, std::vector<Finding>& found) {
  const Plane plane(a.at);
  // The helipad starts are picked out once, before the loop over the pads. If there are none,
  // every helipad is reported.
  std::vector<std::size_t> starts;
  for (std::size_t i : marks_of(a, MarkKind::Start))
    if (a.marks[i].type == "HELIPAD") starts.push_back(i);
  for (std::size_t i = 0; i < a.helipads.size(); ++i) {
    const fsdata::Helipad& h = a.helipads[i];
    // A distance of exactly 5 m is near enough. Starts are not used up, so one start can serve
    // several pads that lie close together.
    if (std::any_of(starts.begin(), starts.end(),
                    [&](std::size_t s) { return plane.distance(a.marks[s].at, h.centre) <= kHelipadStart; }))
      continue;
    add(found, kHelipadWithoutStart, Severity::note, "helipad without a start", h.centre,
        {{"helipad", static_cast<long>(i), h.offset, {}}});
  }
}

// --- frequencies ---

constexpr long kComLowest = 118000, kComHighest = 136975;  // kHz
constexpr long kWeatherLowest = 108000;                    // kHz, for ATIS, AWOS and ASOS
constexpr long kRaster = 25;                               // kHz
constexpr long kGuardLow = 121475, kGuardHigh = 121525;    // kHz

// Rounding to whole kHz lets the rules compare exactly, free of the small errors of a decimal
// fraction in a double. The clamp keeps the result at or below 1,000,000,000, which fits a 32-bit
// long. A value that is not finite becomes 0: com_range reports it, and com_raster passes it.
long khz(double mhz) { return std::isfinite(mhz) ? std::lround(std::clamp(mhz, 0.0, 1e6) * 1000) : 0; }
bool weather(const fsdata::Com& c) { return c.type == "ATIS" || c.type == "AWOS" || c.type == "ASOS"; }

constexpr RuleInfo kComRange{"com-range", Severity::warning,
                             "a frequency outside 118.000 to 136.975 MHz (ATIS, AWOS, ASOS: from 108.000)",
                             "118.000-136.975 MHz"};
constexpr RuleInfo kComRaster{"com-raster", Severity::note, "a frequency off the 25 kHz raster", "25 kHz"};
constexpr RuleInfo kComGuardBand{"com-guard-band", Severity::warning,
                                 "a frequency in the guard band around 121.500 MHz", "121.475-121.525 MHz"};
constexpr RuleInfo kComShared{"com-shared", Severity::warning, "one frequency for two services", ""};

void com_range(const Airport& a, std::vector<Finding>& found) {
  for (std::size_t i = 0; i < a.coms.size(); ++i) {
    const long f = khz(a.coms[i].frequency);
    // Both ends belong to the band. At 112.500 MHz an ATIS passes, as 112500 is over 108000, while
    // a TOWER on the same frequency is reported.
    if (f >= (weather(a.coms[i]) ? kWeatherLowest : kComLowest) && f <= kComHighest) continue;
    add(found, kComRange, Severity::warning,
        text("%s frequency %.3f MHz is outside the band", a.coms[i].type.c_str(), a.coms[i].frequency), a.at,
        {com_element(a, i)});
  }
}

void com_raster(const Airport& a, std::vector<Finding>& found) {
  for (std::size_t i = 0; i < a.coms.size(); ++i) {
    // For example 118.305 MHz is 118305 kHz, which leaves 5 when divided by 25 and is reported;
    // 118.300 leaves nothing.
    if (khz(a.coms[i].frequency) % kRaster == 0) continue;
    add(found, kComRaster, Severity::note,
        text("%s frequency %.3f MHz is off the 25 kHz raster", a.coms[i].type.c_str(), a.coms[i].frequency), a.at,
        {com_element(a, i)});
  }
}

void com_guard_band(const Airport& a, std::vector<Finding>& found) {
  for (std::size_t i = 0; i < a.coms.size(); ++i) {
    const long f = khz(a.coms[i].frequency);
    // The two edges, 121.475 and 121.525 MHz, count as inside. The whole guard band lies within
    // the range com_range accepts, so that rule does not report these frequencies.
    if (f < kGuardLow || f > kGuardHigh) continue;
    add(found, kComGuardBand, Severity::warning,
        text("%s frequency %.3f MHz lies in the emergency guard band", a.coms[i].type.c_str(), a.coms[i].frequency),
        a.at, {com_element(a, i)});
  }
}

void com_shared(const Airport& a, std::vector<Finding>& found) {
  // Maps each frequency in kHz to the first entry that uses it. emplace leaves an existing entry
  // alone, so later ones are compared with that first one and not with each other.
  std::map<long, std::size_t> first;
  for (std::size_t i = 0; i < a.coms.size(); ++i) {
    const auto [at, fresh] = first.emplace(khz(a.coms[i].frequency), i);
    // The same service listed twice on one frequency is no conflict. For TOWER, GROUND, TOWER on
    // one frequency only the GROUND entry is reported, as the last has the type of the first.
    if (fresh || a.coms[at->second].type == a.coms[i].type) continue;
    add(found, kComShared, Severity::warning,
        text("%.3f MHz serves both %s and %s", a.coms[i].frequency, a.coms[at->second].type.c_str(),
             a.coms[i].type.c_str()),
        a.at, {com_element(a, at->second), com_element(a, i)});
  }
}

constexpr RuleInfo kGroundWithoutTower{"ground-without-tower", Severity::warning,
                                       "a ground or clearance frequency at an airport with no tower frequency", ""};

void ground_without_tower(const Airport& a, std::vector<Finding>& found) {
  // Gives the first entry of a type, or end() when there is none; the loop below turns that
  // iterator into a position for the finding.
  auto has = [&](std::string_view type) {
    return std::find_if(a.coms.begin(), a.coms.end(), [&](const fsdata::Com& c) { return c.type == type; });
  };
  if (has("TOWER") != a.coms.end()) return;
  // Ground and clearance are looked at separately, so there may be two findings, but several
  // frequencies of one type give only one.
  for (std::string_view type : {"GROUND", "CLEARANCE"}) {
    const auto c = has(type);
    if (c == a.coms.end()) continue;
    add(found, kGroundWithoutTower, Severity::warning, text("a %s frequency but no tower", c->type.c_str()), a.at,
        {com_element(a, static_cast<std::size_t>(c - a.coms.begin()))});
  }
}

// --- taxi names, aprons and signs ---

constexpr RuleInfo kTaxiNameIndex{"taxi-name-index", Severity::warning,
                                  "a taxiway path naming a taxi name the airport does not have", ""};

void taxi_name_index(const Airport& a, std::vector<Finding>& found) {
  // Holds the index each name carries, not its place in the list, so gaps and repeated indexes do
  // no harm to the lookup.
  std::set<long> names;
  for (const fsdata::TaxiName& n : a.network.names) names.insert(n.index);
  for (std::size_t i = 0; i < a.network.paths.size(); ++i) {
    const fsdata::TaxiwayPath& p = a.network.paths[i];
    // RUNWAY paths are passed over, as they name a runway by its number and designator. A negative
    // name is not looked up either.
    if (std::string_view(p.type) == "RUNWAY" || p.name < 0 || names.count(p.name)) continue;
    add(found, kTaxiNameIndex, Severity::warning,
        text("taxiway path %zu names taxi name %ld; the airport has %zu", i, p.name, a.network.names.size()), a.at,
        {{"taxiway path", static_cast<long>(i), p.offset, {}}});
  }
}

constexpr RuleInfo kApronSelfCrossing{"apron-self-crossing", Severity::warning, "an apron outline that crosses itself",
                                      ""};

void apron_self_crossing(const Airport& a, std::vector<Finding>& found) {
  const Plane plane(a.at);
  for (std::size_t i = 0; i < a.aprons.size(); ++i) {
    std::vector<Vec> v;
    for (const fsdata::GeoPoint& p : a.aprons[i]) v.push_back(plane.at(p));
    // In a triangle every edge is a neighbour of the other two, so it takes at least four vertices
    // for an outline to cross itself.
    if (v.size() < 4) continue;
    const std::optional<Vec> at = first_crossing(v);
    if (!at) continue;
    // The place given is the first vertex of the crossed edge, turned back from the plane, and not
    // the crossing point itself. An apron that has no entry in apron_offsets is reported with
    // offset 0.
    add(found, kApronSelfCrossing, Severity::warning, text("apron %zu crosses itself", i), plane.point(*at),
        {{"apron", static_cast<long>(i), i < a.apron_offsets.size() ? a.apron_offsets[i] : 0, {}}});
  }
}

constexpr double kSignReach = 100.0;  // metres from the nearest taxiway path
constexpr RuleInfo kSignFar{"sign-far-from-network", Severity::note, "a taxiway sign far from every taxiway path",
                            "100 m"};

void sign_far_from_network(const Airport& a, std::vector<Finding>& found) {
  const std::vector<std::size_t> signs = marks_of(a, MarkKind::TaxiwaySign);
  // Without any path there is nothing to measure from, so the rule stays silent rather than
  // calling every sign far.
  if (a.paths.empty() || signs.empty()) return;  // most airports have no signs: no grid to build
  const Plane plane(a.at);
  CellGrid grid(kSignReach);
  std::vector<std::pair<Vec, Vec>> segments;
  for (const fsdata::TaxiPath& p : a.paths) {
    // The number stored in the grid is the place the segment is about to take in segments, so this
    // line must stay ahead of the push_back.
    grid.add_segment(plane.at(p.from), plane.at(p.to), static_cast<std::uint32_t>(segments.size()));
    segments.push_back({plane.at(p.from), plane.at(p.to)});
  }
  for (const std::size_t i : signs) {
    const Vec s = plane.at(a.marks[i].at);
    // The callback goes on while paths are too far and stops at the first one within reach. Two
    // cells of 100 m round the sign are enough: a path within 100 m has a sample, half a cell
    // apart from the next, within 150 m. The exact distance to the segment then decides, as a cell
    // alone is too coarse.
    const bool far = grid.visit(grid.cell_of(s), 2, [&](std::uint32_t j) {
      return distance_to_segment(s, segments[j].first, segments[j].second) > kSignReach;
    });
    if (!far) continue;
    add(found, kSignFar, Severity::note,
        text("taxiway sign '%s' lies more than 100 m from every taxiway path", a.marks[i].label.c_str()), a.marks[i].at,
        {mark_element("sign", a.marks[i], i)});
  }
}

// Ties each description to the function that carries it out. parking_rules() gives out this table
// alone, so a new rule has to be entered here to be reached through it.
constexpr Rule kParkingRules[] = {
    {kParkingOverlap, parking_overlap},
    {kParkingDuplicate, parking_duplicate},
    {kParkingRadius, parking_radius},
    {kParkingTooLarge, parking_too_large},
    {kParkingAirlineCodes, parking_airline_codes},
    {kParkingNameType, parking_name_type},
    {kTowerWithoutParking, tower_without_parking},
    {kComRange, com_range},
    {kComRaster, com_raster},
    {kComGuardBand, com_guard_band},
    {kComShared, com_shared},
    {kGroundWithoutTower, ground_without_tower},
    {kHelipadSize, helipad_size},
    {kHelipadWithoutStart, helipad_without_start},
    {kTaxiNameIndex, taxi_name_index},
    {kApronSelfCrossing, apron_self_crossing},
    {kParkingFacesAway, parking_faces_away},
    {kSignFar, sign_far_from_network},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run and callers need not
// copy it.
std::span<const Rule> parking_rules() { return kParkingRules; }

}  // namespace airport_checks::rules
