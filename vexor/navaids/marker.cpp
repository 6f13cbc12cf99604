// Marker beacon records (section 0x18) become Marker elements.
#include "vexor/decoders.h"
#include "vexor/geo.h"
#include "vexor/navaids/navaid_fields.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

namespace {

// Marker record:
//   0x00  u16  record id (not examined)
//   0x02  u32  record size; only its low 16 bits are read
//   0x06  u8   heading, 255 = 360 degrees
//   0x07  u8   kind
//   0x08  u32  longitude, packed
//   0x0C  u32  latitude, packed
//   0x10  s32  altitude, mm
//   0x14  s32  ident, packed (bias 0x47, or 0 below 0x47)
//   0x18  u32  region, packed; 0 = none
constexpr std::uint64_t kMinimumSize = 0x1C;
constexpr std::int32_t kMarkerIdentBias = 0x47;
// A missing region is written as the code 2, the single digit 0.
constexpr std::uint32_t kNoRegionCode = 2;

const char* const kMarkerKindWords[4] = {"INNER", "MIDDLE", "OUTER", "BACKCOURSE"};

// The heading is the 16-bit word at 0x05, whose low byte is the size
// field's top byte (0 below 16 MB), so 255 at 0x06 gives 360 degrees.
double marker_heading(Run& run, std::uint64_t record) {
  return static_cast<double>(run.in.u16(record + 0x05)) * 360.0 / 65280.0;
}

// One record; false when it is damaged and the walk must end.
bool decode_marker_record(Run& run, std::uint64_t record, std::uint64_t end, std::uint64_t* size) {
  if (!read_record_size(run, "marker record", record, end, true, size)) return false;
  if (!record_fits(run, "marker record", record, *size, kMinimumSize, end)) return false;

  const Switches& sw = run.switches;
  double heading = marker_heading(run, record);
  std::uint8_t kind = run.in.u8(record + 0x07);
  double lon = decode_longitude(run.in.s32(record + 0x08));
  double lat = decode_latitude(run.in.s32(record + 0x0C));
  std::int32_t alt_mm = run.in.s32(record + 0x10);
  std::int32_t ident_word = run.in.s32(record + 0x14);
  std::uint32_t region_word = run.in.u32(record + 0x18);
  if (!in_partial_circle(run.partial_circle, lat, lon)) return true;

  std::string region = decode_region(region_word == 0 ? kNoRegionCode : region_word);
  std::string ident = decode_ident(static_cast<std::uint32_t>(ident_word),
                                   ident_word >= kMarkerIdentBias ? kMarkerIdentBias : 0);
  if (!sw.quiet) write_record_comment(run, "Marker", record);
  run.out.print<
      "\t<Marker type=\"%s\" lat=\"%s\" lon=\"%s\"\n\t\talt=%s heading=\"%.2f\" region=\"%s\" ident=\"%s\" />\n">(
      table_word(kMarkerKindWords, kind), format_latlon(sw, lat), format_latlon(sw, lon),
      format_altitude_mm(sw, alt_mm), heading, region, ident);
  run.out.print<"\n">();
  return true;
}

}  // namespace

void decode_marker_section(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length) {
  walk_counted_records(run, count, offset, length, decode_marker_record);
}
