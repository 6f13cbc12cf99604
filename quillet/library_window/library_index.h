// What the library window lists, free of any window: the airports of the
// library's index, one row per ident with its definitions, the problem
// files, the areas, and the filters over the rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scenery_index/answers.h"
#include "scenery_index/findings.h"

namespace library_model {

// One airport ident of the library.
struct AirportRow {
  std::string ident;     // as the definition shown spells it
  std::string name;
  std::vector<size_t> definitions;  // into CLibraryIndex::Definitions()
  size_t shown = 0;      // the definition in effect, else the first
  bool conflicted = false;
  bool inProblemFile = false;  // a definition lies in a damaged or later-generation file
  std::int64_t errors = 0, warnings = 0;  // what the checks found in its merged airport
};

// Areas are told apart by their position in the library (0, 1, ...).
inline constexpr std::int64_t kEveryArea = -1;

struct AreaEntry {
  std::int64_t id = 0;  // the area's position
  std::string title;
  std::int64_t layer = 0;
};

// Which airports the checks' findings let through.
enum class FindingsFilter { Any, Errors, ErrorsOrWarnings };

struct LibraryFilter {
  std::string text;            // in the ident or the name, any ASCII case
  bool conflictsOnly = false;
  bool problemsOnly = false;   // airports with a definition in a problem file
  std::int64_t areaId = kEveryArea;
  FindingsFilter findings = FindingsFilter::Any;
};

class CLibraryIndex {
 public:
  CLibraryIndex() = default;
  // `checked`: the airports whose checks found errors or warnings, their
  // idents matched without regard to ASCII case.
  CLibraryIndex(std::vector<scenery_index::MapAirport> definitions, std::vector<scenery_index::ProblemEntry> problems,
                const std::vector<scenery_index::CheckedAirport>& checked = {});

  const std::vector<scenery_index::MapAirport>& Definitions() const { return m_definitions; }
  const std::vector<scenery_index::ProblemEntry>& Problems() const { return m_problems; }
  const std::vector<AirportRow>& Rows() const { return m_rows; }  // by ident
  const std::vector<AreaEntry>& Areas() const { return m_areas; }  // highest layer first
  const scenery_index::MapAirport& Shown(const AirportRow& row) const { return m_definitions[row.shown]; }
  size_t ConflictCount() const;
  size_t ErrorCount() const;    // airports whose checks found errors
  size_t WarningCount() const;  // warnings and no errors

  // The rows that pass `filter`, in order.
  std::vector<size_t> Filter(const LibraryFilter& filter) const;

 private:
  bool Passes(const AirportRow& row, const LibraryFilter& filter, const std::string& lowerText) const;

  std::vector<scenery_index::MapAirport> m_definitions;
  std::vector<scenery_index::ProblemEntry> m_problems;
  std::vector<AirportRow> m_rows;
  std::vector<AreaEntry> m_areas;
};

// "2 errors, 1 warning"; empty when the checks found neither.
std::string findings_cell(const AirportRow& row);

// ASCII lower and upper case, so that every system filters alike.
std::string ascii_lower(std::string text);
std::string ascii_upper(std::string text);

// The folder the window shows the library's paths under: the folder of
// scenery.cfg, or the one that holds every folder named, so that each
// folder's own name stays in view. Empty when they share none.
std::string library_folder(const std::string& sceneryCfg, const std::vector<std::string>& folders);

// `path` as seen from `folder` ("addon/scenery/AF2_KHPF.bgl"); the whole
// path when it lies elsewhere or `folder` is empty. Windows paths match
// without regard to ASCII case and with either separator.
std::string path_under(const std::string& path, const std::string& folder);

// Every path of the story, and every area titled by its folder, as seen
// from `folder`.
void show_story_under(scenery_index::AirportStory& story, const std::string& folder);

}  // namespace library_model
