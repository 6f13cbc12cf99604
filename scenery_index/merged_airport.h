// The merged airport: what the simulator is taken to show for one airport
// ident of the active areas, built from every definition the database
// holds of it.
//
// The header (name, position, elevation, magnetic variation, region, city,
// the tower) comes from the definition in effect (answers.h: the ranking).
// Every other part of every loaded definition is kept unless a DeleteAirport
// record of a higher-ranking definition removes it: its flags remove every
// part of their kind from all the definitions below it (the taxiway flag
// takes the whole network: points, parking spots, paths and names), its
// single runway, start and frequency entries the matching ones.  Each part
// keeps where it comes from.  Definitions that an Exclude= line of a higher
// area hides count for nothing.  This is an approximation of the simulator:
// the ranking of files within one area is ours, taxiway signs and ILS are
// kept whatever the deletes say, and only the DeleteAirport records of the
// definition in effect are part of the merged airport.
#ifndef SCENERY_INDEX_MERGED_AIRPORT_H
#define SCENERY_INDEX_MERGED_AIRPORT_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "scenery_index/answers.h"
#include "scenery_index/database.h"
#include "fsdata/document.h"

namespace scenery_index {

// Where one part of the merged airport comes from: its definition, and for
// a taxiway point, parking spot or taxi name the index its file gives it
// (the merged airport renumbers those, so that the indices of different
// definitions never meet); -1 for other parts.
struct PartOrigin {
  std::size_t definition = 0;  // in MergedAirport::definitions
  long index = -1;
};

// The origins of the merged airport's parts, list by list, parallel to the
// lists of MergedAirport::airport.
struct MergedOrigins {
  std::vector<PartOrigin> runways, helipads, parkings, coms, marks, points, paths, names, aprons, approaches, deletes;
};

// A part of a lower definition that a DeleteAirport record removed.
struct MergedRemoval {
  std::string kind;  // runway, start, frequency, helipad, taxiways, apron, approach
  std::string what;  // "16L/34R", "TOWER 119.900", "12 points, 3 parking spots, 14 paths, 2 names"
  std::size_t definition = 0;     // whose part it was
  std::uint64_t offset = 0;       // that part's record offset
  std::size_t by_definition = 0;  // the definition whose record removed it
  std::uint64_t by_offset = 0;    // that DeleteAirport record's offset
  std::size_t parkings = 0;       // for "taxiways": the parking spots it held
};

// A single runway, start or frequency that a DeleteAirport record names
// and that no definition below its own has: the delete removes nothing.
struct MergedVoidDelete {
  std::string kind;             // runway, start, frequency
  std::string item;             // as the record names it: "09", "118.300"
  std::size_t definition = 0;   // the definition holding the record
  std::size_t record = 0;       // the record's place in that definition's deletes
  std::uint64_t offset = 0;     // the record's offset
};

struct MergedAirport {
  // The airport the checks read: the header of the definition in effect,
  // the parts kept, the network renumbered.
  fsdata::Airport airport;
  // The loaded definitions that count, highest first; the first is in effect.
  std::vector<Definition> definitions;
  MergedOrigins origins;
  std::vector<MergedRemoval> removed;
  std::vector<MergedVoidDelete> void_deletes;
};

// Merges the definitions of one ident, given highest first with their
// airports as their files hold them; the first is in effect.
MergedAirport merge_definitions(std::vector<Definition> definitions, std::vector<fsdata::Airport> airports);

// Reads one definition back from the database into the document model.
class DefinitionReader {
 public:
  explicit DefinitionReader(Database& db);
  ~DefinitionReader();
  DefinitionReader(const DefinitionReader&) = delete;
  DefinitionReader& operator=(const DefinitionReader&) = delete;

  fsdata::Airport read(std::int64_t airport_id);
  // Reads the definitions `ids` at once, a table at a time, for `take`:
  // quicker than one by one when they are many.
  void preload(const std::unordered_set<std::int64_t>& ids);
  // Takes a definition as decoded, in place of reading it back.
  void provide(std::int64_t airport_id, fsdata::Airport airport);
  bool has(std::int64_t airport_id) const { return loaded_.count(airport_id) != 0; }
  // A definition preloaded or provided (handed over once), else read.
  fsdata::Airport take(std::int64_t airport_id);

 private:
  struct Statements;
  Database& db_;
  std::unique_ptr<Statements> s_;
  std::unordered_map<std::int64_t, fsdata::Airport> loaded_;
};

// The airport as the database keeps it, as DefinitionReader::read gives it
// back: the marks it keeps (starts first, then the tower, ILS and signs)
// with the attributes it keeps, the parking names from name and number,
// no joined paths, the counts those of its lists.  A definition decoded in
// this scan then merges and checks as one read back later.
fsdata::Airport as_stored(fsdata::Airport airport);

// The merged airport of each group (ranked_definitions), with the
// definitions an Exclude= line hides left out; nothing for a group of
// which none is left.
std::optional<MergedAirport> merge_group(DefinitionReader& reader, const std::vector<Definition>& group,
                                        const std::vector<CfgExclusionEffect>& cfg);

// The merged airport of `ident` (matched without regard to ASCII case);
// nothing when no active area shows it.
std::optional<MergedAirport> find_merged_airport(Database& db, const std::string& ident);

// Where a part of kind `kind` ("runway", "parking", "taxiway point" ...,
// as the checks name elements) with index `index` in the merged airport
// comes from: its definition's place with the part's record offset, and
// its own index; nothing when no such part is there.
struct PartSource {
  Place place;
  long index = -1;
};
std::optional<PartSource> part_source(const MergedAirport& merged, const std::string& kind, long index);

}  // namespace scenery_index

#endif
