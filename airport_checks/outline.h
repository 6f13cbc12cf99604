// Where an outline (an apron's edge, its last vertex joined to its first)
// first crosses itself: the first edge, in the outline's order, that
// crosses another edge that is not its neighbour, and the first vertex of
// that other edge.  A grid of cells keeps a large outline from weighing
// every pair.
#pragma once

#include <optional>
#include <vector>

#include "airport_checks/geometry.h"

namespace airport_checks {

// Whether segments a-b and c-d cross at a point inside both.
bool segments_cross(Vec a, Vec b, Vec c, Vec d);

// The first vertex of the edge the first crossing edge crosses; nothing
// when no two edges cross.
std::optional<Vec> first_crossing(const std::vector<Vec>& outline);

// The same, found on the grid whatever the outline's size, as
// first_crossing finds it for a large outline.
std::optional<Vec> first_crossing_on_grid(const std::vector<Vec>& outline);

}  // namespace airport_checks
