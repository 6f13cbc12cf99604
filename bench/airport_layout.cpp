/*
 * Draws a synthetic airport from a Plan and a random generator, turns it into records, and tests
 * the drawing for faults. make_layout runs the steps of one Builder in a fixed order: runways come
 * first because the rest is measured from them, and crossings and taxiways put their nodes in
 * `chain` before chains() sorts and links it. Points, parkings and names are referred to by index,
 * so their order must not change once a path uses them. Positions are metres on a flat plane until
 * layout_records converts them through Plane.
 */
#include "bench/airport_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <numeric>
#include <utility>

namespace layout {

namespace {

// Together these turn degrees of latitude into metres: one degree comes to about 111,131 m.
constexpr double kRadiansPerDegree = 0.01745329251993889;
constexpr double kEarthRadius = 6367311.808279064484;

// Runway length and width, taxiway width and parking radius by size.
constexpr double kRunwayLength[] = {900, 2200, 3400};
// Plan::size indexes this table and the others by size without a check, so it must be 0, 1 or 2.
constexpr double kRunwayWidth[] = {20, 35, 45};
constexpr double kTaxiwayWidth[] = {10, 20, 23};
// Used for parking paths, apron taxi lines and their links to the taxiway, whatever the size.
constexpr double kApronWidth = 15;
// The chain of runway paths stops this short of each runway end.
constexpr double kChainInset = 5;
// Entries start this far from each runway end and come about every
// kEntryStep metres.
constexpr double kEntryInset = 60;
constexpr double kEntryStep[] = {350, 350, 260};
// Hold-short points sit this far beyond the least distance the checks ask.
constexpr double kHoldMargin = 4;
// The parallel taxiway lies this far beyond the hold-short points, the
// apron's taxi line this far beyond the taxiway, the spots beyond it.
constexpr double kTaxiwayBeyondHold = 50;
constexpr double kApronLineBeyondTaxiway = 60;
// Measured from the taxi line to the near edge of a spot; add_apron adds the radius to reach the
// centre.
constexpr double kSpotBeyondLine = 20;
// Free ground between the circles of two neighbouring spots.
constexpr double kSpotGap = 8;
// Clearance of anything of the network from another runway's centre line,
// beyond its half width, and how far past its ends that line reaches.
constexpr double kOtherRunwayClearance = 70;
constexpr double kOtherRunwayReach = 60;
// Points along a straight taxiway come at least this often.
constexpr double kTaxiwayNodeStep = 60;
// An apron line links to the taxiway every this many spots.
constexpr int kSpotsPerConnector = 6;

// fmod keeps the sign of its argument, so a negative remainder needs a full turn added: -90
// becomes 270.
double normal_heading(double h) {
  h = std::fmod(h, 360.0);
  return h < 0 ? h + 360.0 : h;
}

// Hold-short distance from the centre line: half the width, 30 m, 10 m
// more for short, narrow or unpaved runways, and our margin.
double hold_distance(const Runway& r) {
  // By size this gives 54 m (10 + 30 + 10 + 4), 51.5 m and 56.5 m; the small grass runway is the
  // one that gets the extra 10 m.
  const bool small = r.length < 1500 || r.width < 20 || r.surface != kConcrete;
  return r.width / 2 + 30 + (small ? 10 : 0) + kHoldMargin;
}

// The distance the fault checks ask for. Points built at hold_distance exceed it by kHoldMargin,
// so rounding does not make them fail against their own runway.
double least_hold_distance(const Runway& r) { return hold_distance(r) - kHoldMargin; }

// The designator of the other end: left and right swap.
std::uint32_t other_designator(std::uint32_t d) { return d == 1 ? 2 : d == 2 ? 1 : d; }

// The runway's centre line as the clearance test sees it.
std::pair<Vec, Vec> reach_line(const Runway& r) {
  // A 2200 m runway is tested as a line of 2320 m, so that nothing is drawn just past its ends
  // either.
  const double half = r.length / 2 + kOtherRunwayReach;
  return {r.at(-half, 0), r.at(half, 0)};
}

// Two segments that do not cross are nearest at an end point of one of them, so four point
// distances suffice. The crossing test must come first, because those distances stay above zero
// for crossing segments.
double segment_distance(Vec a, Vec b, Vec c, Vec d) {
  if (segments_cross(a, b, c, d)) return 0;
  return std::min({distance_to_segment(a, c, d), distance_to_segment(b, c, d), distance_to_segment(c, a, b),
                   distance_to_segment(d, a, b)});
}

// Whether segment a-b (a point when a == b), widened by `radius`, keeps
// clear of every runway but `own`.
bool clear_of_runways(const std::vector<Runway>& runways, std::size_t own, Vec a, Vec b, double radius = 0) {
  for (std::size_t j = 0; j < runways.size(); ++j) {
    if (j == own) continue;
    const auto [c, d] = reach_line(runways[j]);
    // The other runway is only a line here, so its half width is added: a 35 m wide runway asks
    // for 87.5 m before `radius`.
    if (segment_distance(a, b, c, d) < runways[j].width / 2 + kOtherRunwayClearance + radius) return false;
  }
  return true;
}

// The longest runs of consecutive `true`, at least `least` long: [first, last).
std::vector<std::pair<std::size_t, std::size_t>> runs_of(const std::vector<bool>& ok,
                                                          const std::vector<bool>& link_ok, std::size_t least) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  std::size_t i = 0;
  while (i < ok.size()) {
    if (!ok[i]) {
      ++i;
      continue;
    }
    // link_ok[j - 1] belongs to the link from entry j - 1 to entry j, so a blocked link ends a run
    // even between two good entries. With entries good, good, good, bad, good, clear links and
    // `least` 2, the result is [0, 3) and the lone last entry is dropped.
    std::size_t j = i + 1;
    while (j < ok.size() && ok[j] && link_ok[j - 1]) ++j;
    if (j - i >= least) runs.push_back({i, j});
    // Entry j may itself be good, behind a blocked link, so the next run can start right there.
    i = j;
  }
  return runs;
}

// The state that the steps of make_layout share. `plan` and `rng` are references and must outlive
// the builder. The steps draw from `rng` in turn, so adding, removing or moving one draw changes
// the later values for the same seed.
struct Builder {
  const Plan& plan;
  Rng& rng;
  Layout l;
  // Runway nodes by runway: along-runway position and point index.
  std::vector<std::vector<std::pair<double, std::uint32_t>>> chain;

  void runways() {
    const double length = kRunwayLength[plan.size], width = kRunwayWidth[plan.size];
    for (std::size_t i = 0; i < plan.runways.size(); ++i) {
      Runway r;
      r.centre = plan.runways[i].first;
      r.heading = plan.runways[i].second;
      r.length = length;
      r.width = width;
      // Grass also makes hold_distance treat the runway as unpaved.
      r.surface = plan.size == 0 ? kGrass : kConcrete;
      r.number = runway_number(r.heading);
      r.designator = runway_designator(plan.size, i);
      r.markings = plan.size == 0 ? 0u : 0x00FFu;
      r.lights = plan.size == 0 ? 0u : 0x17u;
      if (i == 0 && plan.size == 2)
        r.nested = {vasi_record({.id = 11, .type = 8, .bias_x = -20, .bias_z = 300, .spacing = 9, .pitch = 3}),
                    approach_lights_record({.id = 15, .flags = 0xC3, .strobes = 12})};
      l.runways.push_back(r);
    }
    // Gives each runway its own entry, empty so far, since the later steps index `chain` by
    // runway.
    chain.resize(l.runways.size());
  }

  void starts() {
    // Starts lie 400, 900 or 1400 m from the centre, inside the half lengths of 450, 1100 and 1700
    // m.
    const double back = 400.0 + 500.0 * plan.size;
    for (const Runway& r : l.runways) {
      l.starts.push_back({.number = r.number, .designator = r.designator, .type = 1, .at = r.at(-back, 0),
                          .heading = r.heading});
      // The far end looks back along the runway, so number, designator and heading all turn round:
      // heading 70 gives runway 7 here and 25 there.
      l.starts.push_back({.number = runway_number(r.heading + 180), .designator = other_designator(r.designator),
                          .type = 1, .at = r.at(back, 0), .heading = normal_heading(r.heading + 180)});
    }
    if (plan.helipad) {
      l.helipads.push_back({.at = plan.helipad_at, .length = 20, .width = 20, .heading = 70});
      l.starts.push_back({.number = 1, .designator = 0, .type = 3, .at = plan.helipad_at, .heading = 70});
    }
  }

  // Unicom, tower, ground, ATIS as the caller drew them; a medium field
  // gets a ground frequency of its own.  A value in the guard band or
  // one already taken moves up by 1 MHz, wrapping within the band.
  void coms() {
    // Types, names and the plan's frequencies are matched by position, so the two tables must stay
    // in step.
    static const std::uint32_t kTypes[] = {kUnicom, kTower, kGround, kAtis};
    static const char* const kNames[] = {"Unicom", "Tower", "Ground", "ATIS"};
    std::vector<std::int32_t> hz = plan.com_hz;
    // The highest draw is 118000000 + 25000 * 759 = 136975000, the top of the band. A medium plan
    // with any other number of frequencies draws nothing here.
    if (plan.size == 1 && hz.size() == 2) hz.push_back(118000000 + 25000 * static_cast<std::int32_t>(rng.below(760)));
    for (std::size_t i = 0; i < hz.size() && i < 4; ++i) {
      std::int32_t f = hz[i];
      // Looks at the frequencies placed so far, so earlier ones keep their value and later ones
      // move. With 136500000 taken, the next try is 137500000, which is past the band and wraps to
      // 118500000. Whole megahertz steps keep a value on its 25 kHz grid, and with at most three
      // others placed, a value within the band soon finds a free one.
      auto taken = [&](std::int32_t v) {
        return (v >= 121475000 && v <= 121525000) ||
               std::any_of(l.coms.begin(), l.coms.end(), [v](const Com& c) { return c.hz == v; });
      };
      while (taken(f)) f = f + 1000000 > 136975000 ? f + 1000000 - 19000000 : f + 1000000;
      l.coms.push_back({.type = kTypes[i], .hz = f, .name = kNames[i]});
    }
  }

  // Crossing runways share one runway node where their centre lines meet.
  void crossings() {
    for (std::size_t i = 0; i < l.runways.size(); ++i)
      for (std::size_t j = i + 1; j < l.runways.size(); ++j) {
        // A bare runway gets no runway paths, so it has no chain that could share a node.
        if (static_cast<int>(i) == plan.bare_runway || static_cast<int>(j) == plan.bare_runway) continue;
        const Runway &a = l.runways[i], &b = l.runways[j];
        const double denom = cross(a.along(), b.along());
        // The cross product of the two directions is the sine of the angle between them; parallel
        // runways give zero and would divide by it below.
        if (std::fabs(denom) < 1e-6) continue;
        // Solves for the distance along `a` at which the centre lines meet; crossing both sides
        // with b's direction removes the unknown distance along `b`. For the first two places of
        // runway_places this gives about -404 m on the first runway and -808 m on the second.
        const double ta = cross(b.centre - a.centre, b.along()) / denom;
        const Vec at = a.at(ta, 0);
        const double tb = dot(at - b.centre, b.along());
        // Stopping 20 m short of the chain's end nodes keeps the last link well above the 10 m
        // that check_geometry demands.
        const double limit_a = a.length / 2 - kChainInset - 20, limit_b = b.length / 2 - kChainInset - 20;
        if (std::fabs(ta) >= limit_a || std::fabs(tb) >= limit_b) continue;
        const std::uint32_t p = l.add_point(kNormal, at);
        // The same point enters both chains, each time with its position along that runway,
        // because chains() sorts by that number.
        chain[i].push_back({ta, p});
        chain[j].push_back({tb, p});
      }
  }

  // Entries onto runway i, its parallel taxiway pieces, and (when asked)
  // the apron beside the longest piece.
  void taxiways(std::size_t i, double side, bool apron, std::uint32_t name) {
    const Runway r = l.runways[i];
    // The medium field holds at 51.5 m and has its taxiway at 101.5 m; the large one uses 56.5 m
    // and 106.5 m.
    const double hold = hold_distance(r), taxiway = hold + kTaxiwayBeyondHold;
    const double first = -(r.length / 2 - kEntryInset);
    // Rounds to a whole number of even steps. Size 1 has (2200 - 120) / 350 = 5.9, so 6 steps of
    // about 347 m and 7 entries; size 0 has 2 steps of 390 m.
    const int steps = std::max(2, static_cast<int>(std::lround((r.length - 2 * kEntryInset) / kEntryStep[plan.size])));
    std::vector<double> xs;
    for (int k = 0; k <= steps; ++k) xs.push_back(first + (r.length - 2 * kEntryInset) * k / steps);
    // link_ok[k] speaks of the link from entry k to entry k + 1, so its last element has no link
    // to describe and stays false.
    std::vector<bool> ok(xs.size()), link_ok(xs.size(), false);
    // An entry is usable when its whole way from the centre line to the taxiway keeps clear of the
    // other runways.
    for (std::size_t k = 0; k < xs.size(); ++k)
      ok[k] = clear_of_runways(l.runways, i, r.at(xs[k], 0), r.at(xs[k], side * taxiway));
    for (std::size_t k = 0; k + 1 < xs.size(); ++k)
      link_ok[k] = clear_of_runways(l.runways, i, r.at(xs[k], side * taxiway), r.at(xs[k + 1], side * taxiway));
    // A run needs two entries: with one, the taxiway would be a single junction with nothing to
    // lead on to.
    const auto runs = runs_of(ok, link_ok, 2);
    // On a tie the first run wins. With no runs this is 0, but the loop below then does nothing
    // and `ends` gets no entry for the runway.
    const std::size_t longest =
        std::max_element(runs.begin(), runs.end(),
                         [](auto a, auto b) { return a.second - a.first < b.second - b.first; }) -
        runs.begin();
    for (std::size_t n = 0; n < runs.size(); ++n) {
      std::vector<std::pair<double, std::uint32_t>> line;  // the taxiway's nodes by position
      for (std::size_t k = runs[n].first; k < runs[n].second; ++k) {
        const std::uint32_t on = l.add_point(kNormal, r.at(xs[k], 0));
        const std::uint32_t hs = l.add_point(kHoldShort, r.at(xs[k], side * hold));
        const std::uint32_t junction = l.add_point(kNormal, r.at(xs[k], side * taxiway));
        // The node joins the runway's chain here and is linked along the runway later, by
        // chains().
        chain[i].push_back({xs[k], on});
        l.add_path(kTaxi, hs, on, kTaxiwayWidth[plan.size], name);
        l.add_path(kTaxi, junction, hs, kTaxiwayWidth[plan.size], name);
        line.push_back({xs[k], junction});
      }
      // Must come before the sort and the split: connect() may append taxiway nodes to `line`, and
      // the links drawn below have to pass through them.
      if (apron && n == longest) add_apron(i, side, taxiway, line);
      std::sort(line.begin(), line.end());
      split_long_links(r, side * taxiway, line);
      // After sorting, front and back are the outermost nodes, which link_parallel_taxiways may
      // join to another taxiway.
      if (n == longest) ends[i] = {line.front().second, line.back().second};
      for (std::size_t k = 0; k + 1 < line.size(); ++k)
        l.add_path(kTaxi, line[k].second, line[k + 1].second, kTaxiwayWidth[plan.size], name);
    }
  }

  // Points along the straight taxiway, at least every kTaxiwayNodeStep
  // metres, as drawn networks have them.
  void split_long_links(const Runway& r, double y, std::vector<std::pair<double, std::uint32_t>>& line) {
    // New nodes are gathered apart and merged at the end, because adding them to `line` during the
    // walk would change the gaps still to be measured.
    std::vector<std::pair<double, std::uint32_t>> more;
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
      const double gap = line[k + 1].first - line[k].first;
      // The count rounds down, so pieces are 60 m or longer: a 347 m gap gives 5 pieces of about
      // 69 m and 4 new nodes, while a gap under 120 m stays whole.
      const int pieces = static_cast<int>(gap / kTaxiwayNodeStep);
      for (int m = 1; m < pieces; ++m) {
        const double x = line[k].first + gap * m / pieces;
        more.push_back({x, l.add_point(kNormal, r.at(x, y))});
      }
    }
    line.insert(line.end(), more.begin(), more.end());
    std::sort(line.begin(), line.end());
  }

  struct SpotKind {
    std::uint32_t name, type;
    double radius;
  };

  // `row` is the runway's index, so even and odd runways alternate. At a large airport runways 0
  // and 2 get spots of 28 m radius and runway 1 gets spots of 22 m.
  SpotKind spot_kind(std::size_t row) const {
    static const SpotKind kSmall[] = {{kNameParking, kRampGaSmall, 10.5}, {kNameParking, kRampGaMedium, 12}};
    static const SpotKind kMedium[] = {{kNameGateA, kGateMedium, 18}, {kNameParking, kRampCargo, 20}};
    static const SpotKind kLarge[] = {{kNameGateA + 1, kGateHeavy, 28}, {kNameGateA + 2, kGateMedium, 22}};
    const SpotKind* kinds = plan.size == 0 ? kSmall : plan.size == 1 ? kMedium : kLarge;
    return kinds[row % 2];
  }

  // Draws a random number on each call, so make_layout calls it once and stores the result in
  // spot_limit_.
  int spot_limit() {
    static const int kLeast[] = {2, 8, 30}, kMost[] = {5, 30, 200};
    return rng.between(kLeast[plan.size], kMost[plan.size]);
  }

  // A row of spots beyond a taxi line parallel to the taxiway, the line
  // linked to the taxiway at its ends and every few spots; `line` gets
  // the taxiway nodes the links need.
  void add_apron(std::size_t i, double side, double taxiway, std::vector<std::pair<double, std::uint32_t>>& line) {
    const Runway r = l.runways[i];
    const SpotKind kind = spot_kind(i);
    // For the medium field's main runway the line lies 161.5 m out, and a spot of 18 m radius has
    // its centre at 161.5 + 20 + 18 = 199.5 m, with 44 m from spot to spot. `side` only sets the
    // sign.
    const double line_y = side * (taxiway + kApronLineBeyondTaxiway);
    const double spot_y = side * (taxiway + kApronLineBeyondTaxiway + kSpotBeyondLine + kind.radius);
    const double pitch = 2 * kind.radius + kSpotGap;
    // Starts and stops 40 m inside the outermost junctions, so that the end links of the apron do
    // not fall on them.
    const double from = line.front().first + 40, to = line.back().first - 40;
    std::vector<double> xs;
    // A blocked position is passed over and the next one tried, so the spots kept need not be
    // evenly spaced.
    for (double x = from; x <= to && static_cast<int>(xs.size()) < spot_limit_; x += pitch)
      if (clear_of_runways(l.runways, i, r.at(x, line_y), r.at(x, spot_y), kind.radius)) {
        // The taxi line must also be clear between the last spot kept and this one; at the first
        // stretch that is not, the row ends.
        if (!xs.empty() && !clear_of_runways(l.runways, i, r.at(xs.back(), line_y), r.at(x, line_y))) break;
        xs.push_back(x);
      }
    // Leaves before any name, point or parking is added, so a dropped row leaves no trace in the
    // layout.
    if (xs.size() < 2) return;
    const std::uint32_t name = static_cast<std::uint32_t>(l.names.size());
    l.names.push_back("P" + std::to_string(i + 1));
    // Spots have no push-back: each faces its taxi line, which the aircraft
    // leaves forward.
    const double heading = normal_heading(r.heading + (side > 0 ? -90.0 : 90.0));
    std::uint32_t previous = 0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
      const std::uint32_t node = l.add_point(kNormal, r.at(xs[k], line_y));
      // Numbers run on from one apron to the next, so no two spots share one.
      Parking p{.name = kind.name, .type = kind.type, .number = static_cast<std::uint32_t>(l.parkings.size() + 1),
                .radius = kind.radius, .heading = heading, .at = r.at(xs[k], spot_y)};
      // Fills the airlines before the push, which stores a copy of `p`.
      airlines(p);
      l.parkings.push_back(p);
      // The end of a parking path is an index into parkings, not points; end_of, check_indices and
      // check_graph all make the same distinction.
      l.add_path(kParkingPath, node, static_cast<std::uint32_t>(l.parkings.size() - 1), kApronWidth);
      if (k > 0) l.add_path(kTaxi, previous, node, kApronWidth, name);
      // Eight spots get links at 0, 6 and 7: both ends and each multiple of kSpotsPerConnector
      // between them.
      if (k == 0 || k + 1 == xs.size() || k % kSpotsPerConnector == 0) connect(r, side * taxiway, xs[k], node, line);
      previous = node;
    }
    const double near = side * (taxiway + 30), far = spot_y + side * (kind.radius + 10);
    const double west = xs.front() - kind.radius - 10, east = xs.back() + kind.radius + 10;
    std::vector<Vec> ring{r.at(west, near), r.at(east, near), r.at(east, far), r.at(west, far)};
    // A negative side mirrors the four corners, which turns their direction round; reversing them
    // gives both sides the same winding.
    if (side < 0) std::reverse(ring.begin(), ring.end());
    l.aprons.push_back(ring);
  }

  // Links apron node `node` at `x` to the taxiway at lateral `y`: to the
  // taxiway node there, or one made for it.
  void connect(const Runway& r, double y, double x, std::uint32_t node,
               std::vector<std::pair<double, std::uint32_t>>& line) {
    std::uint32_t target = 0;
    // A node within 15 m is reused, so the link may run slightly aslant. A new one so near would
    // make a very short taxiway path, and check_geometry rejects those under 10 m.
    auto near = std::find_if(line.begin(), line.end(), [x](auto p) { return std::fabs(p.first - x) < 15; });
    if (near != line.end()) {
      target = near->second;
    } else {
      target = l.add_point(kNormal, r.at(x, y));
      // This leaves `line` out of order; taxiways() sorts it after the apron is done.
      line.push_back({x, target});
    }
    // Takes the last name in the list, so add_apron must have pushed the apron's name before it
    // calls this and nothing after it.
    l.add_path(kTaxi, target, node, kApronWidth, static_cast<std::uint32_t>(l.names.size() - 1));
  }

  void airlines(Parking& p) {
    static const char* const kCodes[] = {"HPA", "NWA", "SKY", "BLU", "ORA", "TRK"};
    if (p.type != kGateMedium && p.type != kGateHeavy) return;
    // The plan decides for the first gates, in the order they are made; these use no random draw.
    // Gates beyond the plan's list get up to two random airlines.
    if (gates_ < plan.gate_airline.size()) {
      if (plan.gate_airline[gates_++]) p.airlines.push_back("HPA");
      return;
    }
    const std::size_t first = rng.below(std::size(kCodes));
    // The codes follow one another in the table, so a gate does not get the same one twice. From
    // first = 5 with two codes, indices 7 and 6 wrap to 1 and 0.
    for (int k = rng.between(0, 2); k > 0; --k) p.airlines.push_back(kCodes[(first + k) % std::size(kCodes)]);
  }

  // Each runway's nodes in order, linked by runway paths.
  void chains() {
    for (std::size_t i = 0; i < l.runways.size(); ++i) {
      if (static_cast<int>(i) == plan.bare_runway) continue;
      const Runway& r = l.runways[i];
      // A 2200 m runway gets end nodes at -1095 and 1095 m, so its chain covers 2190 m, far above
      // the 80 percent that check_runway_paths asks for.
      const double end = r.length / 2 - kChainInset;
      chain[i].push_back({-end, l.add_point(kNormal, r.at(-end, 0))});
      chain[i].push_back({end, l.add_point(kNormal, r.at(end, 0))});
      // Crossings, entries and end nodes were added in no order along the runway. Sorting by
      // position makes neighbours in the list neighbours on the ground, so the links form one
      // chain.
      std::sort(chain[i].begin(), chain[i].end());
      for (std::size_t k = 0; k + 1 < chain[i].size(); ++k)
        l.add_path(kRunwayPath, chain[i][k].second, chain[i][k + 1].second, r.width, r.number, r.designator);
    }
  }

  // Links the taxiways of the main runway and of the parallel one at the
  // first pair of ends whose link crosses nothing.
  void link_parallel_taxiways() {
    // `ends` has an entry only for a runway that got a taxiway. count() tests that without
    // creating one, as the subscripts below would.
    if (!ends.count(0) || !ends.count(2)) return;
    for (auto [a, b] : {std::pair{ends[0].second, ends[2].second}, std::pair{ends[0].first, ends[2].first}}) {
      // With the spacing of runway_places the two taxiway lines are 900 - 2 * 106.5 = 687 m apart.
      const Vec from = l.points[a].at, to = l.points[b].at;
      if (!clear_of_runways(l.runways, 0, from, from) || !clear_of_runways(l.runways, 1, from, to)) continue;
      // Looks at every path drawn so far, which is why this step follows chains(). Paths that
      // merely share node `a` or `b` with the link do not count, since segments_cross ignores a
      // touch.
      const bool crosses = std::any_of(l.paths.begin(), l.paths.end(), [&](const Path& p) {
        const Vec end = p.type == kParkingPath ? l.parkings[p.end].at : l.points[p.end].at;
        return segments_cross(from, to, l.points[p.start].at, end);
      });
      if (crosses) continue;
      // Name 0 is the main runway's taxiway: make_layout pushed it first, and `ends` holds runway
      // 0 only if that happened.
      l.add_path(kTaxi, a, b, kTaxiwayWidth[plan.size], 0);
      return;
    }
  }

  // The most spots in one row, not in the whole airport. At 0 no apron would be built, so it must
  // be set before taxiways().
  int spot_limit_ = 0;
  // How many entries of plan.gate_airline are used up; it carries on from one apron to the next.
  std::size_t gates_ = 0;
  std::map<std::size_t, std::pair<std::uint32_t, std::uint32_t>> ends;  // by runway: its longest taxiway's end nodes
};

}  // namespace

// An FNV-1a hash of the ident, so a given ident yields the same seed on every platform, which
// std::hash does not promise. The purpose is multiplied by an odd constant, which keeps different
// purposes apart for one ident; purpose 0 leaves the hash as it is.
std::uint64_t seed_of(const std::string& ident, std::uint64_t purpose) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  // The unsigned type matters: a signed char above 127 would be sign-extended and change the upper
  // bits.
  for (unsigned char c : ident) h = (h ^ c) * 0x100000001b3ull;
  return h ^ (purpose * 0x9E3779B97F4A7C15ull);
}

double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
// Positive when b points to the left of a, with x to the east and y to the north.
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double length(Vec a) { return std::hypot(a.x, a.y); }

// Headings run clockwise from north, so the sine goes to x and the cosine to y: 90 gives (1, 0).
Vec heading_vector(double heading_deg) {
  const double r = heading_deg * kRadiansPerDegree;
  return {std::sin(r), std::cos(r)};
}

double distance_to_segment(Vec p, Vec a, Vec b) {
  const Vec ab = b - a;
  const double l2 = dot(ab, ab);
  // Clamping keeps the nearest point between a and b. When both are the same point, t is 0 and the
  // result is the distance to it, which clear_of_runways relies on for single points.
  const double t = l2 > 0 ? std::clamp(dot(p - a, ab) / l2, 0.0, 1.0) : 0.0;
  return length(p - (a + ab * t));
}

// Points within a millimetre of the other line count as on it, so two
// pieces of one straight line never cross.
bool segments_cross(Vec a, Vec b, Vec c, Vec d) {
  auto side = [](Vec from, Vec to, Vec p) {
    // The cross product is the distance from the line times the line's length, so the tolerance is
    // scaled by that length too.
    const double c = cross(to - from, p - from), tolerance = 1e-3 * length(to - from);
    return c > tolerance ? 1 : c < -tolerance ? -1 : 0;
  };
  // Each segment must have its ends strictly on opposite sides of the other. An end lying on the
  // other line gives 0, so paths that meet at a node do not cross.
  return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// East-west distances use the cosine of the centre's latitude for all points, which suits an area
// the size of an airport.
Plane::Plane(LatLon centre) : centre_(centre), cos_lat_(std::cos(centre.lat * kRadiansPerDegree)) {}

Vec Plane::at(LatLon p) const {
  double dlon = p.lon - centre_.lon;
  // Takes the short way round at the 180th meridian: from a centre at 179.9 to -179.9 the
  // difference of -359.8 becomes 0.2.
  if (dlon > 180) dlon -= 360;
  if (dlon < -180) dlon += 360;
  return {dlon * kRadiansPerDegree * kEarthRadius * cos_lat_, (p.lat - centre_.lat) * kRadiansPerDegree * kEarthRadius};
}

LatLon Plane::point(Vec v) const {
  // The floor keeps the division finite for a centre at a pole.
  const double cos_lat = std::max(cos_lat_, 1e-9);
  return {centre_.lat + v.y / (kRadiansPerDegree * kEarthRadius),
          centre_.lon + v.x / (kRadiansPerDegree * kEarthRadius * cos_lat)};
}

// Rounds to the nearest ten degrees and yields 1 to 36: both 356 and 4 come out as 0 after the
// remainder and become 36.
std::uint32_t runway_number(double heading) {
  const std::uint32_t n = static_cast<std::uint32_t>(normal_heading(heading) / 10.0 + 0.5) % 36;
  return n == 0 ? 36 : n;
}

// Returns the index by which paths and chains refer to the point from then on.
std::uint32_t Layout::add_point(std::uint32_t type, Vec at) {
  points.push_back({type, at});
  return static_cast<std::uint32_t>(points.size() - 1);
}

// number_or_name is the runway's number on a runway path and an index into names on a taxi path.
void Layout::add_path(std::uint32_t type, std::uint32_t start, std::uint32_t end, double width,
                      std::uint32_t number_or_name, std::uint32_t designator) {
  paths.push_back({.type = type, .start = start, .end = end, .number_or_name = number_or_name,
                   .designator = designator, .width = width});
}

Layout make_layout(const Plan& plan, Rng& rng) {
  Builder b{plan, rng, {}, {}};
  b.runways();
  b.starts();
  b.coms();
  // Drawn before the exit below, so plans with and without a network take the same draws up to
  // this point.
  b.spot_limit_ = b.spot_limit();
  if (!plan.network) return b.l;
  b.crossings();
  // The main runway's taxiway and apron on its left, the second runway's
  // taxiway on its right, and a third (parallel) runway's taxiway and
  // apron on the side that faces the main one.
  static const double kSides[] = {-1, 1, 1};
  for (std::size_t i = 0; i < b.l.runways.size(); ++i) {
    if (static_cast<int>(i) == plan.bare_runway) continue;
    // The letter follows the runway's index, so a bare runway leaves a gap in the letters. The
    // name's index is taken from the list's size instead, since aprons add names of their own in
    // between.
    b.l.names.push_back(std::string(1, static_cast<char>('A' + i)));
    // Medium fields park beside their main runway only.
    const bool apron = i != 1 || plan.size == 2;
    b.taxiways(i, kSides[i % 3], apron, static_cast<std::uint32_t>(b.l.names.size() - 1));
  }
  b.chains();
  b.link_parallel_taxiways();
  return b.l;
}

// Runways 0 and 2 of a large airport are parallel and share a number, so their designators must
// differ: runway paths are matched to a runway by both values. Runway 1 has a heading of its own.
std::uint32_t runway_designator(int size, std::size_t index) {
  if (size < 2 || index == 1) return 0;
  return index == 0 ? 2 : 1;
}

// Centres are metres from the airport's centre: the second runway lies 700 m to the right of the
// first and is turned by 60 degrees, the third 900 m to the left and parallel.
std::vector<std::pair<Vec, double>> runway_places(int size, double heading) {
  std::vector<std::pair<Vec, double>> places{{{0, 0}, heading}};
  if (size >= 1) places.push_back({heading_vector(heading + 90.0) * 700.0, std::fmod(heading + 60.0, 360.0)});
  if (size >= 2) places.push_back({heading_vector(heading - 90.0) * 900.0, heading});
  return places;
}

std::vector<Bytes> layout_records(const Layout& l, const Plane& plane, std::int32_t alt_mm) {
  std::vector<Bytes> sub;
  for (const Runway& r : l.runways)
    sub.push_back(runway_record({.surface = r.surface, .number = r.number, .designator = r.designator,
                                 .center = plane.point(r.centre), .alt_mm = alt_mm,
                                 .length = static_cast<float>(r.length), .width = static_cast<float>(r.width),
                                 .heading = static_cast<float>(r.heading), .pattern_altitude = 305,
                                 .markings = r.markings, .lights = r.lights, .nested = r.nested}));
  for (const Start& s : l.starts)
    sub.push_back(start_record({.number = s.number, .type = s.type, .designator = s.designator,
                                .position = plane.point(s.at), .alt_mm = alt_mm,
                                .heading = static_cast<float>(s.heading)}));
  for (const Com& c : l.coms) sub.push_back(com_record({.type = c.type, .frequency_hz = c.hz, .name = c.name}));
  for (const Helipad& h : l.helipads)
    sub.push_back(helipad_record({.surface = kConcrete, .kind = 0x01, .position = plane.point(h.at),
                                  .alt_mm = alt_mm, .length = static_cast<float>(h.length),
                                  .width = static_cast<float>(h.width), .heading = static_cast<float>(h.heading)}));
  // Lists that are empty get no record at all. Those that are not keep their order, because the
  // path records refer to points, parkings and names by index.
  if (!l.points.empty()) {
    std::vector<TaxiwayPointFields> points;
    for (const Point& p : l.points) points.push_back({.type = p.type, .position = plane.point(p.at)});
    sub.push_back(taxiway_points_record(points));
  }
  if (!l.parkings.empty()) {
    std::vector<TaxiwayParkingFields> parkings;
    for (const Parking& p : l.parkings)
      parkings.push_back({.name = p.name, .type = p.type, .number = p.number, .radius = static_cast<float>(p.radius),
                          .heading = static_cast<float>(p.heading), .position = plane.point(p.at),
                          .airline_codes = p.airlines});
    sub.push_back(taxiway_parkings_record(parkings));
  }
  if (!l.paths.empty()) {
    std::vector<TaxiwayPathFields> paths;
    for (const Path& p : l.paths)
      paths.push_back({.type = p.type, .start = p.start, .end = p.end, .designator = p.designator,
                       .draw_surface = p.type != kRunwayPath, .draw_detail = p.type != kRunwayPath,
                       .number_or_name = p.number_or_name, .lines = p.type == kTaxi ? 0x15u : 0x01u,
                       .surface = kConcrete, .width = static_cast<float>(p.width)});
    sub.push_back(taxiway_paths_record(paths));
  }
  if (!l.names.empty()) sub.push_back(taxi_names_record(l.names));
  for (const std::vector<Vec>& apron : l.aprons) {
    std::vector<LatLon> vertices;
    for (Vec v : apron) vertices.push_back(plane.point(v));
    sub.push_back(apron_record(kConcrete, vertices));
  }
  // Records supplied in `extra` go last and unchanged.
  sub.insert(sub.end(), l.extra.begin(), l.extra.end());
  return sub;
}

// --- The generator's own checks --------------------------------------------

namespace {

struct Faults {
  std::vector<std::string> list;
  // The format is argument 2 because the hidden `this` counts as argument 1. The attribute lets
  // the compiler check the arguments against the format.
  [[gnu::format(printf, 2, 3)]] void add(const char* format, ...) {
    char text[200];
    va_list args;
    va_start(args, format);
    // A message longer than 199 characters is cut, not overrun.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    list.push_back(text);
  }
};

bool on_runway(const Runway& r, Vec p, double margin_along, double margin_across) {
  const Vec d = p - r.centre;
  return std::fabs(dot(d, r.along())) <= r.length / 2 + margin_along &&
         std::fabs(dot(d, r.across())) <= r.width / 2 + margin_across;
}

void check_indices(const Layout& l, Faults& f) {
  for (std::size_t i = 0; i < l.paths.size(); ++i) {
    const Path& p = l.paths[i];
    // The end of a parking path is tested against the parkings, every other end against the
    // points.
    const std::size_t ends = p.type == kParkingPath ? l.parkings.size() : l.points.size();
    if (p.start >= l.points.size() || p.end >= ends) f.add("path %zu names a point or parking that is not there", i);
    // Runway paths hold a runway number in this field and parking paths are given no name, so
    // neither is tested as a name index.
    if (p.type != kRunwayPath && p.type != kParkingPath && p.number_or_name >= l.names.size())
      f.add("path %zu names taxi name %u of %zu", i, p.number_or_name, l.names.size());
  }
}

Vec end_of(const Layout& l, const Path& p) {
  return p.type == kParkingPath ? l.parkings[p.end].at : l.points[p.end].at;
}

void check_geometry(const Layout& l, const std::vector<bool>& runway_node, Faults& f) {
  // Crossings by a sweep over the paths sorted by their west ends, so
  // only paths whose east-west spans overlap are compared.
  struct Span {
    double west, east;
    std::size_t path;
  };
  std::vector<Span> spans;
  for (std::size_t i = 0; i < l.paths.size(); ++i) {
    const Vec a = l.points[l.paths[i].start].at, b = end_of(l, l.paths[i]);
    const double len = length(b - a);
    if (len < 10 || len > 2000) f.add("path %zu is %.1f m long", i, len);
    spans.push_back({std::min(a.x, b.x), std::max(a.x, b.x), i});
  }
  // With the spans sorted by west end, the inner loop can stop at the first that starts east of
  // the current one's end. Of spans 0-50, 40-90 and 60-100, the first is compared with the second
  // alone.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.west < b.west; });
  for (std::size_t m = 0; m < spans.size(); ++m)
    for (std::size_t n = m + 1; n < spans.size() && spans[n].west <= spans[m].east; ++n) {
      // Sorting has mixed the paths, so the message puts the lower index first.
      const Path &p = l.paths[spans[m].path], &q = l.paths[spans[n].path];
      if (segments_cross(l.points[p.start].at, end_of(l, p), l.points[q.start].at, end_of(l, q)))
        f.add("paths %zu and %zu cross", std::min(spans[m].path, spans[n].path),
              std::max(spans[m].path, spans[n].path));
    }
  for (std::size_t i = 0; i < l.points.size(); ++i)
    for (const Runway& r : l.runways) {
      // A node on one runway may lie close to another that crosses it, so runway nodes are exempt
      // for all runways.
      if (runway_node[i]) continue;
      const Vec d = l.points[i].at - r.centre;
      const double along = std::fabs(dot(d, r.along())), across = std::fabs(dot(d, r.across()));
      if (along <= r.length / 2 + 100 && across < least_hold_distance(r))
        f.add("point %zu is %.1f m from runway %u's centre line", i, across, r.number);
    }
  for (std::size_t i = 0; i < l.parkings.size(); ++i) {
    for (const Runway& r : l.runways)
      if (on_runway(r, l.parkings[i].at, 100, least_hold_distance(r) + l.parkings[i].radius))
        f.add("parking %zu is near runway %u", i, r.number);
    if (l.parkings[i].radius < 10) f.add("parking %zu has a radius of %.1f m", i, l.parkings[i].radius);
    // Spots are circles: two overlap when their centres are nearer than the sum of their radii.
    for (std::size_t j = i + 1; j < l.parkings.size(); ++j)
      if (length(l.parkings[i].at - l.parkings[j].at) < l.parkings[i].radius + l.parkings[j].radius)
        f.add("parkings %zu and %zu overlap", i, j);
  }
}

// Runway paths lie on their runway's centre line, one simple chain per
// runway covering most of it; entries onto a runway node come from a
// hold-short point within 60 m.
void check_runway_paths(const Layout& l, const std::vector<bool>& runway_node, Faults& f) {
  for (std::size_t k = 0; k < l.runways.size(); ++k) {
    const Runway& r = l.runways[k];
    // Counts the runway paths at each node of this runway; a simple chain has two nodes with one
    // path and two paths at the rest.
    std::map<std::uint32_t, int> valence;
    double sum = 0;
    for (const Path& p : l.paths) {
      if (p.type != kRunwayPath || p.number_or_name != r.number || p.designator != r.designator) continue;
      for (std::uint32_t n : {p.start, p.end}) {
        ++valence[n];
        const Vec d = l.points[n].at - r.centre;
        if (std::fabs(dot(d, r.across())) > 0.5 || std::fabs(dot(d, r.along())) > r.length / 2)
          f.add("runway node %u is off runway %u", n, r.number);
      }
      sum += length(l.points[p.end].at - l.points[p.start].at);
    }
    int ends = 0;
    // A fork adds 9, so the sum can no longer be 2. One chain gives 2, a closed ring 0, two
    // separate pieces 4.
    for (auto [node, v] : valence) ends += (v == 1) + (v > 2 ? 9 : 0);
    if (ends != 2) f.add("runway %u's runway paths are not one chain", r.number);
    if (sum < 0.8 * r.length) f.add("runway %u's runway paths cover %.0f m", r.number, sum);
  }
  for (std::size_t i = 0; i < l.paths.size(); ++i) {
    const Path& p = l.paths[i];
    if (p.type != kTaxi) continue;
    // A taxi path may be stored in either direction, so both are tried. The distances of 54, 51.5
    // and 56.5 m from hold_distance stay within the limit of 60 m.
    for (auto [from, to] : {std::pair{p.start, p.end}, std::pair{p.end, p.start}})
      if (runway_node[to] && !runway_node[from] &&
          (l.points[from].type != kHoldShort || length(l.points[from].at - l.points[to].at) > 60))
        f.add("path %zu enters a runway without a hold-short point", i);
  }
  for (std::size_t i = 0; i < l.points.size(); ++i)
    if (l.points[i].type == kHoldShort)
      for (const Runway& r : l.runways) {
        const Vec d = l.points[i].at - r.centre;
        if (std::fabs(dot(d, r.along())) <= r.length / 2 + 100 &&
            std::fabs(dot(d, r.across())) < least_hold_distance(r))
          f.add("hold short %zu is too close to runway %u", i, r.number);
      }
}

// One component; no point unused; no dead end but runway chain ends;
// every parking on exactly one parking path.
void check_graph(const Layout& l, const std::vector<bool>& runway_node, Faults& f) {
  if (l.points.empty()) return;
  std::vector<std::uint32_t> parent(l.points.size());
  std::iota(parent.begin(), parent.end(), 0u);
  // Finds the representative of a linked group and shortens the way to it by pointing nodes at
  // their grandparents. Two points are connected exactly when their roots are equal.
  auto root = [&](std::uint32_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  std::vector<int> valence(l.points.size(), 0), parking_links(l.parkings.size(), 0);
  for (const Path& p : l.paths) {
    ++valence[p.start];
    // A parking path counts for its start point only; its end is a parking index and must not be
    // joined to the point with the same number.
    if (p.type == kParkingPath) {
      ++parking_links[p.end];
      continue;
    }
    ++valence[p.end];
    parent[root(p.start)] = root(p.end);
  }
  for (std::size_t i = 0; i < l.points.size(); ++i) {
    if (root(static_cast<std::uint32_t>(i)) != root(0)) f.add("point %zu is not linked to point 0", i);
    // One link is accepted on a runway node, since a chain's end has just one; elsewhere it means
    // a dead end.
    if (valence[i] == 0 || (valence[i] == 1 && !runway_node[i])) f.add("point %zu has %d links", i, valence[i]);
  }
  for (std::size_t i = 0; i < l.parkings.size(); ++i)
    if (parking_links[i] != 1) f.add("parking %zu has %d parking paths", i, parking_links[i]);
}

void check_coms_and_starts(const Layout& l, Faults& f) {
  bool tower = false, ground = false;
  for (std::size_t i = 0; i < l.coms.size(); ++i) {
    const std::int32_t hz = l.coms[i].hz;
    tower |= l.coms[i].type == kTower;
    ground |= l.coms[i].type == kGround;
    // The limits and the guard band match those that coms() keeps to.
    if (hz < 118000000 || hz > 136975000 || hz % 25000 || (hz >= 121475000 && hz <= 121525000))
      f.add("com %zu at %d Hz", i, hz);
    // Comparing with earlier entries only reports each pair once.
    for (std::size_t j = 0; j < i; ++j)
      if (l.coms[j].hz == hz) f.add("coms %zu and %zu share a frequency", j, i);
  }
  if (ground && !tower) f.add("a ground frequency without a tower");
  for (const Runway& r : l.runways)
    for (std::uint32_t number : {r.number, runway_number(r.heading + 180)})
      if (std::none_of(l.starts.begin(), l.starts.end(), [number](const Start& s) { return s.number == number; }))
        f.add("runway end %u has no start", number);
}

}  // namespace

std::vector<std::string> layout_faults(const Layout& l) {
  Faults f;
  check_indices(l, f);
  // The later checks use path indices without testing them, so they must not run on a layout that
  // failed this one.
  if (!f.list.empty()) return f.list;
  std::vector<bool> runway_node(l.points.size(), false);
  // Marks each point that a runway path touches. The geometry, runway path and graph checks all
  // use this to tell runway nodes from the rest.
  for (const Path& p : l.paths)
    if (p.type == kRunwayPath) runway_node[p.start] = runway_node[p.end] = true;
  check_geometry(l, runway_node, f);
  // A layout made without a network has no points and no runway paths, and would otherwise be
  // reported for every runway.
  if (!l.points.empty()) check_runway_paths(l, runway_node, f);
  check_graph(l, runway_node, f);
  check_coms_and_starts(l, f);
  return f.list;
}

}  // namespace layout
