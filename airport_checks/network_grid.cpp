#include "airport_checks/network_grid.h"

#include <stdexcept>

namespace airport_checks {

SpatialGrid::SpatialGrid(std::vector<Box> boxes, double cell) : SpatialGrid(std::move(boxes), cell, nullptr) {}

SpatialGrid::SpatialGrid(std::vector<Box> boxes, double cell, const std::vector<Box>& asked)
    : SpatialGrid(std::move(boxes), cell, &asked) {}

std::vector<SpatialGrid::CellSpan> SpatialGrid::spans(const std::vector<Box>& boxes, double cell) {
  const double per_cell = exact_inverse(cell);
  const auto at = [&](Vec p) { return Cell{coordinate(p.x, cell, per_cell), coordinate(p.y, cell, per_cell)}; };
  std::vector<CellSpan> out;
  out.reserve(boxes.size());
  for (const Box& b : boxes) out.push_back({at(b.lo), at(b.hi)});
  return out;
}

bool SpatialGrid::entered(std::uint32_t item, const CellSpan& s) {
  // Both spans are at most 2e9, so their product cannot overflow.
  const std::uint64_t cells = static_cast<std::uint64_t>(std::int64_t{s.hi.x} - s.lo.x + 1) *
                              static_cast<std::uint64_t>(std::int64_t{s.hi.y} - s.lo.y + 1);
  if (cells <= kMaxCellsPerItem) return true;
  large_.push_back(item);
  is_large_[item] = true;
  return false;
}

// Whether a cell is one of the kept spans': a few spans are each tested;
// many (a question at each of hundreds of points) are marked in a map of
// the rectangle they lie in, when that is not too large.  Outside that
// rectangle no cell is.
class SpatialGrid::KeptCells {
 public:
  explicit KeptCells(const std::vector<CellSpan>& spans) : spans_(spans) {
    for (const CellSpan& s : spans) {
      lo_x_ = std::min<std::int64_t>(lo_x_, s.lo.x), hi_x_ = std::max<std::int64_t>(hi_x_, s.hi.x);
      lo_y_ = std::min<std::int64_t>(lo_y_, s.lo.y), hi_y_ = std::max<std::int64_t>(hi_y_, s.hi.y);
      cells_ += area(s.lo.x, s.hi.x, s.lo.y, s.hi.y);
    }
    if (spans.size() <= kTestedSpans || cells_ > kMappedCells || area(lo_x_, hi_x_, lo_y_, hi_y_) > kMappedCells) return;
    height_ = hi_y_ - lo_y_ + 1;
    map_.assign(static_cast<std::size_t>(area(lo_x_, hi_x_, lo_y_, hi_y_)), 0);
    for (const CellSpan& s : spans)
      for (std::int64_t x = s.lo.x; x <= s.hi.x; ++x)
        for (std::int64_t y = s.lo.y; y <= s.hi.y; ++y) map_[place(x, y)] = 1;
  }
  // The cells of the spans, counted once for each span that holds them:
  // what questions about them all walk.
  std::uint64_t cells() const { return cells_; }
  bool has(std::int64_t x, std::int64_t y) const {
    if (x < lo_x_ || x > hi_x_ || y < lo_y_ || y > hi_y_) return false;
    if (!map_.empty()) return map_[place(x, y)] != 0;
    return std::any_of(spans_.begin(), spans_.end(), [&](const CellSpan& s) {
      return s.lo.x <= x && x <= s.hi.x && s.lo.y <= y && y <= s.hi.y;
    });
  }

 private:
  static constexpr std::size_t kTestedSpans = 4;
  static constexpr std::uint64_t kMappedCells = 1 << 20;
  // The cells from lo to hi both ways; 0 for none.
  static std::uint64_t area(std::int64_t lo_x, std::int64_t hi_x, std::int64_t lo_y, std::int64_t hi_y) {
    if (lo_x > hi_x || lo_y > hi_y) return 0;
    return static_cast<std::uint64_t>(hi_x - lo_x + 1) * static_cast<std::uint64_t>(hi_y - lo_y + 1);
  }
  std::size_t place(std::int64_t x, std::int64_t y) const { return static_cast<std::size_t>((x - lo_x_) * height_ + (y - lo_y_)); }
  const std::vector<CellSpan>& spans_;
  std::int64_t lo_x_ = INT64_MAX, hi_x_ = INT64_MIN, lo_y_ = INT64_MAX, hi_y_ = INT64_MIN;
  std::int64_t height_ = 0;
  std::uint64_t cells_ = 0;
  std::vector<std::uint8_t> map_;  // by place, column by column; empty when the spans are tested
};

// A kept grid's rectangle of cells in use may be this many cells larger
// than its entries alone allow.
constexpr std::uint64_t kMaxAllowance = 1 << 20;
constexpr std::size_t kCountedFrom = 32;  // entries

// The rectangle of the cells in use and how many entries lie in it.
struct SpatialGrid::Extent {
  std::size_t entries = 0;
  std::uint64_t allowance = 0;  // cells a dense layout may have beside those the entries pay for
  std::int64_t lo_x = INT64_MAX, hi_x = INT64_MIN, lo_y = INT64_MAX, hi_y = INT64_MIN;
  void add(std::int64_t x, std::int64_t y, std::size_t n) {
    entries += n;
    lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x), lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
  }
};

SpatialGrid::SpatialGrid(std::vector<Box> boxes, double cell, const std::vector<Box>* asked)
    : boxes_(std::move(boxes)), cell_(cell), per_cell_(exact_inverse(cell)), is_large_(boxes_.size(), false) {
  if (boxes_.empty()) return;  // nothing to lay out (many an airport has no point of a kind)
  const bool all = asked == nullptr;
  span_.resize(boxes_.size());
  Extent extent;
  for (std::uint32_t i = 0; i < boxes_.size(); ++i) {
    const Box& b = boxes_[i];
    const Cell first = cell_of(b.lo);
    span_[i] = {first, b.hi.x == b.lo.x && b.hi.y == b.lo.y ? first : cell_of(b.hi)};  // a point's one cell
    if (!entered(i, span_[i])) {
      span_[i] = {{1, 1}, {0, 0}};  // no cells
    } else if (all) {
      extent.add(span_[i].lo.x, span_[i].lo.y, 0);
      extent.add(span_[i].hi.x, span_[i].hi.y,
                 static_cast<std::size_t>((std::int64_t{span_[i].hi.x} - span_[i].lo.x + 1) * (std::int64_t{span_[i].hi.y} - span_[i].lo.y + 1)));
    }
  }
  if (all) {
    lay_out(extent, [&](auto f, bool backwards) {
      for (std::uint32_t n = 0; n < boxes_.size(); ++n) {
        const std::uint32_t i = backwards ? static_cast<std::uint32_t>(boxes_.size()) - 1 - n : n;
        for (std::int64_t x = span_[i].lo.x; x <= span_[i].hi.x; ++x)
          for (std::int64_t y = span_[i].lo.y; y <= span_[i].hi.y; ++y) f(x, y, i);
      }
    });
    return;
  }
  // The entries of the kept cells, found once: most items have none.
  const std::vector<CellSpan> kept = spans(*asked, cell);
  const KeptCells keep(kept);
  struct Kept {
    std::int32_t x, y;
    std::uint32_t item;
  };
  std::vector<Kept> entries;
  for (std::uint32_t i = 0; i < boxes_.size(); ++i)
    for (std::int64_t x = span_[i].lo.x; x <= span_[i].hi.x; ++x)
      for (std::int64_t y = span_[i].lo.y; y <= span_[i].hi.y; ++y)
        if (keep.has(x, y)) {
          entries.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), i});
          extent.add(x, y, 1);
        }
  // The questions walk the kept cells anyway: a rectangle of cells in use
  // as large as those is counted into place too, when the entries are
  // many enough that searching them would cost more.
  if (entries.size() >= kCountedFrom) extent.allowance = std::min<std::uint64_t>(keep.cells(), kMaxAllowance);
  lay_out(extent, [&](auto f, bool backwards) {
    for (std::size_t n = 0; n < entries.size(); ++n) {
      const Kept& e = entries[backwards ? entries.size() - 1 - n : n];
      f(e.x, e.y, e.item);
    }
  });
}

template <typename Each>
void SpatialGrid::lay_out(const Extent& extent, Each each_entry) {
  const std::size_t entries = extent.entries;
  if (entries == 0) {
    start_.assign(1, 0);
    return;
  }
  // The places of the entries are 32 bits; no airport comes near.
  if (entries > UINT32_MAX) throw std::length_error("a grid of more than 2^32 entries");
  const std::int64_t lo_x = extent.lo_x, lo_y = extent.lo_y;
  const std::uint64_t limit = 4 * static_cast<std::uint64_t>(entries) + 64 + extent.allowance;
  const std::uint64_t width = static_cast<std::uint64_t>(extent.hi_x - lo_x) + 1;
  const std::uint64_t height = static_cast<std::uint64_t>(extent.hi_y - lo_y) + 1;
  items_.resize(entries);
  if (width <= limit && height <= limit / width) {
    dense_ = true;
    origin_ = {static_cast<std::int32_t>(lo_x), static_cast<std::int32_t>(lo_y)};
    width_ = static_cast<std::int64_t>(width);
    height_ = static_cast<std::int64_t>(height);
    const auto place = [&](std::int64_t x, std::int64_t y) { return static_cast<std::size_t>((x - lo_x) * height_ + (y - lo_y)); };
    // Each cell's count, summed into where the cell ends; the entries put
    // in from the last item to the first, each before the last of its cell,
    // leave each cell's items in order and start_ at each cell's start.
    // The cells of two entries or more are listed on the way, for the pairs.
    shared_.reserve(entries / 2);
    start_.assign(width * height + 1, 0);
    each_entry([&](std::int64_t x, std::int64_t y, std::uint32_t) { ++start_[place(x, y)]; }, false);
    std::uint32_t sum = 0;
    std::size_t c = 0;
    for (std::int32_t x = 0; x < width_; ++x)
      for (std::int32_t y = 0; y < height_; ++y, ++c) {
        if (start_[c] >= 2) shared_.push_back({{origin_.x + x, origin_.y + y}, static_cast<std::uint32_t>(c)});
        sum += start_[c];
        start_[c] = sum;
      }
    start_[c] = sum;
    each_entry([&](std::int64_t x, std::int64_t y, std::uint32_t i) { items_[--start_[place(x, y)]] = i; }, true);
    return;
  }
  std::vector<std::pair<std::uint64_t, std::uint32_t>> sorted;  // cell, item
  sorted.reserve(entries);
  each_entry([&](std::int64_t x, std::int64_t y, std::uint32_t i) { sorted.emplace_back(key(x, y), i); }, false);
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t e = 0; e < sorted.size(); ++e) {
    if (e == 0 || sorted[e].first != sorted[e - 1].first) {
      keys_.push_back(sorted[e].first);
      start_.push_back(static_cast<std::uint32_t>(e));
    }
    items_[e] = sorted[e].second;
  }
  start_.push_back(static_cast<std::uint32_t>(sorted.size()));
  for (std::size_t k = 0; k < keys_.size(); ++k)
    if (start_[k + 1] - start_[k] >= 2) shared_.push_back({cell_at(keys_[k]), static_cast<std::uint32_t>(k)});
}

}  // namespace airport_checks
