#include "airport_checks/network_grid.h"

namespace airport_checks {

SpatialGrid::SpatialGrid(std::vector<Box> boxes, double cell) : SpatialGrid(std::move(boxes), cell, {}, true) {}

SpatialGrid::SpatialGrid(std::vector<Box> boxes, double cell, const std::vector<Box>& asked)
    : SpatialGrid(std::move(boxes), cell, spans(asked, cell), false) {}

std::vector<SpatialGrid::CellSpan> SpatialGrid::spans(const std::vector<Box>& boxes, double cell) {
  const double per_cell = exact_inverse(cell);
  const auto at = [&](Vec p) { return Cell{coordinate(p.x, cell, per_cell), coordinate(p.y, cell, per_cell)}; };
  std::vector<CellSpan> out;
  out.reserve(boxes.size());
  for (const Box& b : boxes) out.push_back({at(b.lo), at(b.hi)});
  return out;
}

SpatialGrid::SpatialGrid(std::vector<Box> boxes, double cell, const std::vector<CellSpan>& kept, bool all)
    : boxes_(std::move(boxes)), cell_(cell), per_cell_(exact_inverse(cell)), is_large_(boxes_.size(), false) {
  if (all) entries_.reserve(boxes_.size());  // most items lie in one cell
  CellRange used;
  for (std::uint32_t i = 0; i < boxes_.size(); ++i) {
    const Cell lo = cell_of(boxes_[i].lo), hi = cell_of(boxes_[i].hi);
    // Both spans are at most 2e9, so their product cannot overflow.
    const std::uint64_t cells = static_cast<std::uint64_t>(hi.x - lo.x + 1) * static_cast<std::uint64_t>(hi.y - lo.y + 1);
    if (cells > kMaxCellsPerItem) {
      large_.push_back(i);
      is_large_[i] = true;
      continue;
    }
    for (std::int64_t x = lo.x; x <= hi.x; ++x)
      for (std::int64_t y = lo.y; y <= hi.y; ++y)
        if (all || in_any(kept, x, y)) {
          entries_.push_back({key(x, y), i});
          used.add(entries_.back().key);
        }
  }
  if (!sort_by_counting(used))
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.item < b.item; });
}

// The entries were added item by item, so a stable sort by cell alone
// gives the order by cell and item.  When the cells in use lie in a
// rectangle of not many more cells than entries (at every airport but one
// laid out to be hostile), counting each cell's entries sorts them in one
// pass.
bool SpatialGrid::sort_by_counting(const CellRange& used) {
  if (entries_.empty()) return false;
  const std::uint64_t lo_x = used.lo_x, hi_x = used.hi_x, lo_y = used.lo_y, hi_y = used.hi_y;
  const std::uint64_t limit = 4 * static_cast<std::uint64_t>(entries_.size()) + 64;
  const std::uint64_t width = hi_x - lo_x + 1, height = hi_y - lo_y + 1;
  if (width > limit || height > limit / width) return false;
  // A cell's place in the rectangle of cells in use, row by row of x.
  const auto place = [&](std::uint64_t k) { return ((k >> 32) - lo_x) * height + ((k & 0xFFFFFFFFu) - lo_y); };
  std::vector<std::size_t> next(width * height + 1, 0);
  for (const Entry& e : entries_) ++next[place(e.key) + 1];
  for (std::size_t c = 1; c < next.size(); ++c) next[c] += next[c - 1];
  std::vector<Entry> sorted(entries_.size());
  for (const Entry& e : entries_) sorted[next[place(e.key)]++] = e;
  entries_ = std::move(sorted);
  return true;
}

std::size_t SpatialGrid::first_at(std::uint64_t k) const {
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), k,
                                   [](const Entry& e, std::uint64_t v) { return e.key < v; });
  return static_cast<std::size_t>(at - entries_.begin());
}

}  // namespace airport_checks
