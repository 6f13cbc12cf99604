// What the rules of the taxiway network share: how a finding is made, the
// grid's cell and budget, and a runway as a rectangle on the plane.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "airport_checks/checks.h"
#include "airport_checks/network_graph.h"
#include "airport_checks/network_grid.h"

namespace airport_checks {

// Grid cells about the length of a taxi link.
inline constexpr double kGridCell = 64.0;
// Comparisons a geometric rule may make for each element of the airport;
// a real network needs a few dozen.
inline constexpr std::size_t kTestsPerElement = 256;
// What a finding of a geometric rule costs, in tests.
inline constexpr std::size_t kFindingCost = 64;
// A finding about a group of elements names at most this many of them.
inline constexpr std::size_t kListedElements = 16;

// "12.3 m"
inline std::string format_metres(double metres) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f m", metres);
  return text;
}

// "5.7 degrees"
inline std::string format_degrees(double degrees) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f degrees", degrees);
  return text;
}

// The rules of the runway paths and hold-short points.
std::span<const Rule> runway_path_rules();

inline Budget rule_budget(const fsdata::Airport& a) {
  return Budget(kTestsPerElement * (a.network.points.size() + a.network.paths.size() + a.parkings.size() +
                                    a.runways.size() + a.marks.size() + 1));
}

inline void add(std::vector<Finding>& found, const RuleInfo& rule, Severity severity, std::string text,
                fsdata::GeoPoint at, std::vector<Element> elements) {
  found.push_back({rule.id, severity, std::move(text), at, std::move(elements)});
}

// A rule that spent its budget says so once, as a note.
inline void note_if_cut_short(std::vector<Finding>& found, const RuleInfo& rule, const Budget& budget,
                              const fsdata::Airport& a) {
  if (!budget.exhausted()) return;
  add(found, rule, Severity::note,
      "checked in part: the network is too dense here to compare every element within " +
          std::to_string(budget.used()) + " tests",
      a.at, {});
}

// Whether the network has any RUNWAY path: only then is it laid out for AI
// traffic, and a part that AI cannot use is an error rather than a warning.
bool has_runway_paths(const fsdata::Airport& a);

// A runway as a rectangle on the plane.
struct RunwayFrame {
  Vec centre, along;  // `along` is the unit vector of the heading
  double half_length = 0, half_width = 0;
  std::string primary, far;  // the idents of its ends: "16L", "34R"

  double along_of(Vec p) const { return dot(p - centre, along); }
  double lateral_of(Vec p) const { return std::fabs(cross(along, p - centre)); }
  bool inside(Vec p, double margin) const {
    return std::fabs(along_of(p)) <= half_length + margin && lateral_of(p) <= half_width + margin;
  }
  bool named(const std::string& ident) const { return !ident.empty() && (ident == primary || ident == far); }
  Box box(double margin) const;
  Vec start() const { return centre - along * half_length; }
  Vec end() const { return centre + along * half_length; }
};

// The graph's runways, made once for all its rules.
inline const std::vector<RunwayFrame>& runway_frames(const NetworkGraph& g) { return g.runway_frames(); }
// The runway a RUNWAY path names by its number and designator; -1 for none.
long named_runway(const std::vector<RunwayFrame>& frames, const fsdata::TaxiwayPath& path);
// The same for RUNWAY path `p` of the graph (-1 for a path of another
// kind), against its runway_frames(), worked out once for all its paths.
inline long named_runway(const NetworkGraph& g, std::size_t p) { return g.named_runway(p); }
Element runway_element(const fsdata::Airport& a, std::size_t r);

}  // namespace airport_checks
