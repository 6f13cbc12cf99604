// Builders for the airport section: the airport record and one function
// per kind of sub-record, with the fields named as in the file format.
// Sizes and counts are filled in; tests that need damaged records patch
// the bytes afterwards.
#ifndef TESTS_AIRPORT_RECORDS_H
#define TESTS_AIRPORT_RECORDS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bgl_builder.h"

inline constexpr std::uint32_t kFs2004AirportId = 0x0003;

// A position in degrees.
struct LatLon {
  double lat = 0;
  double lon = 0;
};

// The airport record with its optional DeleteAirport record, its name
// record and its sub-records.
struct AirportFields {
  std::string ident;
  std::string name;
  LatLon position;
  std::int32_t alt_mm = 0;
  bool tower = false;  // false: the three tower words are 0
  LatLon tower_position;
  std::int32_t tower_alt_mm = 0;
  float magvar = 0;
  std::uint32_t services = 0;
  std::vector<Bytes> delete_airport;  // at most one, placed before the name
  std::vector<Bytes> subrecords;
  // FS2004 writes 0x0003; later simulator generations write other ids
  // (0x003C, 0x0056, 0x00AB ...) for records the decoder steps over.
  std::uint32_t record_id = kFs2004AirportId;
};
Bytes airport_record(const AirportFields& a);
// An airport record of a later simulator generation laid out its own way:
// the id, the size, then `body` as given.
Bytes other_generation_airport_record(std::uint32_t id, const Bytes& body);
// The airport's name record: u16 id, u32 size, the name bytes as given.
Bytes airport_name_record(const std::string& name);

// --- Runways ---
struct RunwayFields {
  std::uint32_t surface = 0;
  std::uint32_t number = 0;
  std::uint32_t designator = 0;
  LatLon center;
  std::int32_t alt_mm = 0;
  float length = 0;
  float width = 0;
  float heading = 0;
  float pattern_altitude = 0;
  std::uint32_t markings = 0;
  std::uint32_t lights = 0;
  std::uint32_t pattern = 0;
  std::vector<Bytes> nested;
};
Bytes runway_record(const RunwayFields& r);

// Offset threshold (ids 5, 6), blast pad (7, 8), overrun (9, 10).
struct RunwayExtensionFields {
  std::uint32_t id = 5;
  std::uint32_t surface = 0;
  float length = 0;
  float width = 0;
};
Bytes runway_extension_record(const RunwayExtensionFields& e);

// VASI, ids 11 (primary left) to 14 (secondary right).
struct VasiFields {
  std::uint32_t id = 11;
  std::uint32_t type = 0;
  float bias_x = 0;
  float bias_z = 0;
  float spacing = 0;
  float pitch = 0;
};
Bytes vasi_record(const VasiFields& v);

// Approach lights, ids 15 (primary) and 16 (secondary).
struct ApproachLightsFields {
  std::uint32_t id = 15;
  std::uint32_t flags = 0;  // bit 7 touchdown, 6 REIL, 5 end lights, 0-4 system
  std::uint32_t strobes = 0;
};
Bytes approach_lights_record(const ApproachLightsFields& a);

// --- Starts, helipads, frequencies ---
struct StartFields {
  std::uint32_t number = 0;
  std::uint32_t type = 0;
  std::uint32_t designator = 0;
  LatLon position;
  std::int32_t alt_mm = 0;
  float heading = 0;
};
Bytes start_record(const StartFields& s);

struct HelipadFields {
  std::uint32_t surface = 0;
  std::uint32_t kind = 0;  // bit 5 closed, bit 4 transparent, the rest the type
  LatLon position;
  std::int32_t alt_mm = 0;
  float length = 0;
  float width = 0;
  float heading = 0;
};
Bytes helipad_record(const HelipadFields& h);

struct ComFields {
  std::uint32_t type = 0;
  std::int32_t frequency_hz = 0;
  std::string name;  // stored as given, without a terminator
};
Bytes com_record(const ComFields& c);

// --- Taxiway network ---
struct TaxiwayPointFields {
  std::uint32_t type = 1;
  std::uint32_t orientation = 0;
  LatLon position;
};
// `count` defaults to the number of points.
Bytes taxiway_points_record(const std::vector<TaxiwayPointFields>& points, int count = -1);

struct TaxiwayParkingFields {
  std::uint32_t push_back = 0;  // bits 6-7 of the first byte
  std::uint32_t name = 0;       // bits 0-5
  std::uint32_t type = 0;
  std::uint32_t number = 0;
  float radius = 0;
  float heading = 0;
  LatLon position;
  std::vector<std::string> airline_codes;  // up to 4 characters each
};
Bytes taxiway_parkings_record(const std::vector<TaxiwayParkingFields>& parkings, int count = -1);

struct TaxiwayPathFields {
  std::uint32_t type = 1;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t designator = 0;
  bool draw_surface = false;
  bool draw_detail = false;
  std::uint32_t number_or_name = 0;
  std::uint32_t lines = 0;
  std::uint32_t surface = 0;
  float width = 0;
  std::int32_t weight_limit = 0;
};
Bytes taxiway_paths_record(const std::vector<TaxiwayPathFields>& paths, int count = -1);

Bytes taxi_names_record(const std::vector<std::string>& names, int count = -1);

// --- Aprons ---
Bytes apron_record(std::uint32_t surface, const std::vector<LatLon>& vertices);
// The id-0x30 record whose byte 7 holds an apron's drawing flags.
Bytes apron_follower_record(std::uint32_t flags);
Bytes apron_edge_lights_record(const std::vector<LatLon>& vertices);

// --- Approaches ---
// A fix word: bits 0-3 its type, the whole word the packed ident (bias 64
// plus the type).
std::uint32_t pack_fix(std::uint32_t type, const std::string& ident);

struct LegFields {
  std::uint32_t type = 18;  // TF
  std::uint32_t altitude_descriptor = 0;
  std::uint32_t turn = 0;
  std::uint32_t flags = 0;  // bit 0 true course, 1 time, 2 fly over
  std::uint32_t fix = 0;
  std::string fix_region;
  std::uint32_t recommended = 0;
  std::string recommended_region;
  float theta = 0;
  float rho = 0;
  float course = 0;
  float time_or_distance = 0;
  float altitude1 = 0;
  float altitude2 = 0;
};
// ids 0x2D approach legs, 0x2E missed-approach legs, 0x2F transition legs.
Bytes legs_record(std::uint32_t id, const std::vector<LegFields>& legs);

struct TransitionFields {
  std::uint32_t type = 1;  // 2 DME arc
  std::uint32_t fix = 0;
  std::string fix_region;
  float altitude = 0;
  std::string dme_ident;  // DME arc only
  std::string dme_region;
  std::int32_t radial = 0;
  float distance = 0;
  std::vector<Bytes> nested;
};
Bytes transition_record(const TransitionFields& t);

struct ApproachFields {
  std::uint32_t suffix = 0;
  std::uint32_t runway = 0;
  std::uint32_t type = 4;
  std::uint32_t designator = 0;
  bool gps_overlay = false;
  std::uint32_t fix = 0;
  std::string fix_region;
  float altitude = 0;
  float heading = 0;
  float missed_altitude = 0;
  std::vector<Bytes> nested;
};
Bytes approach_record(const ApproachFields& a);

// --- DeleteAirport ---
struct DeleteRunwayFields {
  std::uint32_t surface = 0;
  std::uint32_t number = 0;
  std::uint32_t designator = 0;
};
struct DeleteStartFields {
  std::uint32_t number = 0;
  std::uint32_t designator = 0;
  std::uint32_t type = 0;
};
struct DeleteFrequencyFields {
  std::uint32_t type = 0;
  std::uint32_t frequency_hz = 0;
};
struct DeleteAirportFields {
  std::uint32_t flags = 0;
  std::vector<DeleteRunwayFields> runways;
  std::vector<DeleteStartFields> starts;
  std::vector<DeleteFrequencyFields> frequencies;
};
Bytes delete_airport_record(const DeleteAirportFields& d);

// The position at `distance` metres from `from` along `bearing` degrees
// (on the decoder's sphere), to place an ILS on a runway's centre line.
LatLon point_along(LatLon from, double bearing, double distance);

#endif
