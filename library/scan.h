// A scan: the BGL files of the library's active areas listed, the new and
// changed ones classified, and the database brought up to date in one
// transaction.
//
// A file whose size and modification time are those in the database is not
// read again; files and areas that are gone leave the database.  The files
// of an inactive area are not listed (the simulator does not load them);
// the area itself stays, marked inactive.
#ifndef LIBRARY_SCAN_H
#define LIBRARY_SCAN_H

#include <cstddef>
#include <string>
#include <vector>

#include "classify.h"
#include "database.h"
#include "paths.h"

namespace library {

struct ProblemFile {
  std::string path;  // UTF-8
  FileKind kind;
  std::string reason;
};

struct ScanSummary {
  std::size_t areas = 0;          // in the library
  std::size_t active_areas = 0;
  std::size_t files = 0;          // BGL files of the active areas
  std::size_t read = 0;           // classified in this scan: new or changed
  std::size_t removed = 0;        // gone since the last scan
  std::size_t by_kind[kFileKindCount] = {};
  std::vector<std::string> area_problems;  // "area 12 (Title): why", for active areas
  std::vector<ProblemFile> problems;       // every problem file of the library, by path
};

// Scans `lib` into `db`.  `library_key` names what was scanned.  False, with
// `error` set, when the database could not be written; it is then as it was
// before the scan.
bool scan_library(Database& db, const Library& lib, ScanSummary& summary, std::string& error);

// True for a file name ending in ".bgl" in any letter case.
bool is_bgl_name(std::string_view name);

}  // namespace library

#endif
