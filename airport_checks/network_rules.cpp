// The rules of the taxiway network's structure: indices, nodes, links,
// crossings and what AI can reach.  Those of the runway paths and hold
// shorts are in network_runway_rules.cpp.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "airport_checks/checks.h"
#include "airport_checks/network_support.h"

namespace airport_checks {

namespace {

// The rule descriptions below repeat these limits as plain text, such as "1 m" or "7 m up to 15 m
// wide, else 10 m". Nothing ties the two together, so a changed number needs its text changed as
// well.
constexpr double kDoubledNodeDistance = 1.0;  // metres
// Metres, like the other distances here. It divides two rules: a link under 0.1 m goes to
// zero-length-path, and short-path starts at 0.1 m, so one link is not reported by both.
constexpr double kZeroLength = 0.1;
// Two links that cross this close to an end of either are taken to meet there.
constexpr double kCrossingClearance = 1.0;
// A share of the other link's width, with the minimum below it in metres: a link 20 m wide is
// searched to 12 m, while one of 4 m would give 2.4 m and gets 3 m.
constexpr double kNearMissWidthShare = 0.6;
constexpr double kNearMissMinimum = 3.0;
// No taxiway is wider; a wider width in a file does not widen the search.
constexpr double kWidestPath = 100.0;
constexpr double kShortPathNarrow = 7.0;
constexpr double kShortPathWide = 10.0;
constexpr double kNarrowPathWidth = 15.0;
constexpr double kLongestPath = 2000.0;
// A taxi link ending this close to a parking's centre reaches the parking.
constexpr double kParkingReach = 1.0;

std::string path_name(const NetworkGraph& g, std::size_t p) {
  return "path " + std::to_string(p) + " (" + g.path(p).type + ")";
}

// --- Indices ---

constexpr RuleInfo kDangling{"path-dangling-index", Severity::error,
                             "a path's start or end names no point (a PARKING path's end: no parking)", ""};

// A PARKING path written from its parking to its point: the start names a
// parking and the end a point.
bool reversed_parking_path(const NetworkGraph& g, std::size_t p) {
  // The start has to fail as a point before it is tried as a parking. If point 12 and parking 12
  // both exist, a PARKING path starting at 12 is read the usual way round and is not reversed.
  const fsdata::TaxiwayPath& path = g.path(p);
  return g.kind(p) == PathKind::parking && g.point_node(path.start) == NetworkGraph::kNone &&
         g.parking_node(path.start) != NetworkGraph::kNone && g.point_node(path.end) != NetworkGraph::kNone;
}

// Reports paths with an end that resolves to no node. A reversed PARKING path also fails to join,
// but its indices do name things, so it is left to check_parking_path_kind.
void check_dangling(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  for (std::size_t p = 0; p < g.path_count(); ++p) {
    if (g.joined(p) || reversed_parking_path(g, p)) continue;
    const fsdata::TaxiwayPath& path = g.path(p);
    std::vector<Element> elements{g.path_element(p)};
    std::string text = path_name(g, p);
    // The finding is placed at whichever end exists. The airport's own position stands when
    // neither does.
    fsdata::GeoPoint at = a.at;
    // An end that is found gives its position and element; one that is not gives its index to the
    // text. With both missing the text reads "starts at point 40 and ends at point 41, which the
    // airport does not have".
    if (g.from(p) == NetworkGraph::kNone) text += " starts at point " + std::to_string(path.start);
    else at = g.position(g.from(p)), elements.push_back(g.element(g.from(p)));
    if (g.to(p) == NetworkGraph::kNone) {
      text += std::string(g.from(p) == NetworkGraph::kNone ? " and" : "") + " ends at " +
              (g.kind(p) == PathKind::parking ? "parking " : "point ") + std::to_string(path.end);
    } else {
      at = g.position(g.to(p));
      elements.push_back(g.element(g.to(p)));
    }
    add(found, kDangling, Severity::error, text + ", which the airport does not have", at, std::move(elements));
  }
}

constexpr RuleInfo kDuplicateIndex{"duplicate-index", Severity::error,
                                   "two taxiway points, or two parkings, with the same index", ""};

// Each later entry of a repeated index, with the first.
void repeated(const NetworkGraph& g, long first_node, long count, std::vector<Finding>& found) {
  // Sorting pairs brings equal indices side by side, so comparing neighbours finds the repeats
  // without testing every pair of nodes.
  std::vector<std::pair<long, long>> order;  // index, node
  order.reserve(static_cast<std::size_t>(count));
  for (long n = first_node; n < first_node + count; ++n)
    order.emplace_back(g.is_parking(n) ? g.parking(n).index : g.point(n).index, n);
  std::sort(order.begin(), order.end());  // by index, then node: each index's first entry first
  // Starting at 1 leaves nothing to do for an empty list or a single entry.
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (order[i].first != order[i - 1].first) continue;
    // The first entry comes from the graph's index lookup, not from the neighbour in the list.
    // With index 5 at nodes 2, 9 and 11 the findings pair 2 with 9 and 2 with 11, not 9 with 11.
    const long first = g.is_parking(order[i].second) ? g.parking_node(order[i].first) : g.point_node(order[i].first);
    const long again = order[i].second;
    add(found, kDuplicateIndex, Severity::error,
        std::string(g.is_parking(again) ? "two parkings" : "two taxiway points") + " have index " +
            std::to_string(order[i].first) + ": paths reach only the first",
        g.position(again), {g.element(first), g.element(again)});
  }
}

void check_duplicate_index(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  // Nodes are numbered with the points first and the parkings after them, so parking i is node
  // points + i. The two ranges are checked apart because point 3 and parking 3 may both exist.
  const long points = static_cast<long>(a.network.points.size());
  repeated(g, 0, points, found);
  repeated(g, points, static_cast<long>(a.parkings.size()), found);
}

// --- Nodes and links ---

constexpr RuleInfo kDoubledNodes{"doubled-nodes", Severity::error,
                                 "two linked points closer than the threshold (an error where they split the network)",
                                 "1 m"};

// The grid proposes pairs of points whose boxes overlap, and the exact distance then decides.
// Parkings get no box, so a box's number is also its node's number.
void check_doubled_nodes(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::size_t points = a.network.points.size();
  std::vector<Box> boxes;
  // Half the threshold on each side makes two boxes overlap when the points are within 1 m along
  // both axes. Points 0.8 m apart both ways pass this, but their distance is 1.13 m and the test
  // below drops them.
  for (std::size_t n = 0; n < points; ++n) boxes.push_back(box_around(g.at(static_cast<long>(n)), kDoubledNodeDistance / 2));
  const SpatialGrid grid(std::move(boxes), kGridCell);
  const std::vector<std::size_t>& part = g.components();
  Budget budget = rule_budget(a);
  grid.each_overlapping_pair(budget, [&](std::uint32_t i, std::uint32_t j) {
    const long n = i, m = j;
    // A point without links cannot split the network, so it is passed over here.
    if (g.valence(n) == 0 || g.valence(m) == 0) return;
    const double d = length(g.at(n) - g.at(m));
    if (d >= kDoubledNodeDistance) return;
    // Different components mean that no route leads from one point to the other, although they
    // almost coincide. Within one component the doubling is untidy but routes still pass, hence
    // the warning.
    const bool splits = part[i] != part[j];
    // Findings are paid for from the same budget as the search, so a file with very many doubled
    // points cannot produce an unbounded list. The call after the search records that it was cut
    // short.
    if (!budget.take(kFindingCost)) return;
    add(found, kDoubledNodes, splits ? Severity::error : Severity::warning,
        g.name(n) + " and " + g.name(m) + " lie " + format_metres(d) + " apart" +
            (splits ? " and are not joined: the network is split there" : ""),
        g.position(n), {g.element(n), g.element(m)});
  }, kFindingCost);
  note_if_cut_short(found, kDoubledNodes, budget, a);
}

constexpr RuleInfo kDuplicatePath{"duplicate-path", Severity::warning,
                                  "two paths between the same two nodes, either way round", ""};

void check_duplicate_path(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  // Node by node, the paths whose nearer end it is, by their other end
  // and then in order: each path that repeats the ends of the one before.
  std::vector<std::pair<long, std::size_t>> from_here;  // the other end, the path
  // Each path is gathered at its lower-numbered node, which makes its direction irrelevant. Path 4
  // from node 3 to 9 and path 8 from 9 to 3 both land in node 3's list, as (9, 4) and (9, 8), and
  // become neighbours once sorted.
  for (long n = 0; n < static_cast<long>(g.node_count()); ++n) {
    from_here.clear();
    for (const std::size_t p : g.links(n))
      if (std::min(g.from(p), g.to(p)) == n) from_here.emplace_back(std::max(g.from(p), g.to(p)), p);
    std::sort(from_here.begin(), from_here.end());
    for (std::size_t i = 1; i < from_here.size(); ++i) {
      // Repeats are reported in a chain: three paths between the same nodes give two findings, the
      // first with the second and the second with the third.
      if (from_here[i].first != from_here[i - 1].first) continue;
      const std::size_t p = from_here[i - 1].second, q = from_here[i].second;
      add(found, kDuplicatePath, Severity::warning,
          path_name(g, p) + " and " + path_name(g, q) + " both join " + g.name(g.from(q)) + " and " + g.name(g.to(q)),
          g.position(g.from(q)), {g.path_element(p), g.path_element(q)});
    }
  }
}

constexpr RuleInfo kZeroLengthPath{"zero-length-path", Severity::warning,
                                   "a path from a node to itself, or between two nodes at one spot", "0.1 m"};

void check_zero_length_path(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  for (std::size_t p = 0; p < g.path_count(); ++p) {
    // The joined test has to come first, since an unresolved end has no node to measure from. The
    // two cases after it share a finding but get different texts.
    if (!g.joined(p) || (g.from(p) != g.to(p) && g.length(p) >= kZeroLength)) continue;
    add(found, kZeroLengthPath, Severity::warning,
        path_name(g, p) + (g.from(p) == g.to(p) ? " starts and ends at " + g.name(g.from(p))
                                                 : " joins two nodes at one spot"),
        g.position(g.from(p)), {g.path_element(p), g.element(g.from(p)), g.element(g.to(p))});
  }
}

constexpr RuleInfo kPathsCross{"paths-cross", Severity::warning,
                               "two links that cross away from their ends, with no point where they meet",
                               "1 m from an end"};

// Where the segments a-b and c-d cross; nothing when they are parallel or
// do not meet.
std::optional<Vec> crossing(Vec a, Vec b, Vec c, Vec d) {
  // Solves a + t·r = c + u·s, where t and u are the shares of the way along each segment. For
  // (0,0)-(10,0) and (4,-5)-(4,5), den is 100, t is 40/100 and u is 50/100, so they cross at
  // (4,0).
  const Vec r = b - a, s = d - c;
  const double den = cross(r, s);
  // Guards the divisions below. It also catches a segment of no length, and two segments on one
  // line, which count as not crossing even where they overlap. Since den is the product of both
  // lengths and the sine of the angle between them, the later test against 1e-9 is a limit on that
  // sine, whatever the lengths.
  if (den == 0) return std::nullopt;
  const double t = cross(c - a, s) / den, u = cross(c - a, r) / den;
  // The ends themselves count as crossing. Callers that do not want a touch at an end must sort it
  // out, as check_paths_cross does with its clearance.
  if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
  // Nearly parallel: tested last, as most pairs have failed by now and
  // the lengths cost two square roots.
  if (std::fabs(den) <= 1e-9 * length(r) * length(s)) return std::nullopt;
  return a + r * t;
}

// The joined links that are not CLOSED, and their boxes grown by `grow`.
std::pair<std::vector<std::size_t>, std::vector<Box>> open_links(const NetworkGraph& g, double (*grow)(double width)) {
  // The two lists run in step: boxes[i] belongs to path links[i]. Since unjoined and CLOSED paths
  // are left out, a number the grid hands back is not a path number and must go through links.
  std::vector<std::size_t> links;
  std::vector<Box> boxes;
  links.reserve(g.path_count());
  boxes.reserve(g.path_count());
  for (std::size_t p = 0; p < g.path_count(); ++p) {
    // The joined test protects the lookups of both ends below it.
    if (!g.joined(p) || g.kind(p) == PathKind::closed) continue;
    links.push_back(p);
    // grow turns the link's width into the margin in metres. It must be at least the distance the
    // caller tests for, or the grid will miss links.
    boxes.push_back(box_of(g.at(g.from(p)), g.at(g.to(p)), grow(g.path(p).width)));
  }
  return {std::move(links), std::move(boxes)};
}

void check_paths_cross(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  // No margin is needed: two segments that cross have boxes that overlap as they are.
  auto open = open_links(g, [](double) { return 0.0; });
  // Stays valid after the next line, which moves only the boxes out of the pair.
  const std::vector<std::size_t>& links = open.first;
  const SpatialGrid grid(std::move(open.second), kGridCell);
  Budget budget = rule_budget(a);
  grid.each_overlapping_pair(budget, [&](std::uint32_t i, std::uint32_t j) {
    const std::size_t p = links[i], q = links[j];
    // Links that share a node already meet there, so where their lines touch is no missing
    // junction.
    if (g.from(p) == g.from(q) || g.from(p) == g.to(q) || g.to(p) == g.from(q) || g.to(p) == g.to(q)) return;
    const Vec ends[] = {g.at(g.from(p)), g.at(g.to(p)), g.at(g.from(q)), g.at(g.to(q))};
    const std::optional<Vec> x = crossing(ends[0], ends[1], ends[2], ends[3]);
    if (!x) return;
    // A link that stops on or just past another forms a T rather than a crossing, so a crossing
    // within 1 m of one of the four ends is dropped. Where such an end is a dead end,
    // check_near_miss looks at it.
    for (const Vec e : ends)
      if (length(*x - e) <= kCrossingClearance) return;
    if (!budget.take(kFindingCost)) return;
    // The crossing was worked out in the graph's flat plane and is turned back into a geographic
    // position here.
    add(found, kPathsCross, Severity::warning, path_name(g, p) + " and " + path_name(g, q) + " cross with no point there",
        g.plane().point(*x), {g.path_element(p), g.path_element(q)});
  }, kFindingCost);
  note_if_cut_short(found, kPathsCross, budget, a);
}

constexpr RuleInfo kNearMiss{"near-miss-junction", Severity::warning,
                             "a dead-end point close to another link that it does not join",
                             "0.6 x the link's width, at least 3 m"};

// The result lies between 3 and 60 m whatever the file says: 10 m wide gives 6, 4 m gives 3, and
// 250 m is capped at 100 and gives 60. The sign of the width is ignored. The same function grows
// the boxes and judges the distance, which keeps the two in agreement.
double near_miss_reach(double width) {
  return std::fmax(kNearMissMinimum, kNearMissWidthShare * std::fmin(std::fabs(width), kWidestPath));
}

// The neighbour of a point with one link that is not CLOSED.
long only_neighbour(const NetworkGraph& g, long n) {
  // Meant for nodes of valence 1, where the first link that is not CLOSED is the one wanted. On a
  // node with more links it would return just one of several neighbours.
  for (const std::size_t p : g.links(n))
    if (g.kind(p) != PathKind::closed) return g.other_end(p, n);
  return NetworkGraph::kNone;
}

// For each dead end, finds the closest link that it comes within reach of but does not join, and
// reports that one alone.
void check_near_miss(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  // Only the dead ends are asked: the grid keeps the links near them.
  std::vector<long> dead_ends;
  // Boxes of no size, one per dead end, which tell the grid where it will be asked. The queries
  // below must use these same places.
  std::vector<Box> asked;
  for (long n = 0; n < static_cast<long>(a.network.points.size()); ++n) {
    if (g.valence(n) != 1) continue;
    dead_ends.push_back(n);
    asked.push_back(box_around(g.at(n), 0));
  }
  // Without dead ends there is nothing to ask, and the cost of building the grid is saved.
  if (dead_ends.empty()) return;
  // Each link's box is grown by its own reach, so a dead end within reach of a link lies inside
  // that link's box, and a query with a box of no size finds it.
  auto open = open_links(g, near_miss_reach);
  const std::vector<std::size_t>& links = open.first;
  const SpatialGrid grid(std::move(open.second), kGridCell, asked);
  Budget budget = rule_budget(a);
  for (const long n : dead_ends) {
    // Leaves the remaining dead ends unasked once the budget is spent; the note after the loop
    // tells the user so.
    if (budget.exhausted()) break;
    const long neighbour = only_neighbour(g, n);
    std::optional<std::pair<double, std::size_t>> nearest;
    grid.each_in(box_around(g.at(n), 0), budget, [&](std::uint32_t i) {
      const std::size_t q = links[i];
      // Skips the dead end's own link and the links that meet it at its neighbour. At a sharp fork
      // those run close beside the dead end without being a missed junction.
      for (const long end : {g.from(q), g.to(q)})
        if (end == n || end == neighbour) return;
      const double d = distance_to_segment(g.at(n), g.at(g.from(q)), g.at(g.to(q)));
      // Each link is held to its own reach before distances are compared. A link 20 m wide at 8 m
      // counts (reach 12), while one 5 m wide at 5 m does not (reach 3), although it is closer. On
      // a tie the link met first stays.
      if (d <= near_miss_reach(g.path(q).width) && (!nearest || d < nearest->first)) nearest = {{d, q}};
    });
    if (!nearest) continue;
    add(found, kNearMiss, Severity::warning,
        g.name(n) + " ends " + format_metres(nearest->first) + " from " + path_name(g, nearest->second) +
            " without joining it",
        g.position(n), {g.element(n), g.path_element(nearest->second)});
  }
  note_if_cut_short(found, kNearMiss, budget, a);
}

constexpr RuleInfo kDeadEnd{"dead-end", Severity::note,
                            "a point with one link that is neither on a runway path nor a parking's link", ""};

void check_dead_end(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  for (long n = 0; n < static_cast<long>(a.network.points.size()); ++n) {
    // A point on a runway path may well have a single link, as at the end of a runway, so it is
    // not called a dead end.
    if (g.valence(n) != 1 || g.on_runway_path(n)) continue;
    bool parking_link = false;
    // A single PARKING path among the node's links is enough: the point is then the place where a
    // parking is joined to the network.
    for (const std::size_t p : g.links(n)) parking_link = parking_link || g.kind(p) == PathKind::parking;
    if (parking_link) continue;
    add(found, kDeadEnd, Severity::note, g.name(n) + " is a dead end", g.position(n), {g.element(n)});
  }
}

constexpr RuleInfo kOrphanPoint{"orphan-point", Severity::note, "a point that no path uses", ""};

void check_orphan_point(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  // Stops before the parkings, which check_not_linked covers. A later entry of a repeated index is
  // skipped because a path's index leads to the first entry, so the later one would look unused in
  // any case.
  for (long n = 0; n < static_cast<long>(a.network.points.size()); ++n) {
    // A repeated index is the business of duplicate-index.
    if (g.used(n) || g.point_node(g.point(n).index) != n) continue;
    add(found, kOrphanPoint, Severity::note, "no path uses " + g.name(n), g.position(n), {g.element(n)});
  }
}

// --- What AI can reach ---

// The nodes of each component that has a link, and what it holds.
struct Part {
  std::vector<long> nodes;
  // Together with runway this decides how serious a separate part is: parkings without a runway
  // path leave aircraft with nowhere to go.
  std::size_t parkings = 0;
  bool runway = false;
};

// The result is indexed by component number and can have empty entries. If linked nodes carry the
// numbers 0 and 3 while 1 and 2 belong to points without links, four parts come back and the
// middle two are empty, so callers must skip those.
std::vector<Part> linked_parts(const NetworkGraph& g) {
  const std::vector<std::size_t>& number = g.components();
  // As many parts as the numbers of the linked nodes go up to (a point of
  // no link has a number of its own, and no part here).
  std::size_t count = 0;
  for (long n = 0; n < static_cast<long>(g.node_count()); ++n)
    if (g.valence(n) != 0) count = std::max(count, number[static_cast<std::size_t>(n)] + 1);
  std::vector<Part> parts(count);
  for (long n = 0; n < static_cast<long>(g.node_count()); ++n) {
    if (g.valence(n) == 0) continue;
    Part& part = parts[number[static_cast<std::size_t>(n)]];
    part.nodes.push_back(n);
    part.parkings += g.is_parking(n) ? 1 : 0;
    part.runway = part.runway || g.on_runway_path(n);
  }
  return parts;
}

constexpr RuleInfo kDisconnected{
    "disconnected-network", Severity::error,
    "a part of the network not joined to its largest part (an error when it holds parkings and no runway path)", ""};

void check_disconnected(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<Part> parts = linked_parts(g);
  // The part with the most nodes counts as the main network, whether or not it has a runway. Of
  // equal parts the first is taken and the other reported. With no parts at all this is the end
  // iterator, and the loop below does not run.
  const auto largest = std::max_element(parts.begin(), parts.end(),
                                        [](const Part& x, const Part& y) { return x.nodes.size() < y.nodes.size(); });
  const bool ai = has_runway_paths(a);
  for (auto part = parts.begin(); part != parts.end(); ++part) {
    if (part == largest || part->nodes.empty()) continue;
    // Being cut off from the runways is an error only at an airport that has runway paths;
    // otherwise the parkings of every part are in the same position and a warning is enough.
    const bool stranded = ai && part->parkings > 0 && !part->runway;
    std::vector<Element> elements;
    // The list of elements is capped, but the text still gives the full number of nodes.
    for (std::size_t i = 0; i < part->nodes.size() && i < kListedElements; ++i) elements.push_back(g.element(part->nodes[i]));
    add(found, kDisconnected, stranded ? Severity::error : Severity::warning,
        "a part of " + std::to_string(part->nodes.size()) + " nodes (" + std::to_string(part->parkings) +
            " parkings) is not joined to the rest of the network" + (stranded ? ", and reaches no runway" : ""),
        g.position(part->nodes.front()), std::move(elements));
  }
}

constexpr RuleInfo kUnreachable{"parking-unreachable", Severity::error,
                                "a linked parking from which no runway path can be reached", ""};

void check_unreachable(const fsdata::Airport& a, std::vector<Finding>& found) {
  if (!has_runway_paths(a)) return;  // runway-without-paths says it for the whole airport
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<std::size_t>& number = g.components();
  // Indexed by component number. There are no more components than nodes, so this size is enough.
  // Marking the components first lets each parking be answered with one lookup instead of a search
  // through the network.
  std::vector<bool> runway(g.node_count(), false);
  for (long n = 0; n < static_cast<long>(g.node_count()); ++n)
    if (g.on_runway_path(n)) runway[number[static_cast<std::size_t>(n)]] = true;
  // Starts at the first parking, since parkings are numbered after the points.
  for (long n = static_cast<long>(a.network.points.size()); n < static_cast<long>(g.node_count()); ++n) {
    // A parking without links is left to check_not_linked, which names the actual cause.
    if (g.valence(n) == 0 || runway[number[static_cast<std::size_t>(n)]]) continue;
    add(found, kUnreachable, Severity::error, g.name(n) + " reaches no runway path", g.position(n), {g.element(n)});
  }
}

// Counts PARKING paths alone, so a parking touched by another kind of link still counts as
// unlinked. check_not_linked looks for a count of 0 and check_many_links for 2 or more.
std::size_t parking_links(const NetworkGraph& g, long n) {
  std::size_t count = 0;
  for (const std::size_t p : g.links(n)) count += g.kind(p) == PathKind::parking ? 1 : 0;
  return count;
}

constexpr RuleInfo kNotLinked{"parking-not-linked", Severity::error,
                              "a parking that no PARKING path reaches (a warning where the network has no runway path)",
                              ""};

void check_not_linked(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const Severity severity = has_runway_paths(a) ? Severity::error : Severity::warning;
  for (long n = static_cast<long>(a.network.points.size()); n < static_cast<long>(g.node_count()); ++n) {
    // A later parking with a repeated index cannot be reached by a path at all. duplicate-index
    // reports it, and a second finding here would point at the wrong cause.
    if (g.parking_node(g.parking(n).index) != n || parking_links(g, n) > 0) continue;
    add(found, kNotLinked, severity, "no PARKING path leads to " + g.name(n), g.position(n), {g.element(n)});
  }
}

constexpr RuleInfo kParkingPathKind{"parking-path-kind", Severity::error,
                                    "a PARKING path written from its parking, or a parking reached by another kind of path",
                                    "1 m"};

// Finds two mistakes: a PARKING path written the wrong way round, and another kind of path that
// ends on a parking's centre. The first follows from the indices; the second needs a search by
// place, since nothing in such a path names the parking.
void check_parking_path_kind(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const long points = static_cast<long>(a.network.points.size());
  std::vector<Box> boxes;
  // Box i belongs to node points + i, the sum made in the queries below.
  for (long n = points; n < static_cast<long>(g.node_count()); ++n) boxes.push_back(box_around(g.at(n), kParkingReach));
  const SpatialGrid grid(std::move(boxes), kGridCell);
  Budget budget = rule_budget(a);
  // A node is asked about once for each path that ends there.  What the
  // grid answers for it, and what that costs, is kept from the first time:
  // asked again while the budget holds that and whatever it finds, the
  // question is paid at once and its answer taken as it was.
  struct Answer {
    // The answer is the slice of near that starts at first and has count entries; cost is what the
    // grid charged to find it.
    std::size_t cost = 0, first = 0, count = 0;
    bool known = false;
  };
  std::vector<Answer> answers(g.node_count());
  std::vector<long> near;  // the parkings within reach of each node asked, answer by answer
  // Calls found_one for each parking within reach of a node. Many paths can end at one busy node,
  // and the kept answer saves walking the grid again for each of them.
  const auto parkings_near = [&](long end, auto found_one) {
    Answer& answer = answers[static_cast<std::size_t>(end)];
    const Box at = box_around(g.at(end), 0);
    if (!answer.known) {
      // A budget too large to run out lets the first query finish, so the kept answer is complete,
      // and used() then gives its true cost. Nothing is charged to the rule's own budget yet.
      Budget probe(std::numeric_limits<std::size_t>::max() / 2);
      answer.first = near.size();
      grid.each_in(at, probe, [&](std::uint32_t i) {
        const long parking = points + static_cast<long>(i);
        // The grid compares boxes, so a parking near a corner can be up to 1.41 m away; the exact
        // distance settles it.
        if (length(g.at(parking) - g.at(end)) <= kParkingReach) near.push_back(parking);
      });
      answer.count = near.size() - answer.first;
      answer.cost = probe.used();
      answer.known = true;
    }
    // True when the budget might not cover the query and a finding for each parking. The grid is
    // then walked again on the real budget, so the search stops partway just as it would without a
    // kept answer. Dividing the left side avoids a product that could overflow.
    if (budget.left() / (1 + kFindingCost) < answer.cost + answer.count) {
      grid.each_in(at, budget, [&](std::uint32_t i) {
        const long parking = points + static_cast<long>(i);
        if (length(g.at(parking) - g.at(end)) <= kParkingReach) found_one(parking);
      });
      return;
    }
    // Charged on every use, the first included, so keeping answers changes the time taken but not
    // what the budget allows.
    budget.take(answer.cost);
    // near grows as further nodes are asked and may move in memory, which is why an answer holds
    // an offset into it and not a pointer.
    for (std::size_t k = 0; k < answer.count; ++k) found_one(near[answer.first + k]);
  };
  for (std::size_t p = 0; p < g.path_count() && !budget.exhausted(); ++p) {
    // Has to come before the joined test below, which would drop these paths, as their start names
    // no point.
    if (reversed_parking_path(g, p)) {
      const long parking = g.parking_node(g.path(p).start);
      add(found, kParkingPathKind, Severity::error,
          path_name(g, p) + " starts at " + g.name(parking) + ": a PARKING path runs from its point to its parking",
          g.position(parking), {g.path_element(p), g.element(parking)});
      continue;
    }
    if (!g.joined(p) || g.kind(p) == PathKind::parking || g.kind(p) == PathKind::closed) continue;
    // Both ends are asked, so a path lying between two parkings can give a finding for each.
    for (const long end : {g.from(p), g.to(p)}) {
      parkings_near(end, [&](long parking) {
        if (!budget.take(kFindingCost)) return;
        add(found, kParkingPathKind, Severity::error,
            path_name(g, p) + " reaches " + g.name(parking) + " at " + g.name(end) + ", not with a PARKING path",
            g.position(end), {g.path_element(p), g.element(end), g.element(parking)});
      });
    }
  }
  note_if_cut_short(found, kParkingPathKind, budget, a);
}

constexpr RuleInfo kManyLinks{"parking-many-links", Severity::note,
                              "a parking on two or more PARKING paths, so routes may pass through it", "2"};

void check_many_links(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  for (long n = static_cast<long>(a.network.points.size()); n < static_cast<long>(g.node_count()); ++n) {
    const std::size_t links = parking_links(g, n);
    // One PARKING path makes a parking the end of a route; with a second, a route can enter by one
    // and leave by the other.
    if (links < 2) continue;
    add(found, kManyLinks, Severity::note, g.name(n) + " is on " + std::to_string(links) + " PARKING paths",
        g.position(n), {g.element(n)});
  }
}

constexpr RuleInfo kShortPath{"short-path", Severity::note,
                              "a link (not a PARKING path) shorter than the threshold for its width",
                              "7 m up to 15 m wide, else 10 m"};

void check_short_path(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  for (std::size_t p = 0; p < g.path_count(); ++p) {
    if (!g.joined(p) || g.kind(p) == PathKind::parking || g.kind(p) == PathKind::closed) continue;
    // A link 8 m long passes at 15 m wide, where the limit is 7 m, and is reported at 18 m wide,
    // where it is 10 m. The sign of the width is ignored.
    const double limit = std::fabs(g.path(p).width) <= kNarrowPathWidth ? kShortPathNarrow : kShortPathWide;
    const double l = g.length(p);
    if (l < kZeroLength || l >= limit) continue;  // zero-length-path takes the shortest
    add(found, kShortPath, Severity::note, path_name(g, p) + " is only " + format_metres(l) + " long",
        g.position(g.from(p)), {g.path_element(p)});
  }
}

constexpr RuleInfo kLongPath{"long-path", Severity::warning, "a link (not a RUNWAY path) longer than the threshold",
                             "2 km"};

void check_long_path(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  for (std::size_t p = 0; p < g.path_count(); ++p) {
    // RUNWAY paths are exempt, as they may span a whole runway. A link of exactly 2000 m still
    // passes, and CLOSED links are measured like the others.
    if (!g.joined(p) || g.kind(p) == PathKind::runway || g.length(p) <= kLongestPath) continue;
    add(found, kLongPath, Severity::warning, path_name(g, p) + " is " + format_metres(g.length(p)) + " long",
        g.position(g.from(p)), {g.path_element(p)});
  }
}

// The checks are local to this file and reach the outside through this table alone, so a new check
// does not run until it is listed here. The order is the one network_rules hands out.
constexpr Rule kStructureRules[] = {
    {kDangling, check_dangling},
    {kDuplicateIndex, check_duplicate_index},
    {kDoubledNodes, check_doubled_nodes},
    {kDuplicatePath, check_duplicate_path},
    {kZeroLengthPath, check_zero_length_path},
    {kPathsCross, check_paths_cross},
    {kNearMiss, check_near_miss},
    {kDeadEnd, check_dead_end},
    {kOrphanPoint, check_orphan_point},
    {kDisconnected, check_disconnected},
    {kUnreachable, check_unreachable},
    {kNotLinked, check_not_linked},
    {kParkingPathKind, check_parking_path_kind},
    {kManyLinks, check_many_links},
    {kShortPath, check_short_path},
    {kLongPath, check_long_path},
};

}  // namespace

// Gives the rules above followed by those of runway_path_rules as one list. The list is built on
// the first call, which the language makes safe between threads, and is not changed afterwards, so
// the returned span stays valid for callers that keep it.
std::span<const Rule> network_rules() {
  static const std::vector<Rule> rules = [] {
    std::vector<Rule> all(std::begin(kStructureRules), std::end(kStructureRules));
    for (const Rule& r : runway_path_rules()) all.push_back(r);
    return all;
  }();
  return rules;
}

}  // namespace airport_checks
