// The airport section: each airport record with its names, tower and
// services, and the walk that hands its sub-records to their handlers.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "vexor/airports/airport_subrecords.h"
#include "vexor/airports/airport_words.h"
#include "vexor/decoders.h"
#include "vexor/geo.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/airports/taxiway_signs.h"
#include "vexor/text.h"

// Airport record (offsets from the record start):
//
//   0x00  u16  record id: 0x0003 (later simulator generations write
//              others, such as 0x003C, 0x0056 or 0x00AB, for records laid
//              out otherwise; those are stepped over, not decoded)
//   0x02  u32  record size, all nested records included
//   0x0C  u32  longitude, packed        0x10  u32  latitude, packed
//   0x14  s32  altitude, millimetres
//   0x18  u32  tower longitude          0x1C  u32  tower latitude
//   0x20  s32  tower altitude, millimetres
//   0x24  f32  magnetic variation, degrees
//   0x28  u32  ident, packed (bias 0x41)
//   0x30  u32  services word
//   0x34  ...  an optional DeleteAirport record (id 0x33), the name
//              record (u16 id, u32 size, the name), then the sub-records
//              up to the end of the airport record.

namespace {

constexpr std::uint16_t kAirportRecordId = 0x0003;
constexpr std::uint64_t kAirportFixedSize = 0x34;
constexpr std::uint32_t kAirportIdentBias = 0x41;
constexpr std::uint32_t kDeleteAirportId = 0x33;
constexpr std::uint32_t kApronFollowerId = 0x30;
constexpr std::uint64_t kDeleteAirportFixedSize = 12;
// The name is kept in a 48-byte buffer in the source format.
constexpr std::size_t kAirportNameMax = 47;

struct SubRecordKind {
  std::uint16_t id;
  const char* element;
  SubRecordHandler handler;
};

constexpr SubRecordKind kSubRecordTable[] = {
    {0x04, "Runway", decode_runway},
    {0x11, "Start", decode_start},
    {0x12, "Com", decode_com},
    {0x1A, "TaxiwayPoint", decode_taxiway_points},
    {0x1B, "TaxiwayParking", decode_taxiway_parkings},
    {0x1C, "TaxiwayPath", decode_taxiway_paths},
    {0x1D, "TaxiName", decode_taxi_names},
    {0x24, "Approach", decode_approach},
    {0x26, "Helipad", decode_helipad},
    {0x31, "ApronEdgeLights", decode_apron_edge_lights},
    {0x33, "DeleteAirport", decode_delete_airport},
    {0x37, "Apron", decode_apron},
};

const SubRecordKind* find_sub_record_kind(std::uint32_t id) {
  for (const SubRecordKind& kind : kSubRecordTable)
    if (kind.id == id) return &kind;
  return nullptr;
}

// Where the parts of an airport record lie.  `subrecords_ok` is false
// when the DeleteAirport or name record is damaged: the airport is then
// written without sub-records.
struct AirportLayout {
  std::uint64_t delete_airport = 0;  // 0 when there is none
  std::string name;
  std::uint64_t subrecords = 0;
  bool subrecords_ok = true;
};

AirportLayout find_airport_layout(Run& run, std::uint64_t record, std::uint64_t end) {
  AirportLayout layout;
  std::uint64_t at = record + kAirportFixedSize;
  if (at + kNestedHeaderSize <= end && run.in.u16(at) == kDeleteAirportId) {
    std::uint64_t size = run.in.u32(at + 2);
    if (!record_fits(run, "DeleteAirport record", at, size, kDeleteAirportFixedSize, end)) {
      layout.subrecords_ok = false;
      return layout;
    }
    layout.delete_airport = at;
    at += size;
  }
  if (at + kNestedHeaderSize > end) {
    run.in.report_damage(at, "the airport record ends before its name record");
    layout.subrecords_ok = false;
    return layout;
  }
  std::uint64_t size = run.in.u32(at + 2);
  if (!record_fits(run, "airport name record", at, size, kNestedHeaderSize, end)) {
    // The name is cut at the end of the airport; a size below the header
    // leaves it empty.
    if (size >= kNestedHeaderSize)
      layout.name = read_file_text(run.in, at + kNestedHeaderSize,
                                   static_cast<std::int64_t>(end - at - kNestedHeaderSize), kAirportNameMax);
    layout.subrecords_ok = false;
    return layout;
  }
  layout.name = read_file_text(run.in, at + kNestedHeaderSize, static_cast<std::int64_t>(size - kNestedHeaderSize),
                               kAirportNameMax);
  layout.subrecords = at + size;
  return layout;
}

// Index entry: u32 at 0 packs the region (bits 0-3), country (bits 8-11)
// and state (bits 20-27) positions; u16 at 4 the city position; u32 at 8
// the airport's ident.
void write_index_name(Run& run, const char* attribute, const NameTable* table, std::uint32_t position) {
  const NameEntry* entry = name_table_at(table, position);
  if (!entry || !entry->key || !entry->key[0]) return;
  run.out.print<"\n\t\t%s=\"">(attribute);
  write_attribute_text(run.out, entry->key, std::char_traits<char>::length(entry->key));
  run.out.put_char('"');
}

// The names of the first index entry whose ident is the airport's.
void write_airport_names(Run& run, std::uint32_t ident) {
  const AirportIndex& index = run.collections.airport_index;
  if (!index.entries || index.count == 0) return;
  const auto& by_ident = airport_lookups(run).index_by_ident;
  auto it = std::lower_bound(by_ident.begin(), by_ident.end(), std::make_pair(ident, std::uint32_t{0}));
  if (it == by_ident.end() || it->first != ident) return;
  const std::uint8_t* e = index.entries + std::size_t{it->second} * kAirportIndexEntrySize;
  std::uint32_t packed = static_cast<std::uint32_t>(e[0]) | static_cast<std::uint32_t>(e[1]) << 8 |
                         static_cast<std::uint32_t>(e[2]) << 16 | static_cast<std::uint32_t>(e[3]) << 24;
  std::uint32_t city = static_cast<std::uint32_t>(e[4]) | static_cast<std::uint32_t>(e[5]) << 8;
  const Collections& c = run.collections;
  write_index_name(run, "city", c.city_names, city);
  write_index_name(run, "state", c.state_names, (packed >> 20) & 0xFF);
  write_index_name(run, "country", c.country_names, (packed >> 8) & 0x0F);
  write_index_name(run, "region", c.region_names, packed & 0x0F);
}

void write_tower(Run& run, std::uint64_t record) {
  std::uint32_t lon = run.in.u32(record + 0x18);
  std::uint32_t lat = run.in.u32(record + 0x1C);
  std::int32_t alt = run.in.s32(record + 0x20);
  if (lon == 0 || lat == 0 || alt == 0) return;
  const Switches& sw = run.switches;
  run.out.print<"\t\t<Tower lat=\"%s\" lon=\"%s\" alt=%s />\n">(
      format_latlon(sw, decode_latitude(static_cast<std::int32_t>(lat))),
      format_latlon(sw, decode_longitude(static_cast<std::int32_t>(lon))), format_altitude_mm(sw, alt));
}

// Hands every sub-record from `at` to the end of the airport to its
// handler, and offers the airport its taxiway signs after each one.
void walk_sub_records(Run& run, std::uint64_t at, std::uint64_t end, std::uint32_t ident, double lat,
                      double lon) {
  SignOffer signs;
  while (at < end) {
    if (at + kNestedHeaderSize > end) {
      run.in.report_damage(at, "an airport sub-record header goes past the end of its airport");
      return;
    }
    std::uint32_t id = run.in.u16(at);
    std::uint64_t step;
    if (const SubRecordKind* kind = find_sub_record_kind(id)) {
      step = kind->handler(run, kind->element, at, end, ident);
    } else {
      step = run.in.u32(at + 2);
      if (!record_fits(run, "airport sub-record", at, step, kNestedHeaderSize, end)) return;
      // Id 0x30 carries an apron's drawing flags; on its own it says nothing.
      if (!run.switches.quiet && id != kApronFollowerId) {
        char label[64];
        std::snprintf(label, sizeof label, "Unknown (0x%x), len: %d", id, static_cast<std::int32_t>(step));
        write_record_comment(run, label, at);
        write_hex_dump(run, at, step);
      }
    }
    if (step == 0) return;  // the handler has reported the damage
    at += step;
    attach_taxiway_signs(run, lat, lon, signs);
  }
}

void decode_airport(Run& run, std::uint64_t record, std::uint64_t end) {
  const Switches& sw = run.switches;
  double lat = decode_latitude(run.in.s32(record + 0x10));
  double lon = decode_longitude(run.in.s32(record + 0x0C));
  if (!in_partial_circle(run.partial_circle, lat, lon)) return;
  if (!sw.quiet) write_record_comment(run, "Airport", record);

  AirportLayout layout = find_airport_layout(run, record, end);
  std::uint32_t ident = run.in.u32(record + 0x28);
  run.out.print<"\t<%s ident=\"%s\" name=">("Airport", decode_ident(ident, kAirportIdentBias));
  write_quoted_text(run.out, layout.name);
  run.out.print<"\n">();
  run.out.print<"\t\tlat=\"%s\" lon=\"%s\"\n">(format_latlon(sw, lat), format_latlon(sw, lon));
  double magvar = corrected_magvar(run.in.f32(record + 0x24));
  run.out.print<"\t\tmagvar=\"%.2lf\" alt=%s">(magvar, format_altitude_mm(sw, run.in.s32(record + 0x14)));
  write_airport_names(run, ident);
  run.out.print<">\n">();

  write_tower(run, record);
  if (layout.delete_airport) decode_delete_airport(run, "DeleteAirport", layout.delete_airport, end, ident);
  if (std::uint32_t services = run.in.u32(record + 0x30)) write_services(run, services);
  if (layout.subrecords_ok) walk_sub_records(run, layout.subrecords, end, ident, lat, lon);
  run.out.print<"\t</%s>\n">("Airport");
  run.out.print<"\n">();
}

// The smallest size the walk accepts: an airport needs its fixed part; a
// record of another generation is only stepped over, so its header will do.
std::uint64_t smallest_airport_record(std::uint16_t id) {
  return id == kAirportRecordId ? kAirportFixedSize : kNestedHeaderSize;
}

// Its fields mean something else, so nothing of it is written but a
// comment, also under -t, since it tells the reader that data is missing.
void step_over_other_generation(Run& run, std::uint16_t id, std::uint64_t record) {
  ++run.other_generation_airports;
  run.out.print<
      "\t<!-- airport record of another simulator generation (id 0x%.4X) at offset 0x%.8X: "
      "not decoded -->\n\n">(static_cast<unsigned>(id), static_cast<std::uint32_t>(record));
}

}  // namespace

void write_services(Run& run, std::uint32_t word) {
  run.out.print<"\t\t<Services>\n">();
  FuelWords fuel;
  if (find_fuel_word(word, &fuel))
    run.out.print<"\t\t\t<Fuel type=\"%s\" availability=\"%s\" />\n">(fuel.type, fuel.availability);
  else
    run.out.print<"\t\t\t<Fuel type=\"JET\" availability=\"NO\" /> <!-- default val -->\n">();
  run.out.print<"\t\t</Services>\n">();
}

AirportLookups& airport_lookups(Run& run) {
  std::shared_ptr<AirportLookups>& lookups = run.collections.airport_lookups;
  if (!lookups) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> by_ident;
    const AirportIndex& index = run.collections.airport_index;
    if (index.entries) {
      by_ident.reserve(index.count);
      for (std::uint32_t i = 0; i < index.count; ++i) {
        const std::uint8_t* e = index.entries + std::size_t{i} * kAirportIndexEntrySize + 8;
        std::uint32_t ident = static_cast<std::uint32_t>(e[0]) | static_cast<std::uint32_t>(e[1]) << 8 |
                              static_cast<std::uint32_t>(e[2]) << 16 | static_cast<std::uint32_t>(e[3]) << 24;
        by_ident.emplace_back(ident, i);
      }
      std::sort(by_ident.begin(), by_ident.end());
    }
    lookups = std::make_shared<AirportLookups>(AirportLookups{build_ils_index(run), std::move(by_ident), {}});
  }
  return *lookups;
}

// Airport records lie back to back; each one's size is the step to the
// next.  A record too small for its fixed part, or one that runs past the
// subsection, ends the walk.
void decode_airport_section(Run& run, std::int32_t, std::uint32_t offset, std::int32_t length) {
  std::uint64_t end = subsection_end(run, offset, length);
  std::uint64_t at = offset;
  while (at < end) {
    if (at + kNestedHeaderSize > end) {
      run.in.report_damage(at, "an airport record header goes past the end of its subsection");
      return;
    }
    std::uint16_t id = run.in.u16(at);
    std::uint64_t size = run.in.u32(at + 2);
    if (!record_fits(run, "airport record", at, size, smallest_airport_record(id), end)) return;
    if (id == kAirportRecordId)
      decode_airport(run, at, at + size);
    else
      step_over_other_generation(run, id, at);
    at += size;
  }
}

// The same steps as the walk above, quietly, up to the first record of
// another generation.
OtherGenerationRecord find_other_generation_airport(const Run& run) {
  OtherGenerationRecord found;
  look_at_subsections(run, kSectionAirport, [&](std::uint32_t offset, std::uint64_t end) {
    std::uint64_t at = offset;
    while (at + kNestedHeaderSize <= end) {
      std::uint16_t id = run.in.peek_u16(at);
      std::uint64_t size = run.in.peek_u32(at + 2);
      if (size < smallest_airport_record(id) || size > end - at) return true;  // the walk ends here
      if (id != kAirportRecordId) {
        found = {true, id, at};
        return false;
      }
      at += size;
    }
    return true;
  });
  return found;
}
