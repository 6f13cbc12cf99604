// Layout errors planted into the generated library: each takes a clean
// airport and breaks one rule of the airport checks, so that the checks
// can be held against a ground truth of what was planted where.
#ifndef BENCH_PLANTED_ERRORS_H
#define BENCH_PLANTED_ERRORS_H

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/airport_layout.h"

namespace layout {

// What a plant may change: the layout and the records beside it.
struct Site {
  Layout& l;
  std::string& name;            // the airport's name
  std::vector<Bytes>& deletes;  // its DeleteAirport record, before the name
  std::vector<Bytes>& navaids;  // the file's VOR/ILS records
  std::vector<Bytes>& markers;  // the file's marker beacons
  const Plane& plane;
  std::int32_t alt_mm = 0;
  std::string ident;
};

// How the clean airport that gets the error is drawn.
struct PlantShape {
  int size = 1;
  bool network = true;      // false: no taxiway network at all
  int bare_runway = -1;     // a runway drawn without its part of the network
  bool helipad = false;
};

struct Plant {
  const char* rule;  // the rule's number in the checks' table: "11", "c7"
  const char* also;  // rules the error cannot help firing too, "" for none
  PlantShape shape;
  // Plants the error; returns where it is: "taxiway path 12", "parking 3".
  std::string (*plant)(Site& s);
  const char* what;  // what was planted, one line
};

std::span<const Plant> airport_plants();

// What a planted error must fire: the id of its check, by the rule's
// number ("11", "c8", "L1"), and where it shows: in a check of its file
// alone, or only in the library's merged airport (the layers of the
// library, or a delete held against the definitions below it).
struct PlantedRule {
  const char* number;
  const char* id;
  bool one_file;
};

// The rule of `number`; nullptr for a number no plant has.
const PlantedRule* planted_rule(std::string_view number);

// The plan of a planted airport's clean layout: runways as the library
// places them, frequencies drawn from `rng`.
Plan plant_plan(const PlantShape& shape, double heading, Rng& rng);

}  // namespace layout

#endif
