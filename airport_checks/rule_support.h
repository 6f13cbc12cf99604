// What the rules of runways, parking, frequencies and the rest share: the
// finding's builder, the text formatter, and the runway ends on the plane.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "airport_checks/checks.h"
#include "airport_checks/geometry.h"

namespace airport_checks::rules {

// A text formatted as printf does, up to 300 characters.
template <typename... Args>
std::string text(const char* format, Args... args) {
  char buffer[320];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

inline void add(std::vector<Finding>& found, const RuleInfo& rule, Severity severity, std::string what,
                fsdata::GeoPoint at, std::vector<Element> elements) {
  found.push_back({rule.id, severity, std::move(what), at, std::move(elements)});
}

inline Element runway_element(const fsdata::Airport& a, std::size_t i) {
  return {"runway", static_cast<long>(i), a.runways[i].offset, {}};
}
inline Element mark_element(const char* kind, const fsdata::Mark& m, std::size_t i) {
  return {kind, static_cast<long>(i), m.offset, {}};
}

// One end of a runway as a pilot lands on it: its ident, its threshold
// (the runway's end, offsets aside) and the landing direction.
struct RunwayEnd {
  std::string ident;
  std::size_t runway = 0;  // index in the airport's runways
  bool closed = false;
  double heading = 0;  // true, degrees
  Vec threshold;
  Vec along;  // unit vector of the landing direction
};

// Both ends of every runway, primary first.
std::vector<RunwayEnd> runway_ends(const fsdata::Airport& airport, const Plane& plane);

// The end named `ident`; nullptr when none is.
const RunwayEnd* find_end(const std::vector<RunwayEnd>& ends, std::string_view ident);

// The distance of `p` from the line through an end along its runway.
inline double lateral_distance(const RunwayEnd& end, Vec p) { return std::fabs(cross(end.along, p - end.threshold)); }

// The marks of one kind, with their indices in the airport's marks.
std::vector<std::size_t> marks_of(const fsdata::Airport& airport, fsdata::MarkKind kind);

// Each family's table, in the order the docs list them.
std::span<const Rule> runway_rules();
std::span<const Rule> parking_rules();

}  // namespace airport_checks::rules
