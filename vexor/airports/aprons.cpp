// Aprons and apron edge lights: paved areas and light lines as polygons
// of vertices (u32 longitude, u32 latitude, packed).
#include <string>

#include "vexor/airports/airport_subrecords.h"
#include "vexor/airports/airport_words.h"
#include "vexor/geo.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

namespace {

constexpr std::uint64_t kVertexSize = 8;
constexpr std::uint64_t kApronFixedSize = 9;
constexpr std::uint64_t kEdgeLightsFixedSize = 0x18;
constexpr std::uint32_t kApronFollowerId = 0x30;
constexpr std::uint64_t kFollowerSize = 8;

// The number of the `count` vertices from `first` that lie before `end`;
// fewer than announced is damage.
std::uint64_t vertices_that_fit(Run& run, const char* what, std::uint64_t first, std::uint64_t count,
                                std::uint64_t end) {
  std::uint64_t room = first <= end ? (end - first) / kVertexSize : 0;
  if (count <= room) return count;
  run.in.report_damage(first, "%s of %llu vertices goes past the end of its record (room for %llu)", what,
                       static_cast<unsigned long long>(count), static_cast<unsigned long long>(room));
  return room;
}

void write_vertices(Run& run, const char* indent, std::uint64_t first, std::uint64_t count) {
  const Switches& sw = run.switches;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t v = first + kVertexSize * i;
    run.out.print<"%s<Vertex lat=\"%s\" lon=\"%s\" />\n">(indent, format_latlon(sw, decode_latitude(run.in.s32(v + 4))),
                                                          format_latlon(sw, decode_longitude(run.in.s32(v))));
  }
}

// The drawing flags of the id-0x30 record that may follow an apron, and
// its size.  Only a follower lying whole inside the airport counts, so an
// airport's last apron never reads the next airport's header.
struct ApronFollower {
  std::uint32_t flags = 0;
  std::uint64_t size = 0;
};

ApronFollower find_apron_follower(Run& run, std::uint64_t at, std::uint64_t end) {
  ApronFollower follower;
  if (at >= end || end - at < kFollowerSize || run.in.u16(at) != kApronFollowerId) return follower;
  std::uint64_t size = run.in.u32(at + 2);
  // A follower that does not fit is left to the airport walk, which
  // reports it.
  if (size < kFollowerSize || size > end - at) return follower;
  follower.flags = run.in.u8(at + 7);
  follower.size = size;
  return follower;
}

}  // namespace

// Apron sub-record (id 0x37): 0x02 u32 size S, 0x06 u8 surface, 0x07 u16
// vertex count V (unaligned), 0x09 the vertices.  An id-0x30 record right
// after it supplies the drawing flags (byte 7: bit 0 surface, bit 1
// detail) and is stepped over with it.
std::uint64_t decode_apron(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                           std::uint32_t) {
  std::uint64_t size = run.in.u32(offset + 2);
  if (!record_fits(run, "Apron record", offset, size, kApronFixedSize, end)) return 0;
  ApronFollower follower = find_apron_follower(run, offset + size, end);
  if (!run.switches.quiet) write_record_comment(run, element, offset);
  run.out.print<"\t\t<%ss>\n">(element);
  run.out.print<"\t\t\t<%s surface=\"%s\" drawSurface=\"%s\" drawDetail=\"%s\">\n">(
      element, surface_word(run.in.u8(offset + 0x06)), BooleanWords[follower.flags & 1],
      BooleanWords[(follower.flags >> 1) & 1]);
  std::uint64_t first = offset + kApronFixedSize;
  std::uint64_t count = vertices_that_fit(run, "an apron", first, run.in.u16(offset + 0x07), offset + size);
  write_vertices(run, "\t\t\t\t", first, count);
  run.out.print<"\t\t\t</%s>\n\t\t</%ss>\n">(element, element);
  return size + follower.size;
}

// ApronEdgeLights sub-record (id 0x31): 0x02 u32 size, 0x08 u16 vertex
// count V, 0x18 the vertices.
std::uint64_t decode_apron_edge_lights(Run& run, const char* element, std::uint64_t offset,
                                       std::uint64_t end, std::uint32_t) {
  std::uint64_t size = run.in.u32(offset + 2);
  if (!record_fits(run, "ApronEdgeLights record", offset, size, kEdgeLightsFixedSize, end)) return 0;
  if (!run.switches.quiet) write_record_comment(run, element, offset);
  run.out.print<"\t\t<%s><%s>\n">(element, "EdgeLights");
  std::uint64_t first = offset + kEdgeLightsFixedSize;
  std::uint64_t count = vertices_that_fit(run, "an edge light line", first, run.in.u16(offset + 0x08), offset + size);
  write_vertices(run, "\t\t\t", first, count);
  run.out.print<"\t\t</%s></%s>\n">("EdgeLights", element);
  return size;
}
