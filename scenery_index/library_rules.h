// The rules only a library view allows: they read how the definitions of
// one ident lie over each other (their areas, files and DeleteAirport
// records), not one airport's layout, so a check of one file cannot run
// them.  A scan runs them on every merged airport beside the airport
// checks, whatever checker it is given.
#ifndef SCENERY_INDEX_LIBRARY_RULES_H
#define SCENERY_INDEX_LIBRARY_RULES_H

#include <optional>
#include <span>
#include <vector>

#include "airport_checks/finding.h"
#include "scenery_index/merged_airport.h"

namespace scenery_index {

// The library's rules, in the order the docs list them.
std::span<const airport_checks::RuleInfo> library_rules();

// Adds what the library's rules find at `merged` to `found`, whose
// elements' sources `sources` holds in their order, and the sources of the
// new findings' elements with them; then orders the findings as the
// airport checks do: errors, then warnings, then notes, each severity in
// the order it had.
void add_library_findings(const MergedAirport& merged, std::vector<airport_checks::Finding>& found,
                          std::vector<std::optional<PartSource>>& sources);

}  // namespace scenery_index

#endif
