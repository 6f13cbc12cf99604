/*
 * Queues three lambdas: one places scenery objects by bearing and distance from the airfield's
 * centre, one adds model data and one adds an exclusion rectangle around the same centre. They run
 * after this function has returned, so whatever they use is static or captured by value. The
 * object ids link the sections: the hangar is both placed and given a model, the tower only has a
 * model, and the mast is only placed.
 */
#include "tests/support/airport_records.h"
#include "samples/demo.h"
#include "tests/support/scenery_records.h"

// Scenery around Harbor Point Field: buildings, library objects (the
// hangar is named by samples/objfile.txt), a windsock, an effect, a
// refuel and a weather trigger, taxiway signs the airport takes, two
// models and an exclusion rectangle.
void add_scenery_demo(std::vector<DemoSection>& sections) {
  // The airfield's centre, as the airport demo places it.
  static const LatLon center = point_along({47.49, -122.3}, 340.0, 1500.0);
  static const ObjectId hangar{0x0a1b2c3d, 0x4e5f6071, 0x8293a4b5, 0xc6d7e8f9};  // hangar_large
  static const ObjectId tower{0x1f2e3d4c, 0x5b6a7988, 0x0796a5b4, 0xc3d2e1f0};   // control_tower
  static const ObjectId mast{0x00000000, 0x00000001, 0x00000002, 0x00000003};    // not in the catalogue

  // Captures nothing, since center is static. Altitude is 0 for every object, and heading is the
  // raw 16-bit value of the record, 0 when not given.
  auto at = [](double bearing, double distance, std::uint16_t heading = 0) {
    LatLon p = point_along(center, bearing, distance);
    return ObjectPlacement{.lat = p.lat, .lon = p.lon, .alt_mm = 0, .heading = heading};
  };

  // The capture is by value because the local variable is gone by the time the builder runs this.
  sections.push_back([at](BglBuilder& bgl) {
    // Taxiway-sign entries are aligned on even file offsets.
    if (bgl.here() % 2) bgl.append(Bytes().u8(0));
    bgl.add_section(
        kSceneryObjectSection,
        {Subsection({
            taxiway_sign_object(at(250.0, 110.0),
                                {{.east = 0, .north = 0, .heading = 0x4000, .size = 2, .justification = 1,
                                  .label = "lA->16"},
                                 {.east = 25, .north = -10, .heading = 0xC000, .size = 3, .justification = 2,
                                  .label = "m16-34"}}),
            generic_building(at(70.0, 380.0, 0x2E00),
                             {.scale = 1.0f, .shape = 4,
                              .block = {30, 20, 1, 6, 1, 1, 2, 12, 4, 3, 2, 3, 2, 1, 1, 4, 1, 1}}),
            generic_building(at(75.0, 420.0), {.scale = 1.0f, .shape = 10,
                                               .block = {8, 12, 12, 1, 4, 1, 2, 10, 8, 2, 3, 2, 1, 4, 3, 1, 1}}),
            library_object(at(250.0, 320.0, 0x2E00), {.id = hangar, .scale = 1.0f}),
            library_object(at(70.0, 400.0),
                           {.id = mast, .scale = 1.0f,
                            .attachment = AttachmentFields{.beacon = 0xF5, .attach_point = "attachpt_beacon"}}),
            windsock(at(160.0, 600.0), {.pole_height = 6.0f, .sock_length = 3.5f, .pole_red = 255, .pole_green = 255,
                                        .pole_blue = 255, .sock_red = 255, .sock_green = 128, .sock_blue = 0,
                                        .lighted = 1}),
            effect(at(250.0, 300.0), {.name = "fx_navwhite", .params = "scale=1.0"}),
            refuel_trigger(at(250.0, 330.0), {.height = 5.0f, .fuel = 0x40000030}),
            weather_trigger(at(160.0, 2500.0),
                            {.height = 300.0f, .weather = 1, .heading = 270.0f, .scalar = 2.0f,
                             .vertices = {{-500, -500}, {500, -500}, {500, 500}, {-500, 500}}}),
        })});
  });
  sections.push_back([](BglBuilder& bgl) {
    // Each model is a small RIFF chunk whose little-endian size counts the bytes after the size
    // field: 8 for MDL8 plus four data bytes, 4 for MDL8 alone. Change the size along with the
    // data.
    add_model_data_section(bgl, {{hangar, {'R', 'I', 'F', 'F', 8, 0, 0, 0, 'M', 'D', 'L', '8', 1, 2, 3, 4}},
                                 {tower, {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'M', 'D', 'L', '8'}}});
  });
  sections.push_back([](BglBuilder& bgl) {
    // Two opposite corners are enough, as the south-west one gives both minimums and the
    // north-east one both maximums. At 45 degrees a distance of 1500 reaches about 1061 along each
    // axis, so the square is about 2121 on a side.
    LatLon sw = point_along(center, 225.0, 1500.0), ne = point_along(center, 45.0, 1500.0);
    bgl.add_section(kExclusionSection, {Subsection({exclusion_record({.flags = 0x00C0, .lat_min = sw.lat,
                                                                      .lat_max = ne.lat, .lon_min = sw.lon,
                                                                      .lon_max = ne.lon})})});
  });
}
