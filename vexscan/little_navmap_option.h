// vexscan --little-navmap: the library written as the planner's scenery
// database after the scan (or from the database as it is, with --no-scan).
#ifndef VEXSCAN_LITTLE_NAVMAP_OPTION_H
#define VEXSCAN_LITTLE_NAVMAP_OPTION_H

#include <ostream>
#include <string>

#include "scenery_index/database.h"

namespace vexscan {

// Writes the export and says where; false, with the reason on `err`, when
// it could not be written.
bool run_little_navmap_export(scenery_index::Database& db, const std::string& file, bool force, std::ostream& out,
                              std::ostream& err);

}  // namespace vexscan

#endif
