// The taxiway network through this build's decoder and back: every point
// type, the parking's push-back, a runway path's runway and the others'
// names, with the record offsets the comments give.
#include <gtest/gtest.h>

#include <string>

#include "fsdata/document.h"
#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "tests/support/vexor_runner.h"

namespace {

using namespace fsdata;

TEST(TaxiwayNetwork, ReadThroughTheDecoder) {
  AirportFields a;
  a.ident = "KNET";
  a.position = {47.5, -122.3};
  // The order of these records is the order in the file, which the offset checks at the end rely
  // on. In a path, number_or_name depends on the type: 16 in the second path is a runway number, 1
  // in the third an index into the taxi names.
  a.subrecords = {
      taxiway_points_record({{.type = 1, .position = {47.5, -122.3}},
                             {.type = 2, .orientation = 1, .position = {47.501, -122.3}},
                             {.type = 4, .position = {47.502, -122.3}}}),
      taxiway_parkings_record({{.push_back = 3, .name = 12, .type = 9, .number = 7, .radius = 20,
                                .position = {47.4995, -122.3}}}),
      taxiway_paths_record({{.type = 3, .start = 0, .end = 0, .surface = 4, .width = 15},
                            {.type = 2, .start = 1, .end = 2, .designator = 1, .number_or_name = 16, .width = 45},
                            {.type = 1, .start = 0, .end = 1, .number_or_name = 1, .width = 20}}),
      taxi_names_record({"A", "B1"}),
  };
  BglBuilder bgl(1);
  bgl.add_section(0x03, {Subsection({airport_record(a)})});
  const VexorResult r = run_vexor({.args = {"in.bgl"}, .input = bgl.build()});
  // Stops here with the decoder's console output if decoding failed, since the checks below would
  // then have no document to work on.
  ASSERT_EQ(r.exit_code, 0) << r.console;
  const Document d = read_document_text(r.xml);
  EXPECT_EQ(d.skipped, 0u);
  ASSERT_EQ(d.airports.size(), 1u);
  const Airport& ap = d.airports[0];
  const TaxiwayNetwork& net = ap.network;

  ASSERT_EQ(net.points.size(), 3u);
  const char* types[] = {"NORMAL", "HOLD_SHORT", "ILS_HOLD_SHORT"};
  for (long i = 0; i < 3; ++i) {
    // The point records above are given no index; the document numbers them by their position in
    // the list, from 0.
    EXPECT_EQ(net.points[i].index, i);
    EXPECT_EQ(net.points[i].type, types[i]);
  }
  EXPECT_EQ(net.points[1].orientation, "REVERSE");
  EXPECT_NEAR(net.points[2].at.lat, 47.502, 1e-6);

  ASSERT_EQ(ap.parkings.size(), 1u);
  EXPECT_EQ(ap.parkings[0].index, 0);
  EXPECT_EQ(ap.parkings[0].push_back, "BOTH");
  EXPECT_EQ(ap.parkings[0].name, "GATE_A 7");

  ASSERT_EQ(net.paths.size(), 3u);
  EXPECT_EQ(net.paths[0].type, "PARKING");
  EXPECT_EQ(net.paths[1].type, "RUNWAY");
  EXPECT_EQ(net.paths[1].runway_number, "16");
  EXPECT_EQ(net.paths[1].runway_designator, "LEFT");
  // The 16 stored for this path must come out as its runway only, never as a name index.
  EXPECT_EQ(net.paths[1].name, -1);
  EXPECT_EQ(net.paths[2].start, 0);
  EXPECT_EQ(net.paths[2].end, 1);
  EXPECT_EQ(net.paths[2].name, 1);
  EXPECT_DOUBLE_EQ(net.paths[2].width, 20.0);
  ASSERT_EQ(net.names.size(), 2u);
  EXPECT_EQ(net.names[1].index, 1);
  EXPECT_EQ(net.names[1].name, "B1");
  // The parking path runs from point 0 to parking 0, so its end is looked up among the parkings,
  // not the points.
  EXPECT_EQ(ap.paths.size(), 3u);  // every path drawn too

  // Each list's entries carry the offset of the list's record, in file order.
  EXPECT_GT(net.points[0].offset, ap.offset);
  // The expected chain is airport, points, parkings, paths, names, each further into the file.
  // Entries of one list share a single offset, so the first and last path compare equal.
  EXPECT_GT(ap.parkings[0].offset, net.points[2].offset);
  EXPECT_GT(net.paths[0].offset, ap.parkings[0].offset);
  EXPECT_EQ(net.paths[2].offset, net.paths[0].offset);
  EXPECT_GT(net.names[0].offset, net.paths[0].offset);
}

}  // namespace
