// Networks of the largest size a file can list, and networks laid out to
// defeat the checks: every rule ends, in time near-linear in the size, and
// says so where it had to stop early.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "airport_checks/checks.h"
#include "tests/airport_checks/network_fixture.h"

namespace airport_checks {
namespace {

bool cut_short(const std::vector<Finding>& found) {
  for (const Finding& f : found)
    if (f.text.rfind("checked in part", 0) == 0) return true;
  return false;
}

// 65,535 points 30 m apart in rows, and as many links along the rows and
// up the columns: the grid keeps every rule within its budget of tests,
// which is linear in the network's size.
TEST(NetworkSize, TheLargestListChecksWithinItsBudget) {
  NetworkFixture f;
  f.a.network = {};
  f.a.parkings.clear();
  constexpr long kColumns = 255, kRows = 257, kCount = 65535;
  for (long row = 0; row < kRows; ++row)
    for (long column = 0; column < kColumns; ++column) f.point(30.0 * column - 3000, 30.0 * row - 3000);
  for (long n = 0; n < kCount && static_cast<long>(f.a.network.paths.size()) < kCount; ++n) {
    if (n % kColumns + 1 < kColumns) f.path("TAXI", n, n + 1);
    if (n + kColumns < kCount && static_cast<long>(f.a.network.paths.size()) < kCount) f.path("TAXI", n, n + kColumns);
  }
  ASSERT_EQ(f.a.network.paths.size(), 65535u);
  const std::vector<Finding> found = check_airport(f.a);
  EXPECT_FALSE(cut_short(found));
  for (const Finding& x : found) EXPECT_NE(x.rule, "paths-cross") << x.text;
}

// Thousands of points on one spot, all linked to the first: the pairs are
// quadratic, the budget is not; the rules stop and say so.
TEST(NetworkSize, PointsPiledOnOneSpotStopEarly) {
  NetworkFixture f;
  for (int i = 0; i < 20000; ++i) f.path("TAXI", NetworkFixture::T, f.point(150, 0));
  const std::vector<Finding> found = check_airport(f.a);
  EXPECT_TRUE(cut_short(found));
}

// Hostile values of every kind: no crash, no undefined behaviour, an end.
TEST(NetworkSize, HostileNetworksAreChecked) {
  const std::function<void(NetworkFixture&)> plants[] = {
      [](NetworkFixture& f) { f.a.network = {}; f.a.parkings.clear(); f.a.runways.clear(); },
      [](NetworkFixture& f) { f.a.runways.clear(); },
      [](NetworkFixture& f) {
        f.path("TAXI", -5, 2147483647);
        f.path("PARKING", 2147483647, -1);
        f.path("RUNWAY", -1, -1, 40, "");
        f.path("", 0, 0, -1e300);
      },
      [](NetworkFixture& f) {
        f.a.runways[0].length = 1e12;
        f.a.runways[0].width = -5;
        f.a.runways[0].heading = 1e9;
      },
      [](NetworkFixture& f) {
        f.a.network.points[0].at = {89.99, 179.99};
        f.a.network.points[1].at = {-89.99, -179.99};
        f.a.parkings[0].centre = {-90, 180};
      },
      [](NetworkFixture& f) {
        for (auto& p : f.a.network.paths) p.width = 1e300;
      },
      [](NetworkFixture& f) {
        for (int i = 0; i < 3000; ++i) f.runway(0, 0, i, 1000, 40, "36");
      },
  };
  for (const auto& plant : plants) {
    NetworkFixture f;
    plant(f);
    for (const Finding& x : check_airport(f.a)) EXPECT_FALSE(x.rule.empty());
  }
}

}  // namespace
}  // namespace airport_checks
