// Geopolitical lines: political boundaries and coastlines as polylines.
//
//   Geopol record (R = its offset, L = its length from the index entry)
//   0x00  u16  record id                     not examined
//   0x02  u32  record size                   not used: L decides
//   0x06  u8   -                             not read
//   0x07  u8   line kind: 0x40 boundary, 0x80 coastline
//   0x08  u32  longitude, packed             "Min East"
//   0x0C  u32  latitude, packed              "Min North"
//   0x10  u32  longitude, packed             "Max East"
//   0x14  u32  latitude, packed              "Max North"
//   0x18  8 each, up to R + L: u32 longitude, u32 latitude, packed
#include <algorithm>
#include <cstdint>

#include "vexor/boundaries/boundaries.h"
#include "vexor/geo.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

namespace {

constexpr std::uint64_t kGeopolHeaderSize = 0x18;
constexpr std::uint64_t kVertexSize = 8;
constexpr std::uint8_t kLineKindBoundary = 0x40;
constexpr std::uint8_t kLineKindCoastline = 0x80;

// The bounding box, always in degrees with four decimals.
void write_geopol_extent(Run& run, std::uint64_t record) {
  double min_east = decode_longitude(run.in.s32(record + 0x08));
  double min_north = decode_latitude(run.in.s32(record + 0x0C));
  double max_east = decode_longitude(run.in.s32(record + 0x10));
  double max_north = decode_latitude(run.in.s32(record + 0x14));
  run.out.print<
      "\t<!--\n\t\tMin East  = %.4lf\n\t\tMin North = %.4lf\n"
      "\t\tMax East  = %.4lf\n\t\tMax North = %.4lf\n\t-->\n">(min_east, min_north, max_east, max_north);
}

// Boundary wins when both bits are set; neither gives an empty type.
const char* line_kind_word(std::uint8_t kind) {
  if (kind & kLineKindBoundary) return "BOUNDARY";
  if (kind & kLineKindCoastline) return "COASTLINE";
  return "";
}

}  // namespace

// A length of 0 or a record that leaves the file is reported and not
// written.  The vertices run up to R + L; a last vertex cut short by L is
// reported and left out, and the element is closed.
void decode_geopol_record(Run& run, std::uint64_t record, std::uint32_t length) {
  if (length == 0) {
    run.in.report_damage(record, "Geopol record listed with a length of 0");
    return;
  }
  // A length below the header's still gives the header and no vertex.
  std::uint64_t extent = std::max<std::uint64_t>(length, kGeopolHeaderSize);
  if (!record_fits(run, "Geopol record", record, extent, kGeopolHeaderSize, run.in.size())) return;
  if (!take_bytes(run, run.taken.records[kSectionGeopol], {record, record + extent}, record, "a Geopol record",
                  kMostSectionsPerRecord - 1))
    return;

  if (!run.switches.quiet) {
    write_record_comment(run, "Geopol", record);
    write_geopol_extent(run, record);
  }
  run.out.print<"\t<%s type=\"%s\">\n">("Geopol", line_kind_word(run.in.u8(record + 7)));
  std::uint64_t end = record + length;
  for (std::uint64_t v = record + kGeopolHeaderSize; v < end; v += kVertexSize) {
    if (!record_fits(run, "Geopol vertex", v, kVertexSize, kVertexSize, end)) break;
    NumberText lat = format_latlon(run.switches, decode_latitude(run.in.s32(v + 4)));
    NumberText lon = format_latlon(run.switches, decode_longitude(run.in.s32(v)));
    run.out.print<"\t\t<Vertex lat=\"%s\" lon=\"%s\" />\n">(lat, lon);
  }
  run.out.print<"\t</%s>\n">("Geopol");
}
