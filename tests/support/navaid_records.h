// Builders for the navigation-aid records, the name-list record and the
// object-name catalogue text.  Each takes a struct whose fields read like
// the record's layout; leave out what a case does not need.
#ifndef TESTS_NAVAID_RECORDS_H
#define TESTS_NAVAID_RECORDS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/bgl_builder.h"

// VOR/ILS section (0x13), kinds 1, 2, 3, 5 (and any other but 4).  A DME
// sub-record is laid out when flags >= 0x10, the name sub-record after it.
struct VorRecord {
  std::uint32_t kind = 1;      // 1 TERMINAL, 2 LOW, 3 HIGH, 5 VOT
  std::uint32_t flags = 0x01;  // 0x01 VOR, 0x10 DME only, 0x11 VOR-DME
  double lat = 0.0;
  double lon = 0.0;
  std::int32_t alt_mm = 0;
  std::int32_t frequency_hz = 0;
  float range_m = 0.0f;
  float magvar = 0.0f;
  std::string ident;
  std::string region;
  std::string name;
  double dme_lat = 0.0;
  double dme_lon = 0.0;
  std::int32_t dme_alt_mm = 0;
  float dme_range_m = 0.0f;
  // Overrides for damaged records: the record size and the name
  // sub-record size as stored (otherwise computed).
  std::optional<std::uint32_t> size;
  std::optional<std::int32_t> name_size;
};
Bytes vor_record(const VorRecord& r);

// ILS record of the VOR/ILS section (kind 4).  flags: 0x04 back course,
// 0x0C glide slope present (back course bit included), 0x10 DME present.
// The glide slope sub-record comes at 0x38, then the DME, then the name.
struct IlsRecord {
  std::uint32_t flags = 0;
  double lat = 0.0;
  double lon = 0.0;
  std::int32_t alt_mm = 0;
  std::int32_t frequency_hz = 0;
  float range_m = 0.0f;
  float magvar = 0.0f;
  std::string ident;
  std::string region;
  std::uint32_t end = 0;  // 0 primary, 1 secondary: the high 4 bits of byte 0x2E
  float heading = 0.0f;
  float width = 0.0f;
  double gs_lat = 0.0;
  double gs_lon = 0.0;
  std::int32_t gs_alt_mm = 0;
  float gs_range_m = 0.0f;
  float gs_pitch = 0.0f;
  double dme_lat = 0.0;
  double dme_lon = 0.0;
  std::int32_t dme_alt_mm = 0;
  float dme_range_m = 0.0f;
  std::string name;
  std::optional<std::uint32_t> size;
  std::optional<std::int32_t> name_size;
};
Bytes ils_record(const IlsRecord& r);

// NDB section (0x17).
struct NdbRecord {
  std::uint32_t kind = 1;  // 0 COMPASS_POINT, 1 MH, 2 H, 3 HH
  std::int32_t frequency_hz = 0;
  double lat = 0.0;
  double lon = 0.0;
  std::int32_t alt_mm = 0;
  float range_m = 0.0f;
  float magvar = 0.0f;
  std::string ident;
  std::string region;
  std::string name;
  std::optional<std::uint32_t> size;
  std::optional<std::int32_t> name_size;
};
Bytes ndb_record(const NdbRecord& r);

// Marker section (0x18).  ident_word and region_word are stored as they
// are (pack them with pack_ident(text, 0x47) and pack_region).
struct MarkerRecord {
  std::uint32_t heading_byte = 0;  // 255 = 360 degrees
  std::uint32_t kind = 0;          // 0 INNER, 1 MIDDLE, 2 OUTER, 3 BACKCOURSE
  double lat = 0.0;
  double lon = 0.0;
  std::int32_t alt_mm = 0;
  std::uint32_t ident_word = 0;
  std::uint32_t region_word = 0;
  std::optional<std::uint32_t> size;
};
Bytes marker_record(const MarkerRecord& r);

// The waypoint at one end of a route segment.
struct RouteEnd {
  std::string ident;  // empty: none (ident field 0)
  std::string region;
  float altitude_minimum = 0.0f;
};

// Waypoint section (0x22).  A route entry is laid out when route_byte is
// not 0.
struct WaypointRecord {
  std::uint32_t kind = 1;  // 0 " ", 1 NAMED, 2 UNNAMED, 3 VOR, 4 NDB, 5 OFFROUTE, 6 IAF, 7 FAF
  std::uint32_t route_byte = 0;
  double lat = 0.0;
  double lon = 0.0;
  float magvar = 0.0f;
  std::string ident;
  std::string region;
  std::uint32_t route_kind = 1;  // 0 " ", 1 VICTOR, 2 JET, 3 BOTH
  std::string route_name;        // up to 8 bytes, stored as they are
  RouteEnd next;
  RouteEnd previous;
  std::optional<std::uint32_t> size;
};
Bytes waypoint_record(const WaypointRecord& r);

// One airport index entry of a name list: positions into the sorted
// region, country, state and city tables, and the packed airport ident
// (pack_ident(text, 0x41)), compared with the airport record's ident word.
struct NameIndexEntry {
  std::uint32_t region = 0;   // bits 0-3 of the packed word
  std::uint32_t country = 0;  // bits 8-11
  std::uint32_t state = 0;    // bits 20-27
  std::uint32_t city = 0;     // u16
  std::uint32_t ident = 0;
};

// Name-list section (0x27): one record with its lists in the order
// regions, countries, states, cities, airports, then the index.
struct NameListRecord {
  std::vector<std::string> regions;
  std::vector<std::string> countries;
  std::vector<std::string> states;
  std::vector<std::string> cities;
  std::vector<std::string> airports;
  std::vector<NameIndexEntry> index;
};
Bytes name_list_record(const NameListRecord& r);

// Field positions of the name-list record header, for damage tests.
inline constexpr std::size_t kNameListRegionCount = 0x06;
inline constexpr std::size_t kNameListIndexCount = 0x10;
inline constexpr std::size_t kNameListRegionOffset = 0x12;
inline constexpr std::size_t kNameListIndexOffset = 0x26;
inline constexpr std::size_t kNameListHeaderSize = 0x2A;

// The catalogue key of an object identifier stored as these four words:
// 32 lower-case hexadecimal digits, as the object writers look it up.
std::string catalogue_key(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3);

struct CatalogueEntry {
  std::string key;
  std::string name;
};

// "objfile.txt" text: one "key,name" line per entry, each ended by CR LF.
std::string catalogue_text(const std::vector<CatalogueEntry>& entries);

#endif
