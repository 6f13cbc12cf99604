// A scan: the BGL files of the library's areas listed, the new and changed
// ones classified, and the database brought up to date in one transaction.
//
// A file whose size and modification time are those in the database is not
// read again; files and areas that are gone leave the database.  The files
// of an inactive area are indexed too, so that an airport's story can name
// them, but the simulator does not load them: the summary and every other
// answer count the active areas only.
#ifndef SCENERY_INDEX_SCAN_H
#define SCENERY_INDEX_SCAN_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scenery_index/classify.h"
#include "scenery_index/database.h"
#include "scenery_index/findings.h"
#include "scenery_index/paths.h"

namespace scenery_index {

struct ProblemFile {
  std::string path;  // UTF-8
  FileKind kind;
  std::string reason;
};

struct ScanSummary {
  std::size_t areas = 0;          // in the library
  std::size_t active_areas = 0;
  std::size_t files = 0;          // BGL files of the active areas
  std::size_t read = 0;           // of those, read in this scan: new or changed
  std::size_t decoded = 0;        // of those, facility files decoded
  std::uint64_t bytes_decoded = 0;
  std::size_t removed = 0;        // of the active areas' files, gone since the last scan
  std::size_t by_kind[kFileKindCount] = {};
  std::size_t airports = 0, navaids = 0, objects = 0;  // of the active areas, after the scan
  std::size_t checked = 0;        // merged airports checked in this scan: those whose inputs changed
  std::vector<std::string> area_problems;  // "area 12 (Title): why", for active areas
  std::vector<ProblemFile> problems;       // every problem file of the active areas, by path
};

// Where a scan is, after each file it read.
struct ScanProgress {
  std::size_t done = 0, total = 0;  // files read of those to read, inactive areas' too
  std::uint64_t bytes = 0;          // of facility files decoded so far
  std::string_view area;            // the title of the area of the file last read
};

struct ScanOptions {
  unsigned threads = 0;  // decoding threads, the scan's own among them; 0: one per CPU it may use
  std::function<void(const ScanProgress&)> progress;
  // Set from another thread to stop the scan: it then returns false with
  // the error "cancelled", leaving the database as it was.
  const std::atomic<bool>* cancel = nullptr;
  // The checks run on each merged airport whose inputs changed; empty: the
  // table of rules (default_checker), which checks each airport decoded
  // alone on the thread that decodes it, so that an ident with one
  // definition needs no second look.  A checker given runs after the
  // files, on the scan's thread, on definitions read back.
  AirportChecker check;
};

inline constexpr const char* kScanCancelled = "cancelled";

// Scans `lib` into `db`: the new and changed files are read, the facility
// files among them decoded on every core, and their records written; then
// the merged airports whose inputs changed are checked.
// False, with `error` set, when the database could not be written; it is
// then as it was before the scan.
bool scan_library(Database& db, const Library& lib, ScanSummary& summary, std::string& error,
                  const ScanOptions& options = {});

}  // namespace scenery_index

#endif
