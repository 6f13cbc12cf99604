// The decoder's document as plain structs, read once from its XML with
// pugixml: the one model of the decoder's vocabulary that its readers (the
// map, the scenery library index) share. Elements whose attributes are
// missing or do not parse are left out and counted; a document that is not
// well-formed gives what was read before the fault.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fsdata/values.h"

namespace fsdata {

struct Runway {
  GeoPoint centre;
  double heading = 0, length = 0, width = 0;  // degrees, metres
  std::string number, designator, surface;
};

struct Helipad {
  GeoPoint centre;
  double heading = 0, length = 0, width = 0;
};

struct Parking {
  GeoPoint centre;
  double radius = 0;
  std::string name;  // "GATE_A 1"
};

struct TaxiPath {
  GeoPoint from, to;
  double width = 0;
  std::string type;  // "TAXI", "RUNWAY", "PARKING", "PATH", "CLOSED"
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
  std::vector<Runway> runways;
  std::vector<Helipad> helipads;
  std::vector<Parking> parkings;
  std::vector<TaxiPath> paths;
  std::vector<std::vector<GeoPoint>> aprons;
  std::vector<Mark> marks;  // towers, starts, ILS, signs
};

struct Document {
  std::vector<Airport> airports;
  std::vector<Mark> marks;  // navaids and scenery objects outside airports
  std::vector<Outline> outlines;
  size_t skipped = 0;       // elements left out for missing or bad attributes
  bool wellFormed = true;
  std::string parseError;   // pugixml's description when not well-formed
};

// Reads the document at `path` (a file that cannot be read gives an empty
// document that is not well-formed).
Document read_document(const std::filesystem::path& path);
// Reads a document held in memory.
Document read_document_text(std::string_view text);

}  // namespace fsdata
