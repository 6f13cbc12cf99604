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
// All four tests, not the first that fails: the pairs of a cell overlap
// or not at random, and a guess at each test would often be wrong.
inline bool overlap(const Box& a, const Box& b) {
  return (a.lo.x <= b.hi.x) & (b.lo.x <= a.hi.x) & (a.lo.y <= b.hi.y) & (b.lo.y <= a.hi.y);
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
  std::size_t left() const { return left_; }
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
  // while the budget lasts; each pair weighed costs a test, and f may take
  // at most `most_per_pair` more for a pair.
  template <typename F>
  void each_overlapping_pair(Budget& budget, F f, std::size_t most_per_pair = 0) const;

  // Calls f(i) once for each item whose box overlaps `query`, while the
  // budget lasts.
  template <typename F>
  void each_in(const Box& query, Budget& budget, F f) const;

  std::size_t size() const { return boxes_.size(); }

 private:
  // Grid coordinates stay well inside 32 bits whatever a file's positions.
  struct Cell {
    std::int32_t x, y;
    bool operator==(const Cell&) const = default;
  };
  struct CellSpan {
    Cell lo, hi;
  };
  static constexpr std::size_t kMaxCellsPerItem = 256;
  static constexpr double kMaxCoordinate = 1e9;

  // A position that is no number (a NaN from a hostile file) goes to cell 0.
  std::int32_t coordinate(double v) const { return coordinate(v, cell_, per_cell_); }
  // `per_cell`, when not 0, is 1 / cell exactly (cell a power of two), so
  // that a product gives the quotient's very bits without a division.
  static std::int32_t coordinate(double v, double cell, double per_cell) {
    const double c = per_cell != 0 ? v * per_cell : v / cell;
    if (std::isnan(c)) return 0;
    // The floor of the clamped value, without a call into the maths
    // library (as std::floor is where the processor has no instruction
    // for it) nor a branch (half the plane is below 0): the conversion
    // drops the fraction towards zero, one less below 0.
    const double held = std::clamp(c, -kMaxCoordinate, kMaxCoordinate);
    const auto whole = static_cast<std::int32_t>(held);
    return whole - static_cast<std::int32_t>(static_cast<double>(whole) > held);
  }
  Cell cell_of(Vec p) const { return {coordinate(p.x), coordinate(p.y)}; }
  // The cells of each box, as a grid of `cell` metres holds them.
  static std::vector<CellSpan> spans(const std::vector<Box>& boxes, double cell);
  // Keeps the entries of the cells of `asked` only, unless it is null.
  SpatialGrid(std::vector<Box> boxes, double cell, const std::vector<Box>* asked);
  // The cells of the kept spans, looked up quickly (network_grid.cpp).
  class KeptCells;
  // A cell's key: columns in order of x, each column's cells in order of y.
  static std::uint64_t key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x + (std::int64_t{1} << 31)) << 32) |
           static_cast<std::uint32_t>(y + (std::int64_t{1} << 31));
  }
  static Cell cell_at(std::uint64_t k) {
    return {static_cast<std::int32_t>(static_cast<std::int64_t>(k >> 32) - (std::int64_t{1} << 31)),
            static_cast<std::int32_t>(static_cast<std::int64_t>(k & 0xFFFFFFFFu) - (std::int64_t{1} << 31))};
  }
  // The item's cells to enter; false for an item kept apart.
  bool entered(std::uint32_t item, const CellSpan& s);
  // Lays out items_ cell by cell, from each_entry(f, backwards), which
  // calls f(x, y, item) for every entry, item by item (from the last item
  // when backwards): counted into the rectangle of cells in use when that
  // has not many more cells than entries (at every airport but one laid
  // out to be hostile), else sorted.
  struct Extent;
  template <typename Each>
  void lay_out(const Extent& extent, Each each_entry);

  // Calls f(y, first, end) for each cell of column x from row lo to hi
  // that holds entries, in order of y, until f returns false; false then.
  template <typename F>
  bool each_in_column(std::int64_t x, std::int64_t lo, std::int64_t hi, F f) const;

  // 1 / cell when that is exact, else 0.
  static double exact_inverse(double cell) {
    int exponent = 0;
    const bool power_of_two = std::isfinite(cell) && std::frexp(cell, &exponent) == 0.5;
    return power_of_two && std::isfinite(1 / cell) ? 1 / cell : 0.0;
  }

  std::vector<Box> boxes_;
  double cell_;
  double per_cell_;
  std::vector<CellSpan> span_;          // each item's cells; none for one kept apart
  std::vector<std::uint32_t> items_;    // the items of each cell, cell by cell, each cell's in order
  // Dense: start_[c] .. start_[c + 1] are the entries of cell c of the
  // rectangle origin_ + width_ x height_, column by column.  Sparse: the
  // entries of cell keys_[c].
  bool dense_ = false;
  Cell origin_{0, 0};
  std::int64_t width_ = 0, height_ = 0;
  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> start_;
  // The cells that hold two entries or more, in order of their keys, each
  // with its place in start_: where pairs are.
  struct Shared {
    Cell cell;
    std::uint32_t place;
  };
  std::vector<Shared> shared_;
  std::vector<std::uint32_t> large_;   // items kept apart
  std::vector<bool> is_large_;
};

template <typename F>
bool SpatialGrid::each_in_column(std::int64_t x, std::int64_t lo, std::int64_t hi, F f) const {
  if (dense_) {
    if (x < origin_.x || x >= origin_.x + width_) return true;
    const std::int64_t first = std::max<std::int64_t>(lo, origin_.y), last = std::min(hi, origin_.y + height_ - 1);
    const std::int64_t column = (x - origin_.x) * height_ - origin_.y;
    for (std::int64_t y = first; y <= last; ++y) {
      const std::size_t u = static_cast<std::size_t>(column + y);
      if (start_[u] != start_[u + 1] && !f(y, start_[u], start_[u + 1])) return false;
    }
    return true;
  }
  // The cells of one column follow each other in keys_: one search finds
  // the column's first.
  const std::uint64_t end_key = key(x, hi);
  for (auto at = std::lower_bound(keys_.begin(), keys_.end(), key(x, lo)); at != keys_.end() && *at <= end_key; ++at) {
    const std::size_t c = static_cast<std::size_t>(at - keys_.begin());
    if (!f(cell_at(*at).y, start_[c], start_[c + 1])) return false;
  }
  return true;
}

template <typename F>
void SpatialGrid::each_overlapping_pair(Budget& budget, F f, std::size_t most_per_pair) const {
  // Two items sharing several cells are compared only in the cell that
  // holds the low corner of the overlap of their boxes: the larger of their
  // first cells, as a cell grows with its position.
  bool spent = false;
  const auto pair = [&](Cell cell, std::uint32_t i, std::uint32_t j) {
    if (!overlap(boxes_[i], boxes_[j])) return;
    const Cell a = span_[i].lo, b = span_[j].lo;
    if (std::max(a.x, b.x) != cell.x || std::max(a.y, b.y) != cell.y) return;
    f(i, j);
  };
  for (const Shared& shared : shared_) {
    const std::size_t begin = start_[shared.place], end = start_[shared.place + 1];
    // A cell whose pairs the budget holds, whatever f takes, pays for them
    // at once: it ends as paying pair by pair would.
    const std::size_t pairs = (end - begin) * (end - begin - 1) / 2;
    if (budget.left() / (1 + most_per_pair) >= pairs) {
      budget.take(pairs);
      for (std::size_t a = begin; a < end; ++a)
        for (std::size_t b = a + 1; b < end; ++b) pair(shared.cell, items_[a], items_[b]);
      continue;
    }
    for (std::size_t a = begin; a < end && !spent; ++a)
      for (std::size_t b = a + 1; b < end; ++b) {
        if (!budget.spend()) {
          spent = true;
          break;
        }
        pair(shared.cell, items_[a], items_[b]);
      }
    if (spent) break;
  }
  if (spent) return;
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
  const bool point = query.hi.x == query.lo.x && query.hi.y == query.lo.y;  // most questions: one cell
  const Cell lo = cell_of(query.lo), hi = point ? lo : cell_of(query.hi);
  if (items_.empty() && large_.empty()) {
    // Every cell empty: the question costs its cells, at once as column by
    // column (a budget too small ends spent either way).
    if (lo.x <= hi.x && lo.y <= hi.y)
      budget.take(static_cast<std::size_t>(static_cast<std::uint64_t>(std::int64_t{hi.x} - lo.x + 1) *
                                           static_cast<std::uint64_t>(std::int64_t{hi.y} - lo.y + 1)));
    return;
  }
  for (std::int64_t x = lo.x; x <= hi.x; ++x) {
    // Every cell costs a test and every entry in it another; the empty
    // ones are paid for a run at a time, a long runway's box being mostly
    // empty cells.
    std::int64_t unpaid = lo.y;  // the first row not paid for
    const bool whole = each_in_column(x, lo.y, hi.y, [&](std::int64_t y, std::size_t begin, std::size_t end) {
      if (y > unpaid && !budget.take(static_cast<std::size_t>(y - unpaid))) return false;
      unpaid = y + 1;
      if (!budget.spend()) return false;
      for (std::size_t e = begin; e < end; ++e) {
        if (!budget.spend()) return false;
        const std::uint32_t i = items_[e];
        if (!overlap(boxes_[i], query)) continue;
        if (std::max(span_[i].lo.x, lo.x) == x && std::max(span_[i].lo.y, lo.y) == y) f(i);
      }
      return true;
    });
    if (!whole) return;
    if (unpaid <= hi.y && !budget.take(static_cast<std::size_t>(hi.y + 1 - unpaid))) return;
  }
  for (const std::uint32_t i : large_) {
    if (!budget.spend()) return;
    if (overlap(boxes_[i], query)) f(i);
  }
}

}  // namespace airport_checks
