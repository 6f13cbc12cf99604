// The library index's answers written out: compact text for the console,
// one JSON document, and GeoJSON for GIS tools.
#ifndef SCENERY_INDEX_REPORT_H
#define SCENERY_INDEX_REPORT_H

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "scenery_index/answers.h"
#include "scenery_index/findings.h"
#include "scenery_index/merged_airport.h"
#include "scenery_index/scenery_cfg.h"

namespace scenery_index {

// A small JSON writer: commas and nesting kept, strings escaped so that no
// text can change the document's structure (quotes, backslashes and
// control characters escaped; bytes that are not valid UTF-8 replaced by
// U+FFFD).  Non-finite numbers are written as null.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}
  JsonWriter& begin_object();
  JsonWriter& end_object();
  JsonWriter& begin_array();
  JsonWriter& end_array();
  JsonWriter& key(std::string_view name);
  JsonWriter& string(std::string_view text);
  JsonWriter& number(double value);
  JsonWriter& integer(long long value);
  JsonWriter& boolean(bool value);
  JsonWriter& null();

 private:
  void separate();
  std::string& out_;
  bool first_ = true;  // no value yet at this level
  bool after_key_ = false;
};

// `text` as a JSON string with its quotes.
std::string json_quoted(std::string_view text);
void append_json_quoted(std::string& out, std::string_view text);

// One airport asked for and its story; nothing when no area defines it.
struct AirportAnswer {
  std::string asked;
  std::optional<AirportStory> story;
  // What the simulator is taken to show, and what the checks found there.
  std::optional<MergedAirport> merged;
  std::vector<StoredFinding> findings;
};

// What a scan met besides the files: the text's summary shows it.
struct ScanNotes {
  std::vector<Diagnostic> scenery_cfg;     // lines that could not be used
  std::vector<std::string> area_problems;  // "area 12 (Title): why"
};

// The reports a run asks for; those not asked are empty.
struct Reports {
  std::optional<ScanNotes> notes;  // after a scan
  std::optional<std::vector<ProblemEntry>> problems;
  std::optional<std::vector<Conflict>> conflicts;
  std::optional<HiddenReport> hidden;
  std::optional<ChecksReport> checks;
  std::vector<AirportAnswer> airports;  // in the order asked
};

// True when an airport asked for is defined in no active area.
bool any_airport_unknown(const Reports& reports);

void write_problems_text(const std::vector<ProblemEntry>& problems, std::ostream& out);
void write_conflicts_text(const std::vector<Conflict>& conflicts, std::ostream& out);
void write_hidden_text(const HiddenReport& hidden, std::ostream& out);
void write_story_text(const AirportStory& story, std::ostream& out);

// Each report asked for, one section after the other.
void write_reports_text(const Reports& reports, std::ostream& out);

// One JSON document: {"database": ..., the scan's notes, then each report
// asked for; one airport as "airport", several as "airports"}.
void write_reports_json(const Reports& reports, std::string_view database, std::ostream& out);

// A FeatureCollection: a Point per airport definition and a Polygon per
// runway (its rectangle from centre, heading, length and width; the ring
// closed and counter-clockwise, in longitude, latitude order), then a
// Point per finding of the checks.
std::string geojson_text(const std::vector<MapAirport>& airports, const std::vector<StoredFinding>& findings = {});

// The corners of a runway's rectangle as longitude, latitude pairs, the
// first repeated at the end; empty when a value is not finite.
std::vector<std::pair<double, double>> runway_ring(const RunwayFacts& r);

}  // namespace scenery_index

#endif
