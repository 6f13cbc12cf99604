// Writes a large facility BGL for timing the decoder: make_large <file> <airports>.
//
// Every record family is there, in proportion to the airports: each
// airport has two runways with their extension, VASI and approach lights,
// a start, frequencies, a taxiway network, an apron, a helipad, a tower
// and an approach; an ILS at each end of its main runway, a VOR with a
// DME, an NDB, markers, waypoints on a route; buildings, library objects,
// a windsock, an effect, triggers and a taxiway-sign object near it.  One
// airport in a hundred adds an exclusion rectangle, a coastline and an
// airspace boundary.  Runway headings vary from airport to airport, as
// they do in real files, so the ILS and sign attachments are exercised at
// scale: their cost must grow with the file, not with its square.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "tests/support/boundary_records.h"
#include "tests/support/navaid_records.h"
#include "tests/support/scenery_records.h"

namespace {

// A short ident from a number: letters only, at most four characters.
std::string ident_of(int n, char first) {
  // The number is written in base 26 with its lowest digit first, padded with A to three letters:
  // with first K, 0 gives KAAA, 1 gives KBAA and 26 gives KABA. Numbers 0 to 17575 give different
  // idents; 17576 comes round to KAAA again.
  std::string text(1, first);
  for (int i = 0; i < 3; ++i) {
    text += static_cast<char>('A' + n % 26);
    n /= 26;
  }
  return text;
}

// Encoded records gathered per section while the airports are made. A section's records lie
// together in the file, so nothing is written until main has been through every airport.
struct Records {
  std::vector<Bytes> airports, vors, ndbs, markers, waypoints, objects, exclusions;
  // Kept apart from the others because these two kinds are reached through an index of offsets,
  // which add_indexed writes, and not through subsections.
  std::vector<Bytes> geopols, boundaries;
};

// add_scenery places this id and main stores a model under it, so the two uses must stay the same
// for the placement to find its model in this file.
const ObjectId kHangar{0x0a1b2c3d, 0x4e5f6071, 0x8293a4b5, 0xc6d7e8f9};
// Placed by add_scenery but given no model here, so the file also holds a library object whose id
// it does not define.
const ObjectId kMast{0x00000000, 0x00000001, 0x00000002, 0x00000003};

// Builds one airport record from the inside out: points on the ground first, then the nested
// runway and approach records, then the airport that holds them. Most positions turn with the
// heading, so the airports differ in more than their place.
Bytes airport_of(int i, LatLon here, float heading) {
  // Parking spot, taxiway point and second spot, all on the right of the main runway. Path, apron
  // and edge lights reuse these points, so moving one moves everything that touches it.
  const LatLon gate = point_along(here, heading + 90.0, 300.0);
  const LatLon hold = point_along(here, heading + 90.0, 120.0);
  const LatLon corner = point_along(gate, heading, 150.0);
  // Rounds to the nearest ten degrees: 37.2 gives 3.72 + 0.5, cut to 4. Headings below 5 come out
  // as 0, and since no runway is numbered 0 the next line makes them 36; 359.2 reaches 36 by
  // itself.
  std::uint32_t number = static_cast<std::uint32_t>(heading / 10.0f + 0.5f);
  if (number == 0) number = 36;
  Bytes main_runway = runway_record(
      {.surface = 4, .number = number, .center = here, .alt_mm = 95000, .length = 3000, .width = 45,
       .heading = heading, .pattern_altitude = 305, .markings = 0x00FF, .lights = 0x17, .pattern = 0x20,
       .nested = {runway_extension_record({.id = 6, .surface = 4, .length = 150, .width = 45}),
                  vasi_record({.id = 11, .type = 8, .bias_x = -20, .bias_z = 300, .spacing = 9, .pitch = 3}),
                  approach_lights_record({.id = 15, .flags = 0xC3, .strobes = 12})}});
  // Keeps heading 90 and number 9 whatever the main runway does, and has no nested records, so
  // each airport holds both a full and a bare runway record.
  Bytes cross_runway = runway_record({.surface = 1, .number = 9, .center = point_along(here, heading + 90.0, 900.0),
                                      .alt_mm = 95000, .length = 800, .width = 25, .heading = 90.0f,
                                      .pattern_altitude = 305});
  // Used twice below, in the transition's legs and at the start of the approach's own.
  LegFields intercept{.type = 15, .fix = pack_fix(5, "ORCAS"), .fix_region = "K1", .altitude1 = 900};
  // Ends at the same fix, FF16, that the approach record names, and flies the runway heading.
  LegFields final_leg{.type = 18, .altitude_descriptor = 1, .fix = pack_fix(5, "FF16"), .fix_region = "K1",
                      .recommended = pack_fix(2, "HPT"), .recommended_region = "K1", .course = heading,
                      .time_or_distance = 9000, .altitude1 = 600};
  LegFields missed{.type = 2, .course = heading, .altitude1 = 900};
  // The three leg lists differ in their record type: 0x2F inside the transition, 0x2D for the
  // approach itself, 0x2E for the missed approach.
  Bytes approach = approach_record(
      {.runway = number, .type = 4, .fix = pack_fix(5, "FF16"), .fix_region = "K1", .altitude = 600,
       .heading = heading, .missed_altitude = 900,
       .nested = {transition_record({.type = 1, .fix = pack_fix(2, "HPT"), .fix_region = "K1", .altitude = 1200,
                                     .nested = {legs_record(0x2F, {intercept})}}),
                  legs_record(0x2D, {intercept, final_leg}), legs_record(0x2E, {missed})}});
  // The taxiway paths refer to the lists before them by position: the first joins point 0 to
  // parking 0, the second joins points 0 and 1 under name 0, which is "A". Reordering points,
  // parkings or names would silently rewire the network. The start lies 1400 m behind the centre,
  // so 100 m inside the end of the 3000 m runway.
  AirportFields a{
      .ident = ident_of(i, 'K'), .name = "Airport " + std::to_string(i), .position = here, .alt_mm = 95000,
      .tower = true, .tower_position = point_along(here, heading + 70.0, 400.0), .tower_alt_mm = 120000,
      .magvar = 343.0f, .services = 0x80003000,
      .subrecords = {
          main_runway, cross_runway,
          start_record({.number = number, .type = 1, .position = point_along(here, heading + 180.0, 1400.0),
                        .alt_mm = 95000, .heading = heading}),
          com_record({.type = 1, .frequency_hz = 127650000, .name = "ATIS"}),
          com_record({.type = 6, .frequency_hz = 118300000, .name = "Tower"}),
          com_record({.type = 5, .frequency_hz = 121700000, .name = "Ground"}),
          taxiway_points_record(
              {{.type = 1, .position = hold}, {.type = 2, .position = point_along(here, 90.0, 60.0)}}),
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
          helipad_record({.surface = 0, .kind = 0x01, .position = point_along(here, 70.0, 600.0), .alt_mm = 95000,
                          .length = 20, .width = 20, .heading = 70}),
          approach}};
  return airport_record(a);
}

void add_navaids(Records& r, int i, LatLon here, float heading) {
  // A localizer 500 m beyond each end of the 3000 m runway, facing along it.
  LatLon ahead = point_along(here, heading, 2000.0), behind = point_along(here, heading + 180.0, 2000.0);
  // The opposite direction, kept within 0 to 360: 37.2 becomes 217.2, and 217.2 becomes 37.2.
  float reverse = heading >= 180.0f ? heading - 180.0f : heading + 180.0f;
  // The full form of the record: glide slope and DME are filled in and share the localizer's
  // position.
  r.vors.push_back(ils_record({.flags = 0x1C, .lat = ahead.lat, .lon = ahead.lon, .alt_mm = 95000,
                               .frequency_hz = 110300000, .range_m = 50000.0f, .magvar = 343.0f,
                               .ident = ident_of(i, 'I'), .region = "K1", .heading = heading, .width = 5.0f,
                               .gs_lat = ahead.lat, .gs_lon = ahead.lon, .gs_alt_mm = 95000, .gs_range_m = 50000.0f,
                               .gs_pitch = 3.0f, .dme_lat = ahead.lat, .dme_lon = ahead.lon, .dme_alt_mm = 95000,
                               .dme_range_m = 50000.0f, .name = "ILS"}));
  // The short form for the other end: no glide slope or DME fields are set, so both variants occur
  // at every airport.
  r.vors.push_back(ils_record({.lat = behind.lat, .lon = behind.lon, .frequency_hz = 110500000,
                               .ident = ident_of(i, 'J'), .end = 1, .heading = reverse, .name = "ILS"}));
  // From here the VOR, the NDB and the waypoints use fixed bearings, so they do not turn with the
  // runway.
  LatLon vor = point_along(here, 45.0, 5000.0);
  r.vors.push_back(vor_record({.kind = 3, .flags = 0x11, .lat = vor.lat, .lon = vor.lon, .alt_mm = 110000,
                               .frequency_hz = 113900000, .range_m = 50000, .magvar = 343.0f,
                               .ident = ident_of(i, 'V'), .region = "K1", .name = "VOR", .dme_lat = vor.lat,
                               .dme_lon = vor.lon, .dme_alt_mm = 110000, .dme_range_m = 50000.0f}));
  LatLon ndb = point_along(here, 200.0, 6000.0);
  r.ndbs.push_back(ndb_record({.kind = 2, .frequency_hz = 362000, .lat = ndb.lat, .lon = ndb.lon,
                               .alt_mm = 120000, .range_m = 46000.0f, .magvar = 343.0f, .ident = ident_of(i, 'N'),
                               .region = "K1", .name = "Lighthouse"}));
  // Both lie on the extended centreline on the side from which the runway is approached: 8000 m
  // and 2500 m from the centre are 6500 m and 1000 m from the runway's end.
  LatLon outer = point_along(here, heading + 180.0, 8000.0), middle = point_along(here, heading + 180.0, 2500.0);
  r.markers.push_back(marker_record({.heading_byte = 113, .kind = 2, .lat = outer.lat, .lon = outer.lon,
                                     .alt_mm = 95000, .ident_word = pack_ident("HP", 0x47),
                                     .region_word = pack_region("K1")}));
  // Carries no ident or region, unlike the outer marker.
  r.markers.push_back(marker_record({.heading_byte = 113, .kind = 1, .lat = middle.lat, .lon = middle.lon,
                                     .alt_mm = 95000}));
  LatLon fix = point_along(here, 300.0, 9000.0), intersection = point_along(here, 120.0, 9000.0);
  // The only one of the two waypoints on a route. Its neighbours HPT and CDF are the same names
  // for every airport.
  r.waypoints.push_back(waypoint_record({.kind = 1, .route_byte = 1, .lat = fix.lat, .lon = fix.lon,
                                         .magvar = 343.0f, .ident = ident_of(i, 'W'), .region = "K1",
                                         .route_kind = 1, .route_name = "V495", .next = {"HPT", "K1", 1200.0f},
                                         .previous = {"CDF", "K1", 1500.0f}}));
  r.waypoints.push_back(waypoint_record({.kind = 2, .lat = intersection.lat, .lon = intersection.lon,
                                         .magvar = 343.0f, .ident = ident_of(i, 'X'), .region = "K1"}));
}

// Adds one object of each kind the file needs, all at fixed bearings from the airport's centre.
void add_scenery(Records& r, LatLon here) {
  // Turns a bearing and distance from the airport into a placement; the heading is the object's
  // own and does not affect where it stands.
  auto at = [here](double bearing, double distance, std::uint16_t heading = 0) {
    LatLon p = point_along(here, bearing, distance);
    return ObjectPlacement{.lat = p.lat, .lon = p.lon, .alt_mm = 0, .heading = heading};
  };
  r.objects.push_back(taxiway_sign_object(at(45.0, 300.0), {{.east = 0, .north = 0, .heading = 0x4000, .size = 2,
                                                              .justification = 1, .label = "lA->16"},
                                                             {.east = 25, .north = -10, .heading = 0xC000, .size = 3,
                                                              .justification = 2, .label = "m16-34"}}));
  r.objects.push_back(generic_building(at(70.0, 380.0, 0x2E00),
                                       {.scale = 1.0f, .shape = 4,
                                        .block = {30, 20, 1, 6, 1, 1, 2, 12, 4, 3, 2, 3, 2, 1, 1, 4, 1, 1}}));
  // A second building because its shape, 10, takes a block of 17 values where shape 4 above has
  // 18.
  r.objects.push_back(generic_building(
      at(75.0, 420.0), {.scale = 1.0f, .shape = 10, .block = {8, 12, 12, 1, 4, 1, 2, 10, 8, 2, 3, 2, 1, 4, 3, 1, 1}}));
  r.objects.push_back(library_object(at(250.0, 320.0, 0x2E00), {.id = kHangar, .scale = 1.0f}));
  r.objects.push_back(library_object(
      at(70.0, 400.0), {.id = kMast, .scale = 1.0f,
                        .attachment = AttachmentFields{.beacon = 0xF5, .attach_point = "attachpt_beacon"}}));
  r.objects.push_back(windsock(at(160.0, 600.0), {.pole_height = 6.0f, .sock_length = 3.5f, .pole_red = 255,
                                                  .pole_green = 255, .pole_blue = 255, .sock_red = 255,
                                                  .sock_green = 128, .sock_blue = 0, .lighted = 1}));
  r.objects.push_back(effect(at(250.0, 300.0), {.name = "fx_navwhite", .params = "scale=1.0"}));
  r.objects.push_back(refuel_trigger(at(250.0, 330.0), {.height = 5.0f, .fuel = 0x40000030}));
  // The vertices are offsets from the trigger's position and form a square 1000 m wide; the first
  // corner is not repeated at the end.
  r.objects.push_back(weather_trigger(at(160.0, 2500.0),
                                      {.height = 300.0f, .weather = 1, .heading = 270.0f, .scalar = 2.0f,
                                       .vertices = {{-500, -500}, {500, -500}, {500, 500}, {-500, 500}}}));
}

GeoPoint geo(LatLon p) { return {p.lat, p.lon}; }

void add_areas(Records& r, LatLon here) {
  // Opposite corners of a square about the airport: 1500 m on the diagonal is about 1061 m along
  // each axis, so the square is some 2.1 km wide. sw holds both minima and ne both maxima, as the
  // records below need.
  LatLon sw = point_along(here, 225.0, 1500.0), ne = point_along(here, 45.0, 1500.0);
  r.exclusions.push_back(
      exclusion_record({.flags = 0x00C0, .lat_min = sw.lat, .lat_max = ne.lat, .lon_min = sw.lon, .lon_max = ne.lon}));
  // The line runs corner to corner through the airport, so its bounding box is exactly sw to ne.
  r.geopols.push_back(geopol_record({.line_kind = kLineCoastline,
                                     .min = geo(sw),
                                     .max = geo(ne),
                                     .vertices = {geo(sw), geo(here), geo(ne)}}));
  // The outline goes from sw straight to ne, then back to sw by an arc about the airport; both
  // corners are 1500 m from it, so the arc is a half circle. The ceiling of 1219200 mm is 4000 ft
  // and the circle's 9260 m are 5 nautical miles.
  r.boundaries.push_back(boundary_record(
      {.airspace_type = 4,
       .maximum_altitude_type = 1,
       .minimum_altitude_type = 2,
       .minimum_mm = 0,
       .maximum_mm = 1219200,
       .sub_records = {boundary_centre("Approach", 125700000), boundary_name("Class C"),
                       boundary_shapes({{.kind = kShapeStart, .at = geo(sw)},
                                        {.kind = kShapeLine, .at = geo(ne)},
                                        {.kind = kShapeOrigin, .at = geo(here)},
                                        {.kind = kShapeArcClockwise, .index = 1, .at = geo(sw)},
                                        {.kind = kShapeCircle, .index = 3, .radius_m = 9260.0f}})}}));
}

// Appends the records of one indexed section and its index.
void add_indexed(BglBuilder& bgl, std::uint32_t type, const std::vector<Bytes>& records, bool with_length) {
  // Offsets are known only once the records are in the file, so every record is appended first and
  // the index follows.
  std::vector<IndexEntry> entries;
  for (const Bytes& record : records) {
    std::uint32_t at = bgl.append(record);
    // Geopols are indexed with their length; boundaries get 0 in its place.
    entries.push_back({at, with_length ? static_cast<std::uint32_t>(record.size()) : 0});
  }
  add_boundary_index(bgl, type, entries);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_large <file.bgl> <airports>\n");
    return 2;
  }
  int airports = std::atoi(argv[2]);
  // atoi gives 0 for text that is no number, so such an argument ends here too, before any file is
  // opened.
  if (airports <= 0) return 2;
  Records r;
  // The row comes from whole-number division: airport 401 is in row 1, column 1, at latitude
  // -59.75 and longitude -99.75. Longitudes stay between -100 and -0.25, so no rectangle crosses
  // the 180 degree meridian.
  for (int i = 0; i < airports; ++i) {
    // Airports on a grid, 0.25 degrees apart, 400 to a row.
    LatLon here{-60.0 + 0.25 * (i / 400), -100.0 + 0.25 * (i % 400)};
    // 37 and 360 share no factor, so 360 airports in a row take every whole degree once before the
    // headings repeat; airport 10 gets 370 - 360 + 0.2 = 10.2.
    float heading = static_cast<float>((i * 37) % 360) + 0.2f;
    r.airports.push_back(airport_of(i, here, heading));
    add_navaids(r, i, here, heading);
    add_scenery(r, here);
    // Starts with airport 0, so even a file of one airport has these records; 250 airports give
    // three sets.
    if (i % 100 == 0) add_areas(r, here);
  }
  // The number of sections added below: eight through add_section, one of model data and two
  // indexed. Adding or removing a section means changing it.
  BglBuilder bgl(11);
  // One list for the whole file, without an index entry per airport.
  bgl.add_section(0x27, {Subsection({name_list_record({.regions = {"K1"},
                                                       .countries = {"United States"},
                                                       .states = {"Washington"},
                                                       .cities = {"Harbor Point"},
                                                       .airports = {"Harbor Point Field"}})})});
  bgl.add_section(0x03, {Subsection(r.airports)});
  bgl.add_section(0x13, {Subsection(r.vors)});
  bgl.add_section(0x17, {Subsection(r.ndbs)});
  bgl.add_section(0x18, {Subsection(r.markers)});
  bgl.add_section(0x22, {Subsection(r.waypoints)});
  // Sign entries are padded to even offsets from their object's start.
  if (bgl.here() % 2) bgl.append(Bytes().u8(0));
  bgl.add_section(kSceneryObjectSection, {Subsection(r.objects)});
  // One exclusion rectangle per subsection, as the decoder reads them.
  std::vector<Subsection> exclusions;
  // Airports 0, 100 and 200 of a 250-airport file thus become three subsections of one record
  // each.
  for (const Bytes& e : r.exclusions) exclusions.push_back(Subsection({e}));
  bgl.add_section(kExclusionSection, exclusions);
  // The smallest model with a proper header: the RIFF size of 8 counts the MDL8 mark and the four
  // bytes after it.
  add_model_data_section(bgl, {{kHangar, {'R', 'I', 'F', 'F', 8, 0, 0, 0, 'M', 'D', 'L', '8', 1, 2, 3, 4}}});
  add_indexed(bgl, kGeopolSectionType, r.geopols, true);
  add_indexed(bgl, kBoundarySectionType, r.boundaries, false);
  std::vector<std::uint8_t> bytes = bgl.build();
  // Binary mode keeps the bytes from being changed by newline translation. If the file cannot be
  // opened, the stream stays failed through the write and the last line returns 1.
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
