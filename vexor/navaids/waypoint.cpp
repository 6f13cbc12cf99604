// Waypoint records (section 0x22) become Waypoint elements, with a Route
// child when the record carries an airway segment.
#include "vexor/decoders.h"
#include "vexor/geo.h"
#include "vexor/navaids/navaid_fields.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

namespace {

// Waypoint record:
//   0x00  u16  record id (not examined)
//   0x02  u32  record size
//   0x06  u8   waypoint kind
//   0x07  u8   route byte: 0 no route, otherwise a route entry at 0x1C
//   0x08  u32  longitude, packed
//   0x0C  u32  latitude, packed
//   0x10  f32  magnetic variation, degrees
//   0x14  u32  ident, packed (bias 0x45)
//   0x18  u32  region, packed
// Route entry:
//   0x1C  u8   route kind
//   0x1D  8    route name, zero-terminated when shorter than 8
//   0x25  u32  next ident (0 none), 0x29 u32 next region, 0x2D f32 next minimum altitude
//   0x31  u32  previous ident (0 none), 0x35 u32 previous region, 0x39 f32 previous minimum altitude
// Whatever else the record holds up to its size is passed over.
constexpr std::uint64_t kFixedPart = 0x1C;
constexpr std::uint64_t kWithRoute = 0x3D;
constexpr std::uint64_t kRouteNameLength = 8;
constexpr std::uint32_t kWaypointIdentBias = 0x45;

const char* const kWaypointKindWords[8] = {" ", "NAMED", "UNNAMED", "VOR", "NDB", "OFFROUTE", "IAF", "FAF"};
const char* const kRouteKindWords[4] = {" ", "VICTOR", "JET", "BOTH"};

// The waypoint at one end of the route segment; both are written as
// UNNAMED, whatever kind of waypoint they refer to.
void write_route_end(Run& run, const char* element, std::uint64_t group) {
  std::uint32_t ident = run.in.u32(group);
  if (ident == 0) return;
  run.out.print<
      "\t\t\t<%s waypointType=\"UNNAMED\" waypointRegion=\"%s\"\n\t\t\t\twaypointIdent=\"%s\" "
      "altitudeMinimum=\"%.3f\" />\n">(element, decode_region(run.in.u32(group + 4)),
                                       decode_ident(ident, kWaypointIdentBias),
                                       static_cast<double>(run.in.f32(group + 8)));
}

void write_route(Run& run, std::uint64_t record) {
  std::string name = read_file_text(run.in, record + 0x1D, kRouteNameLength, kRouteNameLength);
  run.out.print<"\t\t<Route routeType=\"%s\" name=\"">(table_word(kRouteKindWords, run.in.u8(record + 0x1C)));
  write_attribute_text(run.out, name);
  run.out.print<"\" >\n">();
  // Previous first, although the next group comes first in the record.
  write_route_end(run, "Previous", record + 0x31);
  write_route_end(run, "Next", record + 0x25);
  run.out.print<"\t\t</Route>\n\t</Waypoint>\n">();
}

// One record; false when it is damaged and the walk must end.
bool decode_waypoint_record(Run& run, std::uint64_t record, std::uint64_t end, std::uint64_t* size) {
  if (!read_record_size(run, "waypoint record", record, end, false, size)) return false;
  std::uint8_t route = run.in.u8(record + 0x07);
  if (!record_fits(run, "waypoint record", record, *size, route ? kWithRoute : kFixedPart, end)) return false;

  const Switches& sw = run.switches;
  double lon = decode_longitude(run.in.s32(record + 0x08));
  double lat = decode_latitude(run.in.s32(record + 0x0C));
  if (!in_partial_circle(run.partial_circle, lat, lon)) return true;

  double magvar = corrected_magvar(run.in.f32(record + 0x10));
  std::string ident = decode_ident(run.in.u32(record + 0x14), kWaypointIdentBias);
  std::string region = decode_region(run.in.u32(record + 0x18));
  if (!sw.quiet) write_record_comment(run, "Waypoint", record);
  run.out.print<
      "\t<Waypoint lat=\"%s\" lon=\"%s\" waypointType=\"%s\"\n\t\tmagvar=\"%.2f\" waypointRegion=\"%s\" "
      "waypointIdent=\"%s\"">(format_latlon(sw, lat), format_latlon(sw, lon),
                              table_word(kWaypointKindWords, run.in.u8(record + 0x06)), magvar, region, ident);
  if (route == 0) {
    run.out.print<" />\n">();
  } else {
    run.out.print<" >\n">();
    write_route(run, record);
  }
  run.out.print<"\n">();
  return true;
}

}  // namespace

// The record count is not used: the records are walked until the
// subsection's length is covered, or up to the first damaged record.
void decode_waypoint_section(Run& run, std::int32_t, std::uint32_t offset, std::int32_t length) {
  std::uint64_t end = subsection_end(run, offset, length);
  std::uint64_t record = offset;
  while (record < end) {
    std::uint64_t size = 0;
    if (!decode_waypoint_record(run, record, end, &size)) return;
    record += size;
  }
}
