// vexscan --check: the airport checks over BGL files, each decoded in
// memory as a scan decodes it, with no database; the findings per airport
// as text or as one JSON document.
#ifndef VEXSCAN_CHECK_COMMAND_H
#define VEXSCAN_CHECK_COMMAND_H

#include <ostream>
#include <string>
#include <vector>

namespace vexscan {

// Checks `files` (names in UTF-8) and prints the findings to `out`.
// Returns kExitClean, kExitProblems (warnings, or a file that is not a
// sound facility file) or kExitCheckErrors (an error found).
int run_check(const std::vector<std::string>& files, bool json, std::ostream& out);

}  // namespace vexscan

#endif
