// The taxiway network of one airport as a graph on the checks' plane: a
// node for each taxiway point and each parking spot, an edge for each path
// whose ends are found.  Indices are looked up as the simulator's lists
// hold them; a repeated index names its first entry.  Links have no
// direction.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "airport_checks/finding.h"
#include "airport_checks/geometry.h"
#include "fsdata/document.h"

namespace airport_checks {

enum class PathKind { taxi, runway, parking, path, closed, other };

struct RunwayFrame;  // network_support.h

PathKind path_kind(const std::string& type);
bool is_hold_short(const fsdata::TaxiwayPoint& p);  // HOLD_SHORT or ILS_HOLD_SHORT

class NetworkGraph {
 public:
  static constexpr long kNone = -1;

  explicit NetworkGraph(const fsdata::Airport& airport);
  ~NetworkGraph();
  NetworkGraph(const NetworkGraph&) = delete;
  NetworkGraph& operator=(const NetworkGraph&) = delete;

  const fsdata::Airport& airport() const { return airport_; }
  const Plane& plane() const { return plane_; }
  std::size_t node_count() const { return nodes_.size(); }
  std::size_t path_count() const { return ends_.size(); }

  // The node of a point or parking index; kNone when the list has none.
  long point_node(long index) const { return find(point_index_, index); }
  long parking_node(long index) const { return find(parking_index_, index); }

  bool is_parking(long node) const { return static_cast<std::size_t>(node) >= points().size(); }
  const fsdata::TaxiwayPoint& point(long node) const { return points()[static_cast<std::size_t>(node)]; }
  const fsdata::Parking& parking(long node) const {
    return airport_.parkings[static_cast<std::size_t>(node) - points().size()];
  }
  Vec at(long node) const { return nodes_[static_cast<std::size_t>(node)]; }
  fsdata::GeoPoint position(long node) const;
  Element element(long node) const;
  // "point 12", "parking GATE_A 3".
  std::string name(long node) const;

  const fsdata::TaxiwayPath& path(std::size_t p) const { return airport_.network.paths[p]; }
  PathKind kind(std::size_t p) const { return kinds_[p]; }
  // The ends of a path: kNone where its index names nothing.
  long from(std::size_t p) const { return ends_[p].from; }
  long to(std::size_t p) const { return ends_[p].to; }
  bool joined(std::size_t p) const { return from(p) != kNone && to(p) != kNone; }
  long other_end(std::size_t p, long node) const { return from(p) == node ? to(p) : from(p); }
  double length(std::size_t p) const { return airport_checks::length(at(to(p)) - at(from(p))); }
  Element path_element(std::size_t p) const;

  // The joined paths at a node, CLOSED ones too.
  std::span<const std::size_t> links(long node) const;
  // How many joined paths that are not CLOSED meet at a node (a path from
  // a node to itself counts twice).
  std::size_t valence(long node) const { return valence_[static_cast<std::size_t>(node)]; }
  bool on_runway_path(long node) const { return on_runway_[static_cast<std::size_t>(node)]; }
  // Whether some path, of any kind and joined or not, names the node.
  bool used(long node) const { return used_[static_cast<std::size_t>(node)]; }
  // is_hold_short of a point's node, worked out once; false for a parking.
  bool hold_short(long node) const { return hold_short_[static_cast<std::size_t>(node)]; }

  // A component number for each node, over the joined paths that are not
  // CLOSED; numbered from 0 in the order of their first node.  Made on
  // first use for all the rules that share this graph.
  const std::vector<std::size_t>& components() const;

  // The runways as rectangles, and the runway each RUNWAY path names (-1
  // for none, and for every other path), made on first use for all the
  // rules that share this graph (network_support.cpp: runway_frames,
  // named_runway).
  const std::vector<RunwayFrame>& runway_frames() const;
  long named_runway(std::size_t p) const;

 private:
  struct IndexEntry {
    long index;
    long node;
  };
  struct Ends {
    long from = kNone, to = kNone;
  };
  const std::vector<fsdata::TaxiwayPoint>& points() const { return airport_.network.points; }
  static long find(const std::vector<IndexEntry>& table, long index);
  static std::vector<IndexEntry> index_table(std::vector<IndexEntry> entries);

  const fsdata::Airport& airport_;
  Plane plane_;
  std::vector<Vec> nodes_;
  std::vector<IndexEntry> point_index_, parking_index_;
  std::vector<PathKind> kinds_;
  std::vector<Ends> ends_;
  std::vector<std::size_t> link_start_, link_list_;  // links(n) = link_list_[link_start_[n] .. link_start_[n + 1])
  std::vector<std::size_t> valence_;
  std::vector<bool> on_runway_, used_, hold_short_;
  mutable std::unique_ptr<const std::vector<RunwayFrame>> frames_;
  mutable std::vector<long> named_runway_;  // empty until first asked
  mutable std::unique_ptr<const std::vector<std::size_t>> components_;
};

// The graph of one airport, built once for everything that checks it
// while the outermost scope of that airport lives on this thread: a scope
// opened inside another of the same airport shares the outer one's graph.
// The threads' only state is a plain pointer: objects with destructors
// kept per thread are not run reliably by every runtime (mingw's).
class NetworkScope {
 public:
  explicit NetworkScope(const fsdata::Airport& airport);
  ~NetworkScope();
  NetworkScope(const NetworkScope&) = delete;
  NetworkScope& operator=(const NetworkScope&) = delete;

  const NetworkGraph& graph() const;

 private:
  const fsdata::Airport& airport_;
  NetworkScope* shared_ = nullptr;  // the outer scope of the same airport, or null
  NetworkScope* previous_ = nullptr;
  mutable std::unique_ptr<NetworkGraph> graph_;
};

}  // namespace airport_checks
