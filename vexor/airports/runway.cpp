// Runways and their equipment: markings, lights, offset thresholds, blast
// pads, overruns, VASI, approach lights, and the ILS records that serve
// either end.
#include <string>

#include "vexor/airports/airport_subrecords.h"
#include "vexor/airports/airport_words.h"
#include "vexor/geo.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

// Runway sub-record (id 0x04):
//
//   0x02  u32  size, nested records included
//   0x06  u16  surface code
//   0x08  u8   runway number            0x09  u8   designator (side word)
//   0x14  u32  centre longitude         0x18  u32  centre latitude
//   0x1C  s32  altitude, millimetres
//   0x20  f32  length, metres           0x24  f32  width, metres
//   0x28  f32  heading, degrees         0x2C  f32  pattern altitude, metres
//   0x30  u16  markings flags           0x32  u8   lights flags
//   0x33  u8   pattern flags
//   0x34  ...  nested records (u16 id, u32 size) up to the end

namespace {

constexpr std::uint64_t kRunwayFixedSize = 0x34;
constexpr std::uint64_t kExtensionSize = 16;
constexpr std::uint64_t kVasiSize = 24;
constexpr std::uint64_t kApproachLightsSize = 8;

const char* const kIntensityWords[4] = {nullptr, "LOW", "MEDIUM", "HIGH"};

const char* const kVasiTypeWords[14] = {
    nullptr, "VASI21", "VASI31", "VASI22", "VASI32", "VASI23", "VASI33",
    "PAPI2", "PAPI4",  "TRICOLOR", "PVASI", "TVASI", "BALL", "APAP",
};

// Systems 0, 11 and 13 to 31 are "NONE".
const char* const kApproachLightSystems[32] = {
    "NONE",  "ODALS", "MALSF", "MALSR", "SSALF", "SSALR", "ALSF1", "ALSF2", "RAIL", "CALVERT", "CALVERT2",
    "NONE",  "SALS",  "NONE",  "NONE",  "NONE",  "NONE",  "NONE",  "NONE",  "NONE", "NONE",    "NONE",
    "NONE",  "NONE",  "NONE",  "NONE",  "NONE",  "NONE",  "NONE",  "NONE",  "NONE", "NONE",
};

const char* primary_or_secondary(bool primary) { return primary ? "PRIMARY" : "SECONDARY"; }

const char* bit_word(std::uint32_t flags, std::uint32_t mask) { return BooleanWords[(flags & mask) ? 1 : 0]; }

// Pattern flags: a set bit means "NO" for take-off and landing, "RIGHT"
// for the traffic pattern.
const char* allowed_word(std::uint32_t flags, std::uint32_t mask) { return (flags & mask) ? "NO" : "YES"; }
const char* pattern_word(std::uint32_t flags, std::uint32_t mask) { return (flags & mask) ? "RIGHT" : "LEFT"; }

void write_markings(Run& run, std::uint32_t m) {
  run.out.print<"\t\t\t<Markings ">();
  run.out.print<"edges=\"%s\" threshold=\"%s\"\n">(bit_word(m, 0x0001), bit_word(m, 0x0002));
  run.out.print<"\t\t\t\tfixedDistance=\"%s\" touchdown=\"%s\"\n">(bit_word(m, 0x0004), bit_word(m, 0x0008));
  run.out.print<"\t\t\t\tdashes=\"%s\" ident=\"%s\"\n">(bit_word(m, 0x0010), bit_word(m, 0x0020));
  run.out.print<"\t\t\t\tprecision=\"%s\" edgePavement=\"%s\"\n">(bit_word(m, 0x0040), bit_word(m, 0x0080));
  run.out.print<"\t\t\t\tsingleEnd=\"%s\" primaryClosed=\"%s\"\n">(bit_word(m, 0x0100), bit_word(m, 0x0200));
  run.out.print<"\t\t\t\tsecondaryClosed=\"%s\"\n">(bit_word(m, 0x0400));
  run.out.print<"\t\t\t\tprimaryStol=\"%s\" secondaryStol=\"%s\" />\n">(bit_word(m, 0x0800), bit_word(m, 0x1000));
}

// Lights flags: bits 0-1 edge intensity, 2-3 centre intensity, 4 red
// centre lights; bits 5-7 unused but still make the element appear.
void write_lights(Run& run, std::uint32_t lights) {
  run.out.print<"\t\t\t<Lights ">();
  if (const char* center = kIntensityWords[(lights >> 2) & 3]) run.out.print<"center=\"%s\" ">(center);
  if (const char* edge = kIntensityWords[lights & 3]) run.out.print<"edge=\"%s\" ">(edge);
  run.out.print<"centerRed=\"%s\" ">(bit_word(lights, 0x10));
  run.out.print<"/>\n">();
}

// Offset threshold (5, 6), blast pad (7, 8), overrun (9, 10):
//   6 u16 surface, 8 f32 length, 12 f32 width.
void decode_runway_extension(Run& run, std::uint32_t id, std::uint32_t surface, float length, float width) {
  static const char* const kElements[3] = {"OffsetThreshold", "BlastPad", "Overrun"};
  const char* element = kElements[(id - 5) / 2];
  run.out.print<"\t\t\t<%s end=\"%s\" length=%s width=%s surface=\"%s\" />\n">(
      element, primary_or_secondary(id % 2 == 1), format_altitude_m(run.switches, length),
      format_altitude_m(run.switches, width), surface_word(surface));
}

// VASI (11 primary left, 12 primary right, 13 secondary left, 14
// secondary right): 6 u16 type, 8 f32 bias X, 12 f32 bias Z, 16 f32
// spacing, 20 f32 pitch.
void decode_vasi(Run& run, std::uint64_t at, std::uint32_t id) {
  const Switches& sw = run.switches;
  run.out.print<"\t\t\t<Vasi end=\"%s\" side=\"%s\" type=\"%s\"\n">(primary_or_secondary(id <= 12),
                                                                    side_word(id % 2 == 1 ? 1 : 2),
                                                                    table_word(kVasiTypeWords, 14, run.in.u16(at + 6)));
  run.out.print<"\t\t\t\tbiasX=%s biasZ=%s spacing=%s pitch=\"%.2lf\" />\n">(
      format_altitude_m(sw, run.in.f32(at + 8)), format_altitude_m(sw, run.in.f32(at + 12)),
      format_altitude_m(sw, run.in.f32(at + 16)), static_cast<double>(run.in.f32(at + 20)));
}

// Approach lights (15 primary, 16 secondary): 6 u8 bit 7 touchdown, bit 6
// REIL, bit 5 end lights, bits 0-4 system; 7 u8 number of strobes.
void decode_approach_lights(Run& run, std::uint64_t at, std::uint32_t id) {
  std::uint32_t flags = run.in.u8(at + 6);
  run.out.print<"\t\t\t<ApproachLights end=\"%s\" ">(primary_or_secondary(id == 15));
  run.out.print<"strobes=\"%d\"\n">(run.in.u8(at + 7));
  run.out.print<"\t\t\t\ttouchdown=\"%s\" ">(bit_word(flags, 0x80));
  run.out.print<"reil=\"%s\" ">(bit_word(flags, 0x40));
  run.out.print<"endLights=\"%s\"\n">(bit_word(flags, 0x20));
  run.out.print<"\t\t\t\tsystem=\"%s\" />\n">(kApproachLightSystems[flags & 0x1F]);
}

// The runway's own records from `at` to `end`.  Ids outside 5 to 16 are
// stepped over by the low half of their size field.
void walk_runway_records(Run& run, std::uint64_t at, std::uint64_t end) {
  while (at < end) {
    if (at + kNestedHeaderSize > end) {
      run.in.report_damage(at, "a runway record header goes past the end of its runway");
      return;
    }
    std::uint32_t id = run.in.u16(at);
    std::uint64_t size = run.in.u32(at + 2);
    if (id >= 5 && id <= 10) {
      if (!record_fits(run, "runway extension record", at, size, kExtensionSize, end)) return;
      decode_runway_extension(run, id, run.in.u16(at + 6), run.in.f32(at + 8), run.in.f32(at + 12));
    } else if (id >= 11 && id <= 14) {
      if (!record_fits(run, "VASI record", at, size, kVasiSize, end)) return;
      decode_vasi(run, at, id);
    } else if (id == 15 || id == 16) {
      if (!record_fits(run, "approach lights record", at, size, kApproachLightsSize, end)) return;
      decode_approach_lights(run, at, id);
    } else {
      size = run.in.u16(at + 2);
      if (!record_fits(run, "runway record", at, size, kNestedHeaderSize, end)) return;
    }
    at += size;
  }
}

}  // namespace

std::uint64_t decode_runway(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                            std::uint32_t) {
  std::uint64_t size = run.in.u32(offset + 2);
  if (!record_fits(run, "Runway record", offset, size, kRunwayFixedSize, end)) return 0;
  const Switches& sw = run.switches;
  if (!sw.quiet) write_record_comment(run, element, offset);

  double lat = decode_latitude(run.in.s32(offset + 0x18));
  double lon = decode_longitude(run.in.s32(offset + 0x14));
  float length = run.in.f32(offset + 0x20);
  double heading = run.in.f32(offset + 0x28);
  run.out.print<"\t\t<%s lat=\"%s\" lon=\"%s\" alt=%s\n">(element, format_latlon(sw, lat), format_latlon(sw, lon),
                                                          format_altitude_mm(sw, run.in.s32(offset + 0x1C)));
  run.out.print<"\t\t\tsurface=\"%s\" heading=\"%.2lf\" length=%s width=%s\n">(
      surface_word(run.in.u16(offset + 0x06)), heading, format_altitude_m(sw, length),
      format_altitude_m(sw, run.in.f32(offset + 0x24)));
  std::string number = runway_number_text(run.in.u8(offset + 0x08));
  run.out.print<"\t\t\tnumber=\"%s\" designator=\"%s\" patternAltitude=%s\n">(
      number, side_word(run.in.u8(offset + 0x09)), format_altitude_m(sw, run.in.f32(offset + 0x2C)));

  std::uint32_t pattern = run.in.u8(offset + 0x33);
  run.out.print<"\t\t\tprimaryTakeoff=\"%s\" ">(allowed_word(pattern, 0x01));
  run.out.print<"primaryLanding=\"%s\" ">(allowed_word(pattern, 0x02));
  run.out.print<"primaryPattern=\"%s\"\n">(pattern_word(pattern, 0x04));
  run.out.print<"\t\t\tsecondaryTakeoff=\"%s\" ">(allowed_word(pattern, 0x08));
  run.out.print<"secondaryLanding=\"%s\" ">(allowed_word(pattern, 0x10));
  run.out.print<"secondaryPattern=\"%s\">\n">(pattern_word(pattern, 0x20));

  if (std::uint32_t markings = run.in.u16(offset + 0x30)) write_markings(run, markings);
  if (std::uint32_t lights = run.in.u8(offset + 0x32)) write_lights(run, lights);
  walk_runway_records(run, offset + kRunwayFixedSize, offset + size);
  attach_ils(run, lat, lon, length, heading);
  run.out.print<"\t\t</%s>\n">(element);
  return size;
}
