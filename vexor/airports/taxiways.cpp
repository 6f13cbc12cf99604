// The taxiway network: points, parkings, the paths that join them, and
// the taxiway names the paths refer to.
//
// Every one of these sub-records is u16 id, u32 size, u16 entry count,
// then its entries from offset 8.  An entry that does not fit inside its
// sub-record ends the list with a damaged-input line.
#include <string>

#include "vexor/airports/airport_subrecords.h"
#include "vexor/airports/airport_words.h"
#include "vexor/geo.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

namespace {

constexpr std::uint64_t kListHeaderSize = 8;
constexpr std::uint64_t kPointSize = 12;
constexpr std::uint64_t kParkingFixedSize = 20;
constexpr std::uint64_t kPathSize = 20;
constexpr std::uint64_t kTaxiNameSize = 8;

const char* const kPointTypeWords[5] = {nullptr, "NORMAL", "HOLD_SHORT", " ", "ILS_HOLD_SHORT"};

const char* const kParkingNameWords[12] = {
    "NONE",      "PARKING",   "N_PARKING", "NE_PARKING", "E_PARKING", "SE_PARKING",
    "S_PARKING", "SW_PARKING", "W_PARKING", "NW_PARKING", "GATE",      "DOCK",
};

const char* const kParkingTypeWords[12] = {
    nullptr,          "RAMP_GA",         "RAMP_GA_SMALL", "RAMP_GA_MEDIUM", "RAMP_GA_LARGE", "RAMP_CARGO",
    "RAMP_MIL_CARGO", "RAMP_MIL_COMBAT", "GATE_SMALL",    "GATE_MEDIUM",    "GATE_HEAVY",    "DOCK_GA",
};

const char* const kPathTypeWords[6] = {nullptr, "TAXI", "RUNWAY", "PARKING", "PATH", "CLOSED"};
constexpr std::uint32_t kRunwayPath = 2;

const char* const kEdgeWords[4] = {"NONE", "SOLID", "DASHED", "SOLID_DASHED"};

const char* bit_word(std::uint32_t flags, std::uint32_t mask) { return BooleanWords[(flags & mask) ? 1 : 0]; }

// Reads the size of a list sub-record and checks it against its airport.
bool list_fits(Run& run, const char* what, std::uint64_t offset, std::uint64_t end, std::uint64_t* size) {
  *size = run.in.u32(offset + 2);
  return record_fits(run, what, offset, *size, kListHeaderSize, end);
}

bool entry_fits(Run& run, const char* what, std::uint64_t entry, std::uint64_t entry_size,
                std::uint64_t end) {
  return record_fits(run, what, entry, entry_size, entry_size, end);
}

// Codes 12 to 37 name the gates A to Z; beyond Z, the number.
std::string parking_name(std::uint32_t code) {
  if (code < 12) return kParkingNameWords[code];
  if (code <= 37) return std::string("GATE_") + static_cast<char>(code + 53);
  return std::to_string(code);
}

// Push-back, bits 6 and 7 of the parking's first byte.
std::string push_back_word(std::uint32_t byte) {
  static const std::uint32_t kSides[4] = {0, 1, 2, 5};  // NONE, LEFT, RIGHT, BOTH
  return side_word(kSides[(byte >> 6) & 3]);
}

}  // namespace

// TaxiwayPoint entry, 12 bytes: 0 u8 type, 1 u8 orientation (1 reverse),
// 4 u32 longitude, 8 u32 latitude.  The count field is not used: the
// entries fill the sub-record.
std::uint64_t decode_taxiway_points(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                                    std::uint32_t) {
  std::uint64_t size;
  if (!list_fits(run, "TaxiwayPoint record", offset, end, &size)) return 0;
  const Switches& sw = run.switches;
  if (!sw.quiet) write_record_comment(run, element, offset);
  std::uint64_t list_end = offset + size;
  std::uint32_t index = 0;
  for (std::uint64_t e = offset + kListHeaderSize; e < list_end; e += kPointSize, ++index) {
    if (!entry_fits(run, "taxiway point", e, kPointSize, list_end)) break;
    run.out.print<"\t\t<%s index=\"%d\" type=\"%s\"\n">(element, index, table_word(kPointTypeWords, 5, run.in.u8(e)));
    run.out.print<"\t\t\torientation=\"%s\" lat=\"%s\" lon=\"%s\" />\n">(
        run.in.u8(e + 1) == 1 ? "REVERSE" : "FORWARD", format_latlon(sw, decode_latitude(run.in.s32(e + 8))),
        format_latlon(sw, decode_longitude(run.in.s32(e + 4))));
  }
  return size;
}

// TaxiwayParking entry, 20 + 4 x A bytes:
//   0 u8  bits 6-7 push-back, bits 0-5 name code
//   1 u16 bits 0-3 type, bits 4-15 number
//   3 u8  number of airline codes A     4 f32 radius     8 f32 heading
//   12 u32 longitude   16 u32 latitude  20 the airline codes, 4 bytes each
// A count of 0 writes nothing; otherwise the first entry is always
// taken and the next ones while they start inside the sub-record.
std::uint64_t decode_taxiway_parkings(Run& run, const char* element, std::uint64_t offset,
                                      std::uint64_t end, std::uint32_t) {
  std::uint64_t size;
  if (!list_fits(run, "TaxiwayParking record", offset, end, &size)) return 0;
  if (run.in.u16(offset + 6) == 0) return size;
  const Switches& sw = run.switches;
  if (!sw.quiet) write_record_comment(run, element, offset);
  std::uint64_t list_end = offset + size;
  std::uint64_t e = offset + kListHeaderSize;
  for (std::uint32_t index = 0; index == 0 || e < list_end; ++index) {
    std::uint32_t codes = run.in.u8(e + 3);
    std::uint64_t entry_size = kParkingFixedSize + 4 * std::uint64_t{codes};
    if (!entry_fits(run, "taxiway parking", e, entry_size, list_end)) break;
    std::uint32_t first = run.in.u8(e);
    std::uint32_t word = run.in.u16(e + 1);
    run.out.print<"\t\t<%s pushBack=\"">(element);
    run.out.put(push_back_word(first).c_str());
    run.out.print<"\" lat=\"%s\" lon=\"%s\"\n">(format_latlon(sw, decode_latitude(run.in.s32(e + 16))),
                                                format_latlon(sw, decode_longitude(run.in.s32(e + 12))));
    run.out.print<"\t\t\theading=\"%.2lf\" radius=\"%.2lf\" name=\"">(static_cast<double>(run.in.f32(e + 8)),
                                                                      static_cast<double>(run.in.f32(e + 4)));
    run.out.put(parking_name(first & 0x3F).c_str());
    run.out.print<"\" type=\"">();
    run.out.print<"%s\"\n">(table_word(kParkingTypeWords, 12, word & 0x0F));
    run.out.print<"\t\t\tnumber=\"%d\" index=\"%u\"">(word >> 4, index);
    if (codes) {
      run.out.print<"\n\t\t\tairlineCodes=\"">();
      for (std::uint32_t i = 0; i < codes; ++i) {
        if (i) run.out.put_char(',');
        write_attribute_text(run.out, read_file_text(run.in, e + kParkingFixedSize + 4 * i, 4, 4));
      }
      run.out.print<"\"">();
    }
    run.out.print<" />\n">();
    e += entry_size;
  }
  return size;
}

// TaxiwayPath entry, 20 bytes:
//   0 u16 start index
//   2 u16 bits 0-11 end index, bits 12-15 runway designator
//   4 u8  bits 0-3 type, bit 5 draw surface, bit 6 draw detail
//   5 u8  runway number (runway paths) or taxi name index
//   6 u8  line and light flags       7 u8 surface
//   8 f32 width                      12 s32 weight limit
std::uint64_t decode_taxiway_paths(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                                   std::uint32_t) {
  std::uint64_t size;
  if (!list_fits(run, "TaxiwayPath record", offset, end, &size)) return 0;
  if (!run.switches.quiet) write_record_comment(run, element, offset);
  std::uint64_t list_end = offset + size;
  std::uint32_t count = run.in.u16(offset + 6);
  for (std::uint32_t index = 0; index < count; ++index) {
    std::uint64_t e = offset + kListHeaderSize + kPathSize * index;
    if (!entry_fits(run, "taxiway path", e, kPathSize, list_end)) break;
    std::uint32_t ends = run.in.u16(e + 2);
    std::uint32_t kind = run.in.u8(e + 4);
    std::uint32_t type = kind & 0x0F;
    std::uint32_t lines = run.in.u8(e + 6);
    run.out.print<"\t\t<%s type=\"%s\" start=\"%d\" end=\"%d\"\n">(element, table_word(kPathTypeWords, 6, type),
                                                                   run.in.u16(e), ends & 0x0FFF);
    run.out.print<"\t\t\tsurface=\"%s\" width=\"%.2lf\" weightLimit=\"%d\"\n">(
        surface_word(run.in.u8(e + 7)), static_cast<double>(run.in.f32(e + 8)), run.in.s32(e + 12));
    run.out.print<"\t\t\tdrawSurface=\"%s\" drawDetail=\"%s\"\n">(bit_word(kind, 0x20), bit_word(kind, 0x40));
    run.out.print<"\t\t\tcenterLine=\"%s\" centerLineLighted=\"%s\" leftEdge=\"">(bit_word(lines, 0x01),
                                                                                  bit_word(lines, 0x02));
    run.out.put(kEdgeWords[(lines >> 2) & 3]);
    run.out.print<"\"\n\t\t\tleftEdgeLighted=\"%s\" rightEdgeLighted=\"%s\" rightEdge=\"">(bit_word(lines, 0x10),
                                                                                           bit_word(lines, 0x80));
    run.out.put(kEdgeWords[(lines >> 5) & 3]);
    run.out.print<"\"\n\t\t\t">();
    if (type == kRunwayPath) {
      run.out.print<"number">();
      run.out.print<"=\"%s\" ">(runway_number_text(run.in.u8(e + 5)));
      run.out.print<"designator=\"%s\" ">(side_word(ends >> 12));
    } else {
      run.out.print<"name">();
      run.out.print<"=\"%d\" ">(run.in.u8(e + 5));
    }
    run.out.print<"/>\n">();
  }
  return size;
}

// TaxiName entry, 8 bytes: the name, zero-padded (8 characters fill it).
std::uint64_t decode_taxi_names(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                                std::uint32_t) {
  std::uint64_t size;
  if (!list_fits(run, "TaxiName record", offset, end, &size)) return 0;
  if (!run.switches.quiet) write_record_comment(run, element, offset);
  std::uint64_t list_end = offset + size;
  std::uint32_t count = run.in.u16(offset + 6);
  for (std::uint32_t index = 0; index < count; ++index) {
    std::uint64_t e = offset + kListHeaderSize + kTaxiNameSize * index;
    if (!entry_fits(run, "taxi name", e, kTaxiNameSize, list_end)) break;
    run.out.print<"\t\t<%s index=\"%d\" name=\"">(element, index);
    write_attribute_text(run.out, read_file_text(run.in, e, kTaxiNameSize, kTaxiNameSize));
    run.out.print<"\" />\n">();
  }
  return size;
}
