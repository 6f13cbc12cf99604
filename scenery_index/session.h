// One session of the index, as every program runs it: name the library,
// find and open its database, scan with progress, cancel and a thread
// count, and say what could not be used.  vexscan and the library window
// are thin callers of it, so both see a library the same way.
#ifndef SCENERY_INDEX_SESSION_H
#define SCENERY_INDEX_SESSION_H

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenery_index/database.h"
#include "scenery_index/named_library.h"
#include "scenery_index/scan.h"

namespace scenery_index {

struct SessionRequest {
  std::vector<std::string> inputs;  // one scenery.cfg, or folders (UTF-8); may be empty to read a named database
  std::string windows_root;         // the simulator's Windows folder; empty: learned from scenery.cfg
  std::string database;             // the database file (UTF-8); empty: the library's default database
  bool rebuild = false;             // start the database anew
  bool scan = true;                 // false: only read the database as it is
  ScanOptions scan_options;         // progress, cancel and the thread count
};

struct Session {
  NamedLibrary named;  // empty when no input was named
  fs::path database_file;
  std::unique_ptr<Database> db;
  bool scanned = false;  // a scan ran and its transaction was committed
  bool discarded = false;  // the scan failed and the database it began was removed (db is then null)
  ScanSummary summary;   // of that scan
};

// Names the library and opens its database: false, with `error` set, when
// the library cannot be named or the database cannot be opened.
bool open_session(const SessionRequest& request, Session& session, std::string& error);

// Scans the library into the open database when the request asks for a
// scan.  False, with `error` set (kScanCancelled when cancelled), when the
// database could not be brought up to date; it is then as it was.
bool scan_session(const SessionRequest& request, Session& session, std::string& error);

// What could not be used, one line each: the scenery.cfg lines, then the
// areas that were not read.
std::vector<std::string> session_notes(const Session& session);

}  // namespace scenery_index

#endif
