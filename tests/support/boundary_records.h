// Builders for geopolitical lines (section 0x23) and airspace boundaries
// (section 0x20), and for the index through which those sections reach
// their records.
//
// The index points at records by file offset, so a test appends the
// records first (BglBuilder::append returns their offsets), then the
// section's table with add_boundary_index.
#ifndef TESTS_BOUNDARY_RECORDS_H
#define TESTS_BOUNDARY_RECORDS_H

#include <cstdint>
#include <string_view>
#include <vector>

#include "tests/support/bgl_builder.h"

inline constexpr std::uint32_t kBoundarySectionType = 0x20;
inline constexpr std::uint32_t kGeopolSectionType = 0x23;

inline constexpr std::uint8_t kLineBoundary = 0x40;
inline constexpr std::uint8_t kLineCoastline = 0x80;

struct GeoPoint {
  double lat = 0.0;
  double lon = 0.0;
};

// 0x18 header bytes, then 8 bytes per vertex.
struct GeopolRecord {
  std::uint8_t line_kind = kLineBoundary;
  GeoPoint min;  // "Min North" / "Min East"
  GeoPoint max;  // "Max North" / "Max East"
  std::vector<GeoPoint> vertices;
};
Bytes geopol_record(const GeopolRecord& r);

// Shape kinds of a boundary outline.
enum ShapeKind : std::uint8_t {
  kShapeStart = 1,
  kShapeLine = 2,
  kShapeOrigin = 3,
  kShapeArcClockwise = 4,
  kShapeArcCounterClockwise = 5,
  kShapeCircle = 6,
};

// One 10-byte shape entry: kind, index, then the position (kinds 1-5) or
// the radius in metres at +6 (kind 6).
struct ShapeEntry {
  std::uint8_t kind = kShapeLine;
  std::uint8_t index = 0;
  GeoPoint at;
  float radius_m = 0.0f;
};

// Sub-records of a boundary record: u16 id, u32 size, then the payload.
Bytes boundary_sub_record(std::uint16_t id, const Bytes& payload);
Bytes boundary_name(std::string_view name);                              // 0x19
Bytes boundary_centre(std::string_view name, std::uint32_t hertz);       // 0x12
Bytes boundary_shapes(const std::vector<ShapeEntry>& shapes);            // 0x21, count from the list
// A shapes sub-record whose count says `count` whatever the list holds.
Bytes boundary_shapes_counted(std::uint16_t count, const std::vector<ShapeEntry>& shapes);

struct BoundaryRecord {
  std::uint8_t airspace_type = 0;
  std::uint8_t maximum_altitude_type = 0;  // high nibble of byte 7
  std::uint8_t minimum_altitude_type = 0;  // low nibble of byte 7
  std::int32_t minimum_mm = 0;
  std::int32_t maximum_mm = 0;
  std::vector<Bytes> sub_records;  // after the 0x20 header bytes, in order
};
Bytes boundary_record(const BoundaryRecord& r);

// One index entry: the record's file offset and its length.
struct IndexEntry {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

// The section's table: `subsections` subsection entries of 16 bytes
// (which the walk skips), then the index entries.
Bytes boundary_index_table(const std::vector<IndexEntry>& entries, std::uint32_t subsections = 1);

// Appends the table and adds the section's directory entry with the table
// size that covers it exactly; returns the table's file offset.
std::uint32_t add_boundary_index(BglBuilder& bgl, std::uint32_t type, const std::vector<IndexEntry>& entries,
                                 std::uint32_t subsections = 1);

#endif
