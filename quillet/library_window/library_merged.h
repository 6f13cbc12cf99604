// The merged airport of one ident of the library, free of any window: what
// the scan stored read back (every part with its file, the parts a delete
// removed, the checks' findings) and its findings placed on the map's
// plane.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fsdata/document.h"
#include "quillet/map/map_findings.h"
#include "scenery_index/database.h"
#include "scenery_index/findings.h"
#include "scenery_index/merged_airport.h"

namespace library_model {

struct MergedMap {
  scenery_index::MergedAirport merged;
  // Each definition as the database keeps it, parallel to
  // merged.definitions, for the parts a delete removed; empty when none
  // was removed.
  std::vector<fsdata::Airport> stored;
  std::vector<scenery_index::StoredFinding> findings;  // in the checks' order
};

// Reads the merged airport of `ident` (any ASCII case) and its findings in
// one read; nothing when no active area shows it. Throws DatabaseError.
std::optional<MergedMap> read_merged_map(scenery_index::Database& db, const std::string& ident);

// The stored findings placed on the plane of `projection`, errors first;
// each names the file of its elements under `folder`, else the file of
// the definition in effect. Elements are the merged airport's parts.
std::vector<map::FindingView> merged_findings(const MergedMap& m, const map::CProjection& projection,
                                              const std::string& folder);

// The taxiway paths of `airport`'s network whose two ends it holds, as
// lines from point to point (or parking spot), with the index of each in
// the network's list of paths.
struct JoinedPath {
  fsdata::TaxiPath path;
  size_t index = 0;
};
std::vector<JoinedPath> joined_paths(const fsdata::Airport& airport);

}  // namespace library_model
