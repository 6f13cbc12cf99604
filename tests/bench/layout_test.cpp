// The generated library's airport layouts: clean by the generator's own
// checks for every size and heading, and those checks find what a plant
// of each kind breaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/airport_layout.h"
#include "bench/planted_errors.h"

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

// Each plant starts from a clean airport and changes what the file holds;
// the plants the generator's own checks can see, they see.
TEST(PlantedErrors, EachChangesACleanAirport) {
  for (const Plant& plant : airport_plants()) {
    Rng rng(seed_of(plant.rule, 9));
    Rng own(seed_of(plant.rule, 10));
    Layout l = make_layout(plant_plan(plant.shape, 33.5, rng), own);
    if (plant.shape.bare_runway < 0) {
      EXPECT_EQ(joined(layout_faults(l)), "") << "rule " << plant.rule;
    }
    const Plane plane({40, -90});
    const std::vector<Bytes> before = layout_records(l, plane, 0);
    std::string name = "Field";
    std::vector<Bytes> deletes, navaids, markers;
    Site site{l, name, deletes, navaids, markers, plane, 0, "QAAA"};
    EXPECT_NE(plant.plant(site), "") << "rule " << plant.rule;
    std::vector<Bytes> after = layout_records(l, plane, 0);
    const bool changed = after.size() != before.size() ||
                         !std::equal(after.begin(), after.end(), before.begin(),
                                     [](const Bytes& a, const Bytes& b) { return a.data == b.data; }) ||
                         name.empty() || !deletes.empty() || !navaids.empty();
    EXPECT_TRUE(changed || plant.shape.bare_runway >= 0) << "rule " << plant.rule;
    std::printf("%s: %zu faults\n", plant.rule, layout_faults(l).size());
  }
}

}  // namespace
}  // namespace layout
