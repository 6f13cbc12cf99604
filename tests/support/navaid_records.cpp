/*
 * Lays out navigation-aid records byte by byte from plain structs, and the catalogue text that
 * goes with them. The record builders write a zero size at +2 and fill it in last, once the
 * appended sub-records or lists have settled the length. A size override, where a struct has one,
 * changes just the stored number.
 */
#include "tests/support/navaid_records.h"

#include <cstdio>

namespace {

// Record and sub-record ids are not examined by the decoder.
constexpr std::uint32_t kVorRecordId = 0x13;
constexpr std::uint32_t kNdbRecordId = 0x17;
constexpr std::uint32_t kMarkerRecordId = 0x18;
constexpr std::uint32_t kWaypointRecordId = 0x22;
constexpr std::uint32_t kNameListRecordId = 0x27;
constexpr std::uint32_t kGlideSlopeId = 0x15;
constexpr std::uint32_t kDmeId = 0x16;
constexpr std::uint32_t kNameId = 0x19;

// u16 id, u32 size, then the name bytes, not terminated.
Bytes name_subrecord(const std::string& name, std::optional<std::int32_t> size) {
  Bytes b;
  // The 6 covers the id and size fields, so "ABC" stores 9; an override leaves the name bytes as
  // they are.
  b.u16(kNameId).s32(size.value_or(static_cast<std::int32_t>(6 + name.size()))).text(name);
  return b;
}

// 24 bytes: u16 id, u32 size, 2 unused, lon, lat, alt, range.
Bytes dme_subrecord(double lat, double lon, std::int32_t alt_mm, float range_m) {
  Bytes b;
  b.u16(kDmeId).u32(24).zeros(2).u32(pack_lon(lon)).u32(pack_lat(lat)).s32(alt_mm).f32(range_m);
  return b;
}

// Sets the record size at +2 unless the case gives its own.
Bytes finish(Bytes b, std::optional<std::uint32_t> size) {
  b.set_u32(2, size.value_or(static_cast<std::uint32_t>(b.size())));
  return b;
}

void route_end(Bytes& b, const RouteEnd& end) {
  b.u32(pack_ident(end.ident, 0x45)).u32(pack_region(end.region)).f32(end.altitude_minimum);
}

// n words the decoder skips (here each name's offset from the first
// name), then the names, zero-terminated.
Bytes name_list(const std::vector<std::string>& names) {
  Bytes words, text;
  for (const std::string& name : names) {
    // Taken before the name is added: {"AB", "C"} gives the words 0 and 3, then 5 text bytes. An
    // empty list adds nothing.
    words.u32(static_cast<std::uint32_t>(text.size()));
    text.text(name, true);
  }
  return words.append(text);
}

}  // namespace

Bytes vor_record(const VorRecord& r) {
  Bytes b;
  b.u16(kVorRecordId).u32(0).u8(r.kind).u8(r.flags);
  b.u32(pack_lon(r.lon)).u32(pack_lat(r.lat)).s32(r.alt_mm).s32(r.frequency_hz).f32(r.range_m).f32(r.magvar);
  b.u32(pack_ident(r.ident, 0x42)).u32(pack_region(r.region));
  // The name has no fixed place: it starts at 0x28 without a DME, at 0x40 with one.
  if (r.flags >= 0x10) b.append(dme_subrecord(r.dme_lat, r.dme_lon, r.dme_alt_mm, r.dme_range_m));
  b.append(name_subrecord(r.name, r.name_size));
  return finish(b, r.size);
}

Bytes ils_record(const IlsRecord& r) {
  Bytes b;
  b.u16(kVorRecordId).u32(0).u8(4).u8(r.flags);
  b.u32(pack_lon(r.lon)).u32(pack_lat(r.lat)).s32(r.alt_mm).s32(r.frequency_hz).f32(r.range_m).f32(r.magvar);
  b.u32(pack_ident(r.ident, 0x42)).u32(pack_region(r.region));
  b.zeros(6).u8(r.end << 4).u8(0).f32(r.heading).f32(r.width);
  // Both bits are needed, as 0x04 alone is a back course. Flags 0x1C put the glide slope at 0x38,
  // the DME at 0x54 and the name at 0x6C.
  if ((r.flags & 0x0C) == 0x0C) {
    b.u16(kGlideSlopeId).u32(28).zeros(2);
    b.u32(pack_lon(r.gs_lon)).u32(pack_lat(r.gs_lat)).s32(r.gs_alt_mm).f32(r.gs_range_m).f32(r.gs_pitch);
  }
  if (r.flags & 0x10) b.append(dme_subrecord(r.dme_lat, r.dme_lon, r.dme_alt_mm, r.dme_range_m));
  b.append(name_subrecord(r.name, r.name_size));
  return finish(b, r.size);
}

Bytes ndb_record(const NdbRecord& r) {
  Bytes b;
  // The kind takes both bytes that a VOR record splits into kind and flags; the frequency precedes
  // the position.
  b.u16(kNdbRecordId).u32(0).u16(r.kind).s32(r.frequency_hz);
  b.u32(pack_lon(r.lon)).u32(pack_lat(r.lat)).s32(r.alt_mm).f32(r.range_m).f32(r.magvar);
  b.u32(pack_ident(r.ident, 0x43)).u32(pack_region(r.region));
  b.append(name_subrecord(r.name, r.name_size));
  return finish(b, r.size);
}

Bytes marker_record(const MarkerRecord& r) {
  Bytes b;
  b.u16(kMarkerRecordId).u32(0).u8(r.heading_byte).u8(r.kind);
  b.u32(pack_lon(r.lon)).u32(pack_lat(r.lat)).s32(r.alt_mm).u32(r.ident_word).u32(r.region_word);
  return finish(b, r.size);
}

Bytes waypoint_record(const WaypointRecord& r) {
  Bytes b;
  b.u16(kWaypointRecordId).u32(0).u8(r.kind).u8(r.route_byte);
  b.u32(pack_lon(r.lon)).u32(pack_lat(r.lat)).f32(r.magvar);
  b.u32(pack_ident(r.ident, 0x45)).u32(pack_region(r.region));
  if (r.route_byte != 0) {
    b.u8(r.route_kind);
    // The cut keeps the unsigned 8 - size() from wrapping; a full 8-byte name has no terminator.
    // With its route entry the record takes 61 bytes.
    std::string name = r.route_name.substr(0, 8);
    b.text(name).zeros(8 - name.size());
    route_end(b, r.next);
    route_end(b, r.previous);
  }
  return finish(b, r.size);
}

Bytes name_list_record(const NameListRecord& r) {
  const std::vector<std::string>* lists[] = {&r.regions, &r.countries, &r.states, &r.cities, &r.airports};
  Bytes header;
  header.u16(kNameListRecordId).u32(0);
  for (const auto* list : lists) header.u16(static_cast<std::uint32_t>(list->size()));
  header.u16(static_cast<std::uint32_t>(r.index.size()));
  Bytes body;
  std::uint32_t at = kNameListHeaderSize;
  for (const auto* list : lists) {
    // Counts from the record start, so it must be read before the append. Regions {"AB", "C"} lie
    // at 0x2A and the countries at 0x37; an empty list shares the next offset.
    header.u32(at + static_cast<std::uint32_t>(body.size()));
    body.append(name_list(*list));
  }
  header.u32(at + static_cast<std::uint32_t>(body.size()));
  for (const NameIndexEntry& e : r.index) {
    // The masks keep large positions out of neighbouring bits: region 3, country 2, state 5 give
    // 0x500203, while region 16 is stored as 0.
    body.u32((e.region & 0xF) | (e.country & 0xF) << 8 | (e.state & 0xFF) << 20);
    body.u16(e.city).zeros(2).u32(e.ident).zeros(8);
  }
  header.append(body);
  header.set_u32(2, static_cast<std::uint32_t>(header.size()));
  return header;
}

std::string catalogue_key(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) {
  // 32 digits and the terminator need 33 bytes; a word of 1 prints as 00000001.
  char text[40];
  std::snprintf(text, sizeof text, "%.8x%.8x%.8x%.8x", w0, w1, w2, w3);
  return text;
}

std::string catalogue_text(const std::vector<CatalogueEntry>& entries) {
  std::string text;
  for (const CatalogueEntry& e : entries) text += e.key + "," + e.name + "\r\n";
  return text;
}
