/*
 * Builds one BGL file that mixes FS2004 airports with airport records carrying later generations'
 * ids. Navaids come first, then scenery objects, then airports in two subsections: FS2004 records
 * in the first, the others in the second. The ILS and taxiway sign at the other field are written
 * whether or not its airport is. The result carries the file bytes together with the offsets and
 * length a test needs to locate the second subsection.
 */
#include "tests/support/generation_file.h"

#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "tests/support/navaid_records.h"
#include "tests/support/scenery_records.h"

namespace {

const LatLon kFs2004Field = {47.45, -122.3};
const LatLon kOtherField = {45.0, 15.0};  // more than half a degree from the FS2004 airports

Bytes runway(LatLon center) {
  return runway_record({.surface = 4, .number = 16, .center = center, .alt_mm = 130000, .length = 3000.0f,
                        .width = 45.0f, .heading = 160.0f});
}

// An ILS on the runway's centre line, beyond its primary end.
Bytes ils_for(LatLon center, const char* ident) {
  // The bearing repeats the heading set in runway(). Half of the 3000 length is 1500, so 1800 from
  // the centre lies 300 past the end.
  LatLon at = point_along(center, 160.0, 1800.0);
  return ils_record({.flags = 0x04, .lat = at.lat, .lon = at.lon, .frequency_hz = 110300000, .range_m = 18520.0f,
                     .ident = ident, .heading = 160.0f, .width = 5.0f, .name = ident});
}

Bytes com(const char* name) { return com_record({.type = 1, .frequency_hz = 127650000, .name = name}); }

// The name record as a later generation might read it: a size far past
// the record, which FS2004's layout would report as damage.
Bytes unfamiliar_body() {
  Bytes body;
  // The inner record claims 0x330000 (3342336) bytes, yet only 0x20 follow its size field.
  body.zeros(0x2E).u16(0x0019).u32(0x330000).zeros(0x20);
  return body;
}

}  // namespace

MixedGenerationFile mixed_generation_file(bool with_other_generations) {
  // The three sections added below must match this number, or build() throws.
  BglBuilder bgl(3);
  bgl.add_section(0x13, {Subsection({vor_record({.kind = 2, .flags = 0x11, .lat = 47.4, .lon = -122.2,
                                                 .frequency_hz = 116800000, .range_m = 74080.0f, .ident = "SEA",
                                                 .name = "SEATTLE", .dme_lat = 47.4, .dme_lon = -122.2}),
                                      ils_for(kFs2004Field, "ISEA"), ils_for(kOtherField, "IOTH")})});
  bgl.add_section(kSceneryObjectSection,
                  {Subsection({taxiway_sign_object({.lat = kOtherField.lat, .lon = kOtherField.lon}, {{.label = "B1"}}),
                               taxiway_sign_object({.lat = kFs2004Field.lat, .lon = kFs2004Field.lon}, {{.label = "A1"}}),
                               library_object({.lat = 47.46, .lon = -122.31}, {.id = {1, 2, 3, 4}})})});
  // Stays empty without the flag; the second subsection is still written then, with no records and
  // length 0.
  std::vector<Bytes> others;
  if (with_other_generations)
    others = {airport_record({.ident = "LOWW", .name = "Other", .position = kOtherField,
                              .subrecords = {runway(kOtherField), com("X")}, .record_id = 0x3C}),
              other_generation_airport_record(0x56, unfamiliar_body()),
              other_generation_airport_record(0xAB, Bytes().zeros(8))};
  // The order of the two subsections matters: index 1 is used below to find the other generations'
  // records.
  BuiltSection airports = bgl.add_section(
      0x03, {Subsection({airport_record({.ident = "KSEA", .name = "Sea-Tac", .position = kFs2004Field,
                                         .alt_mm = 130000, .subrecords = {runway(kFs2004Field), com("A")}}),
                         airport_record({.ident = "KBFI", .name = "Boeing", .position = {47.53, -122.3}})}),
             Subsection(others)});
  std::uint32_t second = airports.subsection_offsets[1];
  // A byte after the records, so that an empty subsection still starts
  // inside the file.
  bgl.append(Bytes().u8(0));
  // Subtracting 1 leaves out the extra byte, so the last value is the length of the second
  // subsection alone: 0 when it is empty.
  MixedGenerationFile file{bgl.build(), {}, second, bgl.here() - 1 - second};
  // Listed in the same order as the records in `others`, since both are walked with one index; a
  // record added there needs its id here.
  const std::uint32_t ids[] = {0x3C, 0x56, 0xAB};
  for (std::size_t i = 0; i < others.size(); ++i)
    file.other_generation.push_back({ids[i], airports.record_offsets[1][i]});
  return file;
}
