// ILS records are written inside the runway they serve.  Nothing in
// either record names the other: an ILS serves a runway end when it lies
// near the runway on its extended centre line and points along it.
#include <algorithm>
#include <cmath>
#include <string>

#include "vexor/airports/airport_subrecords.h"
#include "vexor/geo.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

// ILS record (the first 0x24 bytes as in the VOR/ILS section):
//
//   0x02  u32  record size, sub-records included
//   0x07  u8   flags: 0x04 back course, 0x0C glide slope, 0x10 DME
//   0x08  u32  longitude      0x0C  u32  latitude     0x10  s32  altitude, mm
//   0x14  s32  frequency, Hz  0x18  f32  range, m     0x1C  f32  magnetic variation
//   0x20  u32  ident (bias 0x42)
//   0x2E  u8   high 4 bits: runway end (0 primary, 1 secondary)
//   0x30  f32  heading        0x34  f32  width
//   0x38  glide slope, DME and name sub-records at fixed places:
//
//     glide slope  DME   glide slope at  DME at  name at
//     no           no    -               -       0x38
//     yes          no    0x38            -       0x54
//     no           yes   -               0x38    0x50
//     yes          yes   0x38            0x54    0x6C
//
//   Glide slope: +8 lon, +12 lat, +16 s32 alt, +20 f32 range, +24 f32 pitch.
//   DME: +8 lon, +12 lat, +16 s32 alt, +20 f32 range.
//   Name: +2 u32 size, +6 the name (size - 6 bytes).

namespace {

constexpr std::uint32_t kIlsIdentBias = 0x42;
constexpr std::uint64_t kIlsSubRecords = 0x38;
// ILS names are kept in a 48-byte buffer in the source format.
constexpr std::uint32_t kIlsNameMax = 47;
constexpr double kBoxDegrees = 0.5;
constexpr double kDistanceFactor = 0.899;
constexpr double kAlignmentDegrees = 0.5;

struct IlsLayout {
  bool glide_slope;
  bool dme;
  std::uint64_t dme_at;
  std::uint64_t name_at;
};

IlsLayout ils_layout(std::uint32_t flags) {
  IlsLayout l;
  l.glide_slope = (flags & 0x0C) == 0x0C;
  l.dme = (flags & 0x10) != 0;
  l.dme_at = l.glide_slope ? 0x54 : 0x38;
  l.name_at = kIlsSubRecords + (l.glide_slope ? 0x1C : 0) + (l.dme ? 0x18 : 0);
  return l;
}

const char* const kEndWords[2] = {"PRIMARY", "SECONDARY"};

void write_ils(Run& run, const IlsCandidate& ils) {
  const Switches& sw = run.switches;
  std::uint64_t r = ils.record_offset;
  std::uint32_t flags = run.in.u8(r + 7);
  IlsLayout layout = ils_layout(flags);
  std::string name = read_file_text(run.in, r + layout.name_at + 6, ils.name_length, kIlsNameMax);
  std::string ident = decode_ident(run.in.u32(r + 0x20), kIlsIdentBias);

  run.out.print<"\t\t\t<Ils lat=\"%s\" lon=\"%s\"\n">(format_latlon(sw, ils.lat), format_latlon(sw, ils.lon));
  run.out.print<"\t\t\t\talt=%s heading=\"%.2lf\"\n">(format_altitude_mm(sw, run.in.s32(r + 0x10)), ils.heading);
  std::uint32_t end = run.in.u8(r + 0x2E) >> 4;
  run.out.print<"\t\t\t\tfrequency=\"%.3lf\" end=\"%s\" backCourse=\"%s\"\n">(
      run.in.s32(r + 0x14) * 0.000001, table_word(kEndWords, 2, end), BooleanWords[(flags & 0x04) ? 1 : 0]);
  double magvar = corrected_magvar(run.in.f32(r + 0x1C));
  run.out.print<"\t\t\t\trange=%s magvar=\"%.2lf\" ident=\"%s\" width=\"%.2lf\"\n">(
      format_range_m(sw, run.in.f32(r + 0x18)), magvar, ident, static_cast<double>(run.in.f32(r + 0x34)));
  run.out.print<"\t\t\t\tname=">();
  write_quoted_text(run.out, name);
  if (!layout.glide_slope && !layout.dme) {
    run.out.print<" />\n">();
    return;
  }
  run.out.print<">\n">();
  if (layout.glide_slope) {
    std::uint64_t g = r + kIlsSubRecords;
    run.out.print<"\t\t\t\t<GlideSlope lat=\"%s\" lon=\"%s\"\n">(
        format_latlon(sw, decode_latitude(run.in.s32(g + 12))), format_latlon(sw, decode_longitude(run.in.s32(g + 8))));
    run.out.print<"\t\t\t\t\talt=%s pitch=\"%.2lf\" range=%s />\n">(format_altitude_mm(sw, run.in.s32(g + 16)),
                                                                    static_cast<double>(run.in.f32(g + 24)),
                                                                    format_range_m(sw, run.in.f32(g + 20)));
  }
  if (layout.dme) {
    std::uint64_t d = r + layout.dme_at;
    run.out.print<"\t\t\t\t<Dme lat=\"%s\" lon=\"%s\" alt=%s range=%s />\n">(
        format_latlon(sw, decode_latitude(run.in.s32(d + 12))), format_latlon(sw, decode_longitude(run.in.s32(d + 8))),
        format_altitude_mm(sw, run.in.s32(d + 16)), format_range_m(sw, run.in.f32(d + 20)));
  }
  run.out.print<"\t\t\t</Ils>\n">();
}

// The name's length inside an ILS record that holds its sub-records; a
// name record cut short or running past the ILS record is damage.
std::uint32_t ils_name_length(Run& run, std::uint64_t record, std::uint64_t record_size, std::uint64_t name_at) {
  std::uint64_t size = run.in.u32(record + name_at + 2);
  std::uint64_t room = record_size - name_at - 6;
  if (size < 6) {
    run.in.report_damage(record + name_at, "ILS name record of size 0x%llX is smaller than its header",
                         static_cast<unsigned long long>(size));
    return 0;
  }
  std::uint64_t length = size - 6;
  if (length > room) {
    run.in.report_damage(record + name_at, "ILS name of %llu bytes goes past the end of its ILS record",
                         static_cast<unsigned long long>(length));
    length = room;
  }
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(length, kIlsNameMax));
}

bool aligned(double a, double b) { return std::fabs(heading_difference(a, b)) < kAlignmentDegrees; }

}  // namespace

double heading_difference(double a, double b) {
  double d = b - a;
  if (std::fabs(d) < 180.0) return d;
  if (d == 180.0 || d == -180.0) return 180.0;
  if (d > 180.0) return 360.0 - d;
  if (d < -180.0) return -360.0 - d;
  return d;  // NaN
}

bool ils_serves_runway(double lat, double lon, double ils_heading, double runway_lat, double runway_lon,
                       double length, double runway_heading) {
  if (!(lat >= runway_lat - kBoxDegrees && lat <= runway_lat + kBoxDegrees)) return false;
  if (!(lon >= runway_lon - kBoxDegrees && lon <= runway_lon + kBoxDegrees)) return false;
  if (!(great_circle_distance(lat, lon, runway_lat, runway_lon) < kDistanceFactor * length)) return false;
  // Roughly the direction in which the ILS lies, seen from the runway
  // centre.
  double bearing = initial_bearing(lat, lon, runway_lat, runway_lon) + 180.0;
  if (bearing > 360.0) bearing -= 360.0;
  double reciprocal = runway_heading + 180.0;
  if (reciprocal > 360.0) reciprocal -= 360.0;
  if (!aligned(bearing, ils_heading)) return false;
  return aligned(bearing, runway_heading) || aligned(bearing, reciprocal);
}

namespace {

// The whole degree of a heading taken round the circle, or -1 for a value
// that no heading difference can bring within half a degree (NaN, infinity).
int heading_group(double heading) {
  double x = std::fmod(heading, 360.0);
  if (std::isnan(x)) return -1;
  if (x < 0) x += 360.0;
  return static_cast<int>(x) % 360;  // x lies in [0, 360] here
}

constexpr std::uint32_t kHeadingGroups = 360;
// Cells are numbered for whole degrees from -kCellLimit to kCellLimit - 1;
// a position beyond that (or NaN) has no cell.
constexpr double kCellLimit = 1 << 30;

bool has_cell(double degrees) { return degrees >= -kCellLimit && degrees < kCellLimit; }

std::uint64_t cell_coordinate(double degrees) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(degrees)) + (1 << 30));
}

// The numbered cells from that of `low` to that of `high`; false when
// there are none (NaN too).
bool cell_span(double low, double high, std::uint64_t* first, std::uint64_t* last) {
  if (!(low < kCellLimit && high >= -kCellLimit)) return false;
  *first = cell_coordinate(std::max(low, -kCellLimit));
  *last = cell_coordinate(std::min(high, kCellLimit - 1));
  return true;
}

std::uint64_t cell_of(std::uint64_t lat_cell, std::uint64_t lon_cell) { return lat_cell << 32 | lon_cell; }

}  // namespace

IlsIndex::IlsIndex(std::vector<IlsCandidate> candidates) : candidates_(std::move(candidates)) {
  entries_.reserve(candidates_.size());  // each page of a large index is touched once
  for (std::uint32_t i = 0; i < candidates_.size(); ++i) {
    const IlsCandidate& c = candidates_[i];
    int group = heading_group(c.heading);
    if (group < 0) continue;  // serves no runway
    if (has_cell(c.lat) && has_cell(c.lon)) {
      entries_.push_back(
          {cell_of(cell_coordinate(c.lat), cell_coordinate(c.lon)), static_cast<std::uint32_t>(group), i});
    } else {
      far_.push_back(i);
    }
  }
  // Sorted in place: a stable sort would take a second copy.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.cell != b.cell) return a.cell < b.cell;
    if (a.heading_group != b.heading_group) return a.heading_group < b.heading_group;
    return a.candidate < b.candidate;
  });
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    if (cells_.empty() || cells_.back().cell != entries_[i].cell) cells_.push_back({entries_[i].cell, i, i});
    cells_.back().end = i + 1;
  }
}

// A match needs |heading_difference| below half a degree between the
// bearing and the ILS heading and between the bearing and one runway
// heading; each is at least the angle round the circle, so the ILS
// heading lies within one degree of that runway heading: in its own group
// or a neighbour (two on each side, so rounding never loses a match).
// The box test uses runway_lat - 0.5 and + 0.5 as computed here, so the
// cells from that of the one to that of the other hold every ILS in it.
std::vector<const IlsCandidate*> IlsIndex::matches(double runway_lat, double runway_lon, double length,
                                                   double runway_heading) const {
  std::vector<const IlsCandidate*> found;
  int group = heading_group(runway_heading);
  if (group < 0) return found;
  auto add_if_serving = [&](const IlsCandidate& c) {
    if (ils_serves_runway(c.lat, c.lon, c.heading, runway_lat, runway_lon, length, runway_heading)) found.push_back(&c);
  };
  for (std::uint32_t i : far_) add_if_serving(candidates_[i]);
  std::uint64_t lat_first = 0, lat_last = 0, lon_first = 0, lon_last = 0;
  if (cell_span(runway_lat - kBoxDegrees, runway_lat + kBoxDegrees, &lat_first, &lat_last) &&
      cell_span(runway_lon - kBoxDegrees, runway_lon + kBoxDegrees, &lon_first, &lon_last)) {
    // The heading groups near either end, as ranges that do not wrap.
    HeadingRange ranges[4];
    int range_count = 0;
    for (std::uint32_t end : {0u, 180u}) {
      std::uint32_t first = (static_cast<std::uint32_t>(group) + end + kHeadingGroups - 2) % kHeadingGroups;
      std::uint32_t last = first + 4;
      if (last < kHeadingGroups) {
        ranges[range_count++] = {first, last};
      } else {
        ranges[range_count++] = {first, kHeadingGroups - 1};
        ranges[range_count++] = {0, last - kHeadingGroups};
      }
    }
    // The cells of one row of latitude lie side by side in cells_.
    for (std::uint64_t lat_cell = lat_first; lat_cell <= lat_last; ++lat_cell) {
      const std::uint64_t row_last = cell_of(lat_cell, lon_last);
      auto cell = std::lower_bound(cells_.begin(), cells_.end(), cell_of(lat_cell, lon_first),
                                   [](const CellRange& r, std::uint64_t c) { return r.cell < c; });
      for (; cell != cells_.end() && cell->cell <= row_last; ++cell) {
        const auto cell_begin = entries_.begin() + cell->begin, cell_end = entries_.begin() + cell->end;
        for (int r = 0; r < range_count; ++r) {
          auto it = std::lower_bound(cell_begin, cell_end, ranges[r].first,
                                     [](const Entry& e, std::uint32_t g) { return e.heading_group < g; });
          for (; it != cell_end && it->heading_group <= ranges[r].last; ++it)
            add_if_serving(candidates_[it->candidate]);
        }
      }
    }
  }
  std::sort(found.begin(), found.end(),
            [](const IlsCandidate* a, const IlsCandidate* b) { return a->list_position < b->list_position; });
  return found;
}

IlsIndex build_ils_index(Run& run) {
  std::vector<IlsCandidate> candidates;
  std::size_t count = 0;
  for (const ListNode* node = run.collections.ils_list.head; node; node = node->next) ++count;
  candidates.reserve(count);
  std::uint32_t position = 0;
  for (const ListNode* node = run.collections.ils_list.head; node; node = node->next, ++position) {
    std::uint64_t r = node->record_offset;
    if (!run.in.contains(r, kNestedHeaderSize)) {
      run.in.report_damage(r, "an ILS record header goes past the end of the file");
      continue;
    }
    std::uint64_t size = run.in.u32(r + 2);
    IlsLayout layout = ils_layout(run.in.u8(r + 7));
    if (!record_fits(run, "ILS record", r, size, layout.name_at + kNestedHeaderSize, run.in.size())) continue;
    IlsCandidate c;
    c.lat = decode_latitude(run.in.s32(r + 0x0C));
    c.lon = decode_longitude(run.in.s32(r + 0x08));
    c.heading = run.in.f32(r + 0x30);
    c.list_position = position;
    c.record_offset = node->record_offset;
    c.name_length = ils_name_length(run, r, size, layout.name_at);
    candidates.push_back(c);
  }
  return IlsIndex(std::move(candidates));
}

// An ILS that lines up with several runways is written under each, but a
// file can stack any number of runways on one spot: past this many, an
// ILS is damage and is not written again.
constexpr std::uint8_t kMostRunwaysPerIls = 8;

void attach_ils(Run& run, double lat, double lon, double length, double heading) {
  if (!run.collections.ils_list.head) return;
  AirportLookups& lookups = airport_lookups(run);
  for (const IlsCandidate* ils : lookups.ils.matches(lat, lon, length, heading)) {
    if (lookups.ils_writes.size() <= ils->list_position) lookups.ils_writes.resize(ils->list_position + std::size_t{1});
    std::uint8_t& writes = lookups.ils_writes[ils->list_position];
    if (writes == kMostRunwaysPerIls) {
      run.in.report_damage(ils->record_offset, "the ILS lines up with more than %u runways; it is not written again",
                           unsigned{kMostRunwaysPerIls});
      ++writes;  // reported once
    }
    if (writes > kMostRunwaysPerIls) continue;
    ++writes;
    write_ils(run, *ils);
  }
}
