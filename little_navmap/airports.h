// The airports the export writes, read from the index's database.
//
// read_export_airports is the one place that decides what "the airport" of
// an ident is: the index's merged airport (merged_airport.h).  Its header
// is the definition in effect's (the highest-ranking one that no Exclude=
// line hides); its parts come from every definition unless a
// higher-ranking DeleteAirport removes them, the taxiway networks of
// different definitions renumbered so that they never meet.
#ifndef LITTLE_NAVMAP_AIRPORTS_H
#define LITTLE_NAVMAP_AIRPORTS_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scenery_index/database.h"

namespace little_navmap {

// Positions in degrees, lengths in metres, as the index stores them; an
// elevation the index does not have is nothing.
struct Position {
  double lat = 0, lon = 0;
  std::optional<double> elevation_m;
};

struct RunwayPart {
  std::string primary, secondary;  // the index's idents: "16L", "34R"
  Position centre;
  double heading_deg = 0, length_m = 0, width_m = 0;
  std::string surface;  // the decoder's word
};

struct HelipadPart {
  std::string type, surface;
  Position centre;
  double heading_deg = 0, length_m = 0, width_m = 0;
};

struct StartPart {
  std::string type, runway;  // RUNWAY, "16L"
  Position at;
  double heading_deg = 0;
};

struct ComPart {
  std::string type, name;
  double frequency_mhz = 0;
};

struct ParkingPart {
  std::string name, type, airline_codes;  // GATE_A, GATE_MEDIUM, "HPA,XYZ"
  std::int64_t number = 0;
  Position at;
  double radius_m = 0, heading_deg = 0;
  std::string push_back;  // NONE, LEFT, RIGHT, BOTH
};

// One end of a taxi path: a taxiway point, or the parking spot a PARKING
// path ends at (its type and orientation then empty).
struct TaxiEnd {
  std::string type, orientation;  // NORMAL, HOLD_SHORT ...; FORWARD, REVERSE
  Position at;
  bool parking = false;
};

// A taxi path with both ends found; a path whose point or parking spot the
// network does not hold is left out, as it cannot be drawn.
struct TaxiPathPart {
  std::string type, surface, name;  // TAXI, ASPHALT, the taxi name ("" for none)
  double width_m = 0;
  TaxiEnd start, end;
};

struct ApronPart {
  std::vector<Position> vertices;
};

struct ExportAirport {
  std::int64_t file_id = 0;                 // the index's file of the definition
  std::vector<std::int64_t> defining_files;  // every file of an active area that defines the ident, highest first
  std::string ident, name, region, city, state, country;
  Position at;
  std::optional<double> magvar_deg;  // as the decoder writes it: west positive
  std::vector<RunwayPart> runways;
  std::vector<HelipadPart> helipads;
  std::vector<StartPart> starts;
  std::vector<ComPart> coms;
  std::vector<ParkingPart> parkings;
  std::vector<TaxiPathPart> taxi_paths;
  std::vector<ApronPart> aprons;
  std::optional<Position> tower;  // the definition in effect's
};

// Readers besides the caller's thread that each_export_airport starts by
// default: one a core beyond the caller's, four at most.
unsigned default_readers();

// Hands the merged airport of every airport ident of the active areas to
// `take`, once each, by ident (`take` may move its parts away); an ident
// that Exclude= lines hide in every area has none.  The airports are read
// ahead on up to `readers` threads, each on a connection of its own to
// the index (none: on the caller's); `take` runs on the caller's thread.
// Throws scenery_index::DatabaseError.
void each_export_airport(scenery_index::Database& db, const std::function<void(ExportAirport&)>& take,
                         unsigned readers = default_readers());

// The same airports at once.
std::vector<ExportAirport> read_export_airports(scenery_index::Database& db, unsigned readers = default_readers());

}  // namespace little_navmap

#endif
