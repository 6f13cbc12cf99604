/*
 * Groups the definitions of a scenery index into one row per airport, filters and counts those
 * rows, and shortens paths for display. The constructor does all the building: it groups by ident,
 * picks the definition to show, adds the check counts and collects the areas, after which the
 * counts and filters only read. Rows refer to definitions by position, so the order of
 * m_definitions must not change once the rows exist. The path helpers cut at whole folder names,
 * and the story functions apply them in place.
 */
#include "quillet/library_window/library_index.h"

#include <algorithm>
#include <map>
#include <set>

namespace library_model {

std::string ascii_lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string ascii_upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

namespace {

#ifdef _WIN32
bool is_separator(char c) { return c == '/' || c == '\\'; }
// Windows names: letter case aside, and either separator.
std::string name_key(std::string text) {
  text = ascii_lower(std::move(text));
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}
bool same_names(const std::string& a, const std::string& b) { return name_key(a) == name_key(b); }
#else
bool is_separator(char c) { return c == '/'; }
bool same_names(const std::string& a, const std::string& b) { return a == b; }
#endif

// The last character is kept whatever it is, so a root such as "/" does not become an empty path.
std::string without_trailing_separators(std::string path) {
  while (path.size() > 1 && is_separator(path.back())) path.pop_back();
  return path;
}

// The folder that holds `path`; empty for a name alone or a root.
std::string parent_of(const std::string& path) {
  // Drops the last name, then the separators before it: "a/b//c" gives "a/b". With a trailing
  // separator, "a/b/" would give "a/b" itself, which is why library_folder strips those from the
  // folders first.
  size_t end = path.size();
  while (end > 0 && !is_separator(path[end - 1])) --end;
  while (end > 0 && is_separator(path[end - 1])) --end;
  return path.substr(0, end);
}

// True when `path` is `folder` or lies under it.
bool within(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.size() < folder.size() || !same_names(path.substr(0, folder.size()), folder))
    return false;
  // An equal prefix is not enough, the cut must also fall between names: "/lib/add" does not hold
  // "/lib/addon". A folder that itself ends in a separator, such as "/", has already made that
  // cut.
  return path.size() == folder.size() || is_separator(path[folder.size()]) || is_separator(folder.back());
}

// The title takes the same route as the path: one that is a path under the folder is shortened,
// while any other title comes back unchanged.
void show_place_under(scenery_index::Place& place, const std::string& folder) {
  place.path = path_under(place.path, folder);
  place.area_title = path_under(place.area_title, folder);
}

void show_things_under(std::vector<scenery_index::HiddenThing>& things, const std::string& folder) {
  for (scenery_index::HiddenThing& t : things) show_place_under(t.place, folder);
}

void show_cfg_under(std::vector<scenery_index::CfgExclusionEffect>& effects, const std::string& folder) {
  for (scenery_index::CfgExclusionEffect& e : effects) {
    e.area_title = path_under(e.area_title, folder);
    show_things_under(e.hidden, folder);
  }
}

void show_definition_under(scenery_index::StoryDefinition& sd, const std::string& folder) {
  show_place_under(sd.definition.place, folder);
  for (scenery_index::DeleteEffect& e : sd.holds) {
    show_place_under(e.holder.place, folder);
    for (scenery_index::HiddenDefinition& h : e.hidden) show_place_under(h.definition.place, folder);
  }
  for (auto& removed : sd.removed_by) show_place_under(removed.first, folder);
  for (scenery_index::ExclusionEffect& e : sd.under_exclusions) {
    show_place_under(e.place, folder);
    show_things_under(e.hidden, folder);
  }
  show_cfg_under(sd.under_cfg, folder);
  show_cfg_under(sd.over_cfg, folder);
}

}  // namespace

// Definitions of one ident in any letter case are one airport, as the
// story's query takes them.
CLibraryIndex::CLibraryIndex(std::vector<scenery_index::MapAirport> definitions,
                             std::vector<scenery_index::ProblemEntry> problems,
                             const std::vector<scenery_index::CheckedAirport>& checked)
    : m_definitions(std::move(definitions)), m_problems(std::move(problems)) {
  // Problem files are matched by the exact spelling of their path, unlike idents, which are
  // matched in upper case.
  std::set<std::string> problemPaths;
  for (const scenery_index::ProblemEntry& p : m_problems) problemPaths.insert(p.path);
  std::map<std::string, size_t> byIdent;
  std::map<std::int64_t, AreaEntry> areas;
  for (size_t i = 0; i < m_definitions.size(); ++i) {
    const scenery_index::Definition& d = m_definitions[i].definition;
    // A new ident maps to the row about to be appended; for one already seen, emplace changes
    // nothing and returns the existing entry. "KHPF" and "khpf" thus land in the same row.
    auto [it, added] = byIdent.emplace(ascii_upper(d.ident), m_rows.size());
    if (added) m_rows.emplace_back();
    AirportRow& row = m_rows[it->second];
    row.definitions.push_back(i);
    // Defined in more than one file: two definitions in one file are not a conflict.
    row.conflicted = row.conflicted || m_definitions[i].conflicted ||
                     d.place.path != m_definitions[row.definitions.front()].definition.place.path;
    row.inProblemFile = row.inProblemFile || problemPaths.count(d.place.path) > 0;
    // The first definition seen in an area sets its title and layer; emplace ignores later ones
    // with the same position.
    areas.emplace(d.place.area_order, AreaEntry{d.place.area_order, d.place.area_title, d.place.layer});
  }
  for (AirportRow& row : m_rows) {
    // The first definition is the fallback, and a row has at least one. The loop does not stop at
    // a match, so if several were in effect the last would be shown.
    row.shown = row.definitions.front();
    for (size_t i : row.definitions)
      if (m_definitions[i].definition.in_effect) row.shown = i;
    row.ident = m_definitions[row.shown].definition.ident;
    row.name = m_definitions[row.shown].definition.name;
  }
  // Counts are added up, so entries that differ only in the case of their ident all reach one row.
  // An ident without a definition has no row and is skipped.
  for (const scenery_index::CheckedAirport& c : checked) {
    const auto it = byIdent.find(ascii_upper(c.ident));
    if (it == byIdent.end()) continue;
    m_rows[it->second].errors += c.errors;
    m_rows[it->second].warnings += c.warnings;
  }
  // Sorting has to wait until the checks are added, because byIdent holds row positions that it
  // makes stale.
  std::sort(m_rows.begin(), m_rows.end(),
            [](const AirportRow& a, const AirportRow& b) { return ascii_upper(a.ident) < ascii_upper(b.ident); });
  // Brings in areas that hold nothing but problem files; areas already known from a definition
  // keep their entry.
  for (const scenery_index::ProblemEntry& p : m_problems)
    areas.emplace(p.area_order, AreaEntry{p.area_order, p.area_title, p.layer});
  for (auto& [id, area] : areas) m_areas.push_back(std::move(area));
  // The map yields areas by ascending position, and the stable sort keeps that order within a
  // layer: positions 0, 1, 2 on layers 5, 7, 5 come out as 1, 0, 2.
  std::stable_sort(m_areas.begin(), m_areas.end(),
                   [](const AreaEntry& a, const AreaEntry& b) { return a.layer > b.layer; });
}

size_t CLibraryIndex::ConflictCount() const {
  return static_cast<size_t>(std::count_if(m_rows.begin(), m_rows.end(), [](const AirportRow& r) {
    return r.conflicted;
  }));
}

size_t CLibraryIndex::ErrorCount() const {
  return static_cast<size_t>(std::count_if(m_rows.begin(), m_rows.end(), [](const AirportRow& r) {
    return r.errors > 0;
  }));
}

size_t CLibraryIndex::WarningCount() const {
  return static_cast<size_t>(std::count_if(m_rows.begin(), m_rows.end(), [](const AirportRow& r) {
    // An airport with 2 errors and 1 warning is counted by ErrorCount alone, so no airport is in
    // both counts.
    return r.errors == 0 && r.warnings > 0;
  }));
}

// The conditions combine with "and". `lowerText` must already be in lower case, since only the
// row's side is lowered here; Filter does that once for all rows.
bool CLibraryIndex::Passes(const AirportRow& row, const LibraryFilter& filter, const std::string& lowerText) const {
  if (filter.conflictsOnly && !row.conflicted) return false;
  if (filter.findings == FindingsFilter::Errors && row.errors == 0) return false;
  if (filter.findings == FindingsFilter::ErrorsOrWarnings && row.errors == 0 && row.warnings == 0) return false;
  if (filter.problemsOnly && !row.inProblemFile) return false;
  // One definition in the area is enough, even if the row shows a definition from another area.
  if (filter.areaId != kEveryArea && std::none_of(row.definitions.begin(), row.definitions.end(), [&](size_t i) {
        return m_definitions[i].definition.place.area_order == filter.areaId;
      }))
    return false;
  if (lowerText.empty()) return true;
  return ascii_lower(row.ident).find(lowerText) != std::string::npos ||
         ascii_lower(row.name).find(lowerText) != std::string::npos;
}

std::vector<size_t> CLibraryIndex::Filter(const LibraryFilter& filter) const {
  const std::string lowerText = ascii_lower(filter.text);
  std::vector<size_t> rows;
  for (size_t i = 0; i < m_rows.size(); ++i)
    if (Passes(m_rows[i], filter, lowerText)) rows.push_back(i);
  return rows;
}

std::string findings_cell(const AirportRow& row) {
  const auto count = [](std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  std::string text;
  if (row.errors > 0) text = count(row.errors, "error", "errors");
  if (row.warnings > 0) text += (text.empty() ? "" : ", ") + count(row.warnings, "warning", "warnings");
  return text;
}

std::string library_folder(const std::string& sceneryCfg, const std::vector<std::string>& folders) {
  if (!sceneryCfg.empty()) return parent_of(sceneryCfg);
  if (folders.empty()) return "";
  std::string common = parent_of(without_trailing_separators(folders.front()));
  for (const std::string& folder : folders) {
    // Climbs until `common` holds this parent too. For "/fs/addon/a" and "/fs/base" it starts at
    // "/fs/addon" and moves up to "/fs". Each step shortens `common`, so the loop ends, at the
    // latest when it is empty.
    const std::string parent = parent_of(without_trailing_separators(folder));
    while (!common.empty() && !within(parent, common)) common = parent_of(common);
  }
  return common;
}

std::string path_under(const std::string& path, const std::string& folder) {
  if (!within(path, folder) || path.size() == folder.size()) return path;
  size_t start = folder.size();
  while (start < path.size() && is_separator(path[start])) ++start;
  // Extra separators after the folder are skipped: "/lib//addon/x.bgl" under "/lib" gives
  // "addon/x.bgl". If nothing else follows, the whole path is returned rather than an empty one.
  return start < path.size() ? path.substr(start) : path;
}

void show_story_under(scenery_index::AirportStory& story, const std::string& folder) {
  for (scenery_index::StoryDefinition& sd : story.definitions) show_definition_under(sd, folder);
  for (scenery_index::StoryDefinition& sd : story.not_loaded) show_definition_under(sd, folder);
}

}  // namespace library_model
