// VOR, VOT and DME records become Vor elements; ILS records are set aside
// in IlsList for the runways they serve.
#include "vexor/decoders.h"
#include "vexor/geo.h"
#include "vexor/navaids/navaid_fields.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

namespace {

// VOR/ILS record (section 0x13):
//   0x00  u16  record id (not examined)
//   0x02  u32  record size, sub-records included
//   0x06  u8   kind: 1, 2, 3, 5 VOR kinds; 4 ILS
//   0x07  u8   flags; 0x10 and more: a DME sub-record follows at 0x28
//   0x08  u32  longitude, packed
//   0x0C  u32  latitude, packed
//   0x10  s32  altitude, mm
//   0x14  s32  frequency, Hz
//   0x18  f32  range, m
//   0x1C  f32  magnetic variation, degrees
//   0x20  u32  ident, packed (bias 0x42)
//   0x24  u32  region, packed
//   0x28  DME sub-record (24 bytes) when flags >= 0x10:
//         +0x08 u32 lon, +0x0C u32 lat, +0x10 s32 alt mm, +0x14 f32 range m
//   0x28 or 0x40  name sub-record: u16 id, s32 size, size - 6 bytes of name
constexpr std::uint64_t kFixedPart = 0x28;
constexpr std::uint64_t kDmeAt = 0x28;
constexpr std::uint64_t kNameAfterDme = 0x40;
constexpr std::uint64_t kNameHeader = 6;
// An ILS record holds its heading and width up to 0x38; the runway
// writer reads the rest.
constexpr std::uint64_t kIlsFixedPart = 0x38;
constexpr std::uint8_t kKindIls = 4;
constexpr std::uint8_t kFlagsDme = 0x10;
constexpr std::uint32_t kVorIdentBias = 0x42;

// Kind 4 (ILS) is never looked up.
const char* const kVorKindWords[6] = {" ", "TERMINAL", "LOW", "HIGH", "ILS", "VOT"};

bool has_dme(std::uint8_t flags) { return flags >= kFlagsDme; }

std::uint64_t name_position(std::uint8_t flags) { return has_dme(flags) ? kNameAfterDme : kFixedPart; }

// The smallest record of a kind and flags: what the decoder reads of it.
std::uint64_t minimum_size(std::uint8_t kind, std::uint8_t flags) {
  if (kind == kKindIls) return kIlsFixedPart;
  return name_position(flags) + kNameHeader;
}

// The flags words: dme is TRUE exactly when the Dme child is written, and
// dmeOnly when there is a DME but bit 0 (the VOR) is clear.  This gives
// the known rows 0x01, 0x10, 0x11 and 0x31, and closes the tag for any
// other value.
void write_flags_text(Run& run, std::uint8_t flags) {
  bool dme = has_dme(flags);
  bool dme_only = dme && (flags & 0x01) == 0;
  run.out.print<"dme=\"%s\" dmeOnly=\"%s\" >\n">(BooleanWords[dme], BooleanWords[dme_only]);
}

void write_dme(Run& run, std::uint64_t record) {
  std::uint64_t dme = record + kDmeAt;
  const Switches& sw = run.switches;
  NumberText lat = format_latlon(sw, decode_latitude(run.in.s32(dme + 0x0C)));
  NumberText lon = format_latlon(sw, decode_longitude(run.in.s32(dme + 0x08)));
  NumberText alt = format_altitude_mm(sw, run.in.s32(dme + 0x10));
  NumberText range = format_range_m(sw, run.in.f32(dme + 0x14));
  run.out.print<"\t\t<Dme lat=\"%s\" lon=\"%s\" alt=%s range=%s />\n">(lat, lon, alt, range);
}

void write_vor(Run& run, std::uint64_t record, std::uint8_t kind, double lat, double lon, std::int32_t alt_mm,
               const std::string& name) {
  const Switches& sw = run.switches;
  std::uint8_t flags = run.in.u8(record + 0x07);
  if (!sw.quiet) {
    write_record_comment(run, "Vor", record);
    run.out.print<"<!-- VOR flags, 0x%.X-->\n">(flags);
  }
  double frequency = run.in.s32(record + 0x14) * 0.000001;
  NumberText range = format_range_m(sw, run.in.f32(record + 0x18));
  double magvar = corrected_magvar(run.in.f32(record + 0x1C));
  std::string ident = decode_ident(run.in.u32(record + 0x20), kVorIdentBias);
  std::string region = decode_region(run.in.u32(record + 0x24));

  run.out.print<"\t<Vor lat=\"%s\" lon=\"%s\" alt=%s type=\"%s\"\n\t\tfrequency=\"%.3f\" magvar=\"%.2f\"">(
      format_latlon(sw, lat), format_latlon(sw, lon), format_altitude_mm(sw, alt_mm), table_word(kVorKindWords, kind),
      frequency, magvar);
  run.out.print<" range=%s region=\"%s\"\n\t\tident=\"%s\" name=">(range, region, ident);
  write_quoted_text(run.out, name);
  run.out.put_char(' ');
  write_flags_text(run, flags);
  if (has_dme(flags)) write_dme(run, record);
  run.out.print<"\t</Vor>\n\n">();
}

// One record; false when it is damaged and the walk must end.
bool decode_vor_record(Run& run, std::uint64_t record, std::uint64_t end, std::uint64_t* size) {
  if (!read_record_size(run, "VOR record", record, end, false, size)) return false;
  std::uint8_t kind = run.in.u8(record + 0x06);
  std::uint8_t flags = run.in.u8(record + 0x07);
  const char* what = kind == kKindIls ? "ILS record" : "VOR record";
  if (!record_fits(run, what, record, *size, minimum_size(kind, flags), end)) return false;
  std::string name;
  if (kind != kKindIls &&
      !read_name_subrecord(run, "VOR name sub-record", record + name_position(flags), record + *size, &name))
    return false;

  if (!run.switches.quiet) write_record_comment(run, "VOR", record);
  double lon = decode_longitude(run.in.s32(record + 0x08));
  double lat = decode_latitude(run.in.s32(record + 0x0C));
  std::int32_t alt_mm = run.in.s32(record + 0x10);
  if (!in_partial_circle(run.partial_circle, lat, lon)) return true;
  if (kind == kKindIls) {
    // Written later under its runway; a node that cannot be allocated
    // only loses this ILS.
    list_append(run.collections.ils_list, static_cast<std::uint32_t>(record), 0);
    return true;
  }
  write_vor(run, record, kind, lat, lon, alt_mm, name);
  return true;
}

}  // namespace

void decode_vor_section(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length) {
  walk_counted_records(run, count, offset, length, decode_vor_record);
}
