// The decoder's document as plain structs, read once from its XML with
// pugixml: the one model of the decoder's vocabulary that its readers (the
// map, the scenery library index) share. Elements whose attributes are
// missing or do not parse are left out and counted; a document that is not
// well-formed gives what was read before the fault.
//
// `offset` is the file offset of the record an element came from, taken
// from the record comment before it (or the comment of the record list
// that holds it); 0 in a document written without comments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fsdata/values.h"

namespace fsdata {

struct Runway {
  GeoPoint centre;
  double heading = 0, length = 0, width = 0;  // degrees, metres
  double elevation = 0;                       // metres
  std::string number, designator, surface;    // "16", "LEFT", "ASPHALT"
  std::uint64_t offset = 0;
  // The Markings' closed ends, and the OffsetThreshold lengths of each
  // end (0 when none), in metres.
  bool primary_closed = false, secondary_closed = false;
  double primary_offset = 0, secondary_offset = 0;
};

struct Helipad {
  GeoPoint centre;
  double heading = 0, length = 0, width = 0;
  double elevation = 0;
  std::string type, surface;
  std::uint64_t offset = 0;
};

struct Parking {
  GeoPoint centre;
  double radius = 0;
  std::string name;  // "GATE_A 1"
  std::string base_name, type, airline_codes;  // "GATE_A", "GATE_MEDIUM", "HPA,XYZ"
  long number = 0;
  double heading = 0;
  long index = 0;          // the taxiway network's parking index, which PARKING paths end at
  std::string push_back;   // "NONE", "LEFT", "RIGHT", "BOTH"
  std::uint64_t offset = 0;
};

struct Com {
  double frequency = 0;  // MHz
  std::string type, name;
  std::uint64_t offset = 0;
};

// A DeleteAirport record: the facilities of lower layers' airports of the
// same ident that go as a whole ("runways", "starts" ...), and the single
// ones named ("16L", "118.300").
struct AirportDelete {
  std::vector<std::string> all;
  std::vector<std::string> runways, starts, frequencies;
  std::uint32_t flags = 0;  // the record's bits of `all`
  std::uint64_t offset = 0;
};

// An exclusion rectangle; `categories` names the kinds of object it hides
// ("all", "library", "generic_building" ...).
struct Exclusion {
  double north = 0, south = 0, west = 0, east = 0;  // degrees
  std::vector<std::string> categories;
  std::uint32_t flags = 0;  // the record's bits of `categories`
  std::uint64_t offset = 0;
};

// A taxiway path with its two ends found: what the map draws.
struct TaxiPath {
  GeoPoint from, to;
  double width = 0;
  std::string type;  // "TAXI", "RUNWAY", "PARKING", "PATH", "CLOSED"
};

// The taxiway network in index form, as the decoder writes it: every point,
// path and name in its list's order, a repeated or dangling index kept as
// written, so that the checks see what the file holds.  The parking spots
// are the airport's `parkings`, found by their `index`.
struct TaxiwayPoint {
  long index = 0;
  std::string type;         // "NORMAL", "HOLD_SHORT", "ILS_HOLD_SHORT" (a code beyond those: its number)
  std::string orientation;  // "FORWARD", "REVERSE"
  GeoPoint at;
  std::uint64_t offset = 0;
};

struct TaxiwayPath {
  std::string type;       // "TAXI", "RUNWAY", "PARKING", "PATH", "CLOSED"
  long start = 0;         // a point's index
  long end = 0;           // a point's index; a parking's for a PARKING path
  double width = 0;       // metres
  std::string surface;    // "ASPHALT"
  // A RUNWAY path names its runway ("16", "LEFT"); the others name a
  // TaxiName by its index (-1 when the document gives none).
  std::string runway_number, runway_designator;
  long name = -1;
  std::uint64_t offset = 0;
};

struct TaxiName {
  long index = 0;
  std::string name;
  std::uint64_t offset = 0;
};

struct TaxiwayNetwork {
  std::vector<TaxiwayPoint> points;
  std::vector<TaxiwayPath> paths;
  std::vector<TaxiName> names;
};

enum class MarkKind {
  Start, Tower, Vor, Dme, Ndb, Ils, Marker, Waypoint, SceneryObject, Building, TaxiwaySign,
};
// Tables indexed by MarkKind have this many rows.
inline constexpr size_t kMarkKindCount = static_cast<size_t>(MarkKind::TaxiwaySign) + 1;

// A point feature drawn as a symbol: navaids, towers, starts, objects.
struct Mark {
  MarkKind kind = MarkKind::SceneryObject;
  GeoPoint at;
  double heading = 0;    // starts, ILS course, markers, objects
  double width = 0;      // ILS course width, degrees
  std::string label;     // ident or short text
  // What the library index keeps of navaids, starts and objects; 0 or
  // empty where an element has no such attribute.
  double elevation = 0;  // metres
  double frequency = 0;  // MHz; kHz for an NDB
  double range = 0;      // metres
  double magvar = 0;
  std::string ident, region, name, type;  // a start's type; a scenery object's library name or effect
  std::string runway;    // a start's runway, an ILS's runway ("16L")
  std::uint64_t offset = 0;
  std::string end;       // the runway end an ILS serves: "PRIMARY", "SECONDARY"
};

// An approach: its type ("ILS") and the runway end it leads to ("16L"; a
// number the decoder writes as a bare number stays so).
struct Approach {
  std::string type, runway;
  std::uint64_t offset = 0;
};

// One step of an outline: a point joined by a line or by an arc around the
// last origin, an origin, or a circle around the last origin.
struct OutlineStep {
  enum Kind { Start, Line, Origin, ArcClockwise, ArcCounterClockwise, Circle } kind = Line;
  GeoPoint at;
  double radius = 0;
};

struct Outline {
  bool boundary = false;  // airspace boundary; else a geopolitical line
  std::string name;       // boundary name or geopolitical type
  std::vector<OutlineStep> steps;
};

struct Airport {
  std::string ident, name;
  GeoPoint at;
  double elevation = 0, magvar = 0;
  std::string region, city, state, country;
  std::vector<Runway> runways;
  std::vector<Helipad> helipads;
  std::vector<Parking> parkings;
  std::vector<TaxiPath> paths;  // the paths whose ends were found
  TaxiwayNetwork network;
  std::vector<std::vector<GeoPoint>> aprons;
  std::vector<Mark> marks;  // towers, starts, ILS, signs
  std::vector<Com> coms;
  std::vector<AirportDelete> deletes;
  std::size_t taxiway_points = 0, taxiway_paths = 0, taxi_names = 0;  // as written, joined or not
  std::uint64_t offset = 0;
  std::vector<Approach> approaches;
  std::vector<std::uint64_t> apron_offsets;  // the record offset of each of `aprons`
};

struct Document {
  std::vector<Airport> airports;
  std::vector<Mark> marks;  // navaids and scenery objects outside airports
  std::vector<Outline> outlines;
  std::vector<Exclusion> exclusions;
  size_t skipped = 0;       // elements left out for missing or bad attributes
  bool wellFormed = true;
  std::string parseError;   // pugixml's description when not well-formed
};

// Reads the document at `path` (a file that cannot be read gives an empty
// document that is not well-formed).
Document read_document(const std::filesystem::path& path);
// Reads a document held in memory.
Document read_document_text(std::string_view text);
// Reads a document held in memory, parsing it where it lies: the text is
// changed, and not needed afterwards.
Document read_document_in_place(char* text, size_t size);

}  // namespace fsdata
