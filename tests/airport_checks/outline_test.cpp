// Where an apron's outline first crosses itself: a small outline weighed
// pair by pair gives what the grid gives, on outlines that cross nowhere,
// once, and many times from one edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "airport_checks/outline.h"

namespace airport_checks {
namespace {

bool same(const std::optional<Vec>& a, const std::optional<Vec>& b) {
  return a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y));
}

TEST(Outline, ACrossingIsTheFirstVertexOfTheEdgeCrossed) {
  const std::vector<Vec> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  EXPECT_FALSE(first_crossing(square));
  // A bow tie: edge 0 runs to the far corner and crosses edge 2.
  const std::vector<Vec> bow_tie = {{0, 0}, {100, 100}, {100, 0}, {0, 100}};
  const std::optional<Vec> at = first_crossing(bow_tie);
  ASSERT_TRUE(at);
  EXPECT_TRUE(same(at, Vec{100, 0}));
  EXPECT_TRUE(same(first_crossing_on_grid(bow_tie), at));
}

TEST(Outline, WeighedByPairsItAnswersAsTheGrid) {
  // Outlines of 4 to 32 vertices, drawn at random within a few hundred
  // metres (some on a coarse lattice, so that vertices repeat and edges
  // touch end to end): many cross, and many an edge crosses several others.
  std::uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  std::size_t crossing = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::size_t n = 4 + next() % 29;
    const bool lattice = round % 3 == 0;
    std::vector<Vec> outline;
    for (std::size_t i = 0; i < n; ++i) {
      const double x = lattice ? 50.0 * (next() % 6) : (next() % 40000) / 100.0;
      const double y = lattice ? 50.0 * (next() % 6) : (next() % 40000) / 100.0;
      outline.push_back({x, y});
    }
    const std::optional<Vec> at = first_crossing(outline);
    crossing += at ? 1 : 0;
    ASSERT_TRUE(same(at, first_crossing_on_grid(outline))) << "round " << round;
  }
  EXPECT_GT(crossing, 1000u);
}

}  // namespace
}  // namespace airport_checks
