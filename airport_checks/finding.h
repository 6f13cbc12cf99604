// What an airport check finds: the rule, how bad it is, a short text, the
// elements involved and where.  The checks read one airport of the
// document model: one definition as a file holds it, or the airport a
// library ends up showing, whose parts each name their file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fsdata/values.h"

namespace airport_checks {

// error: AI traffic or ATC will fail; warning: likely wrong; note: worth a look.
enum class Severity { error, warning, note };

const char* severity_word(Severity s);  // "error", "warning", "note"

// One element a finding names: its kind ("parking", "taxiway point",
// "taxiway path", "runway", "start", "com", "ils", "helipad", "apron",
// "delete", "sign"), its index in its list as the document holds it
// (the TaxiwayPoint or TaxiwayParking index for those two), and its record
// offset in its file when known.
struct Element {
  std::string kind;
  long index = -1;
  std::uint64_t offset = 0;
  std::string source;  // the file it comes from (library view); empty for one file
};

struct Finding {
  std::string rule;  // the rule's id, "parking-unreachable"
  Severity severity = Severity::warning;
  std::string text;  // "parking GATE_A 12 reaches no runway path"
  fsdata::GeoPoint at;
  std::vector<Element> elements;
};

// A rule as the table of rules lists it.
struct RuleInfo {
  const char* id;
  Severity severity;  // its worst severity
  const char* finds;  // what it finds, one line
  const char* threshold;  // "" when it has none
};

}  // namespace airport_checks
