#include "vexor/airports/taxiway_signs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "vexor/airports/airport_words.h"
#include "vexor/geo.h"
#include "vexor/run.h"
#include "vexor/scenery/scenery_writers.h"
#include "vexor/sections.h"
#include "vexor/text.h"

namespace {

// Taxiway-sign object (a scenery object of kind 5):
//   0x02  u16  record size
//   0x04  u32  longitude, packed
//   0x08  u32  latitude, packed
//   0x1C  s32  number of sign entries
//   0x20  ...  sign entries
// Sign entry, starting on an even file offset:
//   0   f32   east offset in metres from the object's position
//   4   f32   north offset in metres
//   8   u16   heading, 65535 = 360 degrees
//   10  u8    size number (SIZEn)
//   11  u8    justification (side word)
//   12  text  label, zero-terminated
constexpr std::uint64_t kSignObjectSize = 0x20;
constexpr std::uint64_t kSignEntryFixed = 12;

// An airport takes a sign inside this box and distance.
constexpr double kBoxDegrees = 0.5;
constexpr double kTakeDistance = 6000.0;

}  // namespace

// The signs of SignList by the 1/8-degree cell of their position, so that
// an airport looks only at the cells near it.  Nodes are added as the
// list grows; taken ones are dropped from their cells as they are met.
struct TaxiwaySignIndex {
  struct Sign {
    std::uint64_t order;  // place in SignList
    ListNode* node;
    double lat;
    double lon;
  };
  std::unordered_map<std::uint64_t, std::vector<Sign>> cells;
  const ListNode* last = nullptr;
  std::uint64_t count = 0;
};

namespace {

constexpr double kCellsPerDegree = 8.0;  // a power of two: cell numbers are exact

std::int32_t cell_of(double degrees) { return double_to_s32(std::floor(degrees * kCellsPerDegree)); }

std::uint64_t cell_key(std::int32_t lat_cell, std::int32_t lon_cell) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(lat_cell)) << 32 |
         static_cast<std::uint32_t>(lon_cell);
}

void index_new_signs(Run& run, TaxiwaySignIndex& index) {
  ListNode* node = index.last ? index.last->next : run.collections.sign_list.head;
  for (; node; node = node->next) {
    double lat = decode_latitude(run.in.s32(std::uint64_t{node->record_offset} + 0x08));
    double lon = decode_longitude(run.in.s32(std::uint64_t{node->record_offset} + 0x04));
    index.cells[cell_key(cell_of(lat), cell_of(lon))].push_back({index.count++, node, lat, lon});
    index.last = node;
  }
}

TaxiwaySignIndex& sign_index(Run& run) {
  if (!run.sign_index) run.sign_index = std::make_shared<TaxiwaySignIndex>();
  index_new_signs(run, *run.sign_index);
  return *run.sign_index;
}

// How far in latitude and longitude a sign the airport takes can lie.  On
// the sphere a point less than 6000 m away is less than 0.054 degrees of
// latitude away, and (by the haversine identity) less than the longitude
// window below; near the poles, and for positions beyond them, only the
// 0.5-degree box bounds the search.  Both windows carry a margin, so the
// exact test alone decides.
struct SearchWindow {
  double lat;
  double lon;
};

SearchWindow search_window(double lat) {
  if (std::fabs(lat) > 89.4) return {kBoxDegrees, kBoxDegrees};
  const double lat_window = 0.06;
  double cos_product = std::cos(lat * kRadiansPerDegree) * std::cos((std::fabs(lat) + lat_window) * kRadiansPerDegree);
  double ratio = std::sin(kTakeDistance / (2.0 * kEarthRadius)) / std::sqrt(cos_product);
  double lon_window = 2.0 * std::asin(std::min(1.0, ratio)) * kDegreesPerRadian * 1.01 + 1e-6;
  return {lat_window, std::min(kBoxDegrees, lon_window)};
}

// The exact rule: inside the 0.5-degree box and less than 6000 m away.
bool airport_takes(double lat, double lon, const TaxiwaySignIndex::Sign& sign) {
  return std::fabs(lat - sign.lat) < kBoxDegrees && std::fabs(lon - sign.lon) < kBoxDegrees &&
         great_circle_distance(lat, lon, sign.lat, sign.lon) < kTakeDistance;
}

// The pending signs of the cells around the airport, in SignList order.
std::vector<TaxiwaySignIndex::Sign> pending_signs_near(TaxiwaySignIndex& index, double lat, double lon) {
  SearchWindow w = search_window(lat);
  const double margin = 1e-9;
  std::vector<TaxiwaySignIndex::Sign> found;
  for (std::int32_t a = cell_of(lat - w.lat - margin), a_end = cell_of(lat + w.lat + margin); a <= a_end; ++a) {
    for (std::int32_t o = cell_of(lon - w.lon - margin), o_end = cell_of(lon + w.lon + margin); o <= o_end; ++o) {
      auto cell = index.cells.find(cell_key(a, o));
      if (cell == index.cells.end()) continue;
      std::vector<TaxiwaySignIndex::Sign>& signs = cell->second;
      std::erase_if(signs, [](const TaxiwaySignIndex::Sign& s) { return !s.node->pending; });
      found.insert(found.end(), signs.begin(), signs.end());
    }
  }
  std::sort(found.begin(), found.end(),
            [](const TaxiwaySignIndex::Sign& x, const TaxiwaySignIndex::Sign& y) { return x.order < y.order; });
  return found;
}

void write_sign_entry(Run& run, std::uint64_t entry, const SignPosition& object, const FileText& label) {
  float east = run.in.f32(entry);
  float north = run.in.f32(entry + 4);
  if (!run.switches.quiet) {
    // "TaxiwaySign x: %.4f, y: %.4f", made on the stack.
    static constexpr char kEast[] = "TaxiwaySign x: ", kNorth[] = ", y: ";
    char label[sizeof kEast + sizeof kNorth + 2 * kNumberTextMax];
    char* p = label;
    std::memcpy(p, kEast, sizeof kEast - 1);
    p = write_fixed_at_precision<4>(p + sizeof kEast - 1, static_cast<double>(east));
    std::memcpy(p, kNorth, sizeof kNorth - 1);
    p = write_fixed_at_precision<4>(p + sizeof kNorth - 1, static_cast<double>(north));
    *p = '\0';
    write_record_comment(run, label, entry);
  }
  SignPosition at = offset_position(object.lat, object.lon, east, north);
  run.out.print<"\t\t<TaxiwaySign lat=\"%s\" lon=\"%s\" ">(format_latlon(run.switches, at.lat),
                                                           format_latlon(run.switches, at.lon));
  run.out.print<"heading=\"%.2f\"\n">(run.in.u16(entry + 8) * 360.0 / 65535.0);
  run.out.print<"\t\t\tsize=\"SIZE%d\" ">(run.in.u8(entry + 10));
  run.out.print<"justification=\"%s\" ">(side_word(run.in.u8(entry + 11)));
  run.out.print<"label=\"">();
  write_sign_label_text(run.out, label.bytes, label.length);
  run.out.print<"\" />\n">();
}

}  // namespace

void attach_taxiway_signs(Run& run, double lat, double lon, SignOffer& offer) {
  // No position is inside the box of an airport at NaN or infinity.
  if (!std::isfinite(lat) || !std::isfinite(lon) || !run.collections.sign_list.head) return;
  // The signs still pending near the airport are those it did not take.
  if (offer.made && offer.last == run.collections.sign_list.tail) return;
  offer = {true, run.collections.sign_list.tail};
  TaxiwaySignIndex& index = sign_index(run);
  for (const TaxiwaySignIndex::Sign& sign : pending_signs_near(index, lat, lon)) {
    if (!airport_takes(lat, lon, sign)) continue;
    sign.node->pending = 0;
    write_taxiway_signs(run, sign.node->record_offset);
  }
}

// Entries and labels are read inside the object's record: an entry that
// does not fit ends the object, a label without its zero is cut at the
// record's end.
void write_taxiway_signs(Run& run, std::uint64_t offset) {
  std::uint16_t size = run.in.u16(offset + 2);
  if (!record_fits(run, "taxiway sign object", offset, size, kSignObjectSize, run.in.size())) return;
  std::uint64_t end = offset + size;
  SignPosition object{decode_latitude(run.in.s32(offset + 0x08)), decode_longitude(run.in.s32(offset + 0x04))};
  std::int32_t count = run.in.s32(offset + 0x1C);
  std::uint64_t entry = offset + kSignObjectSize;
  for (std::int32_t i = 0; i < count; ++i) {
    if (entry > end || end - entry < kSignEntryFixed) {
      run.in.report_damage(entry, "taxiway sign entry %d of %d goes past the end of its object", i + 1, count);
      return;
    }
    FileText label = read_terminated_text(run, "taxiway sign label", entry + kSignEntryFixed, end, ~0ull);
    write_sign_entry(run, entry, object, label);
    if (label.cut) return;
    entry += kSignEntryFixed + label.length + 1;
    if (entry % 2) ++entry;
  }
}

SignPosition offset_position(double lat, double lon, double east, double north) {
  const double two_pi = 6.283185307178;
  double lat_r = lat * kRadiansPerDegree;
  double lon_r = lon * kRadiansPerDegree;
  double dx = east * 2.495321272613849e-8 * two_pi;   // over 40 075 000 m
  double dy = north * 2.4995625765491038e-8 * two_pi;  // over 40 007 000 m
  double delta = 0.0;
  double cos_lat = std::cos(lat_r);
  if (dx != 0.0 && !(cos_lat < 1e-6)) {
    double sin_lat = std::sin(lat_r);
    double t = (std::cos(dx) - sin_lat * sin_lat) / (cos_lat * cos_lat);
    if (t > 1.0)
      delta = 0.0;
    else if (t < -1.0)
      delta = 3.141592653589793;
    else
      delta = std::acos(t);
  }
  double new_lon = dx > 0.0 ? lon_r + delta : lon_r - delta;
  return {(lat_r + dy) * kDegreesPerRadian, new_lon * kDegreesPerRadian};
}
