/*
 * Loads one airport's merged data and stored findings from the library's database and prepares
 * them for drawing on a map. read_merged_map does the database work; merged_findings then places
 * its findings using only what was loaded, and joined_paths needs just an airport.
 */
#include "quillet/library_window/library_merged.h"

#include <map>
#include <set>
#include <utility>

#include "quillet/library_window/library_index.h"

namespace library_model {

namespace {

// A severity as the database spells it; an unknown word counts as a note.
airport_checks::Severity severity_of(const std::string& word) {
  for (const auto s : {airport_checks::Severity::error, airport_checks::Severity::warning})
    if (word == airport_checks::severity_word(s)) return s;
  return airport_checks::Severity::note;
}

airport_checks::Finding finding_of(const scenery_index::StoredFinding& stored, const std::string& folder) {
  airport_checks::Finding f;
  f.rule = stored.rule;
  f.severity = severity_of(stored.severity);
  f.text = stored.text;
  f.at = {stored.lat_deg, stored.lon_deg};
  // A negative offset is raised to 0 before the cast, which would otherwise turn -1 into a huge
  // unsigned number.
  for (const scenery_index::StoredElement& e : stored.elements)
    f.elements.push_back({e.kind, e.merged_index,
                          static_cast<std::uint64_t>(std::max<std::int64_t>(0, e.record_offset)),
                          e.path.empty() ? std::string() : path_under(e.path, folder)});
  return f;
}

}  // namespace

// The findings are stored under the ident as the highest definition spells
// it: each spelling of the merged airport's definitions is tried.
std::optional<MergedMap> read_merged_map(scenery_index::Database& db, const std::string& ident) {
  // Stays open until the function returns, so the airport, its definitions and its findings are
  // read within one transaction.
  scenery_index::Transaction read(db, scenery_index::Transaction::read);
  std::optional<scenery_index::MergedAirport> merged = scenery_index::find_merged_airport(db, ident);
  if (!merged) return std::nullopt;
  MergedMap m{std::move(*merged), {}, {}};
  if (!m.merged.removed.empty()) {
    scenery_index::DefinitionReader reader(db);
    for (const scenery_index::Definition& d : m.merged.definitions) m.stored.push_back(reader.read(d.airport_id));
  }
  std::set<std::string> tried;
  for (const scenery_index::Definition& d : m.merged.definitions) {
    // Each spelling is queried once, and the search stops at the first that has findings, so
    // results of two spellings are never mixed.
    if (!tried.insert(d.ident).second) continue;
    m.findings = scenery_index::findings_of(db, d.ident);
    if (!m.findings.empty()) break;
  }
  return m;
}

std::vector<map::FindingView> merged_findings(const MergedMap& m, const map::CProjection& projection,
                                              const std::string& folder) {
  // place_finding takes a document and an airport index, so the merged airport is copied into a
  // document of its own, at index 0.
  fsdata::Document document;
  document.airports.push_back(m.merged.airport);
  const std::string file =
      m.merged.definitions.empty() ? std::string() : path_under(m.merged.definitions.front().place.path, folder);
  std::vector<map::FindingView> views;
  for (const scenery_index::StoredFinding& stored : m.findings)
    views.push_back(map::place_finding(document, 0, finding_of(stored, folder), projection, file));
  map::sort_findings(views);
  return views;
}

std::vector<JoinedPath> joined_paths(const fsdata::Airport& airport) {
  // Points and parkings are kept apart because the same index may occur in both. For a duplicate
  // index within one list, the first entry counts.
  std::map<long, fsdata::GeoPoint> points, parkings;
  for (const fsdata::TaxiwayPoint& p : airport.network.points) points.emplace(p.index, p.at);
  for (const fsdata::Parking& p : airport.parkings) parkings.emplace(p.index, p.centre);
  std::vector<JoinedPath> joined;
  for (size_t i = 0; i < airport.network.paths.size(); ++i) {
    const fsdata::TaxiwayPath& p = airport.network.paths[i];
    const auto from = points.find(p.start);
    // Both choices are variables of one type, so `ends` refers to the map itself and `to` may be
    // compared with its end.
    const auto& ends = p.type == "PARKING" ? parkings : points;
    const auto to = ends.find(p.end);
    if (from == points.end() || to == ends.end()) continue;
    // Paths lacking an end were skipped, so the position in the network is stored: if path 1 of 0,
    // 1, 2 is dropped, the indexes are 0 and 2.
    joined.push_back({{from->second, to->second, p.width, p.type}, i});
  }
  return joined;
}

}  // namespace library_model
