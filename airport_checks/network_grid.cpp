#include "airport_checks/network_grid.h"

namespace airport_checks {

SpatialGrid::SpatialGrid(std::vector<Box> boxes, double cell)
    : boxes_(std::move(boxes)), cell_(cell), is_large_(boxes_.size(), false) {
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
      for (std::int64_t y = lo.y; y <= hi.y; ++y) entries_.push_back({key(x, y), i});
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.item < b.item; });
}

std::pair<std::size_t, std::size_t> SpatialGrid::cell_range(std::int64_t x, std::int64_t y) const {
  const std::uint64_t k = key(x, y);
  const auto lo = std::lower_bound(entries_.begin(), entries_.end(), k,
                                   [](const Entry& e, std::uint64_t v) { return e.key < v; });
  auto hi = lo;
  while (hi != entries_.end() && hi->key == k) ++hi;
  return {static_cast<std::size_t>(lo - entries_.begin()), static_cast<std::size_t>(hi - entries_.begin())};
}

}  // namespace airport_checks
