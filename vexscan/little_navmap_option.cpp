#include "vexscan/little_navmap_option.h"

#include "little_navmap/export.h"
#include "scenery_index/paths.h"

namespace vexscan {

const char* const kLittleNavmapUsage =
    "  --little-navmap[=FILE]  the library as Little Navmap's scenery database, read by the planner\n"
    "                       as its FSX library: by default little_navmap_fsx.sqlite in\n"
    "                       ~/.config/ABarthel/little_navmap_db ($XDG_CONFIG_HOME when set;\n"
    "                       %APPDATA%\\ABarthel\\little_navmap_db on Windows), or FILE\n"
    "  --force              with --little-navmap: replace the file that is there\n";

bool parse_little_navmap_option(std::string_view arg, bool& wanted, std::string& file, bool& force) {
  constexpr std::string_view kOption = "--little-navmap";
  if (arg == "--force") {
    force = true;
    return true;
  }
  if (arg.substr(0, kOption.size()) != kOption) return false;
  const std::string_view rest = arg.substr(kOption.size());
  if (!rest.empty() && rest[0] != '=') return false;
  wanted = true;
  file = rest.empty() ? std::string() : std::string(rest.substr(1));
  return true;
}

bool run_little_navmap_export(scenery_index::Database& db, const std::string& file, bool force, std::ostream& out,
                              std::ostream& err) {
  little_navmap::ExportRequest request;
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
