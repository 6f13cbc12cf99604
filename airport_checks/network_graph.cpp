/*
 * Turns an airport's point, parking and path lists into numbered nodes with flat per-node link
 * lists, then answers questions by subscript. The constructor resolves every path's ends through
 * two sorted index tables, marks the nodes named, and packs the joined paths by node. Components
 * are worked out later, on first request, from those resolved ends. Scopes form a per-thread chain
 * through which nested checks of the same airport reach one graph. Graph and scope keep references
 * to the airport, so it must outlive them and its lists must stay unchanged.
 */
#include "airport_checks/network_graph.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string_view>

#include "airport_checks/network_support.h"

namespace airport_checks {

namespace {

struct PathWord {
  std::string_view word;
  PathKind kind;
};
constexpr PathWord kPathWords[] = {
    {"TAXI", PathKind::taxi},   {"RUNWAY", PathKind::runway}, {"PARKING", PathKind::parking},
    {"PATH", PathKind::path},   {"CLOSED", PathKind::closed},
};

// Union-find with path halving; every loop ends at a root.
std::size_t root(std::vector<std::size_t>& parent, std::size_t n) {
  while (parent[n] != n) n = parent[n] = parent[parent[n]];
  return n;
}

}  // namespace

// Matches whole words, case included: "taxi" in lower case gives other, which still counts as an
// open link in valences and components.
PathKind path_kind(const std::string& type) {
  for (const PathWord& w : kPathWords)
    if (w.word == type) return w.kind;
  return PathKind::other;
}

bool is_hold_short(const fsdata::TaxiwayPoint& p) {
  const std::string_view type = p.type;
  return type == "HOLD_SHORT" || type == "ILS_HOLD_SHORT";
}

std::vector<NetworkGraph::IndexEntry> NetworkGraph::index_table(std::vector<IndexEntry> entries) {
  // A file's indices mostly come in rising order, each once: nothing to do.
  const auto rising = [](const IndexEntry& a, const IndexEntry& b) { return a.index >= b.index; };
  // The predicate is true for a neighbour that fails to rise, so finding none proves the table
  // sorted and free of repeats, as find needs.
  if (std::adjacent_find(entries.begin(), entries.end(), rising) == entries.end()) return entries;
  // Stable, so the first of a repeated index comes first and is kept.
  std::stable_sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) { return a.index < b.index; });
  // Entries 5, 3, 5 for nodes 0, 1, 2 end as 3 for node 1 and 5 for node 0.
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const IndexEntry& a, const IndexEntry& b) { return a.index == b.index; }),
                entries.end());
  return entries;
}

long NetworkGraph::find(const std::vector<IndexEntry>& table, long index) {
  // Indices mostly run on from the first without a gap: look there first.
  // The table holds each index once, so a hit is the answer.
  if (!table.empty() && index >= table.front().index) {
    // Subtracting as unsigned gives the right distance even where a signed difference would
    // overflow. In a table starting at 10, index 12 is tried at place 2; a gap before it makes
    // that entry differ, and the binary search decides.
    const auto at = static_cast<unsigned long>(index) - static_cast<unsigned long>(table.front().index);
    if (at < table.size() && table[at].index == index) return table[at].node;
  }
  const auto it = std::lower_bound(table.begin(), table.end(), index,
                                   [](const IndexEntry& e, long v) { return e.index < v; });
  return it != table.end() && it->index == index ? it->node : kNone;
}

NetworkGraph::NetworkGraph(const fsdata::Airport& airport) : airport_(airport), plane_(airport.at) {
  std::vector<IndexEntry> points, parkings;
  const std::size_t n = airport.network.points.size() + airport.parkings.size();
  nodes_.reserve(n);
  points.reserve(airport.network.points.size());
  parkings.reserve(airport.parkings.size());
  // Sized for all nodes, but only the point loop sets entries, so parkings stay false.
  hold_short_.assign(n, false);
  for (const fsdata::TaxiwayPoint& p : airport.network.points) {
    // nodes_.size() is the number of the node about to be added, so this and the index entry must
    // come before the push. Points take the first numbers and parkings follow, which is_parking
    // relies on.
    hold_short_[nodes_.size()] = is_hold_short(p);
    points.push_back({p.index, static_cast<long>(nodes_.size())});
    nodes_.push_back(plane_.at(p.at));
  }
  for (const fsdata::Parking& p : airport.parkings) {
    parkings.push_back({p.index, static_cast<long>(nodes_.size())});
    nodes_.push_back(plane_.at(p.centre));
  }
  point_index_ = index_table(std::move(points));
  parking_index_ = index_table(std::move(parkings));

  valence_.assign(n, 0);
  on_runway_.assign(n, false);
  used_.assign(n, false);
  std::vector<std::size_t> count(n + 1, 0);
  kinds_.reserve(airport.network.paths.size());
  ends_.reserve(airport.network.paths.size());
  for (const fsdata::TaxiwayPath& path : airport.network.paths) {
    const PathKind kind = path_kind(path.type);
    // Only the end of a PARKING path is looked up among the parkings; its start is a point like
    // any other.
    const Ends e{point_node(path.start), kind == PathKind::parking ? parking_node(path.end) : point_node(path.end)};
    kinds_.push_back(kind);
    ends_.push_back(e);
    // Marked before the joined test below, so a path with one missing end still marks the end it
    // has.
    for (const long node : {e.from, e.to}) {
      if (node == kNone) continue;
      used_[static_cast<std::size_t>(node)] = true;
      if (kind == PathKind::runway) on_runway_[static_cast<std::size_t>(node)] = true;
    }
    if (e.from == kNone || e.to == kNone) continue;
    ++count[static_cast<std::size_t>(e.from)];
    // A path from a node to itself is listed once in the node's links, though its valence rises by
    // two.
    if (e.to != e.from) ++count[static_cast<std::size_t>(e.to)];
    if (kind != PathKind::closed) {
      ++valence_[static_cast<std::size_t>(e.from)];
      ++valence_[static_cast<std::size_t>(e.to)];
    }
  }
  link_start_.assign(n + 1, 0);
  // Running sums turn counts into ranges: counts 2, 0, 1 give starts 0, 2, 2, 3, so node 1 has an
  // empty range.
  for (std::size_t i = 0; i < n; ++i) link_start_[i + 1] = link_start_[i] + count[i];
  link_list_.resize(link_start_[n]);
  // A copy serves as the write cursors, leaving link_start_ intact for links().
  std::vector<std::size_t> fill(link_start_.begin(), link_start_.end() - 1);
  for (std::size_t p = 0; p < ends_.size(); ++p) {
    // The tests here must match those of the counting pass, or a node's paths would spill into the
    // next node's range.
    if (!joined(p)) continue;
    link_list_[fill[static_cast<std::size_t>(from(p))]++] = p;
    if (to(p) != from(p)) link_list_[fill[static_cast<std::size_t>(to(p))]++] = p;
  }
}

// Defined here because destroying frames_ needs the complete RunwayFrame, which the header only
// declares.
NetworkGraph::~NetworkGraph() = default;

fsdata::GeoPoint NetworkGraph::position(long node) const {
  return is_parking(node) ? parking(node).centre : point(node).at;
}

Element NetworkGraph::element(long node) const {
  if (is_parking(node)) return {"parking", parking(node).index, parking(node).offset, {}};
  return {"taxiway point", point(node).index, point(node).offset, {}};
}

std::string NetworkGraph::name(long node) const {
  if (is_parking(node)) return "parking " + parking(node).name;
  return "point " + std::to_string(point(node).index);
}

Element NetworkGraph::path_element(std::size_t p) const {
  return {"taxiway path", static_cast<long>(p), path(p).offset, {}};
}

// Needs a real node: kNone would become a huge subscript, so callers test for it first.
std::span<const std::size_t> NetworkGraph::links(long node) const {
  const std::size_t n = static_cast<std::size_t>(node);
  return {link_list_.data() + link_start_[n], link_start_[n + 1] - link_start_[n]};
}

const std::vector<std::size_t>& NetworkGraph::components() const {
  if (components_) return *components_;
  std::vector<std::size_t> parent(nodes_.size());
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  for (std::size_t p = 0; p < ends_.size(); ++p) {
    if (!joined(p) || kinds_[p] == PathKind::closed) continue;
    const std::size_t a = root(parent, static_cast<std::size_t>(from(p)));
    const std::size_t b = root(parent, static_cast<std::size_t>(to(p)));
    // The smaller root always wins, so parents never point to a higher number and no cycle can
    // form.
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
  // of_root starts at the node count, which no component number can reach, to mean not numbered
  // yet. With four nodes and paths 2-3 and 0-2, the numbers come out 0, 1, 0, 0.
  std::vector<std::size_t> number(nodes_.size(), 0), of_root(nodes_.size(), nodes_.size());
  std::size_t next = 0;
  for (std::size_t n = 0; n < nodes_.size(); ++n) {
    const std::size_t r = root(parent, n);
    if (of_root[r] == nodes_.size()) of_root[r] = next++;
    number[n] = of_root[r];
  }
  components_ = std::make_unique<const std::vector<std::size_t>>(std::move(number));
  return *components_;
}

namespace {

// The innermost scope open on this thread.
thread_local NetworkScope* t_scope = nullptr;

}  // namespace

NetworkScope::NetworkScope(const fsdata::Airport& airport) : airport_(airport), previous_(t_scope) {
  // Airports are matched by address, not content. The nearest match may itself share, so graph()
  // follows the chain out to the scope that owns the graph.
  for (NetworkScope* s = t_scope; s && !shared_; s = s->previous_)
    if (&s->airport_ == &airport) shared_ = s;
  t_scope = this;
}

// Restoring the previous scope is right only when scopes close in reverse order of opening, on the
// thread that opened them.
NetworkScope::~NetworkScope() { t_scope = previous_; }

const NetworkGraph& NetworkScope::graph() const {
  if (shared_) return shared_->graph();
  // Built only when asked for, so a scope whose graph is never used costs no construction.
  if (!graph_) graph_ = std::make_unique<NetworkGraph>(airport_);
  return *graph_;
}

}  // namespace airport_checks
