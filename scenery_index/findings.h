// The airport checks over a library: a scan checks the merged airport of
// every ident of the active areas whose inputs changed and stores what the
// checks found (the tables merged_airports, findings and finding_elements
// of the schema); the answers read them back.
#ifndef SCENERY_INDEX_FINDINGS_H
#define SCENERY_INDEX_FINDINGS_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "airport_checks/finding.h"
#include "scenery_index/database.h"
#include "scenery_index/merged_airport.h"
#include "fsdata/document.h"

namespace scenery_index {

// The checks a scan runs on each merged airport; the library's own rules
// (library_rules.h) run beside them, whatever the checker.
using AirportChecker = std::function<std::vector<airport_checks::Finding>(const fsdata::Airport&)>;

// The table of rules, as airport_checks::check_airport runs it.
AirportChecker default_checker();

struct CheckRun {
  std::size_t checked = 0;  // merged airports checked in this scan
  std::size_t dropped = 0;  // idents no active area defines any more
};

// The checks of one definition taken alone, as the merged airport of an
// ident it is the only definition of (most are): made on the thread that
// decoded it, so that a scan keeps what they found rather than the
// airport.
struct LoneCheck {
  std::vector<airport_checks::Finding> findings;
  // The source of each element of each finding, in their order: its
  // index in its definition and record offset (the place's other fields
  // are those of the definition, filled in when written); nothing for an
  // element that names no part.
  std::vector<std::optional<PartSource>> sources;
  // False for a definition whose ident has others: it is kept instead, as
  // the database keeps it (as_stored), and not checked alone; the checks
  // of its merged airport take it rather than reading it back.
  bool checked = true;
  std::optional<fsdata::Airport> definition;
};

// Checks `airport` (as decoded) alone; throws what `check` throws.
LoneCheck check_alone(const AirportChecker& check, fsdata::Airport airport);

// What a scan may have changed, for the checks.
struct CheckScope {
  // False when no file was read, dropped or moved and the areas are as they
  // were: then only a change of the rules or Exclude= lines checks anything.
  bool library_changed = true;
  // The idents of the files read, dropped or moved; null when any ident
  // may have changed (the areas did).
  const std::set<std::string>* idents = nullptr;
  // The definitions decoded in this scan and checked alone with the same
  // checker, by airport_id: an ident defined by one of them alone is not
  // read back.  Any other definition is read from the database.
  std::unordered_map<std::int64_t, LoneCheck> alone;
  const std::atomic<bool>* cancel = nullptr;
  // Threads that run the checks, the scan's own among them; a checker
  // that is not thread-safe takes 1.
  unsigned threads = 1;
};

// Checks again the merged airports whose definitions (their files, areas
// and records), the Exclude= lines or the rules changed since they were
// last checked, and drops the idents that are gone.  False when `cancel`
// was set; throws DatabaseError.
bool check_changed_airports(Database& db, const AirportChecker& check, CheckRun& run, CheckScope scope);

struct StoredElement {
  std::string kind;
  long merged_index = -1;  // in the merged airport
  long index = -1;         // in its own definition, as its file writes it
  std::int64_t record_offset = 0;
  std::string path;        // its file; empty when not known
};

struct StoredFinding {
  std::string ident, rule, severity, text;
  double lat_deg = 0, lon_deg = 0;
  std::vector<StoredElement> elements;
};

struct CheckedAirport {
  std::string ident;
  std::int64_t errors = 0, warnings = 0, notes = 0;
};

struct RuleCount {
  std::string rule, severity;
  std::int64_t findings = 0, airports = 0;
};

struct ChecksReport {
  std::size_t airports = 0;                   // merged airports checked
  std::vector<CheckedAirport> with_errors;    // most errors first, then by ident
  std::vector<CheckedAirport> with_warnings;  // without errors: most warnings first
  std::vector<RuleCount> by_rule;             // errors, then warnings, then notes; most findings first
};

ChecksReport find_checks_report(Database& db);
// The findings of one ident, as stored (matched exactly), in the checks' order.
std::vector<StoredFinding> findings_of(Database& db, const std::string& ident);
// Every finding of the library, by ident.
std::vector<StoredFinding> all_findings(Database& db);

}  // namespace scenery_index

#endif
