// The ILS matching rules, and the index that must give exactly the
// matches, in exactly the order, of a walk over every ILS for every runway.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "vexor/airports/airport_subrecords.h"
#include "vexor/geo.h"

namespace {

TEST(HeadingDifference, ReducesToPlusMinus180) {
  struct Case {
    double a, b, expected;
  };
  const Case cases[] = {
      {10, 20, 10},     {20, 10, -10},  {359.8, 0.1, -0.3}, {0.1, 359.8, 0.3},
      {0, 180, 180},    {180, 0, 180},  {90, 300, 150},    {300, 90, -150},
      {0, 360, 0},      {360, 0, 0},
      // Past 180 the rule gives 360 - d: only the size of the angle counts.
      {10, 190.5, 179.5}, {190.5, 10, -179.5},
  };
  for (const Case& c : cases) EXPECT_NEAR(heading_difference(c.a, c.b), c.expected, 1e-9) << c.a << " " << c.b;
}

TEST(IlsServesRunway, BoxBoundsAreInclusiveAndDistanceDecides) {
  // Exactly half a degree north: inside the box, but 55 km away.
  EXPECT_FALSE(ils_serves_runway(45.5, 7.5, 0, 45.0, 7.5, 50000, 0));
  EXPECT_TRUE(ils_serves_runway(45.5, 7.5, 0, 45.0, 7.5, 1e6, 0));
  EXPECT_FALSE(ils_serves_runway(45.5000001, 7.5, 0, 45.0, 7.5, 1e6, 0));
}

// The whole walk, as a runway without an index would do it.
std::vector<std::uint32_t> walk_all(const std::vector<IlsCandidate>& list, double lat, double lon, double length,
                                    double heading) {
  std::vector<std::uint32_t> found;
  for (const IlsCandidate& c : list)
    if (ils_serves_runway(c.lat, c.lon, c.heading, lat, lon, length, heading)) found.push_back(c.record_offset);
  return found;
}

TEST(IlsIndex, SameMatchesInListOrderAsTheWholeWalk) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int round = 0; round < 20; ++round) {
    // A few airports, each with runways and ILS records lined up on them,
    // plus stray ILS records; many share one latitude.
    std::vector<IlsCandidate> list;
    struct Runway {
      double lat, lon, length, heading;
    };
    std::vector<Runway> runways;
    // Mid latitudes, across both poles, and far beyond them (damaged
    // positions).
    const double kBaseLatitudes[] = {40, 40, 89.5, -90.5, 300, -500, 40};
    const double kBaseLongitudes[] = {7, 7, 7, 7, 7, 7, -1};  // the last across the meridian
    for (int airport = 0; airport < 7; ++airport) {
      double lat = kBaseLatitudes[airport] + unit(random) * 2, lon = kBaseLongitudes[airport] + unit(random) * 2;
      for (int r = 0; r < 4; ++r) {
        double heading = r == 0 ? 359.8 : r == 1 ? 0.2 - 360 : unit(random) * 360;
        double length = 1000 + unit(random) * 3000;
        runways.push_back({lat, lon, length, heading});
        for (int end = 0; end < 2; ++end) {
          double bearing = heading + (end ? 180 : 0);
          double d = length * 0.5 * unit(random) / 6367311.808279064484 * 57.29577951309679;
          double ils_lat = lat + d * std::cos(bearing / 57.29577951309679);
          double ils_lon = lon + d * std::sin(bearing / 57.29577951309679) / std::cos(lat / 57.29577951309679);
          double ils_heading = bearing + (unit(random) - 0.5) * 0.6;
          if (ils_heading >= 360) ils_heading -= 360;
          // Headings as stored need not lie in 0..360.
          if (unit(random) < 0.2) ils_heading += 360.0 * static_cast<int>(unit(random) * 5 - 2);
          list.push_back({ils_lat, ils_lon, ils_heading, 0, 0, 0});
          list.push_back({lat, lon + d, ils_heading, 0, 0, 0});  // same latitude as the runway
        }
      }
    }
    list.push_back({40.5, 7.5, std::nan(""), 0, 0, 0});
    list.push_back({40.5, 7.5, INFINITY, 0, 0, 0});
    runways.push_back({40.5, 7.5, 1e5, std::nan("")});
    // An ILS exactly on the box's southern edge, which the box holds; a
    // runway at a NaN latitude has no box.
    list.push_back({41.0, 7.5, 180.0, 0, 0, 0});
    runways.push_back({41.5, 7.5, 1e5, 0.0});
    runways.push_back({std::nan(""), 7.5, 1e5, 0.0});
    // Pairs placed so that the ILS serves the runway, where no valid
    // record lies: across the edge of the index's cells (2^30 degrees)
    // and far beyond it.
    const double kFarPlaces[][4] = {// ILS lat, lon, runway lat, lon
                                    {-1073741823.9, 7.5, -1073741823.7, 7.5},
                                    {1073741823.8, 7.5, 1073741823.7, 7.5},
                                    {1e12, 7.5, 1e12 + 0.3, 7.5},
                                    {40.5, -1073741824.1, 40.5, -1073741823.8},
                                    {40.5, -1e300, 40.5, -1e300}};
    for (const auto& place : kFarPlaces) {
      double ils_lat = place[0], ils_lon = place[1], lat = place[2], lon = place[3];
      double bearing = initial_bearing(ils_lat, ils_lon, lat, lon) + 180.0;
      if (bearing > 360.0) bearing -= 360.0;
      list.push_back({ils_lat, ils_lon, bearing, 0, 0, 0});
      runways.push_back({lat, lon, 1e9, bearing});
    }
    for (int stray = 0; stray < 50; ++stray)
      list.push_back({40 + unit(random) * 2, 7 + unit(random) * 2, unit(random) * 360, 0, 0, 0});
    std::shuffle(list.begin(), list.end(), random);
    for (std::uint32_t i = 0; i < list.size(); ++i) {
      list[i].list_position = i;
      list[i].record_offset = 1000 + i;
    }
    IlsIndex index(list);
    std::size_t matched = 0;
    for (const Runway& r : runways) {
      std::vector<std::uint32_t> expected = walk_all(list, r.lat, r.lon, r.length, r.heading);
      std::vector<std::uint32_t> got;
      for (const IlsCandidate* c : index.matches(r.lat, r.lon, r.length, r.heading)) got.push_back(c->record_offset);
      EXPECT_EQ(got, expected);
      matched += expected.size();
    }
    EXPECT_GT(matched, runways.size());  // the case is not trivially empty
  }
}

TEST(AirportWords, ValuesBeyondTheTablesAreTheirNumbers) {
  const char* const words[4] = {nullptr, "ONE", nullptr, "THREE"};
  EXPECT_EQ(table_word(words, 4, 1), "ONE");
  EXPECT_EQ(table_word(words, 4, 0), "0");
  EXPECT_EQ(table_word(words, 4, 2), "2");
  EXPECT_EQ(table_word(words, 4, 4), "4");
  EXPECT_EQ(start_type_word(3), "HELIPAD");
  EXPECT_EQ(start_type_word(4), "4");
  EXPECT_EQ(frequency_type_word(0), " ");
  EXPECT_EQ(frequency_type_word(13), "ASOS");
  EXPECT_EQ(frequency_type_word(15), "15");
}

}  // namespace
