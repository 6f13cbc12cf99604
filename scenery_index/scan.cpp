#include "scenery_index/scan.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "scenery_index/content.h"
#include "scenery_index/decode.h"
#include "scenery_index/decode_pool.h"
#include "scenery_index/merged_airport.h"
#include "scenery_index/schema.sql.h"
#include "scenery_index/text_util.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace scenery_index {

namespace {

// A build made to time what the checks add scans without them.
#ifdef VEXOR_SCAN_WITHOUT_CHECKS
constexpr bool kChecks = false;
#else
constexpr bool kChecks = true;
#endif

// A BGL file found in an area's folder.
struct Found {
  std::size_t area;  // index in Library::areas
  fs::path path;
  std::string path_text;
  std::string name;
  std::int64_t size = 0;
  std::int64_t mtime_ns = 0;
};

// A file as the database holds it.
struct Known {
  std::int64_t file_id = 0;
  std::int64_t area_id = 0;
  std::int64_t size = 0;
  std::int64_t mtime_ns = 0;
  std::int64_t content_level = 0;
  bool active = false;  // its area was active at the last scan
  bool seen = false;
};

#ifdef _WIN32
std::int64_t to_unix_ns(fs::file_time_type t) {
  auto sys = std::chrono::file_clock::to_sys(t);
  return std::chrono::duration_cast<std::chrono::nanoseconds>(sys.time_since_epoch()).count();
}
#endif

// The size and modification time of a file, from one look at it (the
// file system library asks the system once for each).  False when the
// system would not say.
bool file_facts(const fs::path& file, std::int64_t& size, std::int64_t& mtime_ns) {
#ifdef _WIN32
  std::error_code ec;
  size = static_cast<std::int64_t>(fs::file_size(file, ec));
  if (!ec) mtime_ns = to_unix_ns(fs::last_write_time(file, ec));
  return !ec;
#else
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return false;
  size = static_cast<std::int64_t>(st.st_size);
  mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
#endif
}

// The idents of the airports decoded so far in this scan and of those the
// database held before it, shared by the decoding threads.  A definition
// of an ident seen before is kept for the checks of its merged airport,
// which then read back only the definition seen first.
class SeenIdents {
 public:
  void add_stored(Database& db) {
    Statement s = db.prepare("SELECT DISTINCT ident FROM airports");
    while (s.step()) idents_.insert(s.text(0));
  }
  // Whether `ident` was seen before; from now on it is.
  bool seen_again(const std::string& ident) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return !idents_.insert(ident).second;
  }

 private:
  std::mutex mutex_;
  std::unordered_set<std::string> idents_;
};

// Decodes a file and gathers its rows on the thread that decodes it, so
// that the scan's thread only writes them; with `seen`, also checks each
// of its airports alone (check_alone) there, where the airport is at hand,
// or keeps it as stored when its ident was seen before.
// A check that fails leaves the file's airports to the checks after the
// scan.  The document is let go there too.
DecodedFile decode_for_scan(const fs::path& file, SeenIdents* seen) {
  DecodedFile d = decode_file(file);
  d.rows = std::make_shared<const ContentRows>(content_rows(d.document));
  // The rows are gathered, so each airport goes to its check whole, not copied.
  try {
    if (seen)
      for (fsdata::Airport& a : d.document.airports) {
        if (!seen->seen_again(a.ident)) {
          d.alone.push_back(check_alone(default_checker(), std::move(a)));
          continue;
        }
        LoneCheck kept;
        kept.checked = false;
        kept.definition = as_stored(std::move(a));
        d.alone.push_back(std::move(kept));
      }
  } catch (...) {
    d.alone.clear();
  }
  d.document = fsdata::Document{};
  return d;
}

// Classifies the headers of the files to read, a little ahead of the file
// the scan writes, and hands the facility files among them to the pool:
// any other file is done with its header.  It is the pool's caller: one
// thread uses it (the scan's, or the one that feeds the scan's).
class HeaderFeed {
 public:
  HeaderFeed(const std::vector<const Found*>& files, DecodePool& pool)
      : files_(files), pool_(pool), kinds_(files.size()) {}

  // The result of file `i`; called for 0, 1, 2 ... in turn.
  DecodedFile next(std::size_t i) {
    feed(i);
    assert(classified_ > i);
    if (kinds_[i].kind == FileKind::facility) return pool_.take();
    DecodedFile d;
    d.kind = std::move(kinds_[i]);
    return d;
  }

 private:
  // At most this many files are classified ahead of the one written, so
  // that progress follows the work.
  static constexpr std::size_t kAhead = 512;

  // Classifies ahead of file `i`.  File `i` itself is always classified
  // here or before: the pool lacks room only while it holds a facility
  // file from `i` on.
  void feed(std::size_t i) {
    while (classified_ < files_.size() && classified_ < i + kAhead && pool_.has_room()) {
      const fs::path& path = files_[classified_]->path;
      Classification& c = kinds_[classified_++];
      c = classify_header(path);
      if (c.kind == FileKind::facility) pool_.add(path);
    }
  }

  const std::vector<const Found*>& files_;
  DecodePool& pool_;
  std::vector<Classification> kinds_;
  std::size_t classified_ = 0;
};

std::string area_label(const LibraryArea& a) {
  return "area " + std::to_string(a.number) + " (" + readable_value(a.title) + ")";
}

// Lists the BGL files directly in `folder` (the simulator reads no
// subfolders), in the order of windows_name_order.  A folder that cannot
// be read gives its problem, and none of its files.
std::optional<std::string> list_area(const LibraryArea& area, std::size_t index, std::vector<Found>& out) {
  std::error_code ec;
  std::vector<Found> here;
  for (fs::directory_iterator it(area.folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = utf8_of(it->path().filename());
    if (!is_bgl_name(name)) continue;
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    Found f{index, it->path(), utf8_of(it->path()), name};
    // A file whose size or time cannot be had is classified every time.
    if (!file_facts(f.path, f.size, f.mtime_ns)) f.size = -1;
    here.push_back(std::move(f));
  }
  if (ec)
    return "cannot read the folder " + readable_value(utf8_of(area.folder)) + ": " + ec.message() +
           "; what was indexed of it is kept as it was";
  std::sort(here.begin(), here.end(),
            [](const Found& a, const Found& b) { return windows_name_order(a.name, b.name); });
  for (Found& f : here) out.push_back(std::move(f));
  return std::nullopt;
}

// Keeps the files of the areas whose folders could not be read: they are
// taken as seen, so they stay as they were.  Returns how many of them lie
// in active areas, which the summary counts.
std::size_t keep_unread_areas(std::map<std::string, Known>& known, const Library& lib,
                              const std::vector<std::int64_t>& area_ids, const std::vector<std::string>& unread) {
  std::map<std::int64_t, bool> active;  // the unread areas' ids
  for (std::size_t i = 0; i < unread.size(); ++i)
    if (!unread[i].empty()) active[area_ids[i]] = lib.areas[i].active;
  std::size_t kept = 0;
  for (auto& [path, k] : known) {
    auto it = active.find(k.area_id);
    if (it == active.end()) continue;
    k.seen = true;
    if (it->second) ++kept;
  }
  return kept;
}

// An area's key in the database: its folder, or for one not placed its
// position and Local, which no folder can be.
std::string area_key(const LibraryArea& a, std::size_t index) {
  if (!a.folder.empty()) return utf8_of(a.folder);
  std::string key = "\n";
  key += std::to_string(index);
  key += '\n';
  key += a.local;
  return key;
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : ",") + w;
  return out;
}

// Writes the areas; returns their ids by index.  Areas no longer in the
// library go, and with them their files and exclusions.
std::vector<std::int64_t> write_areas(Database& db, const Library& lib, const std::vector<std::string>& unread) {
  db.exec("CREATE TEMP TABLE IF NOT EXISTS scan_areas(area_key TEXT PRIMARY KEY); DELETE FROM scan_areas");
  Statement upsert = db.prepare(
      "INSERT INTO areas (area_key, cfg_number, title, local, folder, layer, active, required, problem, "
      "position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT (area_key) DO UPDATE SET "
      "cfg_number = ?2, title = ?3, local = ?4, folder = ?5, layer = ?6, active = ?7, required = ?8, "
      "problem = ?9, position = ?10");
  Statement id = db.prepare("SELECT area_id FROM areas WHERE area_key = ?1");
  Statement keep = db.prepare("INSERT OR IGNORE INTO scan_areas (area_key) VALUES (?1)");
  Statement clear_excludes = db.prepare("DELETE FROM cfg_exclusions WHERE area_id = ?1");
  Statement exclude = db.prepare(
      "INSERT INTO cfg_exclusions (area_id, line, north_lat_deg, west_lon_deg, south_lat_deg, east_lon_deg, "
      "categories) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  std::vector<std::int64_t> ids;
  for (std::size_t i = 0; i < lib.areas.size(); ++i) {
    const LibraryArea& a = lib.areas[i];
    const std::string key = area_key(a, i);
    upsert.bind(1, key).bind(2, std::int64_t{a.number}).bind(3, a.title).bind(4, a.local);
    if (a.folder.empty()) upsert.bind_null(5);
    else upsert.bind(5, utf8_of(a.folder));
    upsert.bind(6, std::int64_t{a.layer}).bind(7, std::int64_t{a.active}).bind(8, std::int64_t{a.required});
    if (!a.problem.empty()) upsert.bind(9, a.problem);
    else if (!unread[i].empty()) upsert.bind(9, unread[i]);
    else upsert.bind_null(9);
    upsert.bind(10, static_cast<std::int64_t>(i));
    upsert.step();
    upsert.reset();
    id.bind(1, key);
    id.step();
    ids.push_back(id.int64(0));
    id.reset();
    keep.bind(1, key).step();
    keep.reset();
    clear_excludes.bind(1, ids.back()).step();
    clear_excludes.reset();
    for (const CfgExclude& e : a.excludes) {
      exclude.bind(1, ids.back()).bind(2, std::int64_t{e.line}).bind(3, e.north_deg).bind(4, e.west_deg);
      exclude.bind(5, e.south_deg).bind(6, e.east_deg).bind(7, joined(e.categories)).step();
      exclude.reset();
    }
  }
  db.exec("DELETE FROM areas WHERE area_key NOT IN (SELECT area_key FROM scan_areas)");
  return ids;
}

// The areas as the ranking sees them: what changes which definition wins.
std::string areas_layout(Database& db) {
  Statement s = db.prepare("SELECT area_id || ' ' || layer || ' ' || position || ' ' || active FROM areas "
                           "ORDER BY area_id");
  std::string out;
  while (s.step()) out += s.text(0) + "\n";
  return out;
}

std::map<std::string, Known> known_files(Database& db) {
  std::map<std::string, Known> known;
  Statement s = db.prepare("SELECT f.path, f.file_id, f.area_id, f.size_bytes, f.mtime_ns, f.content_level, ar.active FROM files f "
              "JOIN areas ar ON ar.area_id = f.area_id");
  while (s.step())
    known[s.text(0)] = Known{s.int64(1), s.int64(2), s.int64(3), s.int64(4), s.int64(5), s.int64(6) != 0};
  return known;
}

void write_library_facts(Database& db, const Library& lib) {
  Statement s = db.prepare("INSERT OR REPLACE INTO library (key, value) VALUES (?1, ?2)");
  s.bind(1, std::string_view("windows_root")).bind(2, lib.windows_root).step();
  s.reset();
  auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  char stamp[32] = "";
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &t);
#else
  gmtime_r(&t, &utc);
#endif
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  s.bind(1, std::string_view("last_scan")).bind(2, std::string_view(stamp)).step();
}

// True when the database holds no area, file or merged airport.
bool holds_nothing(Database& db) {
  Statement s = db.prepare("SELECT NOT EXISTS (SELECT 1 FROM areas) AND NOT EXISTS (SELECT 1 FROM files) AND "
                           "NOT EXISTS (SELECT 1 FROM merged_airports)");
  return s.step() && s.int64(0) != 0;
}

// True, with `error` set, when the scan is asked to stop: the caller
// leaves, and its transaction rolls back.
bool cancelled(const ScanOptions& options, std::string& error) {
  if (!options.cancel || !options.cancel->load()) return false;
  error = kScanCancelled;
  return true;
}

// The counts of the active areas: the files of inactive ones are indexed
// for the answers that name them, but the simulator does not load them.
void read_back(Database& db, ScanSummary& summary) {
  db.exec("CREATE TEMP TABLE IF NOT EXISTS active_files(file_id INTEGER PRIMARY KEY); DELETE FROM active_files; "
          "INSERT INTO active_files SELECT f.file_id FROM files f JOIN areas ar ON ar.area_id = f.area_id "
          "WHERE ar.active = 1");
  Statement counts = db.prepare("SELECT (SELECT count(*) FROM airports WHERE file_id IN active_files), "
                   "(SELECT count(*) FROM navaids WHERE file_id IN active_files), "
                   "(SELECT count(*) FROM scenery_objects WHERE file_id IN active_files)");
  counts.step();
  summary.airports = static_cast<std::size_t>(counts.int64(0));
  summary.navaids = static_cast<std::size_t>(counts.int64(1));
  summary.objects = static_cast<std::size_t>(counts.int64(2));
  Statement kinds = db.prepare("SELECT kind, count(*) FROM files WHERE file_id IN active_files GROUP BY kind");
  while (kinds.step())
    if (kinds.int64(0) >= 0 && kinds.int64(0) < kFileKindCount)
      summary.by_kind[kinds.int64(0)] = static_cast<std::size_t>(kinds.int64(1));
  Statement problems = db.prepare("SELECT path, kind, coalesce(reason, '') FROM files WHERE kind IN (1, 3, 4) "
                                  "AND file_id IN active_files ORDER BY path");
  while (problems.step())
    summary.problems.push_back({problems.text(0), static_cast<FileKind>(problems.int64(1)), problems.text(2)});
}

}  // namespace

bool scan_library(Database& db, const Library& lib, ScanSummary& summary, std::string& error,
                  const ScanOptions& options) {
  summary = ScanSummary{};
  std::vector<Found> found;
  // Inactive areas are listed too, so that the answers can name what they
  // define; their problems and their files count nowhere in the summary.
  std::vector<std::string> unread(lib.areas.size());  // by area: why its folder could not be read
  for (std::size_t i = 0; i < lib.areas.size(); ++i) {
    const LibraryArea& a = lib.areas[i];
    ++summary.areas;
    if (a.active) ++summary.active_areas;
    if (a.active && !a.problem.empty()) summary.area_problems.push_back(area_label(a) + ": " + a.problem);
    if (a.folder.empty()) continue;
    if (std::optional<std::string> problem = list_area(a, i, found)) {
      unread[i] = *problem;
      if (a.active) summary.area_problems.push_back(area_label(a) + ": " + *problem);
    }
  }
  const auto counted = [&](const Found& f) { return lib.areas[f.area].active; };
  summary.files = static_cast<std::size_t>(std::count_if(found.begin(), found.end(), counted));
  try {
    // A scan into a database that holds nothing deletes nothing: it leaves
    // out the foreign keys' checks, and into one this open made, the syncs
    // to disk.  Should another program fill the database before the
    // transaction begins, the scan keeps both.
    std::optional<ForeignKeysOff> keys_off;
    std::optional<UnsyncedWrites> unsynced;
    if (holds_nothing(db)) keys_off.emplace(db);
    if (keys_off && db.created()) unsynced.emplace(db);
    std::optional<Transaction> scan(std::in_place, db);
    if (keys_off && !holds_nothing(db)) {
      scan.reset();
      unsynced.reset();
      keys_off.reset();
      scan.emplace(db);
    }
    // Read before the areas are written: the files of areas that are gone
    // leave with them and count as removed.
    std::map<std::string, Known> known = known_files(db);
    const std::string layout_before = areas_layout(db);
    std::vector<std::int64_t> area_ids = write_areas(db, lib, unread);
    bool library_changed = areas_layout(db) != layout_before;
    // The idents of the files read, moved and dropped: what the checks look at again.
    std::set<std::string> touched;
    Statement idents_of = db.prepare("SELECT ident FROM airports WHERE file_id = ?1");
    const auto touch = [&](std::int64_t file_id) {
      for (idents_of.bind(1, file_id); idents_of.step();) touched.insert(idents_of.text(0));
      idents_of.reset();
    };
    summary.files += keep_unread_areas(known, lib, area_ids, unread);
    Statement upsert = db.prepare(
        "INSERT INTO files (area_id, path, name, size_bytes, mtime_ns, kind, reason, content_level) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (path) DO UPDATE SET area_id = ?1, "
        "name = ?3, size_bytes = ?4, mtime_ns = ?5, kind = ?6, reason = ?7, content_level = ?8 "
        "RETURNING file_id");
    Statement move = db.prepare("UPDATE files SET area_id = ?1 WHERE file_id = ?2");
    std::vector<const Found*> to_read;
    for (const Found& f : found) {
      auto it = known.find(f.path_text);
      if (it != known.end()) {
        it->second.seen = true;
        if (f.size >= 0 && it->second.size == f.size && it->second.mtime_ns == f.mtime_ns &&
            it->second.content_level >= kContentLevel) {
          // An area's id changes only when its folder moved to another area.
          if (it->second.area_id != area_ids[f.area]) {
            move.bind(1, area_ids[f.area]).bind(2, it->second.file_id).step();
            move.reset();
            library_changed = true;
            touch(it->second.file_id);
          }
          continue;
        }
      }
      to_read.push_back(&f);
    }
    // A first scan writes rows and deletes none: the indexes wait for its rows.
    std::optional<DeferredIndexes> deferred;
    if (known.empty()) deferred.emplace(db);
    // From three threads on, one of them feeds the scan's thread (it is the
    // pool's caller), which then only writes: the writes are what the
    // others wait for.  With two, the scan's thread also decodes.
    const unsigned threads = thread_count(options.threads);
    const bool fed = threads >= 3;
    const bool check_alone = !options.check && kChecks;
    SeenIdents seen;
    if (check_alone && !to_read.empty() && !known.empty()) seen.add_stored(db);
    SeenIdents* const seen_by = check_alone ? &seen : nullptr;
    DecodePool pool(fed ? threads - 1 : threads,
                    [seen_by](const fs::path& file) { return decode_for_scan(file, seen_by); });
    HeaderFeed feed(to_read, pool);
    std::optional<ResultsAhead> ahead;
    if (fed) ahead.emplace(to_read.size(), [&feed](std::size_t i) { return feed.next(i); });
    ContentWriter content(db);
    // The checks of the active areas' airports decoded, each taken alone.
    std::unordered_map<std::int64_t, LoneCheck> alone;
    ScanProgress progress;
    progress.total = to_read.size();
    for (std::size_t i = 0; i < to_read.size(); ++i) {
      if (cancelled(options, error)) return false;
      const Found& f = *to_read[i];
      DecodedFile d = ahead ? ahead->next() : feed.next(i);
      const Classification& c = d.kind;
      if (counted(f)) ++summary.read;
      upsert.bind(1, area_ids[f.area]).bind(2, f.path_text).bind(3, f.name).bind(4, f.size).bind(5, f.mtime_ns);
      upsert.bind(6, static_cast<std::int64_t>(c.kind)).bind(8, std::int64_t{kContentLevel});
      if (c.reason.empty()) upsert.bind_null(7);
      else upsert.bind(7, c.reason);
      upsert.step();
      const std::int64_t file_id = upsert.int64(0);
      upsert.reset();
      // A file new to the database has no rows to replace.
      if (known.count(f.path_text)) {
        // The database held it before (no path is listed twice), so the
        // foreign keys that delete its rows are on.
        assert(!keys_off);
        touch(file_id);
        content.clear(file_id);
      } else {
        known.emplace(f.path_text, Known{file_id, area_ids[f.area], f.size, f.mtime_ns, kContentLevel,
                                         lib.areas[f.area].active, true});
      }
      const std::vector<std::int64_t> ids = d.rows ? content.write(file_id, *d.rows) : std::vector<std::int64_t>{};
      if (d.rows) touched.insert(d.rows->idents.begin(), d.rows->idents.end());
      if (counted(f) && d.alone.size() == ids.size())
        for (std::size_t k = 0; k < ids.size(); ++k) alone.insert_or_assign(ids[k], std::move(d.alone[k]));
      if (counted(f)) {
        summary.decoded += d.bytes_read > 0;
        summary.bytes_decoded += d.bytes_read;
      }
      progress.bytes += d.bytes_read;
      if (options.progress) {
        progress.done = i + 1;
        progress.area = lib.areas[f.area].title;
        options.progress(progress);
      }
    }
    Statement drop = db.prepare("DELETE FROM files WHERE file_id = ?1");
    for (const auto& [path, k] : known) {
      if (k.seen) continue;
      touch(k.file_id);
      drop.bind(1, k.file_id).step();
      drop.reset();
      library_changed = true;
      if (k.active) ++summary.removed;
    }
    if (deferred) deferred->restore();
    CheckRun checks;
    CheckScope scope;
    scope.library_changed = library_changed || !to_read.empty();
    // Areas that moved or changed may change any ident's ranking.
    scope.idents = areas_layout(db) == layout_before ? &touched : nullptr;
    scope.alone = std::move(alone);
    scope.cancel = options.cancel;
    // A checker the caller gives may keep state: it runs on this thread.
    scope.threads = options.check ? 1 : thread_count(options.threads);
    if ((kChecks &&
         !check_changed_airports(db, options.check ? options.check : default_checker(), checks, std::move(scope))) ||
        cancelled(options, error)) {
      error = kScanCancelled;
      return false;
    }
    summary.checked = checks.checked;
    // The mark of a finished scan is written with what it found: a
    // database that lacks it holds no complete scan.
    write_library_facts(db, lib);
    scan->commit();
    read_back(db, summary);
  } catch (const DatabaseError& e) {
    error = db.explain(e.code);
    return false;
  }
  return true;
}

}  // namespace scenery_index
