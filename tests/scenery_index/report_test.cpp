// The report writers: the answers as text, JSON strings and documents
// that no name can break out of, the runway rectangles and the GeoJSON
// file.
#include "scenery_index/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scenery_index/answers.h"
#include "tests/scenery_index/index_rows.h"

namespace scenery_index {
namespace {

using library_test::Rows;

// Areas come highest layer first, and A.bgl comes before B.bgl though it was added second. The
// numbers 1, 3 and 4 give "later generation", "damaged" and "unreadable"; D.bgl with 2 is no
// problem, and E.bgl is left out with its area, which was added with false, so the count is 3.
TEST(Report, ProblemFilesByArea) {
  Rows r;
  std::int64_t base = r.area("Base", 1), addon = r.area("Addon", 2);
  r.file(base, "B.bgl", 3, "the section table runs past the end");
  r.file(base, "A.bgl", 4, "Permission denied");
  r.file(addon, "C.bgl", 1);
  r.file(addon, "D.bgl", 2);
  r.file(r.area("Off", 3, false), "E.bgl", 3, "x");
  std::ostringstream text;
  write_problems_text(find_problems(r.db()), text);
  EXPECT_EQ(text.str(),
            "Problem files: 3\n"
            "  layer 2, area \"Addon\"\n"
            "    later generation: /lib/Addon/C.bgl\n"
            "  layer 1, area \"Base\"\n"
            "    unreadable: /lib/Base/A.bgl: Permission denied\n"
            "    damaged: /lib/Base/B.bgl: the section table runs past the end\n");
}

// Every byte that isn't part of valid UTF-8 becomes one U+FFFD, so the surrogate's three bytes
// give three. A sequence cut short must not swallow what follows: in "\xE2\x82" before a quote,
// the quote is still seen and escaped, or it would end the string early.
TEST(Report, JsonStringsCannotBreakOut) {
  const struct {
    const char* name;
    // Held as std::string so that the row with a NUL byte can give its length, 8, and keep that
    // byte.
    std::string in, out;
  } cases[] = {
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"control characters", std::string("\x01\b\t\n\f\r\x1f\0", 8), "\"\\u0001\\b\\t\\n\\f\\r\\u001f\\u0000\""},
      {"valid UTF-8 stays", "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x9B\xAB",
       "\"Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x9B\xAB\""},
      {"a byte of code page 1252", "Z\xFCrich", "\"Z\xEF\xBF\xBDrich\""},
      {"overlong slash", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"a surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"cut short before a quote", "\xE2\x82\"", "\"\xEF\xBF\xBD\xEF\xBF\xBD\\\"\""},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) EXPECT_EQ(json_quoted(c.in), c.out) << c.name;
}

TEST(Report, JsonDocument) {
  std::string out;
  JsonWriter j(out);
  // 1.0 / 0.0 is infinity, which JSON can't express, so null is expected in its place.
  j.begin_object().key("a").begin_array().number(1.5).number(1.0 / 0.0).integer(-3).end_array();
  // The caller writes no commas: the writer has to put them between members, also after an empty
  // object.
  j.key("b").begin_object().end_object().key("c").boolean(false).key("d").null().end_object();
  EXPECT_EQ(out, "{\"a\":[1.5,null,-3],\"b\":{},\"c\":false,\"d\":null}");
}

// Twice the signed area of a ring in longitude, latitude order: positive
// when counter-clockwise.
double signed_area(const std::vector<std::pair<double, double>>& ring) {
  double sum = 0;
  // The closing edge is counted because the ring repeats its first point. Writing i + 1 < size()
  // instead of i < size() - 1 keeps an empty ring from wrapping around.
  for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    sum += ring[i].first * ring[i + 1].second - ring[i + 1].first * ring[i].second;
  return sum;
}

TEST(Report, RunwayRings) {
  for (double heading : {0.0, 45.0, 161.5, 270.0, 359.9}) {
    SCOPED_TRACE(heading);
    RunwayFacts r{"16L", "34R", 47.45, -122.31, heading, 3000, 45, ""};
    std::vector<std::pair<double, double>> ring = runway_ring(r);
    // Four corners and the first again; the test must stop here if not, since corners 2 and 3 are
    // read below.
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.front(), ring.back());
    // GeoJSON wants outer rings counter-clockwise, whatever the runway's heading.
    EXPECT_GT(signed_area(ring), 0);
    // The far ends lie half the length from the centre: 1500 m is 0.01350° of latitude
    // with the decoder's earth radius.
    double dlat = (ring[2].second + ring[3].second) / 2 - r.lat_deg;
    // A degree of longitude shrinks with the cosine of the latitude; scaled by it, both
    // differences are in the same unit and hypot gives the distance.
    double dlon = ((ring[2].first + ring[3].first) / 2 - r.lon_deg) * std::cos(r.lat_deg * 3.14159265358979 / 180);
    EXPECT_NEAR(std::hypot(dlat, dlon), 1500 / 111130.56, 1e-6);
  }
  // An infinite heading has no corners to compute, so the ring is empty.
  EXPECT_TRUE(runway_ring(RunwayFacts{"1", "19", 0, 0, 1.0 / 0.0, 10, 10, ""}).empty());
}

TEST(Report, GeoJson) {
  Rows r;
  // Latitude goes in first here, but GeoJSON puts longitude first, as the expected [-122.25,47.5]
  // shows.
  std::int64_t a = r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA", 47.5, -122.25, "Sea\"ttle");
  r.runway(a, 0x60, "16L/34R", 0, 47.5, -122.25);
  r.airport(r.file(r.area("Addon", 2), "B.bgl"), 0x40, "KSEA", 47.5, -122.25);
  const std::string g = geojson_text(find_map_airports(r.db()));
  // rfind from position 0 can match at the start alone, so this checks the prefix: the airport of
  // the higher layer comes first, though it was added last.
  EXPECT_EQ(g.rfind("{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"geometry\":{\"type\":"
                    "\"Point\",\"coordinates\":[-122.25,47.5]},\"properties\":{\"kind\":\"airport\",\"ident\":\"KSEA\","
                    "\"name\":\"\",\"file\":\"/lib/Addon/B.bgl\",\"area\":\"Addon\",\"layer\":2,\"in_effect\":true,"
                    "\"conflicted\":true}}",
                    0),
            0u)
      << g;
  EXPECT_NE(g.find("\"name\":\"Sea\\\"ttle\",\"file\":\"/lib/Base/A.bgl\",\"area\":\"Base\",\"layer\":1,"
                   "\"in_effect\":false,\"conflicted\":true}"),
            std::string::npos);
  // The one runway belongs to the airport not in effect, so its rectangle is drawn all the same.
  EXPECT_NE(g.find("{\"type\":\"Polygon\",\"coordinates\":[[["), std::string::npos);
  EXPECT_EQ(g.substr(g.size() - 3), "]}\n");
}

}  // namespace
}  // namespace scenery_index
