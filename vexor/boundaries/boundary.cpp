// Airspace boundaries: an airspace with its vertical limits and outline.
//
//   Boundary record (R = its offset)
//   0x00  u16  record id                        not examined
//   0x02  u32  record size: the record ends at R + size
//   0x06  u8   airspace type                    `type`
//   0x07  u8   altitude types: high nibble maximum, low nibble minimum
//   0x08  8    -
//   0x10  s32  minimum altitude, millimetres    `altitudeMinimum`
//   0x14  8    -
//   0x1C  s32  maximum altitude, millimetres    `altitudeMaximum`
//   0x20  sub-records up to R + size: u16 id, u32 size, ...
//
//   Sub-records
//   0x19  name:    +6 the name, size - 6 bytes, not terminated
//   0x12  centre:  +6 u16 -, +8 u32 frequency in hertz, +12 the centre's
//                  name, size - 12 bytes, not terminated
//   0x21  shapes:  +6 u16 entry count n, +8 n shape entries of 10 bytes
//   other: skipped
//
//   Shape entry
//   +0  u8   shape kind
//   +1  u8   index (arcs and circles)
//   +2  u32  latitude, packed (kinds 1 to 5)
//   +6  u32  longitude, packed (kinds 1 to 5), or f32 radius in metres (kind 6)
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "vexor/boundaries/boundaries.h"
#include "vexor/geo.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

namespace {

constexpr std::uint64_t kBoundaryHeaderSize = 0x20;
constexpr std::uint64_t kSubRecordHeaderSize = 6;
constexpr std::uint64_t kCentreNameStart = 12;
constexpr std::uint64_t kShapesHeaderSize = 8;
constexpr std::uint64_t kShapeEntrySize = 10;

enum SubRecordId : std::uint16_t {
  kSubRecordCentre = 0x12,
  kSubRecordName = 0x19,
  kSubRecordShapes = 0x21,
};

constexpr const char* kAirspaceTypeWords[] = {
    "NONE",      "CENTER",    "CLASS_A",    "CLASS_B",       "CLASS_C", "CLASS_D",
    "CLASS_E",   "CLASS_F",   "CLASS_G",    "TOWER",         "CLEARANCE", "GROUND",
    "DEPARTURE", "APPROACH",  "MOA",        "RESTRICTED",    "PROHIBITED", "WARNING",
    "ALERT",     "DANGER",    "NATIONAL_PARK", "MODEC",      "RADAR",   "TRAINING",
};

constexpr const char* kAltitudeTypeWords[] = {"UNKNOWN", "MEAN_SEA_LEVEL", "ABOVE_GROUND_LEVEL", "UNLIMITED"};

// What follows the element text of a shape kind.
enum class ShapeTail { kPosition, kAltitudesAndPosition, kRadius };

struct ShapeKindText {
  const char* open;  // null: no element for this kind
  bool index;        // ` index="%d" ` follows
  ShapeTail tail;
};

constexpr ShapeKindText kShapeKinds[] = {
    {nullptr, false, ShapeTail::kPosition},
    {"\t\t<BoundaryStart ", false, ShapeTail::kAltitudesAndPosition},
    {"\t\t<Line ", false, ShapeTail::kPosition},
    {"\t\t<Origin ", false, ShapeTail::kPosition},
    {"\t\t<Arc type=\"CLOCKWISE\" ", true, ShapeTail::kPosition},
    {"\t\t<Arc type=\"COUNTER_CLOCKWISE\" ", true, ShapeTail::kPosition},
    {"\t\t<Circle ", true, ShapeTail::kRadius},
};

// The name and start of the shape walk found at the head of the
// sub-records.
struct BoundaryHead {
  bool has_name = false;
  std::string name;
  std::uint64_t shapes_start = 0;
};

// The size of the sub-record `id` at `at`, when one lies wholly inside the
// record; otherwise the head holds no such sub-record.
bool find_head_sub_record(Run& run, std::uint64_t at, std::uint64_t end, std::uint16_t id, std::uint64_t& size) {
  if (at > end || end - at < kSubRecordHeaderSize) return false;
  if (run.in.u16(at) != id) return false;
  std::uint32_t declared = run.in.u32(at + 2);
  if (declared > end - at) return false;
  size = declared;
  return true;
}

// A text of `size - start` bytes from `start` within a sub-record, cut at
// its first zero byte; empty when the sub-record is too small for it.
std::string read_sub_record_text(Run& run, std::uint64_t at, std::uint64_t size, std::uint64_t start) {
  if (size <= start) return std::string();
  return read_file_text(run.in, at + start, static_cast<std::int64_t>(size - start),
                        static_cast<std::size_t>(size - start));
}

// The centre's comment carries data: it is written also under -t.
void write_centre_comment(Run& run, std::uint64_t at, std::uint64_t size) {
  std::string centre = read_sub_record_text(run, at, size, kCentreNameStart);
  // The frequency counts only when it lies inside the sub-record.
  std::uint32_t hertz = size >= kCentreNameStart ? run.in.u32(at + 8) : 0;
  run.out.print<"\t<!--\n\t\tCenter ">();
  write_comment_text(run.out, centre);
  run.out.print<", Freq: %.3lf\n\t-->\n">(hertz * 0.000001);
}

// A name at 0x20, or a centre at 0x20 optionally followed directly by a
// name; the shape walk starts after them.
BoundaryHead read_boundary_head(Run& run, std::uint64_t record, std::uint64_t end) {
  BoundaryHead head;
  std::uint64_t at = record + kBoundaryHeaderSize;
  std::uint64_t size = 0;
  if (find_head_sub_record(run, at, end, kSubRecordCentre, size)) {
    write_centre_comment(run, at, size);
    at += size;
  }
  if (find_head_sub_record(run, at, end, kSubRecordName, size)) {
    head.has_name = true;
    head.name = read_sub_record_text(run, at, size, kSubRecordHeaderSize);
    at += size;
  }
  head.shapes_start = at;
  return head;
}

void write_shape_position(Run& run, std::uint64_t entry) {
  NumberText lat = format_latlon(run.switches, decode_latitude(run.in.s32(entry + 2)));
  NumberText lon = format_latlon(run.switches, decode_longitude(run.in.s32(entry + 6)));
  run.out.print<"lat=\"%s\" lon=\"%s\"">(lat, lon);
}

// One shape entry; a kind without an element gets a note instead, so
// that no lone " />" is written.
void write_boundary_shape(Run& run, std::uint64_t entry, std::uint64_t record) {
  std::uint8_t kind = run.in.u8(entry);
  if (kind >= std::size(kShapeKinds) || !kShapeKinds[kind].open) {
    run.out.print<"\t\t<!-- unknown shape kind %d -->\n">(kind);
    return;
  }
  const ShapeKindText& text = kShapeKinds[kind];
  run.out.put(text.open);
  if (text.index) run.out.print<"index=\"%d\" ">(run.in.u8(entry + 1));
  switch (text.tail) {
    case ShapeTail::kAltitudesAndPosition:
      write_boundary_altitudes(run, record);
      write_shape_position(run, entry);
      break;
    case ShapeTail::kPosition:
      write_shape_position(run, entry);
      break;
    case ShapeTail::kRadius:
      run.out.print<"radius=%s">(format_range_m(run.switches, run.in.f32(entry + 6)));
      break;
  }
  run.out.print<" />\n">();
}

// The sub-records after the head: shapes are written, the rest skipped.
// A sub-record that is too small or leaves the record ends the walk.
void walk_boundary_sub_records(Run& run, std::uint64_t at, std::uint64_t end, std::uint64_t record) {
  while (at < end) {
    if (end - at < kSubRecordHeaderSize) {
      run.in.report_damage(at, "Boundary sub-record header goes past the end of its record (0x%llX bytes left)",
                           static_cast<unsigned long long>(end - at));
      return;
    }
    std::uint16_t id = run.in.u16(at);
    std::uint32_t size = run.in.u32(at + 2);
    if (!record_fits(run, "Boundary sub-record", at, size, kSubRecordHeaderSize, end)) return;
    if (id == kSubRecordShapes) write_boundary_shapes(run, at, size, record);
    at += size;
  }
}

}  // namespace

std::string airspace_type_word(std::uint32_t value) { return table_word(kAirspaceTypeWords, value); }
std::string altitude_type_word(std::uint32_t value) { return table_word(kAltitudeTypeWords, value); }

void write_boundary_altitudes(Run& run, std::uint64_t record) {
  std::uint8_t types = run.in.u8(record + 7);
  run.out.print<"\n\t\t\tmaximumAltitudeType=\"%s\" minimumAltitudeType=\"%s\"\n">(altitude_type_word(types >> 4),
                                                                                   altitude_type_word(types & 0x0F));
  NumberText minimum = format_altitude_mm(run.switches, run.in.s32(record + 0x10));
  NumberText maximum = format_altitude_mm(run.switches, run.in.s32(record + 0x1C));
  run.out.print<"\t\t\taltitudeMinimum=%s altitudeMaximum=%s\n\t\t\t">(minimum, maximum);
}

// Writes the entries that fit the sub-record; a count that runs past it
// is reported after them.
void write_boundary_shapes(Run& run, std::uint64_t sub_record, std::uint64_t size, std::uint64_t record) {
  if (size < kShapesHeaderSize) {
    run.in.report_damage(sub_record, "Boundary shapes sub-record of size 0x%llX has no room for its entry count",
                         static_cast<unsigned long long>(size));
    return;
  }
  std::uint32_t count = run.in.u16(sub_record + 6);
  std::uint64_t room = (size - kShapesHeaderSize) / kShapeEntrySize;
  std::uint64_t written = count < room ? count : room;
  for (std::uint64_t i = 0; i < written; ++i)
    write_boundary_shape(run, sub_record + kShapesHeaderSize + i * kShapeEntrySize, record);
  if (count > room)
    run.in.report_damage(sub_record, "Boundary shapes sub-record of size 0x%llX has room for %llu of its %u entries",
                         static_cast<unsigned long long>(size), static_cast<unsigned long long>(room), count);
}

// A record too small for its header or leaving the file is reported and
// not written.  Head sub-records count only inside the record.
void decode_boundary_record(Run& run, std::uint64_t record, std::uint32_t /*index_length*/) {
  if (!record_fits(run, "Boundary record", record, kBoundaryHeaderSize, kBoundaryHeaderSize, run.in.size()))
    return;
  std::uint32_t size = run.in.u32(record + 2);
  if (!record_fits(run, "Boundary record", record, size, kBoundaryHeaderSize, run.in.size())) return;
  std::uint64_t end = record + size;
  if (!take_bytes(run, run.taken.records[kSectionBoundary], {record, end}, record, "a Boundary record",
                  kMostSectionsPerRecord - 1)) return;

  BoundaryHead head = read_boundary_head(run, record, end);
  if (!run.switches.quiet) write_record_comment(run, "Boundary", record);
  run.out.print<"\t<%s type=\"%s\" ">("Boundary", airspace_type_word(run.in.u8(record + 6)));
  if (head.has_name) {
    run.out.print<"name=\"">();
    write_attribute_text(run.out, head.name);
    run.out.print<"\">\n">();
  } else {
    run.out.print<">\n">();
  }
  walk_boundary_sub_records(run, head.shapes_start, end, record);
  run.out.print<"\t</%s>\n">("Boundary");
}
