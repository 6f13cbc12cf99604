/*
 * Queues five lambdas, each of which adds one section of navigation data to the builder it is
 * handed. Nothing is written when the function runs: the lambdas are called later, in the order
 * they were pushed. The records refer to one another by ident and region, not by position in the
 * file, so an ident changed in one section has to be changed wherever another section names it.
 */
#include "samples/demo.h"
#include "tests/support/navaid_records.h"

// Navigation aids around a small airfield, and the name list its airport
// record would use.
void add_navaids_demo(std::vector<DemoSection>& sections) {
  sections.push_back([](BglBuilder& bgl) {
    // The two cities are also the names of the two VORs in the next section. The other lists hold
    // a single entry each, and the one index entry carries the airfield's ident in packed form.
    bgl.add_section(0x27, {Subsection({name_list_record({.regions = {"K1"},
                                                         .countries = {"United States"},
                                                         .states = {"Washington"},
                                                         .cities = {"Harbor Point", "Cedar Falls"},
                                                         .airports = {"Harbor Point Field"},
                                                         .index = {{.city = 1, .ident = pack_ident("KHPF", 0x41)}}})})});
  });
  sections.push_back([](BglBuilder& bgl) {
    // One section with two subsections: the first mixes a VOR with an ILS, the second holds a VOR
    // alone. Units are in the field names: 116800000 Hz is 116.8 MHz and 110000 mm is 110 m. The
    // ILS gives its own, glide slope and DME positions the same coordinates.
    bgl.add_section(
        0x13,
        {Subsection({vor_record({.kind = 3, .flags = 0x11, .lat = 47.5, .lon = -122.25, .alt_mm = 110000,
                                 .frequency_hz = 116800000, .range_m = 240000.0f, .magvar = 343.0f, .ident = "HPT",
                                 .region = "K1", .name = "Harbor Point", .dme_lat = 47.5, .dme_lon = -122.25,
                                 .dme_alt_mm = 110000, .dme_range_m = 240000.0f}),
                     ils_record({.flags = 0x1C, .lat = 47.49, .lon = -122.3, .alt_mm = 95000,
                                 .frequency_hz = 110500000, .range_m = 50000.0f, .magvar = 343.0f, .ident = "IHPF",
                                 .region = "K1", .heading = 160.0f, .width = 5.0f, .gs_lat = 47.49, .gs_lon = -122.3,
                                 .gs_alt_mm = 95000, .gs_range_m = 50000.0f, .gs_pitch = 3.0f, .dme_lat = 47.49,
                                 .dme_lon = -122.3, .dme_alt_mm = 95000, .dme_range_m = 50000.0f,
                                 .name = "Harbor Point 16"})}),
         Subsection({vor_record({.kind = 1, .flags = 0x01, .lat = 47.7, .lon = -122.6, .alt_mm = 30000,
                                 .frequency_hz = 112400000, .range_m = 74000.0f, .magvar = 343.0f, .ident = "CDF",
                                 .region = "K1", .name = "Cedar Falls"})})});
  });
  sections.push_back([](BglBuilder& bgl) {
    // The frequency is in hertz here too, so 362 kHz is written as 362000.
    bgl.add_section(0x17, {Subsection({ndb_record({.kind = 2, .frequency_hz = 362000, .lat = 47.42, .lon = -122.28,
                                                   .alt_mm = 120000, .range_m = 46000.0f, .magvar = 343.0f,
                                                   .ident = "HP", .region = "K1", .name = "Lighthouse"})})});
  });
  sections.push_back([](BglBuilder& bgl) {
    // The first marker has the same ident as the NDB above. The second sets no ident or region
    // word, so both keep their defaults and the section covers a marker with and without them.
    bgl.add_section(0x18, {Subsection({marker_record({.heading_byte = 113, .kind = 2, .lat = 47.6, .lon = -122.35,
                                                      .alt_mm = 95000, .ident_word = pack_ident("HP", 0x47),
                                                      .region_word = pack_region("K1")}),
                                       marker_record({.heading_byte = 113, .kind = 1, .lat = 47.52,
                                                      .lon = -122.32, .alt_mm = 95000})})});
  });
  sections.push_back([](BglBuilder& bgl) {
    // The first waypoint lies on route V495 between the VORs CDF and HPT, named by the ident and
    // region they have above. The second sets no route fields at all, which covers a waypoint off
    // any route.
    bgl.add_section(0x22, {Subsection({waypoint_record({.kind = 1, .route_byte = 1, .lat = 47.55, .lon = -122.4,
                                                        .magvar = 343.0f, .ident = "ORCAS", .region = "K1",
                                                        .route_kind = 1, .route_name = "V495",
                                                        .next = {"HPT", "K1", 1200.0f},
                                                        .previous = {"CDF", "K1", 1500.0f}}),
                                       waypoint_record({.kind = 2, .lat = 47.45, .lon = -122.2,
                                                        .magvar = 343.0f, .ident = "HP016", .region = "K1"})})});
  });
}
