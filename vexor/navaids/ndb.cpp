// NDB records (section 0x17) become Ndb elements.
#include "vexor/decoders.h"
#include "vexor/geo.h"
#include "vexor/navaids/navaid_fields.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

namespace {

// NDB record:
//   0x00  u16  record id (not examined)
//   0x02  u32  record size, name sub-record included
//   0x06  u16  kind
//   0x08  s32  frequency, Hz
//   0x0C  u32  longitude, packed
//   0x10  u32  latitude, packed
//   0x14  s32  altitude, mm
//   0x18  f32  range, m
//   0x1C  f32  magnetic variation, degrees
//   0x20  u32  ident, packed (bias 0x43)
//   0x24  u32  region, packed
//   0x28  name sub-record: u16 id, s32 size, size - 6 bytes of name
constexpr std::uint64_t kNameAt = 0x28;
constexpr std::uint64_t kMinimumSize = kNameAt + 6;
constexpr std::uint32_t kNdbIdentBias = 0x43;

const char* const kNdbKindWords[4] = {"COMPASS_POINT", "MH", "H", "HH"};

// One record; false when it is damaged and the walk must end.
bool decode_ndb_record(Run& run, std::uint64_t record, std::uint64_t end, std::uint64_t* size) {
  if (!read_record_size(run, "NDB record", record, end, false, size)) return false;
  if (!record_fits(run, "NDB record", record, *size, kMinimumSize, end)) return false;
  std::string name;
  if (!read_name_subrecord(run, "NDB name sub-record", record + kNameAt, record + *size, &name)) return false;

  const Switches& sw = run.switches;
  std::uint16_t kind = run.in.u16(record + 0x06);
  double frequency = run.in.s32(record + 0x08) * 0.001;
  double lon = decode_longitude(run.in.s32(record + 0x0C));
  double lat = decode_latitude(run.in.s32(record + 0x10));
  // Outside the circle: no trace at all, comment included.
  if (!in_partial_circle(run.partial_circle, lat, lon)) return true;

  NumberText alt = format_altitude_mm(sw, run.in.s32(record + 0x14));
  NumberText range = format_range_m(sw, run.in.f32(record + 0x18));
  double magvar = corrected_magvar(run.in.f32(record + 0x1C));
  if (!sw.quiet) write_record_comment(run, "NDB", record);
  std::string region = decode_region(run.in.u32(record + 0x24));
  std::string ident = decode_ident(run.in.u32(record + 0x20), kNdbIdentBias);

  run.out.print<"\t<Ndb type=\"%s\" name=">(table_word(kNdbKindWords, kind));
  write_quoted_text(run.out, name);
  run.out.print<
      " lat=\"%s\" lon=\"%s\"\n\t\talt=%s frequency=\"%.2f\" range=%s magvar=\"%.2f\"\n\t\tregion=\"%s\" "
      "ident=\"%s\" />\n">(format_latlon(sw, lat), format_latlon(sw, lon), alt, frequency, range, magvar, region,
                           ident);
  run.out.print<"\n">();
  return true;
}

}  // namespace

void decode_ndb_section(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length) {
  walk_counted_records(run, count, offset, length, decode_ndb_record);
}
