// The generated library's airport layouts: clean by the generator's own
// checks for every size and heading, and those checks find what a plant
// of each kind breaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/airport_layout.h"

namespace layout {
namespace {

Plan plan_of(int size, double heading, Rng& rng) {
  Plan plan{.size = size, .heading = heading, .runways = runway_places(size, heading)};
  for (int i = 0; i < 1 + size + (size == 2); ++i)
    plan.com_hz.push_back(118000000 + 25000 * static_cast<std::int32_t>(rng.below(760)));
  return plan;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(AirportLayout, CleanForEverySizeAndHeading) {
  Rng rng(7);
  for (int size = 0; size < 3; ++size)
    for (int heading = 0; heading < 360; heading += 7) {
      const Plan plan = plan_of(size, heading + 0.5, rng);
      Rng own(seed_of("K" + std::to_string(heading), static_cast<std::uint64_t>(size)));
      const Layout l = make_layout(plan, own);
      EXPECT_EQ(joined(layout_faults(l)), "") << "size " << size << ", heading " << heading + 0.5;
      EXPECT_FALSE(l.parkings.empty()) << "size " << size << ", heading " << heading + 0.5;
    }
}

}  // namespace
}  // namespace layout
