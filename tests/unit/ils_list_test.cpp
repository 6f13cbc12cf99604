// ILS records reach IlsList in file order, and only inside the circle.
#include <gtest/gtest.h>

#include "tests/support/bgl_builder.h"
#include "vexor/decoders.h"
#include "tests/support/navaid_records.h"
#include "vexor/run.h"

namespace {

// Builds a BGL image in memory with two subsections of navaid records, decodes each subsection
// with decode_vor_section and compares the record offsets gathered in the ILS list. The same image
// is decoded twice, each time into a fresh Run: first whole, then with a circle set. ils_offsets
// reads the list from head to tail and also expects every node's pending to be 0.
std::vector<std::uint32_t> ils_offsets(const Collections& c) {
  std::vector<std::uint32_t> offsets;
  for (const ListNode* n = c.ils_list.head; n; n = n->next) {
    EXPECT_EQ(n->pending, 0);
    offsets.push_back(n->record_offset);
  }
  return offsets;
}

TEST(IlsList, FileOrderAndCircle) {
  BglBuilder bgl(1);
  BuiltSection s = bgl.add_section(
      0x13, {Subsection({ils_record({.flags = 0x1C, .lat = 47.5, .lon = -122.0, .name = "first"}),
                         vor_record({.lat = 47.5, .lon = -122.0}),
                         ils_record({.lat = 10.0, .lon = 10.0, .name = "far away"})}),
             Subsection({ils_record({.flags = 0x04, .lat = 47.6, .lon = -122.1, .name = "second"})})});
  std::vector<std::uint8_t> file = bgl.build();
  const auto& r = s.record_offsets;

  for (bool circle : {false, true}) {
    ::Run run;
    run.in = Input(file.data(), static_cast<std::uint32_t>(file.size()));
    ASSERT_TRUE(allocate_collections(run.collections));
    run.switches.quiet = 1;
    if (circle) run.partial_circle = PartialCircle{.active = 1, .radius_m = 50000.0, .center_lat = 47.5,
                                                   .center_lon = -122.0};
    for (std::size_t i = 0; i < 2; ++i) {
      // Table entries are 16 bytes apart; the three words from byte 4 on are handed to the decoder
      // as they stand.
      std::uint32_t entry = s.table_offset + 16 * static_cast<std::uint32_t>(i);
      decode_vor_section(run, run.in.s32(entry + 4), run.in.u32(entry + 8), run.in.s32(entry + 12));
    }
    // r[0][1] is the VOR record and never belongs in this list. The circle also drops r[0][2] at
    // 10, 10, while r[1][0] lies about 13 km from the centre, well inside 50 km.
    std::vector<std::uint32_t> expected = {r[0][0], r[0][2], r[1][0]};
    if (circle) expected = {r[0][0], r[1][0]};
    EXPECT_EQ(ils_offsets(run.collections), expected) << (circle ? "in the circle" : "whole");
    EXPECT_FALSE(run.in.damaged());
    free_collections(run.collections);
  }
}

}  // namespace
