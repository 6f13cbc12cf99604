#include "airport_checks/outline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "airport_checks/cell_grid.h"

namespace airport_checks {

bool segments_cross(Vec a, Vec b, Vec c, Vec d) {
  const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
  const double d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

namespace {

std::pair<Vec, Vec> extent(const std::vector<Vec>& v) {
  Vec lo = v[0], hi = v[0];
  for (const Vec& p : v) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  return {lo, hi};
}

// Whether edges i and j of the outline `v` may cross: not the same edge,
// nor neighbours.
bool apart(std::size_t i, std::size_t j, std::size_t n) { return j > i + 1 && !(i == 0 && j == n - 1); }

// An outline of up to this many vertices in finite places is weighed pair
// by pair: the grid finds every crossing of an edge (its cells hold each
// edge's samples half a cell apart, and a question looks two cells round
// each sample), so the first edge with a crossing is the same, and when
// that edge crosses one other only, so is the crossing; when it crosses
// more, which the grid finds first is the grid's to say.
constexpr std::size_t kOutlineWeighedByPairs = 32;

// The grid's answer, or nothing when only the grid can give it.
std::optional<std::optional<Vec>> first_crossing_by_pairs(const std::vector<Vec>& v) {
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec a = v[i], b = v[(i + 1) % n];
    std::size_t crossed = 0, at = 0;
    for (std::size_t j = i + 2; j < n; ++j)
      if (apart(i, j, n) && segments_cross(a, b, v[j], v[(j + 1) % n])) ++crossed, at = j;
    if (crossed == 1) return std::optional<Vec>(v[at]);
    if (crossed > 1) return std::nullopt;
  }
  return std::optional<Vec>();
}

}  // namespace

// The grid's cell is the outline's size over the square root of its edge
// count.
std::optional<Vec> first_crossing_on_grid(const std::vector<Vec>& v) {
  const std::size_t n = v.size();
  if (n == 0) return std::nullopt;
  const auto [lo, hi] = extent(v);
  CellGrid grid(std::max(hi.x - lo.x, hi.y - lo.y) / std::sqrt(static_cast<double>(n)));
  for (std::size_t i = 0; i < n; ++i) grid.add_segment(v[i], v[(i + 1) % n], static_cast<std::uint32_t>(i));
  for (std::size_t i = 0; i < n; ++i) {
    std::optional<Vec> at;
    const Vec a = v[i], b = v[(i + 1) % n];
    auto crossing = [&](std::uint32_t j) {
      if (!apart(i, j, n) || !segments_cross(a, b, v[j], v[(j + 1) % n])) return true;
      at = v[j];
      return false;
    };
    grid.visit(grid.cell_of(a), 2, crossing);
    // A long edge is checked along its length as well.
    const double steps = std::min(std::ceil(length(b - a) / (grid.cell() / 2)), 1024.0);
    for (double s = 1; !at && s <= steps; ++s) grid.visit(grid.cell_of(a + (b - a) * (s / steps)), 2, crossing);
    if (at) return at;
  }
  return std::nullopt;
}


std::optional<Vec> first_crossing(const std::vector<Vec>& v) {
  if (v.empty()) return std::nullopt;
  const auto [lo, hi] = extent(v);
  const bool finite = std::all_of(v.begin(), v.end(), [](Vec p) { return std::isfinite(p.x) && std::isfinite(p.y); });
  if (v.size() <= kOutlineWeighedByPairs && finite && std::isfinite(hi.x - lo.x) && std::isfinite(hi.y - lo.y))
    if (const std::optional<std::optional<Vec>> found = first_crossing_by_pairs(v)) return *found;
  return first_crossing_on_grid(v);
}

}  // namespace airport_checks
