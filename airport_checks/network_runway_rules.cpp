// The rules of the runway paths and of the hold-short points before the
// runways: which runway a RUNWAY path names and whether it lies along it,
// whether each runway's paths form one line, and whether a taxi link onto
// a runway passes a hold-short point first.
#include <algorithm>
#include <string_view>
#include <limits>
#include <optional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "airport_checks/checks.h"
#include "airport_checks/network_support.h"
#include "fsdata/runway.h"

namespace airport_checks {

namespace {

constexpr double kRunwayMargin = 2.0;  // metres the rectangle is grown by
// Metres a node may lie to either side of the centreline; exactly 5 m still passes.
constexpr double kCentrelineOffset = 5.0;
constexpr double kParallelCosine = 0.995;  // about 5.7 degrees
constexpr double kShortestAngledPath = 1.0;  // a shorter path has no direction to speak of
// Share of the runway's length that its paths must add up to: 2400 m for a runway of 3000 m.
constexpr double kRunwayChainShare = 0.8;
// A hold-short point this far beyond the runway's edge, along the links,
// still guards the entry.
constexpr double kHoldShortReach = 60.0;
// Also the margin of the box that collects hold-short candidates, so it must not fall below
// kSmallRunwayClearance, or points too close to a small runway would never be looked at.
constexpr double kHoldShortClearance = 30.0;
constexpr double kSmallRunwayClearance = 10.0;
// Falling under the length limit or the width limit, or having an unpaved surface, is each enough
// to get the small clearance.
constexpr double kSmallRunwayLength = 1500.0;
constexpr double kSmallRunwayWidth = 20.0;
// Measured from the centreline between the runway's two ends, not from its edge.
constexpr double kIlsHoldShortReach = 1000.0;

// A surface missing from this list counts as unpaved and so gets the small clearance. The whole
// text is compared, so upper and lower case matter.
const char* const kPavedSurfaces[] = {"ASPHALT", "BITUMINOUS", "CONCRETE", "MACADAM", "TARMAC", "BRICK"};

std::string path_name(const NetworkGraph& g, std::size_t p) {
  return "path " + std::to_string(p) + " (" + g.path(p).type + ")";
}

std::string fsdata_ident(const fsdata::TaxiwayPath& path) {
  return fsdata::runway_ident(path.runway_number, path.runway_designator);
}

// A runway whose far end has no name is shown by its primary name alone, without the slash.
std::string runway_name(const RunwayFrame& f) { return "runway " + f.primary + (f.far.empty() ? "" : "/" + f.far); }

// What a joined RUNWAY path's ends lie on.
enum class Fit { off, named, other };
// `other` is set only together with Fit::other. With `runway` at -1 nothing was tested, so `fit`
// keeps its default and says nothing about where the path lies.
struct RunwayPathFit {
  long runway = -1;  // the runway its number names
  Fit fit = Fit::off;
  long other = -1;  // the runway it lies on instead
};

// The path must be joined, as the positions of both its ends are read before anything is tested;
// each_runway_path sees to that.
RunwayPathFit fit_of(const NetworkGraph& g, const std::vector<RunwayFrame>& frames, std::size_t p, Budget& budget) {
  RunwayPathFit f;
  f.runway = named_runway(g, p);
  const Vec a = g.at(g.from(p)), b = g.at(g.to(p));
  // Testing the two ends is enough: a rectangle has no dents, so a straight path between two
  // points inside it stays inside.
  auto on = [&](const RunwayFrame& r) { return r.inside(a, kRunwayMargin) && r.inside(b, kRunwayMargin); };
  if (f.runway < 0) return f;
  // The named runway is tried first, so a short path where two runways cross counts as lying on
  // its own runway and not on the other.
  if (on(frames[static_cast<std::size_t>(f.runway)])) {
    f.fit = Fit::named;
    return f;
  }
  // The first runway in list order that holds both ends wins. Only a path that is off its own
  // runway pays for this scan.
  for (std::size_t r = 0; r < frames.size() && budget.spend(); ++r) {
    if (!on(frames[r])) continue;
    f.fit = Fit::other;
    f.other = static_cast<long>(r);
    break;
  }
  return f;
}

// Calls f(p, fit) for each joined RUNWAY path that names a runway.
template <typename F>
void each_runway_path(const NetworkGraph& g, const std::vector<RunwayFrame>& frames, Budget& budget, F f) {
  for (std::size_t p = 0; p < g.path_count() && !budget.exhausted(); ++p) {
    if (!g.joined(p) || g.kind(p) != PathKind::runway) continue;
    const RunwayPathFit fit = fit_of(g, frames, p, budget);
    // Paths that name no runway stop here, as check_unknown_runway reports them. The callbacks can
    // therefore index the frames with fit.runway without testing it.
    if (fit.runway >= 0) f(p, fit);
  }
}

// `r` must not be negative: the cast would turn -1 into a huge index.
std::vector<Element> path_and_runway(const NetworkGraph& g, std::size_t p, long r) {
  return {g.path_element(p), runway_element(g.airport(), static_cast<std::size_t>(r))};
}

constexpr RuleInfo kUnknownRunway{"runway-path-unknown-runway", Severity::error,
                                  "a RUNWAY path whose number and designator name no runway end", ""};

// Naming a runway takes only the path's number and designator, so paths that are not joined are
// judged here too.
void check_unknown_runway(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  for (std::size_t p = 0; p < g.path_count(); ++p) {
    if (g.kind(p) != PathKind::runway || named_runway(g, p) >= 0) continue;
    const fsdata::TaxiwayPath& path = g.path(p);
    // A path without a start node has no position of its own, so its finding is placed at the
    // airport's.
    add(found, kUnknownRunway, Severity::error,
        path_name(g, p) + " names runway " + fsdata_ident(path) + ", which the airport does not have",
        g.from(p) != NetworkGraph::kNone ? g.position(g.from(p)) : a.at, {g.path_element(p)});
  }
}

constexpr RuleInfo kWithoutPaths{"runway-without-paths", Severity::error,
                                 "a runway with no RUNWAY path (a warning where the network has none at all)", ""};

void check_without_paths(const fsdata::Airport& a, std::vector<Finding>& found) {
  if (a.network.points.empty() && a.network.paths.empty()) return;  // no network: nothing for AI to use
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<RunwayFrame>& frames = runway_frames(g);
  // A path sets this for its runway even when it is not joined, unlike in runway_chains, which
  // takes joined paths only.
  std::vector<bool> has(frames.size(), false);
  for (std::size_t p = 0; p < g.path_count(); ++p) {
    if (g.kind(p) != PathKind::runway) continue;
    const long r = named_runway(g, p);
    if (r >= 0) has[static_cast<std::size_t>(r)] = true;
  }
  const bool ai = has_runway_paths(a);
  // Frame r and a.runways[r] are the same runway, because the frames are built in the airport's
  // order.
  for (std::size_t r = 0; r < frames.size(); ++r) {
    if (has[r]) continue;
    add(found, kWithoutPaths, ai ? Severity::error : Severity::warning,
        runway_name(frames[r]) + " has no RUNWAY path: AI cannot take off or land there", a.runways[r].centre,
        {runway_element(a, r)});
  }
}

constexpr RuleInfo kOffRunway{"runway-path-off-runway", Severity::error,
                              "a RUNWAY path with a node outside its runway's rectangle", "2 m"};

void check_off_runway(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<RunwayFrame>& frames = runway_frames(g);
  Budget budget = rule_budget(a);
  each_runway_path(g, frames, budget, [&](std::size_t p, const RunwayPathFit& fit) {
    // Fit::other is left to check_other_runway, so a path gets one of the two errors and not both.
    if (fit.fit != Fit::off) return;
    const RunwayFrame& r = frames[static_cast<std::size_t>(fit.runway)];
    // Fit::off means that at least one end is outside, so when the start is inside it must be the
    // other end. With both outside, the start is the one reported.
    const long outside = r.inside(g.at(g.from(p)), kRunwayMargin) ? g.to(p) : g.from(p);
    add(found, kOffRunway, Severity::error, path_name(g, p) + " of " + runway_name(r) + " leaves the runway at " + g.name(outside),
        g.position(outside), path_and_runway(g, p, fit.runway));
  });
  // Hands over the budget so that a check that stopped early can be told from one that had nothing
  // more to report.
  note_if_cut_short(found, kOffRunway, budget, a);
}

constexpr RuleInfo kOtherRunway{"runway-path-wrong-runway", Severity::error,
                                "a RUNWAY path lying on one runway while its number and designator name another", ""};

void check_other_runway(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<RunwayFrame>& frames = runway_frames(g);
  Budget budget = rule_budget(a);
  each_runway_path(g, frames, budget, [&](std::size_t p, const RunwayPathFit& fit) {
    // fit.other is a valid index only in this case, so the test has to come before the frames are
    // read.
    if (fit.fit != Fit::other) return;
    add(found, kOtherRunway, Severity::error,
        path_name(g, p) + " lies on " + runway_name(frames[static_cast<std::size_t>(fit.other)]) + " but names " +
            runway_name(frames[static_cast<std::size_t>(fit.runway)]),
        g.position(g.from(p)),
        {g.path_element(p), runway_element(a, static_cast<std::size_t>(fit.runway)),
         runway_element(a, static_cast<std::size_t>(fit.other))});
  });
  note_if_cut_short(found, kOtherRunway, budget, a);
}

constexpr RuleInfo kOffCentreline{"runway-path-off-centreline", Severity::warning,
                                  "a RUNWAY path with a node off its runway's centreline", "5 m"};

void check_off_centreline(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<RunwayFrame>& frames = runway_frames(g);
  Budget budget = rule_budget(a);
  each_runway_path(g, frames, budget, [&](std::size_t p, const RunwayPathFit& fit) {
    // Only paths that lie on their own runway are measured; the rest already get an error from the
    // off-runway or the wrong-runway rule.
    if (fit.fit != Fit::named) return;
    const RunwayFrame& r = frames[static_cast<std::size_t>(fit.runway)];
    for (const long n : {g.from(p), g.to(p)}) {
      const double off = r.lateral_of(g.at(n));
      if (off <= kCentrelineOffset) continue;
      add(found, kOffCentreline, Severity::warning,
          g.name(n) + " of " + path_name(g, p) + " lies " + format_metres(off) + " off the centreline of " + runway_name(r),
          g.position(n), path_and_runway(g, p, fit.runway));
      // Leaves the callback after the first node that is off, so a path with both ends off the
      // centreline gives one finding.
      return;
    }
  });
  note_if_cut_short(found, kOffCentreline, budget, a);
}

constexpr RuleInfo kNotParallel{"runway-path-not-parallel", Severity::warning,
                                "a RUNWAY path at an angle to its runway", "|cos| < 0.995 (about 5.7 degrees)"};

void check_not_parallel(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<RunwayFrame>& frames = runway_frames(g);
  Budget budget = rule_budget(a);
  each_runway_path(g, frames, budget, [&](std::size_t p, const RunwayPathFit& fit) {
    // The length test also keeps the division below away from zero.
    if (fit.fit != Fit::named || g.length(p) < kShortestAngledPath) return;
    const RunwayFrame& r = frames[static_cast<std::size_t>(fit.runway)];
    // The absolute value makes a path drawn against the runway's heading count as parallel. A path
    // 100 m long that drifts 10 m sideways runs about 99.499 m along the runway, so its cosine is
    // 0.99499 and it is just reported.
    const double cosine = std::fabs(dot(g.at(g.to(p)) - g.at(g.from(p)), r.along)) / g.length(p);
    if (cosine >= kParallelCosine) return;
    add(found, kNotParallel, Severity::warning,
        path_name(g, p) + " runs " + format_degrees(std::acos(std::fmin(1.0, cosine)) / kRadiansPerDegree) +
            " off the heading of " + runway_name(r),
        g.position(g.from(p)), path_and_runway(g, p, fit.runway));
  });
  note_if_cut_short(found, kNotParallel, budget, a);
}

// The joined RUNWAY paths of each runway.
std::vector<std::vector<std::size_t>> runway_chains(const NetworkGraph& g, const std::vector<RunwayFrame>& frames) {
  // A runway without joined paths keeps an empty list, so the index still matches the frames; the
  // callers skip such lists.
  std::vector<std::vector<std::size_t>> chains(frames.size());
  for (std::size_t p = 0; p < g.path_count(); ++p) {
    // chain_shape and check_no_exit look up both ends of each path, so a path that is not joined
    // has to stay out.
    if (!g.joined(p) || g.kind(p) != PathKind::runway) continue;
    const long r = named_runway(g, p);
    if (r >= 0) chains[static_cast<std::size_t>(r)].push_back(p);
  }
  return chains;
}

// The shape of one runway's paths: their ends, splits and loops.
struct ChainShape {
  // An end is a node that occurs once among the path ends, a split one that occurs three times or
  // more. One line has two ends and no split; two separate pieces have four ends.
  std::size_t ends = 0, splits = 0;
  bool loop = false;
};

// Counts how often each node occurs among the path ends, then merges the nodes into trees to see
// whether some link was one too many. Paths A-B, B-C and B-D give three ends, one split and no
// loop.
ChainShape chain_shape(const NetworkGraph& g, const std::vector<std::size_t>& chain) {
  std::vector<long> ends;
  // Entries e and e + 1 are the two ends of one path, and the merging loop below relies on that
  // pairing. That is why only the copy is sorted.
  for (const std::size_t p : chain) ends.insert(ends.end(), {g.from(p), g.to(p)});
  std::vector<long> nodes = ends;
  std::sort(nodes.begin(), nodes.end());
  ChainShape shape;
  // After the sort equal nodes stand side by side, so the length of a run, j - i, is the number of
  // path ends at that node.
  for (std::size_t i = 0; i < nodes.size();) {
    std::size_t j = i;
    while (j < nodes.size() && nodes[j] == nodes[i]) ++j;
    shape.ends += j - i == 1 ? 1 : 0;
    shape.splits += j - i >= 3 ? 1 : 0;
    i = j;
  }
  // Leaves each node once and still in order, which the binary search in `slot` needs.
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  // A forest of k trees on v nodes has v - k links; a loop makes more.
  std::vector<std::size_t> parent(nodes.size());
  // A node that is its own parent is the root of a tree, so at first each node is a tree by
  // itself.
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  // Follows the parents up to the root and points nodes at their grandparents on the way, which
  // keeps later lookups short.
  auto root = [&](std::size_t n) {
    while (parent[n] != n) n = parent[n] = parent[parent[n]];
    return n;
  };
  // The search hits an equal entry, since `nodes` was made from these same path ends.
  auto slot = [&](long n) { return static_cast<std::size_t>(std::lower_bound(nodes.begin(), nodes.end(), n) - nodes.begin()); };
  std::size_t trees = nodes.size();
  for (std::size_t e = 0; e < ends.size(); e += 2) {
    const std::size_t x = root(slot(ends[e])), y = root(slot(ends[e + 1]));
    // The two ends already hang together, so this link closes a loop. Leaving `trees` as it is
    // makes the comparison below notice it.
    if (x == y) continue;
    parent[std::max(x, y)] = std::min(x, y);
    --trees;
  }
  // A triangle has 3 links, 3 nodes and 1 tree, and 3 > 3 - 1 is a loop. A line of 3 links has 4
  // nodes, and 3 > 4 - 1 is false. Two paths between the same two nodes also count as a loop, as 2
  // > 2 - 1.
  shape.loop = chain.size() > nodes.size() - trees;
  return shape;
}

constexpr RuleInfo kChainBroken{"runway-chain-broken", Severity::warning,
                                "a runway's RUNWAY paths that do not form one line: more than two ends, a split or a loop",
                                ""};

void check_chain_broken(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<RunwayFrame>& frames = runway_frames(g);
  const auto chains = runway_chains(g, frames);
  for (std::size_t r = 0; r < chains.size(); ++r) {
    if (chains[r].empty()) continue;
    const ChainShape s = chain_shape(g, chains[r]);
    // The loop needs its own test: a plain ring has no ends and no splits and would pass the other
    // two.
    if (s.ends <= 2 && s.splits == 0 && !s.loop) continue;
    std::string what = std::to_string(s.ends) + " ends";
    if (s.splits) what += ", " + std::to_string(s.splits) + " splits";
    if (s.loop) what += ", a loop";
    add(found, kChainBroken, Severity::warning, "the RUNWAY paths of " + runway_name(frames[r]) + " do not form one line: " + what,
        a.runways[r].centre, {runway_element(a, r)});
  }
}

constexpr RuleInfo kChainShort{"runway-chain-short", Severity::warning,
                               "a runway whose RUNWAY paths cover less than the threshold of its length", "80 %"};

void check_chain_short(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<RunwayFrame>& frames = runway_frames(g);
  const auto chains = runway_chains(g, frames);
  for (std::size_t r = 0; r < chains.size(); ++r) {
    if (chains[r].empty()) continue;
    double covered = 0;
    // A plain sum, wherever on the runway the paths lie. Pieces of 1000 m and 1300 m on a 3000 m
    // runway give 2300 m, which is under the 2400 m needed.
    for (const std::size_t p : chains[r]) covered += g.length(p);
    const double runway = 2 * frames[r].half_length;
    if (covered >= kRunwayChainShare * runway) continue;
    add(found, kChainShort, Severity::warning,
        "the RUNWAY paths of " + runway_name(frames[r]) + " cover " + format_metres(covered) + " of its " + format_metres(runway) +
            ": AI cannot line up at its end",
        a.runways[r].centre, {runway_element(a, r)});
  }
}

// Calls f(node, runway) for each taxiway point inside the box of a runway
// grown by `margin` (a point's box is the point itself).
template <typename Want, typename F>
void points_near_runways(const NetworkGraph& g, const std::vector<RunwayFrame>& frames, double (*margin)(const RunwayFrame&),
                         Budget& budget, Want want, F f) {
  // nodes[i] and boxes[i] belong to the same point. The grid answers with i, so the two lists must
  // grow together.
  std::vector<long> nodes;
  std::vector<Box> boxes;
  nodes.reserve(g.airport().network.points.size());
  boxes.reserve(g.airport().network.points.size());
  for (long n = 0; n < static_cast<long>(g.airport().network.points.size()); ++n) {
    // Filtering before the grid is built keeps it small and spares `f` from testing the same
    // conditions again.
    if (!want(n)) continue;
    nodes.push_back(n);
    boxes.push_back(box_around(g.at(n), 0));
  }
  std::vector<Box> asked;
  // These boxes are upright while a runway may be slanted, so they also take in points outside its
  // rectangle. The callbacks have to test the exact position themselves.
  for (const RunwayFrame& frame : frames) asked.push_back(frame.box(margin(frame)));
  const SpatialGrid grid(std::move(boxes), kGridCell, asked);
  for (std::size_t r = 0; r < frames.size() && !budget.exhausted(); ++r)
    grid.each_in(asked[r], budget, [&](std::uint32_t i) { f(nodes[i], r); });
}

// A link of any kind other than runway or closed counts here, not just the taxi kind.
bool has_taxi_link(const NetworkGraph& g, long n) {
  for (const std::size_t p : g.links(n))
    if (g.kind(p) != PathKind::runway && g.kind(p) != PathKind::closed) return true;
  return false;
}

constexpr RuleInfo kTaxiNodeOnRunway{"taxi-node-on-runway", Severity::warning,
                                     "a NORMAL point of taxi links inside a runway's rectangle that is no runway node", ""};

void check_taxi_node_on_runway(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<RunwayFrame>& frames = runway_frames(g);
  Budget budget = rule_budget(a);
  // Nodes that a RUNWAY path already uses are passed over, and so are points that only closed
  // links reach.
  auto want = [&](long n) { return std::string_view(g.point(n).type) == "NORMAL" && !g.on_runway_path(n) && has_taxi_link(g, n); };
  points_near_runways(g, frames, [](const RunwayFrame&) { return 0.0; }, budget, want, [&](long n, std::size_t r) {
    // The grid goes by the upright box, which is larger than a slanted runway, so the rectangle
    // itself is tested here.
    if (!frames[r].inside(g.at(n), 0)) return;
    // A finding has a price of its own, so a network with very many such points stops adding them
    // once the budget cannot pay.
    if (!budget.take(kFindingCost)) return;
    add(found, kTaxiNodeOnRunway, Severity::warning, g.name(n) + " lies on " + runway_name(frames[r]) + " but is not a runway node",
        g.position(n), {g.element(n), runway_element(a, r)});
  });
  note_if_cut_short(found, kTaxiNodeOnRunway, budget, a);
}

// The clearance a hold-short point keeps from a runway's edge.
double hold_short_clearance(const fsdata::Runway& r) {
  const bool paved = std::find(std::begin(kPavedSurfaces), std::end(kPavedSurfaces), r.surface) != std::end(kPavedSurfaces);
  // The sizes are compared without their sign, as in the frames. An asphalt runway of 2500 by 45 m
  // gets 30 m; the same runway in grass, or one only 1400 m long, gets 10 m.
  const bool small = std::fabs(r.length) < kSmallRunwayLength || std::fabs(r.width) < kSmallRunwayWidth || !paved;
  return small ? kSmallRunwayClearance : kHoldShortClearance;
}

constexpr RuleInfo kHoldShortOnRunway{"hold-short-on-runway", Severity::error,
                                      "a hold-short point inside a runway's rectangle", "half the width"};
constexpr RuleInfo kHoldShortClose{"hold-short-too-close", Severity::warning,
                                   "a hold-short point closer to a runway's centreline than half its width plus the clearance",
                                   "30 m; 10 m for runways under 1500 m, under 20 m wide or unpaved"};

// Both rules see the hold-short points beside a runway, between its ends;
// `text` gives the finding's text for a point that breaks the rule, or
// nothing.
template <typename F>
void hold_shorts_beside_runways(const fsdata::Airport& a, const RuleInfo& rule, std::vector<Finding>& found, F text) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<RunwayFrame>& frames = runway_frames(g);
  std::vector<double> clearance;
  // One entry per runway in the airport's order, so it is indexed like the frames.
  for (const fsdata::Runway& r : a.runways) clearance.push_back(hold_short_clearance(r));
  Budget budget = rule_budget(a);
  // Hold-short points that are runway nodes are left to check_hold_short_runway_node.
  auto want = [&](long n) { return g.hold_short(n) && !g.on_runway_path(n); };
  // The margin is a plain function pointer, so its lambda cannot capture the clearances. It gives
  // the larger of the two for each runway, and `text` then applies the runway's own.
  points_near_runways(g, frames, [](const RunwayFrame&) { return kHoldShortClearance; }, budget, want,
                      [&](long n, std::size_t r) {
                        const RunwayFrame& frame = frames[r];
                        // Points beyond either end are passed over: the sideways distance used
                        // below does not tell how far such a point is from the runway.
                        if (std::fabs(frame.along_of(g.at(n))) > frame.half_length) return;
                        const std::optional<std::string> broken =
                            text(g.name(n), frame, clearance[r], frame.lateral_of(g.at(n)));
                        if (!broken || !budget.take(kFindingCost)) return;
                        add(found, rule, rule.severity, *broken, g.position(n), {g.element(n), runway_element(a, r)});
                      });
  note_if_cut_short(found, rule, budget, a);
}

void check_hold_short_on_runway(const fsdata::Airport& a, std::vector<Finding>& found) {
  hold_shorts_beside_runways(a, kHoldShortOnRunway, found,
                             [](const std::string& name, const RunwayFrame& frame, double, double off) {
                               std::optional<std::string> text;
                               // A point exactly on the edge does not count as on the runway; the
                               // clearance rule takes it instead.
                               if (off < frame.half_width) text = "hold-short " + name + " lies on " + runway_name(frame);
                               return text;
                             });
}

void check_hold_short_close(const fsdata::Airport& a, std::vector<Finding>& found) {
  hold_shorts_beside_runways(
      a, kHoldShortClose, found, [](const std::string& name, const RunwayFrame& frame, double clearance, double off) {
        std::optional<std::string> text;
        // Starts where the on-runway rule stops, so a point breaks only one of the two. For a
        // paved runway of 2500 by 45 m the limit is 22.5 + 30 = 52.5 m: a point at 40 m is
        // reported here, one at 20 m lies on the runway and one at 60 m passes.
        if (off >= frame.half_width && off < frame.half_width + clearance)
          text = "hold-short " + name + " lies " + format_metres(off) + " from the centreline of " + runway_name(frame) +
                 ", less than " + format_metres(frame.half_width + clearance);
        return text;
      });
}

constexpr RuleInfo kNoHoldShort{"runway-entry-without-hold-short", Severity::error,
                                "a taxi link onto a runway node with no hold-short point on the way there",
                                "60 m beyond the runway's edge"};

// The widest runway whose RUNWAY paths meet at a node.
double runway_half_width_at(const NetworkGraph& g, const std::vector<RunwayFrame>& frames, long n) {
  // Stays 0 when no RUNWAY path at the node names a known runway; the reach is then the plain 60
  // m.
  double half = 0;
  for (const std::size_t p : g.links(n)) {
    if (g.kind(p) != PathKind::runway) continue;
    const long r = named_runway(g, p);
    if (r >= 0) half = std::fmax(half, frames[static_cast<std::size_t>(r)].half_width);
  }
  return half;
}

// Searches outward from `entry` (reached from a runway node `skip` after
// `start` metres) through nodes that are not runway nodes, as far as
// `reach` metres; true when a hold-short point is found.  `dist` holds
// +inf for every node before and after.
bool hold_short_within(const NetworkGraph& g, long entry, double start, double reach, std::vector<double>& dist,
                       Budget& budget) {
  using Item = std::pair<double, long>;
  // std::greater puts the smallest distance on top, so nodes are handled nearest first and links
  // are followed from a node's shortest distance.
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  // Lists the nodes whose distance was changed, so that tidying up costs only what the search
  // visited and not a pass over the whole graph.
  std::vector<long> touched;
  bool found = false;
  auto visit = [&](long n, double d) {
    // An equal distance is turned away too, so links of zero length cannot keep the search going
    // round in a circle.
    if (d > reach || d >= dist[static_cast<std::size_t>(n)]) return;
    if (dist[static_cast<std::size_t>(n)] == std::numeric_limits<double>::infinity()) touched.push_back(n);
    dist[static_cast<std::size_t>(n)] = d;
    queue.push({d, n});
  };
  // The first link is held to the limit as well: if it alone is longer than `reach`, the queue
  // stays empty and nothing is found.
  visit(entry, start);
  while (!queue.empty() && !found && budget.spend()) {
    const auto [d, n] = queue.top();
    queue.pop();
    // A node that was reached again by a shorter way is in the queue twice; the older, longer
    // entry is dropped here.
    if (d > dist[static_cast<std::size_t>(n)]) continue;
    // Tested when a node is taken out, so `entry` itself can be the hold-short point.
    if (g.hold_short(n)) {
      found = true;
      break;
    }
    for (const std::size_t p : g.links(n)) {
      const long m = g.other_end(p, n);
      // Stopping at runway nodes keeps the search on this side of the runway: a hold-short point
      // that can be reached only across a runway does not guard this entry.
      if (g.kind(p) == PathKind::closed || g.on_runway_path(m)) continue;
      visit(m, d + g.length(p));
    }
  }
  // Each way out of the loop leads through here, because the next search relies on finding nothing
  // but +inf in the table.
  for (const long n : touched) dist[static_cast<std::size_t>(n)] = std::numeric_limits<double>::infinity();
  // A search cut off by the budget has proved nothing, so it counts as found and the caller raises
  // no error for it.
  return found || budget.exhausted();
}

void check_no_hold_short(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<RunwayFrame>& frames = runway_frames(g);
  // Filled once and shared by the searches below, which is possible because hold_short_within puts
  // back what it changed.
  std::vector<double> dist(g.node_count(), std::numeric_limits<double>::infinity());
  Budget budget = rule_budget(a);
  for (long n = 0; n < static_cast<long>(a.network.points.size()) && !budget.exhausted(); ++n) {
    if (!g.on_runway_path(n)) continue;
    // Distances start at the runway node and not at the edge, so the half width is added. A runway
    // 45 m wide gives 60 + 22.5 = 82.5 m.
    const double reach = kHoldShortReach + runway_half_width_at(g, frames, n);
    for (const std::size_t p : g.links(n)) {
      const long entry = g.other_end(p, n);
      // A link whose far end is also a runway node stays on the runways and is no entry.
      if ((g.kind(p) != PathKind::taxi && g.kind(p) != PathKind::path) || g.on_runway_path(entry)) continue;
      // The first link's length counts towards the reach. With 82.5 m allowed, a 50 m link and a
      // hold-short point 20 m further on make 70 m and pass; 40 m further on makes 90 m and is
      // reported.
      if (hold_short_within(g, entry, g.length(p), reach, dist, budget)) continue;
      add(found, kNoHoldShort, Severity::error,
          path_name(g, p) + " enters the runway at " + g.name(n) + " with no hold-short point within " + format_metres(reach),
          g.position(n), {g.path_element(p), g.element(n), g.element(entry)});
    }
  }
  note_if_cut_short(found, kNoHoldShort, budget, a);
}

constexpr RuleInfo kHoldShortRunwayNode{"hold-short-runway-node", Severity::error,
                                        "a hold-short point that a RUNWAY path uses", ""};

void check_hold_short_runway_node(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  for (long n = 0; n < static_cast<long>(a.network.points.size()); ++n) {
    // The other hold-short rules about a runway's sides pass over these points, so this is where
    // they are reported.
    if (!g.hold_short(n) || !g.on_runway_path(n)) continue;
    add(found, kHoldShortRunwayNode, Severity::error, "hold-short " + g.name(n) + " is a node of a RUNWAY path",
        g.position(n), {g.element(n)});
  }
}

constexpr RuleInfo kHoldShortDeadEnd{"hold-short-dead-end", Severity::warning,
                                     "a hold-short point with fewer links than the threshold", "2 links"};

void check_hold_short_dead_end(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  for (long n = 0; n < static_cast<long>(a.network.points.size()); ++n) {
    // One link is a dead end, two let traffic pass through. Points that g.used turns down are
    // skipped and not called dead ends.
    if (!g.hold_short(n) || !g.used(n) || g.valence(n) >= 2) continue;
    add(found, kHoldShortDeadEnd, Severity::warning, "hold-short " + g.name(n) + " is a dead end", g.position(n),
        {g.element(n)});
  }
}

// A link within this distance of the last runway node at either end is
// an entry at that end, not an exit: runway paths often run on a little
// past the first taxiway.
constexpr double kExitFromEnd = 100.0;  // metres (ours)
constexpr RuleInfo kNoExit{"runway-no-exit", Severity::note,
                           "a runway with no taxi link leaving it between its two ends: AI must backtrack",
                           "100 m from the runway nodes at its ends (ours)"};

void check_no_exit(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<RunwayFrame>& frames = runway_frames(g);
  const auto chains = runway_chains(g, frames);
  for (std::size_t r = 0; r < chains.size(); ++r) {
    if (chains[r].empty()) continue;
    // A node shared by two paths appears twice, which does no harm to the search for an exit
    // below.
    std::vector<std::pair<double, long>> nodes;  // along the runway
    for (const std::size_t p : chains[r])
      for (const long n : {g.from(p), g.to(p)}) nodes.emplace_back(frames[r].along_of(g.at(n)), n);
    std::sort(nodes.begin(), nodes.end());
    // The chain is not empty, so front and back exist. They are the outermost runway nodes, which
    // need not lie at the runway's own ends.
    const double first = nodes.front().first, last = nodes.back().first;
    // With nodes at -1400, -700 and 1400 m, the middle one is 700 m and 2100 m from the outer two,
    // so a taxi link there is an exit. Where the nodes span 200 m or less, no node can qualify.
    const bool exit = std::any_of(nodes.begin(), nodes.end(), [&](const auto& x) {
      return x.first - first > kExitFromEnd && last - x.first > kExitFromEnd && has_taxi_link(g, x.second);
    });
    if (exit) continue;
    add(found, kNoExit, Severity::note, runway_name(frames[r]) + " has no exit between its ends", a.runways[r].centre,
        {runway_element(a, r)});
  }
}

constexpr RuleInfo kIlsHoldShort{"ils-hold-short-without-ils", Severity::note,
                                 "an ILS_HOLD_SHORT point near runways none of which has an ILS", "1 km"};

void check_ils_hold_short(const fsdata::Airport& a, std::vector<Finding>& found) {
  const NetworkScope scope(a);
  const NetworkGraph& g = scope.graph();
  const std::vector<RunwayFrame>& frames = runway_frames(g);
  std::vector<bool> ils(frames.size(), false);
  for (const fsdata::Mark& m : a.marks) {
    if (m.kind != fsdata::MarkKind::Ils) continue;
    if (m.runway.empty()) return;  // an ILS of no known runway may serve any
    // Keeps earlier hits, so a runway stays marked when a later ILS belongs to another one.
    for (std::size_t r = 0; r < frames.size(); ++r) ils[r] = ils[r] || frames[r].named(m.runway);
  }
  Budget budget = rule_budget(a);
  for (long n = 0; n < static_cast<long>(a.network.points.size()) && !budget.exhausted(); ++n) {
    if (std::string_view(g.point(n).type) != "ILS_HOLD_SHORT") continue;
    // The point is reported when at least one runway is within reach and none of those has an ILS.
    // A point far from every runway is passed over, and one ILS runway nearby is enough to clear
    // it.
    bool near = false, served = false;
    for (std::size_t r = 0; r < frames.size() && budget.spend(); ++r) {
      // The distance is to the centreline between its two ends, so a point beyond an end is
      // measured from that end.
      if (distance_to_segment(g.at(n), frames[r].start(), frames[r].end()) > kIlsHoldShortReach) continue;
      near = true;
      served = served || ils[r];
    }
    if (!near || served) continue;
    add(found, kIlsHoldShort, Severity::note, "ILS hold-short " + g.name(n) + " lies near no runway with an ILS",
        g.position(n), {g.element(n)});
  }
  note_if_cut_short(found, kIlsHoldShort, budget, a);
}

// The checks can be reached only through this table, so a new one has no effect until it is listed
// here beside its own RuleInfo.
constexpr Rule kRunwayPathRules[] = {
    {kUnknownRunway, check_unknown_runway},
    {kWithoutPaths, check_without_paths},
    {kOffRunway, check_off_runway},
    {kOffCentreline, check_off_centreline},
    {kNotParallel, check_not_parallel},
    {kChainBroken, check_chain_broken},
    {kChainShort, check_chain_short},
    {kTaxiNodeOnRunway, check_taxi_node_on_runway},
    {kNoHoldShort, check_no_hold_short},
    {kHoldShortOnRunway, check_hold_short_on_runway},
    {kHoldShortClose, check_hold_short_close},
    {kHoldShortRunwayNode, check_hold_short_runway_node},
    {kHoldShortDeadEnd, check_hold_short_dead_end},
    {kNoExit, check_no_exit},
    {kIlsHoldShort, check_ils_hold_short},
    {kOtherRunway, check_other_runway},
};

}  // namespace

// The span points into a table that lives as long as the program, so callers may keep it.
std::span<const Rule> runway_path_rules() { return kRunwayPathRules; }

}  // namespace airport_checks
