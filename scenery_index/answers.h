// The library index's answers: queries over the database that return plain
// structs, shared by vexscan and the front end's library window.
//
// Only active areas count; an airport's story also names the definitions in
// inactive areas, which the simulator does not load.  Content is ranked as the simulator is taken to
// draw it, lowest first: by the layer of its area, then areas of one layer
// in the order of scenery.cfg (the area's `position`, written by each scan),
// then files of one area by name as Windows lists a folder
// (windows_name_order: letter case aside), then records of one file
// by offset.  What ranks higher wins and may hide what ranks
// lower.  This is an approximation of the simulator, which does not say how
// it orders the files of one area.
#ifndef SCENERY_INDEX_ANSWERS_H
#define SCENERY_INDEX_ANSWERS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenery_index/database.h"

namespace scenery_index {

// Where a record lies: its file and that file's area.
struct Place {
  std::string path;
  std::string file_name;  // its order within the area
  std::int64_t area_order = 0;  // the area's position: its rank, unique in the library
  std::string area_title;
  std::int64_t layer = 0;
  std::int64_t record_offset = 0;
};

// A rectangle in degrees; west > east crosses the 180° meridian.
struct Rect {
  double north = 0, west = 0, south = 0, east = 0;
};

bool rect_contains(const Rect& r, double lat_deg, double lon_deg);

// One definition of an airport.
struct Definition {
  std::int64_t airport_id = 0;
  std::string ident;
  std::string name;
  double lat_deg = 0, lon_deg = 0;
  Place place;
  bool in_effect = false;
  bool loaded = true;    // false in an inactive area: never in effect
  bool damaged = false;  // from a file the decoder found damaged
  std::string damage;    // that file's first damage line
  // From a stock area: one scenery.cfg marks Required=TRUE, or whose
  // Local= lies under the main folder's Scenery folder (Scenery\World,
  // Scenery\NAMC ...), where FS2004 installs its own areas.
  bool stock = false;
};

struct Conflict {
  std::string ident;
  std::vector<Definition> definitions;  // highest rank first
};

// Every airport ident defined in more than one file, by ident.  The
// definition in effect is the highest one not hidden by a scenery.cfg
// Exclude= line of a higher area.
std::vector<Conflict> find_conflicts(Database& db);

// A part of a lower definition that a DeleteAirport record removes.
struct RemovedPart {
  std::string kind;  // runway, start, frequency, helipad, taxiways, approaches, aprons
  std::string what;  // "16L/34R", "TOWER 119.900", ...; empty for a part not indexed one by one
};

struct HiddenDefinition {
  Definition definition;
  std::vector<RemovedPart> parts;
};

struct DeleteItem {
  std::string kind;  // runway, start, frequency
  std::string value;
};

struct DeleteEffect {
  Definition holder;  // the airport the record is in
  std::int64_t record_offset = 0;
  std::string deletes;  // the parts deleted whole, comma-separated
  std::vector<DeleteItem> items;
  std::vector<HiddenDefinition> hidden;  // same ident, lower rank; highest first
};

// A placed scenery object (or, for scenery.cfg lines, any indexed thing).
struct HiddenThing {
  std::string kind;   // airport, runway, navaid, object
  std::string label;  // "KSEA", "16L/34R", "VOR SEA", "library NAME"
  double lat_deg = 0, lon_deg = 0;
  Place place;
};

struct ExclusionEffect {
  Place place;
  Rect rect;
  std::string categories;  // as stored: all, or object categories
  std::vector<HiddenThing> hidden;
};

struct CfgExclusionEffect {
  std::int64_t area_order = 0;  // the area's position: its rank, unique in the library
  std::string area_title;
  std::int64_t layer = 0;
  std::int64_t line = 0;
  Rect rect;
  std::string categories;  // '' for everything
  std::vector<HiddenThing> hidden;
};

struct HiddenReport {
  std::vector<DeleteEffect> deletes;
  std::vector<ExclusionEffect> exclusions;
  std::vector<CfgExclusionEffect> cfg_exclusions;
};

// The Exclude= lines of the active areas, highest area first.
std::vector<CfgExclusionEffect> load_cfg_exclusions(Database& db);
// True when an Exclude= line of an area above the definition's hides it.
bool hidden_by_cfg(const Definition& d, const std::vector<CfgExclusionEffect>& cfg);

// The definitions of the active areas grouped by ident (of `ident` only,
// matched exactly, when given), each group highest first with the one in
// effect marked.
std::vector<std::vector<Definition>> ranked_definitions(Database& db, const std::string* ident = nullptr);

// What DeleteAirport records, exclusion rectangles and Exclude= lines hide.
HiddenReport find_hidden(Database& db);

struct ProblemEntry {
  std::int64_t area_order = 0;  // the area's position: its rank, unique in the library
  std::string area_title;
  std::int64_t layer = 0;
  std::string path;
  int kind = 0;  // 1 later generation, 3 damaged, 4 unreadable
  std::string kind_name;
  std::string reason;
};

// Files of a later generation, damaged or unreadable, by area (highest
// layer first) and path.
std::vector<ProblemEntry> find_problems(Database& db);

struct RunwayFacts {
  std::string designator, secondary;
  double lat_deg = 0, lon_deg = 0, heading_deg = 0, length_m = 0, width_m = 0;
  std::string surface;
};

struct StoryDefinition {
  Definition definition;
  std::vector<RunwayFacts> runways;
  std::vector<DeleteEffect> holds;                                     // DeleteAirport records in this definition
  std::vector<std::pair<Place, std::vector<RemovedPart>>> removed_by;  // deletes of higher ones
  std::vector<ExclusionEffect> under_exclusions;  // higher rectangles over its position (nothing listed hidden)
  std::vector<CfgExclusionEffect> under_cfg;      // higher Exclude= lines over it that hide airports
  std::vector<CfgExclusionEffect> over_cfg;       // higher Exclude= lines over it that hide other things only
};

struct AirportStory {
  std::string ident;
  std::vector<StoryDefinition> definitions;  // in active areas, highest rank first
  // In inactive areas, highest rank first: their runways and DeleteAirport
  // records, nothing over or under them, never in effect.
  std::vector<StoryDefinition> not_loaded;
};

// The story of one airport ident, matched without regard to ASCII case.
// Nothing when no area defines it; no `definitions` when only inactive
// areas do.
std::optional<AirportStory> find_airport_story(Database& db, const std::string& ident);

// Every airport of the active areas with its runways, for maps; each
// definition's in_effect set, and `conflicted` for idents defined in more
// than one file.
struct MapAirport {
  Definition definition;
  bool conflicted = false;
  std::vector<RunwayFacts> runways;
};
std::vector<MapAirport> find_map_airports(Database& db);

}  // namespace scenery_index

#endif
