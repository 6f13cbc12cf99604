/*
 * Registers two section functions, one for a coastline and one for an airspace. Each builds its
 * record, appends it to the file and then adds an index with two entries for the same offset, so
 * the data is stored once but reached twice.
 */
#include "tests/support/boundary_records.h"
#include "samples/demo.h"

// A coastline and an airspace boundary with every shape kind, each listed
// twice in its section's index: each is written once.
void add_boundaries_demo(std::vector<DemoSection>& sections) {
  sections.push_back([](BglBuilder& bgl) {
    // The min and max corners must enclose the vertices; here they equal the first and last.
    Bytes line = geopol_record({.line_kind = kLineCoastline,
                                .min = {47.25, -122.5},
                                .max = {47.75, -122.25},
                                .vertices = {{47.25, -122.5}, {47.5, -122.375}, {47.75, -122.25}}});
    // The record goes in first, because the index needs the offset that append returns.
    std::uint32_t at = bgl.append(line);
    std::uint32_t length = static_cast<std::uint32_t>(line.size());
    add_boundary_index(bgl, kGeopolSectionType, {{at, length}, {at, length}});
  });
  sections.push_back([](BglBuilder& bgl) {
    // Altitudes are in millimetres: 1219200 is 1219.2 m, or 4000 ft. The origin at -122.25 lies
    // midway between the arc ends at -122.0 and -122.5, and the circle gives only a radius, 9260 m
    // or 5 nautical miles.
    Bytes area = boundary_record(
        {.airspace_type = 4,  // CLASS_C
         .maximum_altitude_type = 1,
         .minimum_altitude_type = 2,
         .minimum_mm = 0,
         .maximum_mm = 1219200,
         .sub_records = {boundary_centre("Harbor Approach", 125700000), boundary_name("Harbor Class C"),
                         boundary_shapes({{.kind = kShapeStart, .at = {47.5, -122.5}},
                                          {.kind = kShapeLine, .at = {47.75, -122.5}},
                                          {.kind = kShapeOrigin, .at = {47.5, -122.25}},
                                          {.kind = kShapeArcClockwise, .index = 1, .at = {47.5, -122.0}},
                                          {.kind = kShapeArcCounterClockwise, .index = 2, .at = {47.5, -122.5}},
                                          {.kind = kShapeCircle, .index = 3, .radius_m = 9260.0f}})}});
    std::uint32_t at = bgl.append(area);
    add_boundary_index(bgl, kBoundarySectionType, {{at, 0}, {at, 0}});
  });
}
