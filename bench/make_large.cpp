// Writes a large facility BGL for timing the decoder: make_large <file> <airports>.
//
// Every airport has a runway on its meridian with an ILS at each end, a
// VOR beside it, and a taxiway-sign object near it, so the ILS and sign
// attachments are exercised at scale: their cost must grow with the file,
// not with its square.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "airport_records.h"
#include "bgl_builder.h"
#include "navaid_records.h"
#include "scenery_records.h"

namespace {

// A short ident from a number: letters only, at most four characters.
std::string ident_of(int n, char first) {
  std::string text(1, first);
  for (int i = 0; i < 3; ++i) {
    text += static_cast<char>('A' + n % 26);
    n /= 26;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_large <file.bgl> <airports>\n");
    return 2;
  }
  int airports = std::atoi(argv[2]);
  if (airports <= 0) return 2;
  std::vector<Bytes> airport_records, vor_records, sign_objects;
  for (int i = 0; i < airports; ++i) {
    // Airports on a grid, 0.25 degrees apart.
    LatLon here{-60.0 + 0.25 * (i / 400), -100.0 + 0.25 * (i % 400)};
    double far = 3000.0 / 2 / 111130.56 + 0.0005;
    AirportFields a{.ident = ident_of(i, 'K'), .name = "Airport " + std::to_string(i), .position = here};
    a.subrecords.push_back(runway_record(
        {.surface = 4, .number = 36, .center = here, .length = 3000, .width = 45, .heading = 359.8f}));
    airport_records.push_back(airport_record(a));
    vor_records.push_back(ils_record({.lat = here.lat + far, .lon = here.lon, .frequency_hz = 110300000,
                                      .ident = ident_of(i, 'I'), .heading = 0.1f, .name = "ILS"}));
    vor_records.push_back(ils_record({.lat = here.lat - far, .lon = here.lon, .frequency_hz = 110500000,
                                      .ident = ident_of(i, 'J'), .end = 1, .heading = 179.9f, .name = "ILS"}));
    vor_records.push_back(vor_record({.lat = here.lat + 0.05, .lon = here.lon + 0.05, .frequency_hz = 113900000,
                                      .range_m = 50000, .ident = ident_of(i, 'V'), .name = "VOR"}));
    sign_objects.push_back(taxiway_sign_object({.lat = here.lat + 0.002, .lon = here.lon + 0.002},
                                               {{.east = 10, .north = 5, .label = "l1A"}}));
  }
  BglBuilder bgl(3);
  bgl.add_section(0x03, {Subsection(airport_records)});
  bgl.add_section(0x13, {Subsection(vor_records)});
  // Sign entries are padded to even offsets from their object's start.
  if (bgl.here() % 2) bgl.append(Bytes().u8(0));
  bgl.add_section(kSceneryObjectSection, {Subsection(sign_objects)});
  std::vector<std::uint8_t> bytes = bgl.build();
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
