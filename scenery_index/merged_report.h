// The merged airports and the checks' findings written out: text for the
// console, members of the reports' JSON document, and GeoJSON points.
#ifndef SCENERY_INDEX_MERGED_REPORT_H
#define SCENERY_INDEX_MERGED_REPORT_H

#include <ostream>
#include <vector>

#include "scenery_index/findings.h"
#include "scenery_index/merged_airport.h"

namespace scenery_index {

class JsonWriter;

// The airports with errors, then those with warnings, and the findings by
// rule.
void write_checks_text(const ChecksReport& report, std::ostream& out);
// The merged airport, part by part with its source, what was removed and
// by which record, then its findings.
void write_merged_text(const MergedAirport& merged, const std::vector<StoredFinding>& findings, std::ostream& out);

// {"airports": n, "with_errors": [...], "with_warnings": [...], "by_rule": [...]}
void json_checks(JsonWriter& j, const ChecksReport& report);
// {"ident", "header": {...}, "parts": [...], "removed": [...]}
void json_merged(JsonWriter& j, const MergedAirport& merged);
void json_findings(JsonWriter& j, const std::vector<StoredFinding>& findings);
// One Point feature per finding, in a FeatureCollection's features array.
void geojson_findings(JsonWriter& j, const std::vector<StoredFinding>& findings);

}  // namespace scenery_index

#endif
