// The generated library's airport layouts: clean by the generator's own
// checks for every size and heading, and those checks find what a plant
// of each kind breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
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

// The plants whose error the generator's own checks can see: they must
// see it (the rest change what those checks do not look at, such as
// names, types, frequencies' use, navaids and deletes).
const char* const kSeenByOwnChecks[] = {"1",  "3",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13",
                                        "14", "15", "16", "20", "21", "22", "23", "24", "25", "26", "27", "28",
                                        "29", "30", "31", "32", "34", "39", "41", "46", "47", "48", "49",
                                        "52", "c4", "c11", "c12"};

bool seen_by_own_checks(const std::string& rule) {
  return std::find(std::begin(kSeenByOwnChecks), std::end(kSeenByOwnChecks), rule) != std::end(kSeenByOwnChecks);
}

// Each plant starts from a clean airport (unless its shape is the error)
// and changes what the file holds.
TEST(PlantedErrors, EachChangesACleanAirport) {
  std::vector<std::string> rules;
  for (const Plant& plant : airport_plants()) {
    rules.push_back(plant.rule);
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
    const std::vector<Bytes> after = layout_records(l, plane, 0);
    const bool changed = after.size() != before.size() ||
                         !std::equal(after.begin(), after.end(), before.begin(),
                                     [](const Bytes& a, const Bytes& b) { return a.data == b.data; }) ||
                         name.empty() || !deletes.empty() || !navaids.empty();
    EXPECT_TRUE(changed || plant.shape.bare_runway >= 0) << "rule " << plant.rule;
    EXPECT_EQ(layout_faults(l).empty(), !seen_by_own_checks(plant.rule)) << "rule " << plant.rule;
  }
  // One plant per rule.
  std::sort(rules.begin(), rules.end());
  EXPECT_EQ(std::adjacent_find(rules.begin(), rules.end()), rules.end());
}

}  // namespace
}  // namespace layout
