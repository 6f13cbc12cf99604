// A uniform grid over the checks' plane, for the geometric rules of the
// taxiway network: each item (a point grown to a small square, a path's
// bounding box) lies in the cells its box covers, so only items that share
// a cell are ever compared.  An item whose box covers too many cells (a
// runway path kilometres long, a path to a point far away) is kept apart
// and compared with every other; those are few in a real network.
//
// Every comparison is paid from a Budget, so a network laid out to defeat
// the grid (thousands of points on one spot) ends its check early instead
// of taking quadratic time.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "airport_checks/geometry.h"

namespace airport_checks {

struct Box {
  Vec lo, hi;
};

inline Box box_around(Vec p, double r) { return {{p.x - r, p.y - r}, {p.x + r, p.y + r}}; }
inline Box box_of(Vec a, Vec b, double r = 0) {
  return {{std::fmin(a.x, b.x) - r, std::fmin(a.y, b.y) - r}, {std::fmax(a.x, b.x) + r, std::fmax(a.y, b.y) + r}};
}
inline bool overlap(const Box& a, const Box& b) {
  return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
}

// How many comparisons a check may make; counts what it spent.
class Budget {
 public:
  explicit Budget(std::size_t limit) : left_(limit) {}
  // False once the budget is spent: the caller stops.
  bool spend() {
    if (left_ == 0) return false;
    --left_;
    ++used_;
    return true;
  }
  // Spends `n` at once (a finding costs more than a test, so that findings
  // too stay linear in the network's size); false, and spent, when fewer
  // are left.
  bool take(std::size_t n) {
    if (left_ < n) {
      used_ += left_;
      left_ = 0;
      return false;
    }
    left_ -= n;
    used_ += n;
    return true;
  }
  bool exhausted() const { return left_ == 0; }
  std::size_t used() const { return used_; }

 private:
  std::size_t left_;
  std::size_t used_ = 0;
};

class SpatialGrid {
 public:
  // Cells `cell` metres square.
  SpatialGrid(std::vector<Box> boxes, double cell);
  // A grid that is asked only each_in of boxes inside `asked`: it keeps the
  // entries of the cells those boxes cover and no others, and answers them
  // as the whole grid would, budget and order alike.  A few questions (the
  // runways of an airport) over thousands of points then cost little to
  // build.
  SpatialGrid(std::vector<Box> boxes, double cell, const std::vector<Box>& asked);

  // Calls f(i, j), i < j, once for each pair of items whose boxes overlap,
  // while the budget lasts.
  template <typename F>
  void each_overlapping_pair(Budget& budget, F f) const;

  // Calls f(i) once for each item whose box overlaps `query`, while the
  // budget lasts.
  template <typename F>
  void each_in(const Box& query, Budget& budget, F f) const;

  std::size_t size() const { return boxes_.size(); }

 private:
  struct Cell {
    std::int64_t x, y;
    bool operator==(const Cell&) const = default;
  };
  struct Entry {
    std::uint64_t key;
    std::uint32_t item;
  };
  static constexpr std::size_t kMaxCellsPerItem = 256;
  // Grid coordinates stay well inside 32 bits whatever a file's positions.
  static constexpr double kMaxCoordinate = 1e9;

  // A position that is no number (a NaN from a hostile file) goes to cell 0.
  std::int64_t coordinate(double v) const { return coordinate(v, cell_, per_cell_); }
  // `per_cell`, when not 0, is 1 / cell exactly (cell a power of two), so
  // that a product gives the quotient's very bits without a division.
  static std::int64_t coordinate(double v, double cell, double per_cell) {
    const double c = per_cell != 0 ? v * per_cell : v / cell;
    if (std::isnan(c)) return 0;
    return static_cast<std::int64_t>(std::floor(std::clamp(c, -kMaxCoordinate, kMaxCoordinate)));
  }
  Cell cell_of(Vec p) const { return {coordinate(p.x), coordinate(p.y)}; }
  struct CellSpan {
    Cell lo, hi;
  };
  // The cells of each box, as a grid of `cell` metres holds them.
  static std::vector<CellSpan> spans(const std::vector<Box>& boxes, double cell);
  // Keeps the entries of the cells of `kept` only, unless `all`.
  SpatialGrid(std::vector<Box> boxes, double cell, const std::vector<CellSpan>& kept, bool all);
  static bool in_any(const std::vector<CellSpan>& spans, std::int64_t x, std::int64_t y) {
    return std::any_of(spans.begin(), spans.end(), [&](const CellSpan& s) {
      return s.lo.x <= x && x <= s.hi.x && s.lo.y <= y && y <= s.hi.y;
    });
  }
  static std::int64_t row_of(std::uint64_t k) { return static_cast<std::int64_t>(k & 0xFFFFFFFFu) - (std::int64_t{1} << 31); }
  static std::uint64_t key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x + (std::int64_t{1} << 31)) << 32) |
           static_cast<std::uint32_t>(y + (std::int64_t{1} << 31));
  }
  // The first entry of a cell at or after key `k`, in entries_.
  std::size_t first_at(std::uint64_t k) const;
  // The rectangle of the cells in use, as the entries are added.
  struct CellRange {
    std::uint64_t lo_x = UINT64_MAX, hi_x = 0, lo_y = UINT64_MAX, hi_y = 0;
    void add(std::uint64_t k) {
      lo_x = std::min(lo_x, k >> 32);
      hi_x = std::max(hi_x, k >> 32);
      lo_y = std::min(lo_y, k & 0xFFFFFFFFu);
      hi_y = std::max(hi_y, k & 0xFFFFFFFFu);
    }
  };
  // Sorts entries_ by counting, when the cells in use (`used`) are few;
  // false when not.
  bool sort_by_counting(const CellRange& used);

  // 1 / cell when that is exact, else 0.
  static double exact_inverse(double cell) {
    int exponent = 0;
    const bool power_of_two = std::isfinite(cell) && std::frexp(cell, &exponent) == 0.5;
    return power_of_two && std::isfinite(1 / cell) ? 1 / cell : 0.0;
  }

  std::vector<Box> boxes_;
  double cell_;
  double per_cell_;
  std::vector<Entry> entries_;         // sorted by cell
  std::vector<std::uint32_t> large_;   // items kept apart
  std::vector<bool> is_large_;
};

template <typename F>
void SpatialGrid::each_overlapping_pair(Budget& budget, F f) const {
  // Two items sharing several cells are compared only in the cell that
  // holds the low corner of the overlap of their boxes.
  for (std::size_t begin = 0; begin < entries_.size();) {
    std::size_t end = begin;
    while (end < entries_.size() && entries_[end].key == entries_[begin].key) ++end;
    for (std::size_t a = begin; a < end; ++a) {
      for (std::size_t b = a + 1; b < end; ++b) {
        if (!budget.spend()) return;
        const std::uint32_t i = entries_[a].item, j = entries_[b].item;
        const Box &p = boxes_[i], &q = boxes_[j];
        if (!overlap(p, q)) continue;
        const Cell low = cell_of({std::fmax(p.lo.x, q.lo.x), std::fmax(p.lo.y, q.lo.y)});
        if (key(low.x, low.y) != entries_[a].key) continue;
        f(std::min(i, j), std::max(i, j));
      }
    }
    begin = end;
  }
  for (std::size_t n = 0; n < large_.size(); ++n) {
    const std::uint32_t i = large_[n];
    for (std::uint32_t j = 0; j < boxes_.size(); ++j) {
      if (j == i || (is_large_[j] && j < i)) continue;
      if (!budget.spend()) return;
      if (overlap(boxes_[i], boxes_[j])) f(std::min(i, j), std::max(i, j));
    }
  }
}

template <typename F>
void SpatialGrid::each_in(const Box& query, Budget& budget, F f) const {
  const Cell lo = cell_of(query.lo), hi = cell_of(query.hi);
  for (std::int64_t x = lo.x; x <= hi.x; ++x) {
    // The cells of one x follow each other in entries_: one search finds
    // the column's first, and each next cell that holds entries is a step
    // on from the last.  Every cell costs a test, the empty ones paid for
    // in one sum: a long runway's box is mostly empty cells.
    std::size_t at = first_at(key(x, lo.y));
    const std::uint64_t column_end = key(x, hi.y);
    for (std::int64_t y = lo.y; y <= hi.y; ++y) {
      const std::int64_t next = at < entries_.size() && entries_[at].key <= column_end ? row_of(entries_[at].key) : hi.y + 1;
      if (next > y && !budget.take(static_cast<std::size_t>(next - y))) return;
      if (next > hi.y) break;
      y = next;
      if (!budget.spend()) return;
      const std::uint64_t k = key(x, y);
      for (; at < entries_.size() && entries_[at].key == k; ++at) {
        if (!budget.spend()) return;
        const std::uint32_t i = entries_[at].item;
        const Box& b = boxes_[i];
        if (!overlap(b, query)) continue;
        const Cell low = cell_of({std::fmax(b.lo.x, query.lo.x), std::fmax(b.lo.y, query.lo.y)});
        if (low == Cell{x, y}) f(i);
      }
    }
  }
  for (const std::uint32_t i : large_) {
    if (!budget.spend()) return;
    if (overlap(boxes_[i], query)) f(i);
  }
}

}  // namespace airport_checks
