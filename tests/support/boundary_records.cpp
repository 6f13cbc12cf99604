/*
 * Encodes geopolitical lines, airspace boundaries and the index that leads to them. Each record or
 * sub-record is built as a body first and then wrapped by with_size, because the size precedes the
 * content it covers; finished sub-records are nested as plain bytes in a boundary's body. The
 * index table is separate: it refers to records by file offsets that the caller already holds.
 */
#include "tests/support/boundary_records.h"

namespace {

constexpr std::uint16_t kGeopolRecordId = 0x0023;
constexpr std::uint16_t kBoundaryRecordId = 0x0020;

// u16 id, then u32 size over the whole record once it is complete.
Bytes with_size(std::uint16_t id, const Bytes& body) {
  Bytes b;
  // The size includes the 6 bytes of id and size, so an empty body still gives 6.
  b.u16(id).u32(static_cast<std::uint32_t>(6 + body.size())).append(body);
  return b;
}

}  // namespace

Bytes geopol_record(const GeopolRecord& r) {
  Bytes body;
  body.u8(0).u8(r.line_kind);
  // Longitude precedes latitude here and in the vertices, the reverse of the order in boundary
  // shapes. Two vertices make a record of 24 + 16 = 40 bytes.
  body.u32(pack_lon(r.min.lon)).u32(pack_lat(r.min.lat));
  body.u32(pack_lon(r.max.lon)).u32(pack_lat(r.max.lat));
  for (const GeoPoint& v : r.vertices) body.u32(pack_lon(v.lon)).u32(pack_lat(v.lat));
  return with_size(kGeopolRecordId, body);
}

Bytes boundary_sub_record(std::uint16_t id, const Bytes& payload) { return with_size(id, payload); }

Bytes boundary_name(std::string_view name) { return boundary_sub_record(0x19, Bytes().text(name)); }

Bytes boundary_centre(std::string_view name, std::uint32_t hertz) {
  return boundary_sub_record(0x12, Bytes().u16(0).u32(hertz).text(name));
}

Bytes boundary_shapes_counted(std::uint16_t count, const std::vector<ShapeEntry>& shapes) {
  Bytes payload;
  payload.u16(count);
  for (const ShapeEntry& s : shapes) {
    payload.u8(s.kind).u8(s.index);
    // Both branches write 8 bytes, which keeps entries at 10; the zero word puts a circle's radius
    // at +6.
    if (s.kind == kShapeCircle)
      payload.u32(0).f32(s.radius_m);
    else
      payload.u32(pack_lat(s.at.lat)).u32(pack_lon(s.at.lon));
  }
  return boundary_sub_record(0x21, payload);
}

Bytes boundary_shapes(const std::vector<ShapeEntry>& shapes) {
  return boundary_shapes_counted(static_cast<std::uint16_t>(shapes.size()), shapes);
}

Bytes boundary_record(const BoundaryRecord& r) {
  Bytes body;
  body.u8(r.airspace_type);
  // Maximum type 2 and minimum type 1 give 0x21. The mask keeps the minimum out of the high
  // nibble.
  body.u8(static_cast<std::uint32_t>(r.maximum_altitude_type << 4 | (r.minimum_altitude_type & 0x0F)));
  body.zeros(8).s32(r.minimum_mm).zeros(8).s32(r.maximum_mm);
  for (const Bytes& sub : r.sub_records) body.append(sub);
  return with_size(kBoundaryRecordId, body);
}

Bytes boundary_index_table(const std::vector<IndexEntry>& entries, std::uint32_t subsections) {
  // Subsection entries whose fields, read as index entries by mistake,
  // would point far outside any test file.
  Bytes table;
  for (std::uint32_t i = 0; i < subsections; ++i) table.u32(0xA5A5A5A5).u32(0x7FFFFFF0).u32(0xF0F0F0F0).u32(0x10);
  for (const IndexEntry& e : entries) table.u32(e.offset).u32(e.length);
  return table;
}

std::uint32_t add_boundary_index(BglBuilder& bgl, std::uint32_t type, const std::vector<IndexEntry>& entries,
                                 std::uint32_t subsections) {
  Bytes table = boundary_index_table(entries, subsections);
  std::uint32_t at = bgl.append(table);
  // The directory counts subsections, not index entries; those follow from the table size. One
  // subsection and three entries make 40 bytes, and (40 - 16) / 8 gives 3 back.
  bgl.add_raw_section(type, subsections, at, static_cast<std::uint32_t>(table.size()));
  return at;
}
