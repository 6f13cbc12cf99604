// The library written as the planner's scenery database: a new SQLite file
// in its schema, filled from the index's database (which is only read), in
// one transaction into a temporary file beside the target, then renamed
// into place, so that the planner never finds a half-written file.
#ifndef LITTLE_NAVMAP_EXPORT_H
#define LITTLE_NAVMAP_EXPORT_H

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "scenery_index/database.h"

namespace little_navmap {

namespace fs = std::filesystem;

// Where the planner looks for the database it loads as the FSX library:
// little_navmap_fsx.sqlite in ABarthel/little_navmap_db of the user's
// settings folder (%APPDATA% on Windows; $XDG_CONFIG_HOME, else ~/.config,
// elsewhere).  Nothing, with `error` set, when no settings folder is known.
std::optional<fs::path> planner_database_path(std::string& error);

struct ExportRequest {
  fs::path file;       // empty: planner_database_path()
  bool force = false;  // replace a file that is there
  std::string program = "vexscan";  // named in the metadata row
};

struct ExportSummary {
  fs::path file;
  std::size_t areas = 0, files = 0, airports = 0, runways = 0, navaids = 0, boundaries = 0;
  std::string declination;  // the magdec.bgl the grid came from, or "model"
};

// Writes the export.  False, with `error` set, when the file is there and
// not to be replaced, or cannot be written; the target is then as it was.
bool export_library(scenery_index::Database& index, const ExportRequest& request, ExportSummary& summary,
                    std::string& error);

}  // namespace little_navmap

#endif
