// The airport checks: a table of rules over one airport, each a small
// function with its id, severity and named thresholds.  The geometric rules
// use a spatial index, never all pairs, so a network of any size checks in
// time near-linear in its size.
#pragma once

#include <span>
#include <vector>

#include "airport_checks/finding.h"
#include "fsdata/document.h"

namespace airport_checks {

struct Rule {
  RuleInfo info;
  // Appends what the rule finds at `airport`.
  void (*check)(const fsdata::Airport& airport, std::vector<Finding>& found);
};

// The rules of the taxiway network and of the runway paths in it.
std::span<const Rule> network_rules();
// The rules of runways, starts, helipads, parking, frequencies, ILS,
// approaches, deletes, names and aprons.
std::span<const Rule> airport_rules();

// Every rule, in the order the docs list them.
std::vector<const Rule*> all_rules();

// Every finding at `airport`: errors first, then warnings, then notes,
// each severity in the order of the rules.
std::vector<Finding> check_airport(const fsdata::Airport& airport);

}  // namespace airport_checks

namespace airport_checks {

// Every finding at airport `index` of `document`, the document's marker
// beacons within 10 NM of it taken as the airport's (a facility file keeps
// them apart from the airports they serve).
std::vector<Finding> check_document_airport(const fsdata::Document& document, std::size_t index);

}  // namespace airport_checks
