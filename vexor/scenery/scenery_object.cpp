// Section 37: placed scenery objects.  Each record is a SceneryObject
// element around the child that the writer of its kind writes; taxiway
// signs (kind 5) are only set aside for the airports.
#include <cstddef>
#include <cstdio>

#include "vexor/decoders.h"
#include "vexor/geo.h"
#include "vexor/run.h"
#include "vexor/scenery/scenery_writers.h"
#include "vexor/sections.h"
#include "vexor/text.h"

namespace {

using SubObjectWriter = std::int32_t (*)(Run&, std::uint16_t, const char*, std::uint64_t, std::int32_t,
                                         std::uint64_t);

struct SubObjectRow {
  std::uint16_t kind;
  const char* element;
  SubObjectWriter writer;
};

// Searched up to the row of kind 0.  Kind 5 has no row: taxiway signs are
// recognised by the walk itself.
constexpr SubObjectRow SubObjectTable[] = {
    {kKindGenericBuilding, "GenericBuilding", write_generic_building},
    {kKindLibraryObject, "LibraryObject", write_library_object},
    {kKindWindsock, "Windsock", write_windsock},
    {kKindEffect, "Effect", write_effect},
    {kKindTrigger, "Trigger", write_trigger},
    {0, "Unknown Object", nullptr},
};

const SubObjectRow* find_sub_object(std::uint16_t kind) {
  for (const SubObjectRow* row = SubObjectTable; row->kind != 0; ++row)
    if (row->kind == kind) return row;
  return nullptr;
}

constexpr const char* ImageComplexityWords[6] = {"VERY_SPARSE", "SPARSE",     "NORMAL",
                                                 "DENSE",       "VERY_DENSE", "EXTREMELY_DENSE"};

// Scenery object header:
//   0x00  u16  sub-object kind (5 = taxiway sign)
//   0x02  u16  record size, header included
//   0x04  u32  longitude, packed
//   0x08  u32  latitude, packed
//   0x0C  s32  altitude in millimetres
//   0x10  u16  altitude is above ground: 0 no, 1 yes
//   0x12  u16  pitch   (65536 = 360 degrees)
//   0x14  u16  bank
//   0x16  u16  heading
//   0x18  s32  image complexity, 0-5 (anything else is taken as 0)
//   0x1C  ...  sub-object data, size - 28 bytes
struct SceneryHeader {
  std::uint16_t kind;
  std::uint16_t size;
  double lat;
  double lon;
  std::int32_t alt_mm;
  std::uint16_t above_ground;
  std::uint16_t pitch;
  std::uint16_t bank;
  std::uint16_t heading;
  std::int32_t image_complexity;
};

SceneryHeader read_header(Run& run, std::uint64_t record) {
  SceneryHeader h;
  h.kind = run.in.u16(record);
  h.size = run.in.u16(record + 0x02);
  h.lon = decode_longitude(run.in.s32(record + 0x04));
  h.lat = decode_latitude(run.in.s32(record + 0x08));
  h.alt_mm = run.in.s32(record + 0x0C);
  h.above_ground = run.in.u16(record + 0x10);
  h.pitch = run.in.u16(record + 0x12);
  h.bank = run.in.u16(record + 0x14);
  h.heading = run.in.u16(record + 0x16);
  h.image_complexity = run.in.s32(record + 0x18);
  if (h.image_complexity < 0 || h.image_complexity > 5) h.image_complexity = 0;
  return h;
}

// A word of a two-word table, or the value's decimal number.
std::string boolean_word(std::uint32_t value) {
  return value < 2 ? BooleanWords[value] : std::to_string(value);
}

void write_scenery_object_start(Run& run, const SceneryHeader& h) {
  run.out.print<"\t<SceneryObject lat=\"%s\" lon=\"%s\" alt=%s\n">(format_latlon(run.switches, h.lat),
                                                                   format_latlon(run.switches, h.lon),
                                                                   format_altitude_mm(run.switches, h.alt_mm));
  run.out.print<"\t\taltitudeIsAgl=\"%s\" pitch=\"%.2f\" bank=\"%.2f\" heading=\"%.2f\"\n">(
      boolean_word(h.above_ground), angle_from_u16(h.pitch), angle_from_u16(h.bank), angle_from_u16(h.heading));
  run.out.print<"\t\timageComplexity=\"%s\">\n">(ImageComplexityWords[h.image_complexity]);
}

// Writes the element of one object that lies inside the circle; `limit`
// is the end of the bytes it owns.
void write_scenery_object(Run& run, std::uint64_t record, const SceneryHeader& h, std::uint64_t limit) {
  if (!run.switches.quiet) write_record_comment(run, "SceneryObject", record);
  write_scenery_object_start(run, h);
  std::uint64_t data = record + kSceneryHeaderSize;
  std::int32_t length = static_cast<std::int32_t>(h.size) - static_cast<std::int32_t>(kSceneryHeaderSize);
  const SubObjectRow* row = find_sub_object(h.kind);
  if (row)
    row->writer(run, h.kind, row->element, data, length, limit);
  else
    write_unknown_object(run, h.kind, nullptr, data, length, limit);
  run.out.print<"\t</SceneryObject>\n\n">();
}

// Sets a taxiway-sign object aside for the airports, pending.
void keep_taxiway_sign(Run& run, std::uint64_t record) {
  if (list_append(run.collections.sign_list, static_cast<std::uint32_t>(record), 1) || !run.lines) return;
  char line[80];
  std::snprintf(line, sizeof line, "Not enough memory to keep the taxiway sign at offset 0x%.8X\n",
                static_cast<std::uint32_t>(record));
  run.lines->note(line);
}

}  // namespace

bool sub_object_fits(Run& run, const char* element, std::uint64_t data, std::int32_t length,
                     std::uint64_t needed) {
  std::uint64_t available = length > 0 ? static_cast<std::uint64_t>(length) : 0;
  if (needed <= available) return true;
  run.in.report_damage(data, "%s data of 0x%llX bytes is shorter than the 0x%llX bytes it needs", element,
                       static_cast<unsigned long long>(available), static_cast<unsigned long long>(needed));
  return false;
}

FileText read_terminated_text(Run& run, const char* what, std::uint64_t offset, std::uint64_t end,
                              std::uint64_t max_length) {
  FileText text;
  if (end > run.in.size()) end = run.in.size();
  if (offset >= end) {
    if (max_length > 0) run.in.report_damage(offset, "%s starts past the end of its data", what);
    text.cut = max_length > 0;
    return text;
  }
  text.bytes = reinterpret_cast<const char*>(run.in.data() + offset);
  std::uint64_t room = end - offset;
  std::uint64_t n = 0;
  while (n < room && n < max_length && text.bytes[n] != 0) ++n;
  text.cut = n == room && n < max_length;
  if (text.cut)
    run.in.report_damage(offset, "%s runs past the end of its data; cut after %llu bytes", what,
                         static_cast<unsigned long long>(n));
  text.length = n;
  return text;
}

Attachment find_attachment(Run& run, std::uint64_t data, std::int32_t length, std::uint64_t limit) {
  Attachment a;
  if (data + 0x16 > limit || run.in.u16(data + 0x14) != 0x1000) return a;
  if (data + 0x1C > limit) {
    a.state = Attachment::kPastEnd;
    return a;
  }
  a.length = run.in.u16(data + 0x1A);
  std::uint64_t record_end = data + static_cast<std::uint64_t>(length > 0 ? length : 0);
  a.end = record_end + a.length + 8;
  a.state = a.end <= limit ? Attachment::kFits : Attachment::kPastEnd;
  return a;
}

// Dumps the data of a kind without a writer, inside its SceneryObject.
std::int32_t write_unknown_object(Run& run, std::uint16_t kind, const char*, std::uint64_t data,
                                  std::int32_t length, std::uint64_t) {
  if (!run.switches.quiet) run.out.print<"<!-- current offset: 0x%.8X -->\n">(static_cast<std::uint32_t>(data));
  run.out.print<"\n\t\t<!-- dumping unknown object (ID: 0x%X), length: %d">(kind, length);
  std::int32_t n = length > 0 ? length : 0;
  for (std::int32_t i = 0; i < n; ++i) {
    if (i % 16 == 0) run.out.print<"\n\t\t\t">();
    run.out.print<"%.2X ">(run.in.u8(data + static_cast<std::uint64_t>(i)));
  }
  run.out.print<"\n\t\t-->\n\n">();
  return n;
}

// Records lie back to back; each steps by its size, a library object with
// an attached object by its size + L + 8.  A header, size or attachment
// that does not fit the subsection ends the walk.
void decode_scenery_object_section(Run& run, std::int32_t, std::uint32_t offset, std::int32_t length) {
  std::uint64_t end = subsection_end(run, offset, length);
  std::uint64_t pos = offset;
  while (pos < end) {
    if (!record_fits(run, "scenery object header", pos, kSceneryHeaderSize, kSceneryHeaderSize, end)) break;
    SceneryHeader h = read_header(run, pos);
    if (!record_fits(run, "scenery object", pos, h.size, kSceneryHeaderSize, end)) break;

    std::uint64_t extent = h.size;
    bool whole = true;
    if (h.kind == kKindLibraryObject) {
      Attachment a = find_attachment(run, pos + kSceneryHeaderSize,
                                     static_cast<std::int32_t>(h.size) - static_cast<std::int32_t>(kSceneryHeaderSize), end);
      if (a.state == Attachment::kFits) extent = a.end - pos;
      if (a.state == Attachment::kPastEnd) {
        run.in.report_damage(pos, "the attached object of a library object goes past the end of the subsection");
        whole = false;
      }
    }

    if (in_partial_circle(run.partial_circle, h.lat, h.lon)) {
      if (h.kind == kKindTaxiwaySign)
        keep_taxiway_sign(run, pos);
      else
        write_scenery_object(run, pos, h, pos + extent);
    }
    if (!whole) break;
    pos += extent;
  }
}
