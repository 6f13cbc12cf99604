/*
 * Turns the command line's file name and force switch into an export request, runs it on the open
 * database and reports one line: counts on `out`, or the reason on `err`.
 */
#include "vexscan/little_navmap_option.h"

#include "little_navmap/export.h"
#include "scenery_index/paths.h"

namespace vexscan {

bool run_little_navmap_export(scenery_index::Database& db, const std::string& file, bool force, std::ostream& out,
                              std::ostream& err) {
  little_navmap::ExportRequest request;
  // An empty name leaves the request's file unset, so the message below prints the place from the
  // summary, not from the argument.
  if (!file.empty()) request.file = scenery_index::path_from_utf8(file);
  request.force = force;
  little_navmap::ExportSummary summary;
  std::string error;
  if (!little_navmap::export_library(db, request, summary, error)) {
    err << "vexscan: the Little Navmap database is not written: " << error << "\n";
    return false;
  }
  out << "Little Navmap: " << scenery_index::utf8_of(summary.file) << ": " << summary.airports << " airports, "
      << summary.runways << " runways, " << summary.navaids << " navaids, " << summary.boundaries
      << " boundaries; declination from " << summary.declination << "\n";
  return true;
}

}  // namespace vexscan
