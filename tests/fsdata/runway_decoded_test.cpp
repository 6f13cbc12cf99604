// Every designator byte of a runway through this build's decoder and back:
// the idents of both ends are those the simulator shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "fsdata/document.h"
#include "fsdata/runway.h"
#include "tests/support/vexor_runner.h"

namespace {

using namespace fsdata;

// Each case goes the whole way round: the raw number and designator are packed into a one-airport
// BGL in memory, run_vexor turns that into XML, and read_document_text gives the model whose
// runway feeds both ident functions.
TEST(RunwayEnds, EveryDesignatorByteThroughTheDecoder) {
  const struct {
    // Number 4 has 22 at its far end, 18 further on, with L and R swapped. Number 0 comes back as
    // 36 and 37 as NORTH, while 45 has no far end, so an empty ident is expected.
    std::uint32_t number, designator;
    const char *ident, *far_end;
  } cases[] = {
      {4, 0, "04", "22"},  {4, 1, "04L", "22R"}, {4, 2, "04R", "22L"},  {4, 3, "04C", "22C"},
      {4, 4, "04W", "22W"}, {4, 5, "04A", "22A"}, {4, 6, "04B", "22B"},  {4, 7, "04", "22"},
      {0, 1, "36L", "18R"}, {9, 0, "09", "27"},  {37, 2, "NORTHR", "SOUTHL"}, {45, 0, "45", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " " << c.designator);
    AirportFields a;
    a.ident = "KRWY";
    a.position = {47.5, -122.3};
    a.subrecords = {runway_record({.number = c.number, .designator = c.designator, .center = a.position,
                                   .length = 1000, .width = 30, .heading = 40})};
    BglBuilder bgl(1);
    bgl.add_section(0x03, {Subsection({airport_record(a)})});
    const VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = bgl.build()});
    ASSERT_EQ(r.exit_code, 0) << r.console;
    const Document d = read_document_text(r.xml);
    // These sizes must hold before indexing; a failed ASSERT ends the test, leaving later cases
    // unrun.
    ASSERT_EQ(d.airports.size(), 1u);
    ASSERT_EQ(d.airports[0].runways.size(), 1u);
    const Runway& runway = d.airports[0].runways[0];
    EXPECT_EQ(runway_ident(runway.number, runway.designator), c.ident);
    EXPECT_EQ(far_end_ident(runway.number, runway.designator), c.far_end);
  }
}

}  // namespace
