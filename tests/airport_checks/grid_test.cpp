// The grids of the geometric rules: a grid kept to the cells of its
// questions answers them as the whole grid does, and a block of cells is
// visited row by row, each cell's items in the order they were added,
// across the plane's origin too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "airport_checks/cell_grid.h"
#include "airport_checks/network_grid.h"

namespace airport_checks {
namespace {

// Items on both sides of the origin, one no number, one far away, one
// covering many cells.
std::vector<Box> mixed_boxes() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<Box> boxes;
  for (int i = -40; i <= 40; ++i) boxes.push_back(box_around({i * 17.0, i * -9.0}, i % 3 == 0 ? 40.0 : 0.0));
  boxes.push_back({{nan, nan}, {nan, nan}});
  boxes.push_back(box_around({1e12, -1e12}, 0));
  boxes.push_back(box_of({-30000, -20}, {30000, 20}));
  return boxes;
}

// What each_in calls, in order, and the budget it spent.
std::pair<std::vector<std::uint32_t>, std::size_t> answer(const SpatialGrid& grid, const Box& query, std::size_t limit) {
  std::vector<std::uint32_t> items;
  Budget budget(limit);
  grid.each_in(query, budget, [&](std::uint32_t i) { items.push_back(i); });
  return {items, budget.used()};
}

TEST(SpatialGrid, KeptToItsQuestionsItAnswersThemAsTheWholeGrid) {
  const std::vector<Box> asked = {box_of({-500, -100}, {300, 60}), box_around({0, 0}, 0), box_of({-64, -64}, {64, 64}),
                                  box_around({1e12, -1e12}, 5)};
  // Also a crowd along the first question, enough entries for the kept
  // cells to be counted into place rather than sorted.
  std::vector<Box> boxes = mixed_boxes();
  for (int i = 0; i < 60; ++i) boxes.push_back(box_around({-480.0 + 13 * i, -90.0 + 2.5 * i}, i % 4));
  const SpatialGrid whole(boxes, 64.0);
  const SpatialGrid kept(boxes, 64.0, asked);
  for (const Box& query : asked)
    for (const std::size_t limit : {std::size_t{1000000}, std::size_t{25}}) {
      SCOPED_TRACE(limit);
      EXPECT_EQ(answer(kept, query, limit), answer(whole, query, limit));
    }
  EXPECT_FALSE(answer(whole, asked[0], 1000000).first.empty());
  // Points along the diagonal of one wide question: too spread for their
  // count alone, counted into place for the cells the question walks.
  std::vector<Box> diagonal;
  for (int i = 0; i < 40; ++i) diagonal.push_back(box_around({-2900.0 + 145 * i, -2900.0 + 145 * i}, 0));
  const Box wide = box_of({-3000, -3000}, {3000, 3000});
  const SpatialGrid all_of_them(diagonal, 64.0), kept_to_it(diagonal, 64.0, {wide});
  for (const std::size_t limit : {std::size_t{1000000}, std::size_t{5000}}) EXPECT_EQ(answer(kept_to_it, wide, limit), answer(all_of_them, wide, limit));
  EXPECT_EQ(answer(kept_to_it, wide, 1000000).first.size(), 40u);
}

TEST(SpatialGrid, AQuestionPaysForEveryCellOfItsBoxAndEveryEntryInThem) {
  // Boxes of a 64 m grid whose cells are easy to count: each covers whole
  // cells of the plane, none more than 256 cells.
  std::vector<Box> boxes;
  for (int i = 0; i < 60; ++i) {
    const double x = (i * 37 % 41 - 20) * 64.0 + 1, y = (i * 53 % 29 - 14) * 64.0 + 1;
    boxes.push_back(box_of({x, y}, {x + (i % 4) * 64.0, y + (i % 3) * 64.0}));
  }
  const auto cell = [](double v) { return static_cast<long>(std::floor(v / 64.0)); };
  const SpatialGrid grid(boxes, 64.0);
  for (const Box& query : {box_of({-700, -300}, {900, 1500}), box_of({-3000, -10}, {3000, 10}), box_around({5, 5}, 0)}) {
    std::size_t cost = 0;
    for (long x = cell(query.lo.x); x <= cell(query.hi.x); ++x)
      for (long y = cell(query.lo.y); y <= cell(query.hi.y); ++y) {
        ++cost;
        for (const Box& b : boxes)
          cost += cell(b.lo.x) <= x && x <= cell(b.hi.x) && cell(b.lo.y) <= y && y <= cell(b.hi.y) ? 1 : 0;
      }
    std::vector<std::uint32_t> expected;
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
      if (overlap(boxes[i], query)) expected.push_back(i);
    const auto [items, used] = answer(grid, query, 1000000);
    EXPECT_EQ(used, cost);
    std::vector<std::uint32_t> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected);
    // A smaller budget stops part way: what it found comes first in the whole answer.
    for (const std::size_t limit : {cost / 3, cost - 1}) {
      const auto [part, spent] = answer(grid, query, limit);
      EXPECT_EQ(spent, limit);
      ASSERT_LE(part.size(), items.size());
      EXPECT_TRUE(std::equal(part.begin(), part.end(), items.begin()));
    }
  }
}

TEST(SpatialGrid, AnEmptyGridChargesAQuestionAsOneWithItsItemsElsewhere) {
  // A grid of nothing answers at once; one whose items lie far off walks
  // the question's cells.  Both cost the same, whatever the budget.
  const SpatialGrid empty({}, 64.0), elsewhere({box_around({50000, 50000}, 5)}, 64.0);
  for (const Box& query : {box_of({-700, -300}, {900, 1500}), box_around({5, 5}, 0), box_of({10, 10}, {-10, -10})})
    for (const std::size_t limit : {std::size_t{1000000}, std::size_t{700}, std::size_t{0}}) {
      SCOPED_TRACE(limit);
      EXPECT_EQ(answer(empty, query, limit), answer(elsewhere, query, limit));
    }
  EXPECT_EQ(answer(empty, box_of({0, 0}, {640, 127}), 1000000).second, 22u);  // 11 columns of 2 cells
}

TEST(SpatialGrid, ACellOfNoPowerOfTwoGivesTheSamePairs) {
  // 64 m cells multiply by the inverse, 60 m ones divide: both find every
  // overlapping pair once.
  for (const double cell : {64.0, 60.0}) {
    SCOPED_TRACE(cell);
    const SpatialGrid grid(mixed_boxes(), cell);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    Budget budget(1000000);
    grid.each_overlapping_pair(budget, [&](std::uint32_t i, std::uint32_t j) { pairs.emplace_back(i, j); });
    const std::vector<Box> boxes = mixed_boxes();
    std::size_t expected = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j) expected += overlap(boxes[i], boxes[j]) ? 1 : 0;
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end());
    EXPECT_EQ(pairs.size(), expected);
  }
}

TEST(SpatialGrid, LaidOutByCountingOrBySortingItAnswersAlike) {
  // One item far away spreads the cells in use too wide to count them
  // into a rectangle: the grid then sorts its entries.  Every answer about
  // the other items stays the same, order and budget included.
  std::vector<Box> near = mixed_boxes();
  near.erase(near.end() - 2);  // the far one
  std::vector<Box> spread = near;
  spread.push_back(box_around({1e12, -1e12}, 0));
  for (const double cell : {64.0, 60.0}) {
    SCOPED_TRACE(cell);
    const SpatialGrid counted(near, cell), sorted(spread, cell);
    for (const Box& query : {box_of({-500, -100}, {300, 60}), box_around({0, 0}, 0), box_of({-3000, -400}, {3000, 400})})
      for (const std::size_t limit : {std::size_t{1000000}, std::size_t{40}}) EXPECT_EQ(answer(sorted, query, limit), answer(counted, query, limit));
    const auto pairs = [](const SpatialGrid& grid) {
      std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
      Budget budget(1000000);
      grid.each_overlapping_pair(budget, [&](std::uint32_t i, std::uint32_t j) { out.emplace_back(i, j); });
      return out;
    };
    EXPECT_EQ(pairs(sorted), pairs(counted));
    EXPECT_FALSE(pairs(counted).empty());
  }
}

TEST(SpatialGrid, ACellPaidAtOnceEndsAsOnePaidPairByPair) {
  // Each pair found takes 64 more, as a rule's finding does.  A grid told
  // so pays a cell's pairs at once when the budget holds them; told that
  // a pair may take more than any budget, it pays pair by pair.  Every
  // budget, the generous and the short, ends alike.
  // A crowd in one cell, most of its pairs overlapping, beside the mix.
  std::vector<Box> boxes = mixed_boxes();
  for (int i = 0; i < 12; ++i) boxes.push_back(box_around({5.0 + 2 * i, 7.0 + i}, 6));
  const SpatialGrid grid(boxes, 64.0);
  const auto run = [&](std::size_t limit, std::size_t most_per_pair) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    Budget budget(limit);
    grid.each_overlapping_pair(
        budget,
        [&](std::uint32_t i, std::uint32_t j) {
          if (budget.take(64)) pairs.emplace_back(i, j);
        },
        most_per_pair);
    return std::make_pair(pairs, budget.used());
  };
  const std::size_t whole = run(1000000, 64).second;
  for (std::size_t limit = 0; limit <= whole + 1; ++limit) ASSERT_EQ(run(limit, 64), run(limit, std::size_t{1} << 40)) << limit;
  EXPECT_FALSE(run(1000000, 64).first.empty());
}

TEST(CellGrid, ABlockIsVisitedRowByRowEachCellInTheOrderItsItemsCame) {
  CellGrid grid(10.0);
  // Item k lies in cell (x, y) of the table; added out of the cells' order
  // and with one cell holding two items.
  const struct {
    long x, y;
  } cells[] = {{1, 1}, {-1, -1}, {0, -1}, {-1, 0}, {0, 0}, {1, -1}, {0, 0}, {-2, 2}, {1, 0}, {5, 5}};
  for (std::uint32_t k = 0; k < std::size(cells); ++k) grid.add({cells[k].x * 10.0 + 5, cells[k].y * 10.0 + 5}, k);
  std::vector<std::uint32_t> seen;
  grid.visit(grid.cell_of({5, 5}), 1, [&](std::uint32_t k) {
    seen.push_back(k);
    return true;
  });
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 5, 3, 4, 6, 8, 0}));
  // Items added after a question come after the earlier ones of their cell.
  grid.add({5, 5}, 10);
  seen.clear();
  grid.visit_cell({0, 0}, [&](std::uint32_t k) {
    seen.push_back(k);
    return true;
  });
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{4, 6, 10}));
  // A wider reach than the grid searches by column visits the same way.
  std::vector<std::uint32_t> near, far;
  grid.visit(grid.cell_of({5, 5}), 2, [&](std::uint32_t k) {
    near.push_back(k);
    return true;
  });
  grid.visit(grid.cell_of({5, 5}), 6, [&](std::uint32_t k) {
    far.push_back(k);
    return k != 9;
  });
  EXPECT_EQ(near, (std::vector<std::uint32_t>{1, 2, 5, 3, 4, 6, 10, 8, 0, 7}));
  EXPECT_EQ(far.back(), 9u);
}

}  // namespace
}  // namespace airport_checks
