// The decoder's words (as the index stores them) turned into the planner's
// codes: surfaces, frequencies, parking, starts, helipads, taxiways, navaid types,
// airspaces.  A word a table does not hold has no code: the column is NULL.
#ifndef LITTLE_NAVMAP_CODES_H
#define LITTLE_NAVMAP_CODES_H

#include <optional>
#include <string>
#include <string_view>

namespace little_navmap {

// One table of words and their codes; a null code marks a word that is
// known and has none (NONE, UNKNOWN ...).
struct Code {
  std::string_view word;
  const char* code;
};

enum class CodeTable {
  surface, com, parking_type, parking_name, push_back, start_type, helipad_type, taxi_path_type, taxi_point_type,
  orientation, vor_type, ndb_type, marker_type, waypoint_type, boundary_type, altitude_type,
};

// The code of `word` in `table`, or nothing when it has none.
std::optional<std::string> code_of(CodeTable table, std::string_view word);

// The same from the table's own list, which lives as long as the program;
// null for none.  Not for parking names, whose gates A to Z it does not
// list.
const char* listed_code(CodeTable table, std::string_view word);

// The planner's class of a surface code.
enum class SurfaceClass { hard, soft, water };
SurfaceClass surface_class(std::string_view code);

// The planner's name of a runway end from the index's ident ("16L", "4",
// "NORTHEAST", "04A"): two digits and the designator letter, or the
// compass letters ("NE").  Empty for an ident it cannot name.
std::string runway_end_name(std::string_view ident);

// Whether an airport's name says it is military (an air force base, a
// naval air station ...), matched by whole words without regard to case.
bool is_military_name(std::string_view name);

}  // namespace little_navmap

#endif
