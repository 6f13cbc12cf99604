// The airports the export writes, read from the index's database.
//
// read_export_airports is the one place that decides what "the airport" of
// an ident is.  For now it is the definition in effect (the index's
// answers: the highest-ranking definition that no Exclude= line hides),
// with the parts that definition holds; when the index gives the merged
// airport (every part of every definition that no higher DeleteAirport
// removes), this function reads that instead and nothing else changes.
#ifndef LITTLE_NAVMAP_AIRPORTS_H
#define LITTLE_NAVMAP_AIRPORTS_H

#include <cstdint>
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
};

struct ExportAirport {
  std::int64_t file_id = 0;                 // the index's file of the definition
  std::vector<std::int64_t> defining_files;  // every file of an active area that defines the ident
  std::string ident, name, region, city, state, country;
  Position at;
  std::optional<double> magvar_deg;  // as the decoder writes it: west positive
  std::vector<RunwayPart> runways;
  std::vector<HelipadPart> helipads;
  std::vector<StartPart> starts;
  std::vector<ComPart> coms;
  std::vector<ParkingPart> parkings;
};

// Every airport ident of the active areas once, as the library shows it,
// by ident.  Throws scenery_index::DatabaseError.
std::vector<ExportAirport> read_export_airports(scenery_index::Database& db);

}  // namespace little_navmap

#endif
