// Start positions, helipads and communication frequencies.
#include <string>

#include "vexor/airports/airport_subrecords.h"
#include "vexor/airports/airport_words.h"
#include "vexor/geo.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

namespace {

constexpr std::uint64_t kStartSize = 0x18;
constexpr std::uint64_t kHelipadSize = 0x24;
constexpr std::uint64_t kComFixedSize = 12;
// Frequency names are kept in a 48-byte buffer in the source format.
constexpr std::size_t kComNameMax = 47;

const char* const kStartTypeWords[4] = {"NONE", "RUNWAY", "WATER", "HELIPAD"};
const char* const kHelipadTypeWords[5] = {"NONE", "H", "SQUARE", "CIRCLE", "MEDICAL"};
const char* const kFrequencyTypeWords[14] = {
    " ",          "ATIS",   "MULTICOM", "UNICOM", "CTAF", "GROUND", "TOWER",
    "CLEARANCE",  "APPROACH", "DEPARTURE", "CENTER", "FSS", "AWOS",  "ASOS",
};

}  // namespace

std::string start_type_word(std::uint32_t value) { return table_word(kStartTypeWords, 4, value); }

std::string frequency_type_word(std::uint32_t value) { return table_word(kFrequencyTypeWords, 14, value); }

// Start sub-record (id 0x11):
//   0x02 u32 size   0x06 u8 runway number
//   0x07 u8  high 4 bits start type, low 4 bits designator
//   0x08 u32 longitude   0x0C u32 latitude   0x10 s32 altitude, mm
//   0x14 f32 heading
std::uint64_t decode_start(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                           std::uint32_t) {
  std::uint64_t size = run.in.u32(offset + 2);
  if (!record_fits(run, "Start record", offset, size, kStartSize, end)) return 0;
  const Switches& sw = run.switches;
  if (!sw.quiet) write_record_comment(run, element, offset);
  std::uint32_t kind = run.in.u8(offset + 0x07);
  run.out.print<"\t\t<%s type=\"%s\" lat=\"%s\" lon=\"%s\"\n">(
      element, start_type_word(kind >> 4), format_latlon(sw, decode_latitude(run.in.s32(offset + 0x0C))),
      format_latlon(sw, decode_longitude(run.in.s32(offset + 0x08))));
  run.out.print<"\t\t\talt=%s heading=\"%.2lf\" number=\"%s\" ">(format_altitude_mm(sw, run.in.s32(offset + 0x10)),
                                                                 static_cast<double>(run.in.f32(offset + 0x14)),
                                                                 runway_number_text(run.in.u8(offset + 0x06)));
  run.out.print<"designator=\"%s\" />\n">(side_word(kind & 0x0F));
  return size;
}

// Helipad sub-record (id 0x26), written without a comment:
//   0x02 u32 size   0x06 u8 surface
//   0x07 u8  bit 5 closed, bit 4 transparent, the rest the helipad type
//   0x0C u32 longitude   0x10 u32 latitude   0x14 s32 altitude, mm
//   0x18 f32 length   0x1C f32 width   0x20 f32 heading
std::uint64_t decode_helipad(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                             std::uint32_t) {
  std::uint64_t size = run.in.u32(offset + 2);
  if (!record_fits(run, "Helipad record", offset, size, kHelipadSize, end)) return 0;
  const Switches& sw = run.switches;
  run.out.print<"\t\t<%s lat=\"%s\" lon=\"%s\" alt=%s\n">(
      element, format_latlon(sw, decode_latitude(run.in.s32(offset + 0x10))),
      format_latlon(sw, decode_longitude(run.in.s32(offset + 0x0C))),
      format_altitude_mm(sw, run.in.s32(offset + 0x14)));
  run.out.print<"\t\t\tsurface=\"%s\" heading=\"%.2lf\"\n">(surface_word(run.in.u8(offset + 0x06)),
                                                            static_cast<double>(run.in.f32(offset + 0x20)));
  run.out.print<"\t\t\tlength=%s width=%s\n">(format_altitude_m(sw, run.in.f32(offset + 0x18)),
                                              format_altitude_m(sw, run.in.f32(offset + 0x1C)));
  std::uint32_t kind = run.in.u8(offset + 0x07);
  run.out.print<"\t\t\tclosed=\"">();
  run.out.put(BooleanWords[(kind & 0x20) ? 1 : 0]);
  run.out.print<"\" transparent=\"">();
  run.out.put(BooleanWords[(kind & 0x10) ? 1 : 0]);
  run.out.print<"\" type=\"%s\" />\n">(table_word(kHelipadTypeWords, 5, kind & ~0x30u));
  return size;
}

// Com sub-record (id 0x12); only the low 16 bits of its size count:
//   0x02 u16 size   0x06 u16 frequency type   0x08 s32 frequency, Hz
//   0x0C the name, size - 12 bytes
std::uint64_t decode_com(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                         std::uint32_t) {
  std::uint64_t size = run.in.u16(offset + 2);
  if (!record_fits(run, "Com record", offset, size, kComFixedSize, end)) return 0;
  if (!run.switches.quiet) write_record_comment(run, element, offset);
  std::string name = read_file_text(run.in, offset + kComFixedSize,
                                    static_cast<std::int64_t>(size - kComFixedSize), kComNameMax);
  run.out.print<"\t\t<%s frequency=\"%.3lf\" type=\"%s\" name=\"">(element, run.in.s32(offset + 0x08) * 0.000001,
                                                                   frequency_type_word(run.in.u16(offset + 0x06)));
  write_attribute_text(run.out, name);
  run.out.print<"\" />\n">();
  return size;
}
