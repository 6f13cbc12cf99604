/*
 * Lays out one fictional airport around a single reference point and adds it as one section. The
 * work sits in a lambda, so the records are built when that section function is called with a
 * builder, not when it is registered. Positions derive from the localizer through the runway
 * centre, so moving the localizer moves the whole field. Subrecords are made first and then
 * nested: legs into the transition and approach, those and the runways into the airport.
 */
#include "tests/support/airport_records.h"
#include "samples/demo.h"

// Harbor Point Field: two runways (the ILS of the navaid demo serves 16),
// starts, frequencies, a taxiway network with parkings, an apron with its
// edge lights, a helipad and an ILS approach with a transition.
void add_airports_demo(std::vector<DemoSection>& sections) {
  sections.push_back([](BglBuilder& bgl) {
    // The localizer stands 1500 m beyond the far end of runway 16.
    const LatLon localizer = {47.49, -122.3};
    // Bearing 340 is the reverse of the runway heading 160, so the centre is found by walking back
    // from the localizer.
    const LatLon center = point_along(localizer, 340.0, 1500.0);
    // Bearing 250 is 160 plus 90, square to the runway; gate and hold lie on that one line, 300
    // and 120 from the centre.
    const LatLon gate = point_along(center, 250.0, 300.0);
    const LatLon hold = point_along(center, 250.0, 120.0);
    const LatLon corner = point_along(gate, 160.0, 150.0);

    // Designated initializers must follow the declaration order of the fields, and a field left
    // out keeps its default. Altitudes named alt_mm are in millimetres: 95000 is 95 m, repeated
    // for both runways, the start, the helipad and the airport, so change them together.
    Bytes runway_16 = runway_record(
        {.surface = 4, .number = 16, .designator = 0, .center = center, .alt_mm = 95000, .length = 3000, .width = 45,
         .heading = 160.0f, .pattern_altitude = 305, .markings = 0x00FF, .lights = 0x17, .pattern = 0x20,
         .nested = {runway_extension_record({.id = 6, .surface = 4, .length = 150, .width = 45}),
                    vasi_record({.id = 11, .type = 8, .bias_x = -20, .bias_z = 300, .spacing = 9, .pitch = 3}),
                    approach_lights_record({.id = 15, .flags = 0xC3, .strobes = 12})}});
    Bytes runway_9 = runway_record({.surface = 1, .number = 9, .center = point_along(center, 250.0, 900.0),
                                    .alt_mm = 95000, .length = 800, .width = 25, .heading = 90.0f,
                                    .pattern_altitude = 305});

    // Used twice below, as the transition's only leg and as the first leg of the approach.
    LegFields intercept{.type = 15, .fix = pack_fix(5, "ORCAS"), .fix_region = "K1", .altitude1 = 900};
    // Its fix, course and altitude repeat the approach's own FF16, 160 and 600; keep them in step.
    LegFields final_leg{.type = 18, .altitude_descriptor = 1, .fix = pack_fix(5, "FF16"), .fix_region = "K1",
                        .recommended = pack_fix(2, "HPT"), .recommended_region = "K1", .course = 160,
                        .time_or_distance = 9000, .altitude1 = 600};
    LegFields missed{.type = 2, .course = 160, .altitude1 = 900};
    // The legs fall into three records: 0x2F inside the transition, 0x2D for the approach itself
    // and 0x2E for the missed approach, whose 900 matches missed_altitude.
    Bytes approach = approach_record(
        {.runway = 16, .type = 4, .fix = pack_fix(5, "FF16"), .fix_region = "K1", .altitude = 600,
         .heading = 160, .missed_altitude = 900,
         .nested = {transition_record({.type = 1, .fix = pack_fix(2, "HPT"), .fix_region = "K1", .altitude = 1200,
                                       .nested = {legs_record(0x2F, {intercept})}}),
                    legs_record(0x2D, {intercept, final_leg}), legs_record(0x2E, {missed})}});

    // The start lies 1400 from the centre of a runway 3000 long, so 100 inside its end. Taxiway
    // indexes count from 0 and stay within the two points and two parkings listed. The apron
    // corners run round its outline, about 180 by 150; swapping the last two would make the edges
    // cross. Frequencies are in hertz: 118300000 is 118.3 MHz.
    AirportFields airport{
        .ident = "KHPF", .name = "Harbor Point Field", .position = center, .alt_mm = 95000, .tower = true,
        .tower_position = point_along(center, 70.0, 400.0), .tower_alt_mm = 120000, .magvar = 343.0f,
        .services = 0x80003000,
        .subrecords = {
            runway_16, runway_9,
            start_record({.number = 16, .type = 1, .position = point_along(center, 340.0, 1400.0),
                          .alt_mm = 95000, .heading = 160}),
            com_record({.type = 1, .frequency_hz = 127650000, .name = "Harbor Point ATIS"}),
            com_record({.type = 6, .frequency_hz = 118300000, .name = "Harbor Point Tower"}),
            com_record({.type = 5, .frequency_hz = 121700000, .name = "Harbor Point Ground"}),
            taxiway_points_record({{.type = 1, .position = hold}, {.type = 2, .position = point_along(center, 250.0, 60.0)}}),
            taxiway_parkings_record({{.push_back = 0, .name = 12, .type = 9, .number = 1, .radius = 20, .heading = 70,
                                      .position = gate, .airline_codes = {"HPA"}},
                                     {.push_back = 0, .name = 1, .type = 1, .number = 2, .radius = 8, .heading = 70,
                                      .position = corner}}),
            taxiway_paths_record({{.type = 3, .start = 0, .end = 0, .lines = 0x01, .surface = 4, .width = 20},
                                  {.type = 1, .start = 0, .end = 1, .draw_surface = true, .draw_detail = true,
                                   .number_or_name = 0, .lines = 0x15, .surface = 4, .width = 20}}),
            taxi_names_record({"A"}),
            apron_record(4, {gate, point_along(gate, 160.0, 150.0), point_along(hold, 160.0, 150.0), hold}),
            apron_follower_record(0x03),
            apron_edge_lights_record({gate, hold}),
            helipad_record({.surface = 0, .kind = 0x01, .position = point_along(center, 70.0, 600.0),
                            .alt_mm = 95000, .length = 20, .width = 20, .heading = 70}),
            approach}};
    bgl.add_section(0x03, {Subsection({airport_record(airport)})});
  });
}
