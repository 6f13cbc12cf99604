#include "little_navmap/taxi_path_file.h"

#include <sqlite3.h>

#include <string>
#include <system_error>
#include <utility>

#include "little_navmap/batched_insert.h"
#include "little_navmap/codes.h"
#include "little_navmap/rows.h"
#include "little_navmap/schema.sql.h"

namespace little_navmap {

using scenery_index::Database;
using scenery_index::DatabaseError;
using scenery_index::Transaction;

namespace {

// Airports' work waiting for the thread: bounds the memory when the
// thread falls behind.
constexpr std::size_t kMostWaiting = 256;

// Binds one end of a taxi path from column `c` on: type, direction,
// longitude, latitude.  A parking end is of type P and has no direction.
void bind_taxi_end(BatchedInsert& s, int c, const TaxiEnd& e) {
  if (e.parking) {
    s.bind(c, std::string_view("P")).bind_null(c + 1);
  } else {
    bind_opt(s, c, code_of(CodeTable::taxi_point_type, e.type));
    bind_opt(s, c + 1, code_of(CodeTable::orientation, e.orientation));
  }
  s.bind(c + 2, e.at.lon).bind(c + 3, e.at.lat);
}

std::unique_ptr<Database> side_database(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);  // what an export that was stopped left
  std::string error;
  std::unique_ptr<Database> db = Database::create_foreign(file, error);
  if (!db) throw DatabaseError(SQLITE_CANTOPEN, error);
  // A scratch file, removed after: nothing to guard or sync.  The whole
  // schema, so that its taxi_path table is the export's own.
  db->exec("PRAGMA journal_mode = OFF");
  db->exec("PRAGMA synchronous = OFF");
  db->exec("PRAGMA page_size = 16384");
  db->exec(kSchemaSql);
  return db;
}

}  // namespace

bool kept_taxi_path(const TaxiPathPart& p) { return code_of(CodeTable::taxi_path_type, p.type).has_value(); }

TaxiPathFile::TaxiPathFile(const std::filesystem::path& file)
    : file_(file), db_(side_database(file)), thread_([this] { write_all(); }) {}

TaxiPathFile::~TaxiPathFile() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = abandoned_ = true;
    work_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  scenery_index::close_and_discard_if_created(db_);
  std::error_code ec;
  std::filesystem::remove(file_, ec);
}

void TaxiPathFile::add(std::int64_t airport_id, std::int64_t first_id, std::vector<TaxiPathPart> paths) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return work_.size() < kMostWaiting || failure_ || done_; });
  if (failure_ || done_) return;  // finish() reports it
  work_.push_back({airport_id, first_id, std::move(paths)});
  lock.unlock();
  changed_.notify_all();
}

void TaxiPathFile::finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (failure_) std::rethrow_exception(failure_);
  db_.reset();  // closed, so the caller's connection reads it whole
}

void TaxiPathFile::write_all() {
  try {
    Transaction write(*db_);
    BatchedInsert path(*db_, "taxi_path",
                       "taxi_path_id, airport_id, type, surface, width, name, is_draw_surface, is_draw_detail, "
                       "start_type, start_dir, start_lonx, start_laty, end_type, end_dir, end_lonx, end_laty",
                       16);
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return !work_.empty() || done_; });
      if (abandoned_) return;  // the transaction rolls back
      if (work_.empty()) break;
      Work w = std::move(work_.front());
      work_.pop_front();
      lock.unlock();
      changed_.notify_all();
      std::int64_t id = w.first_id;
      for (const TaxiPathPart& p : w.paths) {
        const std::optional<std::string> type = code_of(CodeTable::taxi_path_type, p.type);
        if (!type) continue;
        path.bind(1, id++).bind(2, w.airport_id).bind(3, std::string_view(*type));
        bind_opt(path, 4, code_of(CodeTable::surface, p.surface));
        path.bind(5, static_cast<double>(feet(p.width_m)));
        bind_text(path, 6, p.name);
        // The index keeps no drawing flags of a path.
        path.bind(7, std::int64_t{0}).bind(8, std::int64_t{0});
        bind_taxi_end(path, 9, p.start);
        bind_taxi_end(path, 13, p.end);
        run(path);
      }
    }
    path.flush();
    write.commit();
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = std::current_exception();
    work_.clear();
  }
  changed_.notify_all();
}

}  // namespace little_navmap
