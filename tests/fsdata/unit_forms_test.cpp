// The decoder's document in every unit form of its switches reads into the
// same model as the committed demo document: degrees and minutes (-d), feet
// (-f) and nautical miles (-m) are converted back with the decoder's own
// factors.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fsdata/document.h"
#include "tests/support/vexor_runner.h"

namespace {

using namespace fsdata;

// Runs the demo BGL through the decoder once per set of unit switches and compares each resulting
// model with the one read from the demo XML. Both samples are loaded whole and in binary, so the
// BGL bytes reach the decoder unchanged; a file that cannot be opened yields an empty string, not
// an error. Converted values are compared within tolerances, kinds and counts exactly.
std::string source_file(const char* name) {
  std::ifstream file(std::string(FSDATA_SOURCE_DIR "/") + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Positions to the last decimal either form writes; lengths to that of a
// nautical mile with two decimals (9.3 m), the coarsest form.
void expect_near(GeoPoint a, GeoPoint b) {
  // A millionth of a degree of latitude is about 0.11 m on the ground.
  EXPECT_NEAR(a.lat, b.lat, 1e-6);
  EXPECT_NEAR(a.lon, b.lon, 1e-6);
}
// The slack scales with the expected value b, so the reference goes second: 3000 allows 0.01 +
// 3.03 = 3.04, and 0 allows 0.01.
void expect_near_length(double a, double b) { EXPECT_NEAR(a, b, 0.01 + 1.01e-3 * std::fabs(b)); }

// The size ASSERTs keep the indexing below in range. A failing one returns from this function
// only, so the caller still goes on to the next form.
void expect_same(const Document& got, const Document& want) {
  EXPECT_EQ(got.skipped, want.skipped);
  ASSERT_EQ(got.airports.size(), want.airports.size());
  for (size_t i = 0; i < want.airports.size(); ++i) {
    const Airport& a = got.airports[i];
    const Airport& b = want.airports[i];
    expect_near(a.at, b.at);
    ASSERT_EQ(a.runways.size(), b.runways.size());
    for (size_t r = 0; r < b.runways.size(); ++r) {
      expect_near(a.runways[r].centre, b.runways[r].centre);
      expect_near_length(a.runways[r].length, b.runways[r].length);
      expect_near_length(a.runways[r].width, b.runways[r].width);
    }
    ASSERT_EQ(a.helipads.size(), b.helipads.size());
    for (size_t h = 0; h < b.helipads.size(); ++h) expect_near_length(a.helipads[h].length, b.helipads[h].length);
    // From here to the marks only the counts are compared, not the contents.
    EXPECT_EQ(a.paths.size(), b.paths.size());
    EXPECT_EQ(a.parkings.size(), b.parkings.size());
    EXPECT_EQ(a.aprons.size(), b.aprons.size());
    EXPECT_EQ(a.marks.size(), b.marks.size());
  }
  ASSERT_EQ(got.marks.size(), want.marks.size());
  for (size_t i = 0; i < want.marks.size(); ++i) expect_near(got.marks[i].at, want.marks[i].at);
  ASSERT_EQ(got.outlines.size(), want.outlines.size());
  for (size_t i = 0; i < want.outlines.size(); ++i) {
    ASSERT_EQ(got.outlines[i].steps.size(), want.outlines[i].steps.size());
    for (size_t s = 0; s < want.outlines[i].steps.size(); ++s) {
      const OutlineStep& a = got.outlines[i].steps[s];
      const OutlineStep& b = want.outlines[i].steps[s];
      EXPECT_EQ(a.kind, b.kind);
      expect_near(a.at, b.at);
      expect_near_length(a.radius, b.radius);
    }
  }
}

TEST(UnitForms, EveryFormReadsAsTheDemoDocument) {
  const Document want = read_document_text(source_file("samples/demo.xml"));
  // Without this, two documents with no airports would agree and the comparison would prove
  // little.
  ASSERT_EQ(want.airports.size(), 1u);
  const std::string bgl = source_file("samples/demo.bgl");
  const std::vector<std::vector<std::string>> forms = {{"-d"}, {"-f"}, {"-m"}, {"-d", "-f", "-m"}};
  // Taken by copy, because the input file name is appended after the switches.
  for (std::vector<std::string> args : forms) {
    SCOPED_TRACE(testing::Message() << args.back());
    args.push_back("in.bgl");
    const VexorResult r = run_vexor({.args = args,
                                     .input = std::vector<std::uint8_t>(bgl.begin(), bgl.end()),
                                     .catalogue = source_file("samples/objfile.txt")});
    ASSERT_EQ(r.exit_code, 0) << r.console;
    const Document got = read_document_text(r.xml);
    EXPECT_TRUE(got.wellFormed) << got.parseError;
    expect_same(got, want);
  }
}

}  // namespace
