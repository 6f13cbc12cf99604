/*
 * Plants a known mistake in a generated airport and returns words for the element that carries it,
 * such as "taxiway path 7". A row of kPlants couples a function that edits a Site with the shape
 * of airport it needs; plant_plan turns that shape into a Plan, and planted_rule leads from a
 * row's number to a rule. The functions find their place through helpers that read the layout's
 * regular structure (path directions, point types, runway numbers), so a lookup has to run before
 * the edit that changes what it looks for. Everything is linked by vector index, and the end of a
 * parking path counts parkings while other ends count points.
 */
#include "bench/planted_errors.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "tests/support/navaid_records.h"

namespace layout {

namespace {

using Index = std::uint32_t;

// The index is the zero-based position in the layout's own vector, so at("parking", 3) gives
// "parking 3" for parkings[3], whatever that spot's number is.
std::string at(const char* kind, std::size_t index) { return std::string(kind) + " " + std::to_string(index); }

// Index of the point added last. The list must not be empty, because the unsigned size() - 1 would
// wrap.
Index last_point(const Layout& l) { return static_cast<Index>(l.points.size() - 1); }
// Index of the path added last, to be asked for after add_path. Functions that add several paths
// count back from it.
std::size_t last_path(const Layout& l) { return l.paths.size() - 1; }

// One flag per point, set where a runway path starts or ends. The vector has the size of the point
// list at the time of the call, so a point added later has no flag in it.
std::vector<bool> runway_nodes(const Layout& l) {
  std::vector<bool> on(l.points.size(), false);
  for (const Path& p : l.paths)
    if (p.type == kRunwayPath) on[p.start] = on[p.end] = true;
  return on;
}

// Signed metres from the runway's centre along its axis: the two ends lie at minus and plus half
// the length.
double along(const Runway& r, Vec p) { return dot(p - r.centre, r.along()); }
// Signed metres from the centre line. Callers use the sign to tell on which side of the runway a
// hold-short point lies.
double across(const Runway& r, Vec p) { return dot(p - r.centre, r.across()); }

// An entry onto a runway: the runway node, the hold-short point before it
// and the taxiway junction behind that, with the two paths between them.
struct Entry {
  // Indices into the point list. `junction` stays 0 when no taxi path leads to the hold-short
  // point, and 0 is also a valid point.
  Index on = 0, hold = 0, junction = 0;
  // Indices into the path list: `to_runway` runs from hold to runway node, `to_taxiway` from
  // junction to hold. Erasing an earlier path makes them stale.
  std::size_t to_runway = 0, to_taxiway = 0;
  double x = 0;  // along the runway
};

// Recognises an entry by direction and type: a taxi path that starts at a hold-short point and
// ends at a runway node. A path drawn from the runway outwards is not found, nor is an entry whose
// hold point has been given another type, so callers fetch entries before changing either.
std::vector<Entry> entries(const Layout& l, std::size_t runway) {
  const Runway& r = l.runways[runway];
  const std::vector<bool> on_runway = runway_nodes(l);
  std::vector<Entry> found;
  for (std::size_t i = 0; i < l.paths.size(); ++i) {
    const Path& p = l.paths[i];
    if (p.type != kTaxi || l.points[p.start].type != kHoldShort || !on_runway[p.end]) continue;
    // The runway node may belong to another runway, so it must lie within half a metre of this
    // one's centre line. The position along the runway is not tested.
    if (std::fabs(across(r, l.points[p.end].at)) > 0.5) continue;
    // Designated initialisers leave `junction` and `to_taxiway` at 0 for the loop below to fill.
    Entry e{.on = p.end, .hold = p.start, .to_runway = i, .x = along(r, l.points[p.end].at)};
    // Looks for the taxi path that ends at the hold point, which leads back to the taxiway. If
    // several end there, the last one in the list wins.
    for (std::size_t k = 0; k < l.paths.size(); ++k)
      if (l.paths[k].type == kTaxi && l.paths[k].end == e.hold && k != i) {
        e.junction = l.paths[k].start;
        e.to_taxiway = k;
      }
    found.push_back(e);
  }
  // Order along the runway gives positions a meaning: front() and back() are the outermost
  // entries, and at(1) is the second from the negative end.
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.x < b.x; });
  return found;
}

// Runway `runway`'s runway paths, in order along it.
std::vector<std::size_t> chain(const Layout& l, std::size_t runway) {
  // A runway path carries its runway's number in number_or_name, and both that and the designator
  // must match. So a path given another number drops out of the chain, and edits that renumber
  // must ask for the chain first. The result holds path indices, with the one nearest the positive
  // end at back().
  const Runway& r = l.runways[runway];
  std::vector<std::size_t> paths;
  for (std::size_t i = 0; i < l.paths.size(); ++i)
    if (l.paths[i].type == kRunwayPath && l.paths[i].number_or_name == r.number &&
        l.paths[i].designator == r.designator)
      paths.push_back(i);
  // Sorting by the middle of a path makes the order independent of which way the path was drawn.
  auto middle = [&](std::size_t i) {
    return along(r, (l.points[l.paths[i].start].at + l.points[l.paths[i].end].at) * 0.5);
  };
  std::sort(paths.begin(), paths.end(), [&](std::size_t a, std::size_t b) { return middle(a) < middle(b); });
  return paths;
}

// A parking spot, the path that reaches it and the apron node it starts at.
struct Spot {
  // `parking` counts in the parking list and `path` in the path list, while `node` counts in the
  // point list.
  std::size_t parking = 0, path = 0;
  Index node = 0;
};

// The result is indexed by parking. A parking without a parking path keeps {0, 0, 0}, which reads
// as parking 0, so this belongs before an edit that adds an unlinked spot. With two parking paths
// to one spot, the later path is kept.
std::vector<Spot> spots(const Layout& l) {
  std::vector<Spot> found(l.parkings.size());
  for (std::size_t i = 0; i < l.paths.size(); ++i)
    if (l.paths[i].type == kParkingPath) found[l.paths[i].end] = {l.paths[i].end, i, l.paths[i].start};
  return found;
}

// The first apron's spots (the main runway's), in order along their row.
std::vector<Spot> first_row(const Layout& l) {
  // Spots belong to the first row if they share the type of parking 0. Nothing is sorted here: the
  // order along the row is the order of the parking indices. Callers index into the result
  // directly, some up to row[2], and so need a row that long.
  std::vector<Spot> all = spots(l), row;
  for (const Spot& s : all)
    if (l.parkings[s.parking].type == l.parkings[0].type) row.push_back(s);
  return row;
}

// The unit vector from the apron line towards the spots.
Vec outward(const Layout& l, const Spot& s) {
  // The spot must not lie on its node, as the division by the length would then have no direction
  // to give.
  const Vec d = l.parkings[s.parking].at - l.points[s.node].at;
  return d * (1.0 / length(d));
}

// Matches the two points in either direction. Parking paths are left out because their end is a
// parking index, which could equal a point's index by chance. Finding nothing throws, so a plant
// cannot quietly edit the wrong path.
std::size_t find_path(const Layout& l, Index a, Index b) {
  for (std::size_t i = 0; i < l.paths.size(); ++i)
    if (l.paths[i].type != kParkingPath &&
        ((l.paths[i].start == a && l.paths[i].end == b) || (l.paths[i].start == b && l.paths[i].end == a)))
      return i;
  throw std::logic_error("no path between the two points");
}

// A link of runway 0's parallel taxiway: its path and its two points, the
// first a junction of an entry.
struct Link {
  std::size_t path = 0;
  Index junction = 0, other = 0;
};

// Prefers a path between two junctions of runway 0's entries. If there is none, a second pass also
// takes a path from a junction to an ordinary point, which keeps the choice on the taxiway itself
// instead of the stretch to a hold point, a runway or the apron line.
Link taxiway_link(const Layout& l) {
  std::vector<bool> junction(l.points.size(), false), apron(l.points.size(), false);
  for (const Entry& e : entries(l, 0)) junction[e.junction] = true;
  for (const Spot& s : spots(l)) apron[s.node] = true;
  const std::vector<bool> on_runway = runway_nodes(l);
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < l.paths.size(); ++i) {
      const Path& p = l.paths[i];
      if (p.type != kTaxi) continue;
      // Tries the path both ways round, so that the junction is found at its start or its end and
      // is returned first.
      for (auto [a, b] : {std::pair{p.start, p.end}, std::pair{p.end, p.start}}) {
        // A hold-short point fails the kNormal test. Runway nodes and apron nodes can be kNormal
        // too, hence the two flag lookups.
        const bool plain = l.points[b].type == kNormal && !on_runway[b] && !apron[b];
        if (junction[a] && (junction[b] || (pass == 1 && plain))) return {i, a, b};
      }
    }
  throw std::logic_error("no taxiway link");
}

// Removes a point with the paths that use it; the later points move down.
void remove_point(Layout& l, Index gone) {
  // Rebuilds the path list with the indices corrected: when point 5 goes, a taxi path from 7 to 9
  // becomes one from 6 to 8. Any point index a caller still holds above `gone` is off by one
  // afterwards.
  std::vector<Path> kept;
  for (Path p : l.paths) {
    // The end of a parking path is a parking index, so it neither counts as a use of the point nor
    // moves down with the points.
    const bool uses = p.start == gone || (p.type != kParkingPath && p.end == gone);
    if (uses) continue;
    if (p.start > gone) --p.start;
    if (p.type != kParkingPath && p.end > gone) --p.end;
    kept.push_back(p);
  }
  l.paths = kept;
  l.points.erase(l.points.begin() + gone);
}

// A triangle of taxiway points `distance` metres beyond the first row's
// middle spot, its side 60 m: a part of the network of its own.
Index island(Layout& l, double distance) {
  // Closing the triangle gives each of its points two links, so none of them is a dead end. The
  // returned point is the corner nearest the row, in line with the middle spot.
  const std::vector<Spot> row = first_row(l);
  const Spot& s = row[row.size() / 2];
  // `side` is `out` turned by a right angle, so it runs parallel to the row.
  const Vec out = outward(l, s), side{out.y, -out.x};
  const Vec base = l.parkings[s.parking].at + out * distance;
  const Index a = l.add_point(kNormal, base), b = l.add_point(kNormal, base + side * 60.0);
  // 30 m sideways and 52 m outwards is about 60 m from both other corners, since the root of 30² +
  // 52² is 60.03.
  const Index c = l.add_point(kNormal, base + side * 30.0 + out * 52.0);
  l.add_path(kTaxi, a, b, 15, 0);
  l.add_path(kTaxi, b, c, 15, 0);
  l.add_path(kTaxi, c, a, 15, 0);
  return a;
}

// The apron line's last node and a point `distance` metres beyond it,
// along the line.
std::pair<Index, Vec> beyond_row(const Layout& l, double distance) {
  // The direction comes from the nodes of the last two spots, so the row needs at least two, at
  // different places.
  const std::vector<Spot> row = first_row(l);
  const Vec last = l.points[row.back().node].at, before = l.points[row[row.size() - 2].node].at;
  const Vec dir = (last - before) * (1.0 / length(last - before));
  return {row.back().node, last + dir * distance};
}

// --- Network structure -----------------------------------------------------

std::string dangling_index(Site& s) {
  // With 50 points the valid indices are 0 to 49, and the path ends at 53. at(1) throws if runway
  // 0 has fewer than two entries.
  const Entry e = entries(s.l, 0).at(1);
  s.l.add_path(kTaxi, e.junction, static_cast<Index>(s.l.points.size() + 3), 20, 0);
  return at("taxiway path", last_path(s.l));
}

// The record goes into `extra` beside the layout's own point list, and its single point starts
// counting at 0 again. It lies 120 m past the row and no path uses it, which is why the table also
// gives rule 9.
std::string duplicate_index(Site& s) {
  const auto [node, where] = beyond_row(s.l, 120);
  s.l.extra.push_back(taxiway_points_record({{.type = kNormal, .position = s.plane.point(where)}}));
  return "taxiway point 0 (a second TaxiwayPoint list)";
}

// The hold-short point before a junction.
Index hold_of(const Layout& l, Index junction) {
  // Searches the entries of runway 0 alone, which is enough for the junctions that taxiway_link
  // returns.
  for (const Entry& e : entries(l, 0))
    if (e.junction == junction) return e.hold;
  throw std::logic_error("no entry at that junction");
}

// Moves the taxiway link from the junction to a twin half a metre along it, then links the twin to
// the junction's hold point. The twin thus has two links of its own and is no dead end.
std::string doubled_nodes(Site& s) {
  const Link link = taxiway_link(s.l);
  const Vec j = s.l.points[link.junction].at, n = s.l.points[link.other].at;
  const Index twin = s.l.add_point(kNormal, j + (n - j) * (0.5 / length(n - j)));
  // The reference is used up before add_path appends to the same vector, which may move its
  // elements.
  Path& p = s.l.paths[link.path];
  (p.start == link.junction ? p.start : p.end) = twin;
  s.l.add_path(kTaxi, hold_of(s.l, link.junction), twin, 20, 0);
  return at("taxiway point", link.junction) + " and " + at("taxiway point", twin);
}

// For a link between two junctions, taxiway_link returns the path's start as `junction`, so the
// copy from `other` to `junction` runs the opposite way.
std::string duplicate_edge(Site& s) {
  const Link link = taxiway_link(s.l);
  s.l.add_path(kTaxi, link.other, link.junction, 20, 0);
  return at("taxiway path", link.path) + " and " + at("taxiway path", last_path(s.l));
}

std::string zero_length_edge(Site& s) {
  const Link link = taxiway_link(s.l);
  s.l.add_path(kTaxi, link.junction, link.junction, 20, 0);
  return at("taxiway path", last_path(s.l));
}

std::string crossing(Site& s) {
  // Two diagonals between the taxiway and the apron line, across one cell.
  const std::vector<Spot> row = first_row(s.l);
  // Collects the connectors from the taxiway to the row: taxi paths that end at a spot's node and
  // start at a point outside the row. Paths along the apron line start at a node of the row and
  // are left out.
  std::vector<std::pair<Index, Index>> links;  // taxiway node, apron node
  for (std::size_t i = 0; i < s.l.paths.size(); ++i)
    for (const Spot& spot : row)
      if (s.l.paths[i].type == kTaxi && s.l.paths[i].end == spot.node &&
          std::none_of(row.begin(), row.end(), [&](const Spot& o) { return o.node == s.l.paths[i].start; }))
        links.push_back({s.l.paths[i].start, spot.node});
  // Connectors T0 to A0 and T1 to A1 are the sides of a cell, and the new paths T0 to A1 and T1 to
  // A0 are its diagonals. They meet in the middle without a shared point. The layout needs at
  // least two connectors, with the first two next to each other.
  s.l.add_path(kTaxi, links[0].first, links[1].second, 15, 0);
  s.l.add_path(kTaxi, links[1].first, links[0].second, 15, 0);
  return at("taxiway path", last_path(s.l) - 1) + " and " + at("taxiway path", last_path(s.l));
}

std::string near_miss(Site& s) {
  // A stub that stops 2 m short of the apron line, between two spots.
  const std::vector<Spot> row = first_row(s.l);
  // The tip is the midpoint of the first two apron nodes, drawn back 2 m against the direction of
  // the spots, so it stops on the near side of the line.
  const Vec a = s.l.points[row[0].node].at, b = s.l.points[row[1].node].at;
  const Vec tip = (a + b) * 0.5 - outward(s.l, row[0]) * 2.0;
  // The stub starts at the taxiway point that feeds the first spot's node. The path along the
  // apron line may end at that node as well, so one that comes from the second spot's node is
  // passed over.
  Index taxiway = 0;
  for (const Path& p : s.l.paths)
    if (p.type == kTaxi && p.end == row[0].node && p.start != row[1].node) taxiway = p.start;
  const Index stub = s.l.add_point(kNormal, tip);
  s.l.add_path(kTaxi, taxiway, stub, 15, 0);
  return at("taxiway point", stub);
}

// Continues the apron line by 60 m from its last node. The new point has this one link.
std::string dead_end(Site& s) {
  const auto [node, where] = beyond_row(s.l, 60);
  const Index end = s.l.add_point(kNormal, where);
  s.l.add_path(kTaxi, node, end, 15, 0);
  return at("taxiway point", end);
}

// Lies 100 m beyond the middle spot of the row, clear of the spot itself, and gets no path.
std::string orphan_node(Site& s) {
  const std::vector<Spot> row = first_row(s.l);
  const Spot& spot = row[row.size() / 2];
  s.l.add_point(kNormal, s.l.parkings[spot.parking].at + outward(s.l, spot) * 100.0);
  return at("taxiway point", last_point(s.l));
}

// Names a single corner of the triangle to stand for the whole separate part.
std::string disconnected(Site& s) { return at("taxiway point", island(s.l, 400)); }

std::string unreachable_parking(Site& s) {
  // The triangle from island is a part of the network without a runway, and the new spot hangs on
  // its near corner.
  const Index a = island(s.l, 400);
  const std::vector<Spot> row = first_row(s.l);
  const Vec out = outward(s.l, row[0]);
  // Copying a spot of the row keeps its type, radius and heading, so the new one differs in place
  // and number alone.
  Parking p = s.l.parkings[row[0].parking];
  // The negative factor puts the spot 40 m from the corner on the side towards the row, outside
  // the triangle.
  p.at = s.l.points[a].at + out * -40.0;
  // Computed before the push: with 12 spots the new one gets number 13 and index 12. That number
  // is free as long as the spots are numbered from 1 without gaps.
  p.number = static_cast<std::uint32_t>(s.l.parkings.size() + 1);
  s.l.parkings.push_back(p);
  s.l.add_path(kParkingPath, a, static_cast<Index>(s.l.parkings.size() - 1), 15);
  return at("parking", s.l.parkings.size() - 1);
}

// A spot one pitch beyond the last of the first row, reached by nothing.
std::string unlinked_parking(Site& s) {
  // The row is read before the new spot is added, because spots() would report an unlinked parking
  // as parking 0.
  const std::vector<Spot> row = first_row(s.l);
  const Vec last = s.l.parkings[row.back().parking].at, before = s.l.parkings[row[row.size() - 2].parking].at;
  Parking p = s.l.parkings[row.back().parking];
  p.at = last + (last - before);
  p.number = static_cast<std::uint32_t>(s.l.parkings.size() + 1);
  s.l.parkings.push_back(p);
  return at("parking", s.l.parkings.size() - 1);
}

std::string wrong_path_kind(Site& s) {
  const Spot spot = first_row(s.l).at(1);
  // A taxi path's end counts points, so the old parking index cannot stay once the type changes. A
  // new point at the spot's centre takes its place. The spot then has no parking path and the
  // point just one link, which matches rules 12 and 8 in the table.
  const Index onto = s.l.add_point(kNormal, s.l.parkings[spot.parking].at);
  s.l.paths[spot.path].type = kTaxi;
  s.l.paths[spot.path].end = onto;
  return at("taxiway path", spot.path) + " to " + at("parking", spot.parking);
}

// The second spot keeps its own path and gets another from the third spot's node.
std::string parking_two_links(Site& s) {
  const std::vector<Spot> row = first_row(s.l);
  s.l.add_path(kParkingPath, row[2].node, static_cast<Index>(row[1].parking), 15);
  return at("parking", row[1].parking);
}

// Splits the apron line between the second and third spot 4 m from the second. The existing path
// becomes the short piece and keeps its index; a new path covers the rest under the same name, so
// the line stays connected.
std::string short_edge(Site& s) {
  const std::vector<Spot> row = first_row(s.l);
  const std::size_t link = find_path(s.l, row[1].node, row[2].node);
  const Vec a = s.l.points[row[1].node].at, b = s.l.points[row[2].node].at;
  const Index mid = s.l.add_point(kNormal, a + (b - a) * (4.0 / length(b - a)));
  // Both ends are set because find_path may have matched the path in the opposite direction.
  s.l.paths[link].start = row[1].node;
  s.l.paths[link].end = mid;
  s.l.add_path(kTaxi, mid, row[2].node, 15, s.l.paths[link].number_or_name);
  return at("taxiway path", link);
}

// Builds a narrow loop so that the long paths come without a dead end. From e, 60 m past the row,
// f lies 2100 m out, and g is 4 × 60 = 240 m beside f. The way back from g to e is then about 2114
// m.
std::string long_edge(Site& s) {
  const auto [node, where] = beyond_row(s.l, 60);
  const std::vector<Spot> row = first_row(s.l);
  const Vec out = outward(s.l, row.back());
  const Index e = s.l.add_point(kNormal, where);
  const Index f = s.l.add_point(kNormal, where + out * 2100.0);
  const Index g = s.l.add_point(kNormal, where + out * 2100.0 + (where - s.l.points[node].at) * 4.0);
  s.l.add_path(kTaxi, node, e, 15, 0);
  s.l.add_path(kTaxi, e, f, 15, 0);
  s.l.add_path(kTaxi, f, g, 15, 0);
  s.l.add_path(kTaxi, g, e, 15, 0);
  // Of the four paths added, e to f is third from last and g to e is last. The connector from the
  // row and the 240 m path from f to g are short and go unnamed.
  return at("taxiway path", last_path(s.l) - 2) + " and " + at("taxiway path", last_path(s.l));
}

// --- Runways and their paths -----------------------------------------------

std::uint32_t absent_number(const Layout& l) {
  // Returns the lowest free number, counting from 1. It depends only on the runways, so repeated
  // calls agree until one of those changes.
  for (std::uint32_t n = 1;; ++n)
    if (std::none_of(l.runways.begin(), l.runways.end(), [n](const Runway& r) {
          // The far end's number is not stored in the runway but derived from its heading, so it
          // has to be ruled out separately.
          return r.number == n || runway_number(r.heading + 180) == n;
        }))
      return n;
}

// The chain is taken first, since a path with the new number no longer belongs to runway 0. Its
// designator stays as it was.
std::string absent_runway(Site& s) {
  const std::size_t end = chain(s.l, 0).back();
  s.l.paths[end].number_or_name = absent_number(s.l);
  return at("taxiway path", end);
}

// Edits nothing: the fault comes from the plan, whose bare_runway is set to 1 by the table row's
// shape.
std::string bare_runway(Site&) { return at("runway", 1); }

std::string path_off_runway(Site& s) {
  const Runway& r = s.l.runways[0];
  const Path& end = s.l.paths[chain(s.l, 0).back()];
  // Picks the outer end of the last path, whichever way it was drawn.
  const Index node = along(r, s.l.points[end.end].at) > along(r, s.l.points[end.start].at) ? end.end : end.start;
  // Moves the shared point, so any path that uses it follows. On a 2000 m runway it goes to 1025 m
  // from the centre, still on the centre line.
  s.l.points[node].at = r.at(r.length / 2 + 25, 0);
  return at("taxiway point", node);
}

std::string path_off_centreline(Site& s) {
  const Entry e = entries(s.l, 0).at(2);
  const Runway& r = s.l.runways[0];
  // Shifts the node away from the hold-short point, so the entry path gets longer and the node
  // does not come nearer to the hold line.
  const double away = across(r, s.l.points[e.hold].at) > 0 ? -1 : 1;
  s.l.points[e.on].at = s.l.points[e.on].at + r.across() * (8.0 * away);
  return at("taxiway point", e.on);
}

std::string path_not_parallel(Site& s) {
  const Runway& r = s.l.runways[0];
  const std::size_t end = chain(s.l, 0).back();
  Path& p = s.l.paths[end];
  const Index inner = along(r, s.l.points[p.start].at) < along(r, s.l.points[p.end].at) ? p.start : p.end;
  const Index outer = inner == p.start ? p.end : p.start;
  // 4 m sideways over 20 m along is an angle of about 11.3 degrees.
  const Index bend = s.l.add_point(kNormal, s.l.points[inner].at + r.along() * 20.0 + r.across() * 4.0);
  p.start = inner;
  p.end = bend;
  // The second piece keeps the runway's number and designator, so both pieces still belong to the
  // chain and the fault is the angle, not a gap.
  s.l.add_path(kRunwayPath, bend, outer, r.width, r.number, r.designator);
  return at("taxiway path", end) + " and " + at("taxiway path", last_path(s.l));
}

std::string chain_broken(Site& s) {
  const std::vector<std::size_t> paths = chain(s.l, 0);
  // Takes a path from the middle, so that with three or more paths there are remaining ones on
  // both sides of the gap. Later path indices move down, and the result names the runway instead.
  const std::size_t gone = paths[paths.size() / 2];
  s.l.paths.erase(s.l.paths.begin() + static_cast<std::ptrdiff_t>(gone));
  return at("runway", 0);
}

// The runway grows about its centre while its paths stay: from 1000 m to 1400 m, it reaches 200 m
// further at both ends.
std::string chain_short(Site& s) {
  s.l.runways[0].length *= 1.4;
  return at("runway", 0);
}

// Puts a point into the entry path 3 m inside the runway's edge on the hold point's side. With a
// width of 45 m that is 19.5 m from the centre line.
std::string node_on_runway(Site& s) {
  const Entry e = entries(s.l, 0).at(1);
  const Runway& r = s.l.runways[0];
  const double side = across(r, s.l.points[e.hold].at) > 0 ? 1 : -1;
  const Index inside = s.l.add_point(kNormal, s.l.points[e.on].at + r.across() * (side * (r.width / 2 - 3)));
  // The entry path now stops at the new point and a second path goes on to the runway node, so the
  // entry stays connected.
  s.l.paths[e.to_runway].end = inside;
  s.l.add_path(kTaxi, inside, e.on, s.l.paths[e.to_runway].width, s.l.paths[e.to_runway].number_or_name);
  return at("taxiway point", inside);
}

// The hold point stays in place and linked, and only its type changes. The entry is looked up
// first because entries() finds it by that type.
std::string no_hold_short(Site& s) {
  const Entry e = entries(s.l, 0).at(1);
  s.l.points[e.hold].type = kNormal;
  return at("taxiway path", e.to_runway);
}

// Moves entry 1's hold-short point to `lateral` metres from the centre line.
std::string move_hold(Site& s, double lateral) {
  // Sets the hold point straight across from its runway node, on the side where it was, so a
  // slanting entry becomes square to the runway.
  const Entry e = entries(s.l, 0).at(1);
  const Runway& r = s.l.runways[0];
  const double side = across(r, s.l.points[e.hold].at) > 0 ? 1 : -1;
  s.l.points[e.hold].at = s.l.points[e.on].at + r.across() * (side * lateral);
  return at("taxiway point", e.hold);
}

// On a runway 45 m wide this is 18.5 m from the centre line, 4 m inside the edge.
std::string hold_on_runway(Site& s) { return move_hold(s, s.l.runways[0].width / 2 - 4); }
// On a runway 45 m wide this is 37.5 m from the centre line.
std::string hold_too_close(Site& s) { return move_hold(s, s.l.runways[0].width / 2 + 15); }

// The entry's proper hold point is left alone. The runway node that becomes a second one lies on
// the centre line, which also touches rules 28 and 29 as the table lists.
std::string hold_is_runway_node(Site& s) {
  const Entry e = entries(s.l, 0).at(1);
  s.l.points[e.on].type = kHoldShort;
  return at("taxiway point", e.on);
}

// Leaves the hold point with its path to the runway. Erasing shifts later path indices, but the
// result names a point, and those do not move.
std::string hold_dead_end(Site& s) {
  const Entry e = entries(s.l, 0).at(1);
  s.l.paths.erase(s.l.paths.begin() + static_cast<std::ptrdiff_t>(e.to_taxiway));
  return at("taxiway point", e.hold);
}

std::string no_runway_exit(Site& s) {
  // Every entry but the first and the last goes, hold-short point and all.
  std::vector<Entry> list = entries(s.l, 0);
  std::vector<Index> holds;
  // Writing i + 1 < size() instead of i < size() - 1 avoids unsigned wrap for an empty list.
  for (std::size_t i = 1; i + 1 < list.size(); ++i) holds.push_back(list[i].hold);
  // Sorts in descending order, as remove_point moves later points down. With holds 8 and 12,
  // removing 8 first would turn 12 into 11, and the next call would delete the wrong point.
  std::sort(holds.rbegin(), holds.rend());
  for (Index h : holds) remove_point(s.l, h);
  return at("runway", 0);
}

// Copies the runway record alone; no paths or starts are added for the copy.
std::string duplicate_runway(Site& s) {
  s.l.runways.push_back(s.l.runways[0]);
  return at("runway", 0) + " and " + at("runway", s.l.runways.size() - 1);
}

// Gives runway 1, its runway paths and its starts another number or
// designator.
void rename_runway(Layout& l, std::uint32_t number, std::uint32_t designator) {
  // The order matters: chain() and the comparisons with the starts use the runway's present number
  // and designator, so the runway itself is changed last.
  Runway& r = l.runways[1];
  for (std::size_t i : chain(l, 1)) {
    l.paths[i].number_or_name = number;
    l.paths[i].designator = designator;
  }
  // The opposite end's number comes from the heading, which this function leaves alone.
  const std::uint32_t other = runway_number(r.heading + 180);
  for (Start& st : l.starts) {
    if (st.number == r.number && st.designator == r.designator) {
      st.number = number;
      st.designator = designator;
    } else if (st.number == other && st.designator == r.designator) {
      // Gives the opposite number within 1 to 36: 9 becomes 27, 27 becomes 9 and 36 becomes 18.
      // Numbers above 36 have no such opposite and are used for both ends.
      st.number = number > 36 ? number : (number + 17) % 36 + 1;
      st.designator = designator;
    }
  }
  r.number = number;
  r.designator = designator;
}

std::string number_vs_heading(Site& s) {
  // Adds 5 with a wrap after 36, so 9 becomes 14 and 34 becomes 3. Paths and starts follow, which
  // leaves the unchanged heading as the one thing that disagrees.
  rename_runway(s.l, (s.l.runways[1].number + 4) % 36 + 1, s.l.runways[1].designator);
  return at("runway", 1);
}

std::string bad_designator(Site& s) {
  // Keeps the number and passes the designator to paths and starts as well, so they still match
  // the runway.
  rename_runway(s.l, s.l.runways[1].number, 9);
  return at("runway", 1);
}

// Two records of 0.6 times the length add up to 1.2: on a 2000 m runway, 1200 m from each end.
std::string thresholds_overlap(Site& s) {
  Runway& r = s.l.runways[0];
  for (std::uint32_t id : {5u, 6u})
    r.nested.push_back(runway_extension_record({.id = id,
                                                .surface = kConcrete,
                                                .length = static_cast<float>(0.6 * r.length),
                                                .width = static_cast<float>(r.width)}));
  return at("runway", 0);
}

// Across the field's runway, so that its number is its own.
std::string dummy_runway(Site& s) {
  Runway d = s.l.runways[0];
  // Uses the old heading, so it has to come before the turn by 90 degrees: the strip lies 500 m to
  // the side of runway 0.
  d.centre = d.at(0, -500);
  d.heading = std::fmod(d.heading + 90, 360.0);
  d.number = runway_number(d.heading);
  d.length = 8;
  d.width = 8;
  d.surface = kGrass;
  d.markings = d.lights = 0;
  // Drops the nested records copied from runway 0, which describe a full-size runway.
  d.nested.clear();
  s.l.runways.push_back(d);
  // Both starts use the new centre and heading. 3 m either way from the centre stays within the
  // strip's half length of 4 m.
  s.l.starts.push_back({.number = d.number, .type = 1, .at = d.at(-3, 0), .heading = d.heading});
  s.l.starts.push_back({.number = runway_number(d.heading + 180), .type = 1, .at = d.at(3, 0),
                        .heading = std::fmod(d.heading + 180, 360.0)});
  return at("runway", s.l.runways.size() - 1);
}

// Measures 20 km across from runway 0 and draws a small triangular apron there.
std::string far_element(Site& s) {
  const Vec far = s.l.runways[0].at(0, -20000);
  s.l.aprons.push_back({far, far + Vec{60, 0}, far + Vec{30, 50}});
  return at("apron", s.l.aprons.size() - 1);
}

// --- Parking, frequencies, names, aprons ----------------------------------

std::string parkings_overlap(Site& s) {
  const std::vector<Spot> row = first_row(s.l);
  Parking& p = s.l.parkings[row[1].parking];
  const Parking& q = s.l.parkings[row[2].parking];
  // Slides the second spot along the line towards the third until the centres are 0.4 radii apart:
  // 8 m for a radius of 20 m. The two centres must differ beforehand, or there is no direction.
  p.at = q.at + (p.at - q.at) * (0.4 * q.radius / length(p.at - q.at));
  return at("parking", row[1].parking) + " and " + at("parking", row[2].parking);
}

std::string duplicate_parking(Site& s) {
  const std::vector<Spot> row = first_row(s.l);
  // Both spots come from first_row and so share a type already; copying the number completes the
  // match.
  s.l.parkings[row[2].parking].number = s.l.parkings[row[1].parking].number;
  return at("parking", row[1].parking) + " and " + at("parking", row[2].parking);
}

std::string tiny_parking(Site& s) {
  const std::size_t spot = first_row(s.l).at(1).parking;
  s.l.parkings[spot].radius = 5;
  return at("parking", spot);
}

std::string heavy_gate_small_field(Site& s) {
  const std::size_t spot = first_row(s.l).at(1).parking;
  s.l.parkings[spot].type = kGateHeavy;
  return at("parking", spot);
}

std::string repeated_airline(Site& s) {
  const std::size_t spot = first_row(s.l).at(1).parking;
  s.l.parkings[spot].airlines = {"HPA", "HPA"};
  return at("parking", spot);
}

std::string unknown_parking_type(Site& s) {
  const std::size_t spot = first_row(s.l).at(1).parking;
  s.l.parkings[spot].type = 14;
  return at("parking", spot);
}

std::string tower_without_parking(Site& s) {
  s.l.parkings.clear();
  // Parking paths must go together with the parkings, since their ends would index an empty list.
  std::erase_if(s.l.paths, [](const Path& p) { return p.type == kParkingPath; });
  return "parking (none)";
}

// Returns the first frequency of the type and throws if there is none, so the plan has to provide
// it.
std::size_t com_of(const Layout& l, std::uint32_t type) {
  for (std::size_t i = 0; i < l.coms.size(); ++i)
    if (l.coms[i].type == type) return i;
  throw std::logic_error("no such frequency");
}

std::string com_range(Site& s) {
  // 140 MHz lies above the aviation voice band, which ends just below 137 MHz.
  s.l.coms[com_of(s.l, kUnicom)].hz = 140000000;
  return at("com", com_of(s.l, kUnicom));
}

std::string com_raster(Site& s) {
  // The neighbouring steps of 25 kHz are 122.800 and 122.825 MHz.
  s.l.coms[com_of(s.l, kUnicom)].hz = 122810000;
  return at("com", com_of(s.l, kUnicom));
}

std::string com_duplicate(Site& s) {
  s.l.coms[com_of(s.l, kGround)].hz = s.l.coms[com_of(s.l, kTower)].hz;
  return at("com", com_of(s.l, kTower)) + " and " + at("com", com_of(s.l, kGround));
}

std::string ground_without_tower(Site& s) {
  // The ground frequency is looked up after this, because erasing the tower can move it down by
  // one.
  s.l.coms.erase(s.l.coms.begin() + static_cast<std::ptrdiff_t>(com_of(s.l, kTower)));
  return at("com", com_of(s.l, kGround));
}

std::string tiny_helipad(Site& s) {
  // Needs a helipad in the layout, which the table row's shape asks for.
  s.l.helipads[0].width = 0.5;
  return at("helipad", 0);
}

std::string empty_name(Site& s) {
  s.name.clear();
  return "airport name";
}

std::string taxi_name_index(Site& s) {
  const Entry e = entries(s.l, 0).at(1);
  // With 5 names the valid indices are 0 to 4, and the path gets 7.
  s.l.paths[e.to_taxiway].number_or_name = static_cast<std::uint32_t>(s.l.names.size() + 2);
  return at("taxiway path", e.to_taxiway);
}

std::string apron_bow_tie(Site& s) {
  // An outline 0-1-2-3 becomes 0-2-1-3, whose sides 0-2 and 1-3 are the diagonals of the former
  // four-sided shape and cross. A triangle would merely change direction.
  std::swap(s.l.aprons[0][1], s.l.aprons[0][2]);
  return at("apron", 0);
}

std::string two_deletes(Site& s) {
  // One record goes into the site's deletes and one into the layout's extra records, so the two
  // sit in separate lists.
  s.deletes.push_back(delete_airport_record({}));
  s.l.extra.push_back(delete_airport_record({}));
  return "delete 0 and delete 1";
}

// --- Rules no other checker has --------------------------------------------

// The ILS of runway 0's primary end, `distance` metres along it from the
// centre.
Bytes ils_at(Site& s, double distance) {
  // Puts the localizer, glide slope and DME at a single point on the centre line. A distance above
  // half the length lies past the far end. The ident replaces the airport's first letter by I, so
  // KABC gives IABC.
  const Runway& r = s.l.runways[0];
  const LatLon p = s.plane.point(r.at(distance, 0));
  return ils_record({.flags = 0x1C, .lat = p.lat, .lon = p.lon, .alt_mm = s.alt_mm, .frequency_hz = 109500000,
                     .range_m = 50000.0f, .ident = "I" + s.ident.substr(1), .region = "K4",
                     .heading = static_cast<float>(r.heading), .width = 5.0f, .gs_lat = p.lat, .gs_lon = p.lon,
                     .gs_alt_mm = s.alt_mm, .gs_range_m = 50000.0f, .gs_pitch = 3.0f, .dme_lat = p.lat,
                     .dme_lon = p.lon, .dme_alt_mm = s.alt_mm, .dme_range_m = 50000.0f, .name = "ILS"});
}

std::string ils_on_runway(Site& s) {
  // The far end is at 0.5 of the length, so on a 3000 m runway the ILS stands 600 m short of it.
  s.navaids.push_back(ils_at(s, 0.3 * s.l.runways[0].length));
  return at("runway", 0) + " ils";
}

std::string start_missing(Site& s) {
  const Runway& r = s.l.runways[0];
  const std::uint32_t other = runway_number(r.heading + 180);
  // Removes the starts of type 1 that carry the far end's number; the designator is not compared.
  std::erase_if(s.l.starts, [other](const Start& st) { return st.type == 1 && st.number == other; });
  return at("runway", 0) + " end " + std::to_string(other);
}

std::string start_off_runway(Site& s) {
  // Moves the first start sideways without changing its heading or number.
  s.l.starts[0].at = s.l.starts[0].at + s.l.runways[0].across() * 40.0;
  return at("start", 0);
}

std::string delete_all_taxiways_alone(Site& s) {
  // The table plants this in a shape without a taxi network, so the airport brings no taxiways to
  // replace the deleted ones.
  s.deletes.push_back(delete_airport_record({.flags = 0x80}));
  return "delete 0";
}

std::string delete_nothing_there(Site& s) {
  // Uses a number that none of this airport's runways has at either end.
  s.deletes.push_back(delete_airport_record({.runways = {{.surface = kConcrete, .number = absent_number(s.l)}}}));
  return "delete 0 runway " + std::to_string(absent_number(s.l));
}

std::string approach_absent_runway(Site& s) {
  s.l.extra.push_back(approach_record({.runway = absent_number(s.l), .type = 4, .fix = pack_fix(4, "FIXA"),
                                       .fix_region = "K4", .altitude = 600, .heading = 90, .missed_altitude = 900}));
  return "approach 0";
}

std::string marker_off_ils(Site& s) {
  const Runway& r = s.l.runways[0];
  // Sets the ILS properly, 300 m past the far end on the centre line, so that the marker is the
  // one thing out of place.
  s.navaids.push_back(ils_at(s, r.length / 2 + 300));
  // 8 km before the centre on the approach side, and 1 km to the side of the centre line.
  const LatLon m = s.plane.point(r.at(-8000, 1000));
  // Scales the heading to a byte, where 360 degrees would be 255, and cuts off the fraction: 90
  // degrees gives 63.
  s.markers.push_back(marker_record({.heading_byte = static_cast<std::uint32_t>(r.heading / 360.0 * 255.0), .kind = 2,
                                     .lat = m.lat, .lon = m.lon, .alt_mm = s.alt_mm,
                                     .ident_word = pack_ident(s.ident.substr(1, 2), 0x47),
                                     .region_word = pack_region("K4")}));
  return "marker 0";
}

std::string ils_hold_without_ils(Site& s) {
  const Entry e = entries(s.l, 0).front();
  // Changes the type of the first entry's hold point and adds no ILS. entries() matches
  // kHoldShort, so it would not find this entry again.
  s.l.points[e.hold].type = kIlsHoldShort;
  return at("taxiway point", e.hold);
}

std::string path_names_other_runway(Site& s) {
  const std::size_t end = chain(s.l, 0).back();
  // Number and designator both change, so the path joins runway 1's chain while still lying on
  // runway 0, whose own chain loses its end. The table's extra rules 21 and 24 fit those two
  // effects.
  s.l.paths[end].number_or_name = s.l.runways[1].number;
  s.l.paths[end].designator = s.l.runways[1].designator;
  return at("taxiway path", end);
}

std::string parking_faces_away(Site& s) {
  const std::size_t spot = first_row(s.l).at(1).parking;
  // fmod keeps the result below 360: 270 becomes 90.
  s.l.parkings[spot].heading = std::fmod(s.l.parkings[spot].heading + 180, 360.0);
  return at("parking", spot);
}

std::string all_runways_closed(Site& s) {
  // The bits are added to the markings already there. The text returned below is fixed and fits an
  // airport with two runways.
  for (Runway& r : s.l.runways) r.markings |= 0x0200 | 0x0400;
  return "runway 0 and runway 1";
}

// kMedium takes PlantShape's defaults, and the other two change the size alone.
constexpr PlantShape kMedium{};
constexpr PlantShape kSmall{.size = 0};
constexpr PlantShape kLarge{.size = 2};

// A row holds the planted rule's number, the numbers of further rules separated by commas, the
// shape to build, the function that edits it and a description. The shape must supply what the
// function reaches for, such as a second runway, a helipad or a tower frequency, as several
// functions index without a check.
const Plant kPlants[] = {
    {"1", "", kMedium, dangling_index, "a taxi path to a point that is not there"},
    {"2", "9", kMedium, duplicate_index, "a second TaxiwayPoint list, whose one point has index 0 again"},
    {"3", "", kMedium, doubled_nodes, "a taxiway point 0.5 m from another, both linked"},
    {"4", "", kMedium, duplicate_edge, "a second taxi path between two points, the other way"},
    {"5", "", kMedium, zero_length_edge, "a taxi path from a point to itself"},
    {"6", "", kMedium, crossing, "two taxi paths that cross without a point"},
    {"7", "8", kMedium, near_miss, "a taxi path that stops 2 m short of another"},
    {"8", "", kMedium, dead_end, "a taxi path to a point that leads nowhere"},
    {"9", "", kMedium, orphan_node, "a taxiway point no path uses"},
    {"10", "", kMedium, disconnected, "a triangle of taxi paths joined to nothing"},
    {"11", "10", kMedium, unreachable_parking,
     "a parking spot reached only from a part of the network without runways"},
    {"12", "", kMedium, unlinked_parking, "a parking spot no parking path reaches"},
    {"13", "8,12", kMedium, wrong_path_kind, "a parking spot reached by a taxi path instead of a parking path"},
    {"14", "", kMedium, parking_two_links, "a parking spot on two parking paths"},
    {"15", "", kMedium, short_edge, "a taxi path of 4 m"},
    {"16", "", kMedium, long_edge, "two taxi paths of 2.1 km"},
    {"19", "c12", kMedium, absent_runway, "a runway path that names a runway the airport does not have"},
    {"20", "", {.bare_runway = 1}, bare_runway, "an open runway without runway paths in a taxi network"},
    {"21", "", kMedium, path_off_runway, "a runway path's end 25 m past its runway's end"},
    {"22", "", kMedium, path_off_centreline, "a runway node 8 m off the centre line"},
    {"23", "", kMedium, path_not_parallel, "a runway path 11 degrees off its runway's heading"},
    {"24", "", kMedium, chain_broken, "a gap in the runway paths of a runway"},
    {"25", "", kSmall, chain_short, "a runway 40 % longer than its runway paths"},
    {"26", "", kMedium, node_on_runway, "a taxiway point of an entry inside the runway"},
    {"27", "", kMedium, no_hold_short, "an entry onto a runway without a hold-short point"},
    {"28", "26,29", kMedium, hold_on_runway, "a hold-short point inside the runway"},
    {"29", "", kMedium, hold_too_close, "a hold-short point 15 m beyond the runway's edge"},
    {"30", "28,29", kMedium, hold_is_runway_node, "a runway node that is a hold-short point"},
    {"31", "8", kMedium, hold_dead_end, "a hold-short point with one link"},
    {"32", "", kMedium, no_runway_exit, "a runway whose only entries are at its ends"},
    {"33", "", kSmall, duplicate_runway, "a runway given twice"},
    {"34", "", kMedium, number_vs_heading, "a runway numbered 50 degrees off its heading"},
    {"35", "", kMedium, bad_designator, "a runway with designator 9"},
    {"36", "", kMedium, thresholds_overlap, "offset thresholds longer than the runway together"},
    {"37", "", {.size = 0, .network = false}, dummy_runway, "a grass runway 8 m long (an ATC dummy)"},
    {"38", "", kMedium, far_element, "an apron 20 km from the airport"},
    {"39", "", kMedium, parkings_overlap, "a parking spot whose centre lies inside another"},
    {"40", "", kMedium, duplicate_parking, "two parking spots of one name and number"},
    {"41", "", kMedium, tiny_parking, "a parking spot of 5 m radius"},
    {"42", "", kSmall, heavy_gate_small_field, "a GATE_HEAVY spot at a field with a 900 m grass runway"},
    {"43", "", kMedium, repeated_airline, "a parking spot with one airline code twice"},
    {"44", "", kMedium, unknown_parking_type, "a parking spot of type 14, which has no word"},
    {"45", "", kMedium, tower_without_parking, "a tower frequency at an airport without parking"},
    {"46", "", kMedium, com_range, "a unicom on 140.000 MHz"},
    {"47", "", kMedium, com_raster, "a unicom on 122.810 MHz, off the 25 kHz raster"},
    {"48", "", kMedium, com_duplicate, "ground on the tower's frequency"},
    {"49", "", kMedium, ground_without_tower, "a ground frequency without a tower"},
    {"50", "", {.helipad = true}, tiny_helipad, "a helipad 0.5 m wide"},
    {"51", "", kMedium, empty_name, "an airport without a name"},
    {"52", "", kMedium, taxi_name_index, "a taxi path whose name index is past the taxi names"},
    {"53", "", kMedium, apron_bow_tie, "an apron whose outline crosses itself"},
    {"54", "", kMedium, two_deletes, "two DeleteAirport records"},
    {"c3", "", kLarge, ils_on_runway, "an ILS on its runway, short of the far end"},
    {"c4", "", kMedium, start_missing, "a runway end without a start"},
    {"c5", "", kMedium, start_off_runway, "a start 40 m beside its runway"},
    {"c7",
     "",
     {.size = 1, .network = false},
     delete_all_taxiways_alone,
     "deleteAllTaxiways in an airport without a taxi network"},
    {"c8", "", kMedium, delete_nothing_there, "a delete of a runway no lower layer has"},
    {"c9", "", kMedium, approach_absent_runway, "an approach to a runway the airport does not have"},
    {"c10", "", kLarge, marker_off_ils, "an outer marker 1 km off its ILS's centre line"},
    {"c11", "", kMedium, ils_hold_without_ils, "an ILS hold-short point at a runway without an ILS"},
    {"c12", "21,24", kMedium, path_names_other_runway, "a runway path on one runway that names the other"},
    {"c13", "", kMedium, parking_faces_away, "a parking spot that faces away from its parking path"},
    {"c15", "", kMedium, all_runways_closed, "an airport with parking whose runways are all closed"},
};

}  // namespace

// The span refers to a static table and stays valid for the whole run.
std::span<const Plant> airport_plants() { return kPlants; }

// Turns a row's shape into a plan. The random generator is used for the frequencies alone, so the
// same generator state and arguments give the same frequencies.
Plan plant_plan(const PlantShape& shape, double heading, Rng& rng) {
  Plan plan{.size = shape.size, .heading = heading, .runways = runway_places(shape.size, heading)};
  // Gives 1, 2 or 4 frequencies for sizes 0, 1 and 2. Draws from 0 to 759 in steps of 25 kHz cover
  // 118.000 to 136.975 MHz.
  for (int i = 0; i < 1 + shape.size + (shape.size == 2); ++i)
    plan.com_hz.push_back(118000000 + 25000 * static_cast<std::int32_t>(rng.below(760)));
  plan.helipad = shape.helipad;
  // The place is set whether or not the shape asks for a helipad: 450 m from the origin, 200
  // degrees round from the runway heading.
  plan.helipad_at = heading_vector(heading + 200) * 450.0;
  plan.network = shape.network;
  plan.bare_runway = shape.bare_runway;
  return plan;
}

// By the numbers of the checks' notes, as the plants and the library's
// own plants name them.  55, an airport redone far from the stock one it
// deletes, shows as the stock parts its delete leaves 25 NM away.
constexpr PlantedRule kPlantedRules[] = {
    {"1", "path-dangling-index", true},
    {"2", "duplicate-index", true},
    {"3", "doubled-nodes", true},
    {"4", "duplicate-path", true},
    {"5", "zero-length-path", true},
    {"6", "paths-cross", true},
    {"7", "near-miss-junction", true},
    {"8", "dead-end", true},
    {"9", "orphan-point", true},
    {"10", "disconnected-network", true},
    {"11", "parking-unreachable", true},
    {"12", "parking-not-linked", true},
    {"13", "parking-path-kind", true},
    {"14", "parking-many-links", true},
    {"15", "short-path", true},
    {"16", "long-path", true},
    {"19", "runway-path-unknown-runway", true},
    {"20", "runway-without-paths", true},
    {"21", "runway-path-off-runway", true},
    {"22", "runway-path-off-centreline", true},
    {"23", "runway-path-not-parallel", true},
    {"24", "runway-chain-broken", true},
    {"25", "runway-chain-short", true},
    {"26", "taxi-node-on-runway", true},
    {"27", "runway-entry-without-hold-short", true},
    {"28", "hold-short-on-runway", true},
    {"29", "hold-short-too-close", true},
    {"30", "hold-short-runway-node", true},
    {"31", "hold-short-dead-end", true},
    {"32", "runway-no-exit", true},
    {"33", "runway-duplicate", true},
    {"34", "runway-number-heading", true},
    {"35", "runway-number-range", true},
    {"36", "runway-thresholds-overlap", true},
    {"37", "runway-tiny", true},
    {"38", "element-far", true},
    {"39", "parking-overlap", true},
    {"40", "parking-duplicate", true},
    {"41", "parking-radius", true},
    {"42", "parking-too-large", true},
    {"43", "parking-airline-codes", true},
    {"44", "parking-name-type", true},
    {"45", "tower-without-parking", true},
    {"46", "com-range", true},
    {"47", "com-raster", true},
    {"48", "com-shared", true},
    {"49", "ground-without-tower", true},
    {"50", "helipad-size", true},
    {"51", "airport-name", true},
    {"52", "taxi-name-index", true},
    {"53", "apron-self-crossing", true},
    {"54", "delete-repeated", true},
    {"55", "element-far", false},
    {"c3", "ils-off-centreline", true},
    {"c4", "runway-end-without-start", true},
    {"c5", "start-off-runway", true},
    {"c6", "runways-kept-under-addon", false},
    {"c7", "delete-without-replacement", true},
    {"c8", "delete-unmatched", false},
    {"c9", "approach-runway-missing", true},
    {"c10", "marker-off-ils", true},
    {"c11", "ils-hold-short-without-ils", true},
    {"c12", "runway-path-wrong-runway", true},
    {"c13", "parking-faces-away", true},
    {"c15", "runways-all-closed", true},
    {"L1", "addon-parking-wiped", false},
    {"L2", "defined-twice-in-area", false},
};

// Compares the whole number as text, so "3" and "c3" are different rules. Returns a pointer into
// the static table, or null for a number not listed, which callers have to test for.
const PlantedRule* planted_rule(std::string_view number) {
  for (const PlantedRule& r : kPlantedRules)
    if (number == r.number) return &r;
  return nullptr;
}

}  // namespace layout
