// A uniform grid of square cells over the plane, for the rules that look
// for pairs or neighbours: each item is put into the cells it covers, and
// a question visits only the items of the cells near its place, so that
// no rule compares all pairs.
//
// The cells are one flat list of (cell, item) entries, sorted by cell when
// the first question comes: one allocation for the whole grid rather than
// a list per cell, which is most of the cost at the many small airports.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <vector>

#include "airport_checks/geometry.h"

namespace airport_checks {

// A cell's column and row.
struct Cell {
  long x = 0;
  long y = 0;
};

class CellGrid {
 public:
  // A segment is sampled at most this many times; a longer one is sampled
  // more coarsely, so that no item can fill the grid.
  static constexpr long kMaxSamples = 1024;

  explicit CellGrid(double cell) : cell_(std::isfinite(cell) && cell > 1e-3 ? cell : 1.0) {}

  Cell cell_of(Vec v) const { return {coordinate(v.x), coordinate(v.y)}; }

  void add(Vec at, std::uint32_t item) { add_cell(cell_of(at), item); }

  // Every cell of the box lo-hi; the caller keeps the box to a few cells.
  void add_box(Cell lo, Cell hi, std::uint32_t item) {
    for (long y = lo.y; y <= hi.y; ++y)
      for (long x = lo.x; x <= hi.x; ++x) add_cell({x, y}, item);
  }

  // The cells of samples at most half a cell apart along a-b (coarser
  // beyond kMaxSamples); a cell is not repeated for one segment.
  void add_segment(Vec a, Vec b, std::uint32_t item) {
    const double steps = std::ceil(length(b - a) / (cell_ / 2));
    // Compared before the cast: a length of no finite size samples the cap.
    const long n = steps >= 1 ? static_cast<long>(std::min(steps, static_cast<double>(kMaxSamples))) : 1;
    Cell last{std::numeric_limits<long>::min(), 0};  // no cell: coordinates stay within 1e9
    for (long i = 0; i <= n; ++i) {
      const Cell c = cell_of(a + (b - a) * (static_cast<double>(i) / static_cast<double>(n)));
      if (c.x == last.x && c.y == last.y) continue;
      add_cell(c, item);
      last = c;
    }
  }

  // Calls f(item) for each item of the cells within `reach` cells of `at`
  // (an item in several of them more than once), in the order they were
  // added, until f returns false.  Returns false when f stopped it.
  template <typename F>
  bool visit(Cell at, long reach, F&& f) const {
    if (reach < 0 || reach > kMaxColumnReach) {
      for (long y = at.y - reach; y <= at.y + reach; ++y)
        for (long x = at.x - reach; x <= at.x + reach; ++x)
          if (!visit_cell({x, y}, f)) return false;
      return true;
    }
    // The cells of a column follow each other by row in the sorted list:
    // one search a column, then each row's cell is a step on from the last.
    sort_entries();
    std::size_t next[2 * kMaxColumnReach + 1];
    for (long i = 0; i <= 2 * reach; ++i) next[i] = first_at(key({at.x - reach + i, at.y - reach}));
    for (long y = at.y - reach; y <= at.y + reach; ++y)
      for (long i = 0; i <= 2 * reach; ++i) {
        const std::uint64_t k = key({at.x - reach + i, y});
        std::size_t& e = next[i];
        while (e < entries_.size() && entries_[e].key < k) ++e;
        for (; e < entries_.size() && entries_[e].key == k; ++e)
          if (!f(entries_[e].item)) return false;
      }
    return true;
  }

  template <typename F>
  bool visit_cell(Cell c, F&& f) const {
    sort_entries();
    const std::uint64_t k = key(c);
    for (std::size_t e = first_at(k); e < entries_.size() && entries_[e].key == k; ++e)
      if (!f(entries_[e].item)) return false;
    return true;
  }

  double cell() const { return cell_; }

 private:
  // Far-away values are held at the grid's edge, so a cell number never
  // overflows; such items only meet each other there.
  long coordinate(double v) const {
    const double c = std::floor(v / cell_);
    if (!(c > -1e9)) return -1000000000L;
    if (!(c < 1e9)) return 1000000000L;
    return static_cast<long>(c);
  }
  // Offset so that the keys of a column rise with its rows, across 0 too
  // (a cell number stays within 1e9 and a question's reach of it).
  static std::uint64_t key(Cell c) {
    constexpr std::int64_t kOffset = std::int64_t{1} << 31;
    return (static_cast<std::uint64_t>(c.x + kOffset) << 32) | static_cast<std::uint32_t>(c.y + kOffset);
  }
  // The first entry at or after key `k`; the entries are sorted.
  std::size_t first_at(std::uint64_t k) const {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), k,
                                     [](const Entry& x, std::uint64_t v) { return x.key < v; });
    return static_cast<std::size_t>(at - entries_.begin());
  }
  static constexpr long kMaxColumnReach = 4;
  struct Entry {
    std::uint64_t key;
    std::uint32_t item;
  };
  void add_cell(Cell c, std::uint32_t item) {
    entries_.push_back({key(c), item});
    sorted_ = false;
  }
  // Stable, so that a cell's items keep the order they were added in, as
  // the questions promise (items added after a question sort after the
  // earlier ones of their cell).
  void sort_entries() const {
    if (sorted_) return;
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    sorted_ = true;
  }

  double cell_;
  // Sorted only when a question needs it: a cache of the order, not state.
  mutable std::vector<Entry> entries_;
  mutable bool sorted_ = true;
};

}  // namespace airport_checks
