#include "little_navmap/taxi_path_file.h"

#include <sqlite3.h>

#include <string>
#include <system_error>
#include <utility>

#include "little_navmap/codes.h"
#include "little_navmap/rows.h"
#include "little_navmap/schema.sql.h"
#include "scenery_index/paths.h"

namespace little_navmap {

namespace {

// Airports' work waiting for the thread: bounds the memory when the
// thread falls behind.
constexpr std::size_t kMostWaiting = 256;
// Rows a statement.
constexpr std::size_t kBatchRows = 32;
// The columns bound of a row; the drawing flags, which the index does not
// keep, are 0 in the statement itself.
constexpr int kColumns = 14;

constexpr const char* kRowSql = "(?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?)";

std::string insert_sql(std::size_t rows) {
  std::string sql =
      "INSERT INTO taxi_path (taxi_path_id, airport_id, type, surface, width, name, is_draw_surface, "
      "is_draw_detail, start_type, start_dir, start_lonx, start_laty, end_type, end_dir, end_lonx, end_laty) VALUES ";
  for (std::size_t r = 0; r < rows; ++r) sql += (r ? ", " : "") + std::string(kRowSql);
  return sql;
}

[[noreturn]] void fail(sqlite3* db, int rc) {
  throw SideFileError(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

void check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK) fail(db, rc);
}

void exec(sqlite3* db, const char* sql) { check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr)); }

sqlite3_stmt* prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  check(db, sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size() + 1), &s, nullptr));
  return s;
}

// A text that lives until the statement has run; NULL for none or an
// empty one.
void bind_text(sqlite3* db, sqlite3_stmt* s, int i, const char* text, std::size_t size) {
  if (!text || !size) return check(db, sqlite3_bind_null(s, i));
  check(db, sqlite3_bind_text64(s, i, text, size, SQLITE_STATIC, SQLITE_UTF8));
}

void bind_code(sqlite3* db, sqlite3_stmt* s, int i, const char* code) {
  bind_text(db, s, i, code, code ? std::char_traits<char>::length(code) : 0);
}

void bind_int(sqlite3* db, sqlite3_stmt* s, int i, std::int64_t v) { check(db, sqlite3_bind_int64(s, i, v)); }
void bind_real(sqlite3* db, sqlite3_stmt* s, int i, double v) { check(db, sqlite3_bind_double(s, i, v)); }

// One end of a taxi path from parameter `i` on: type, direction,
// longitude, latitude.  A parking end is of type P and has no direction.
void bind_end(sqlite3* db, sqlite3_stmt* s, int i, const TaxiEnd& e) {
  bind_code(db, s, i, e.parking ? "P" : listed_code(CodeTable::taxi_point_type, e.type));
  bind_code(db, s, i + 1, e.parking ? nullptr : listed_code(CodeTable::orientation, e.orientation));
  bind_real(db, s, i + 2, e.at.lon);
  bind_real(db, s, i + 3, e.at.lat);
}

}  // namespace

bool kept_taxi_path(const TaxiPathPart& p) { return listed_code(CodeTable::taxi_path_type, p.type) != nullptr; }

TaxiPathFile::TaxiPathFile(const std::filesystem::path& file) : file_(file) {
  std::error_code ec;
  std::filesystem::remove(file_, ec);  // what an export that was stopped left
  try {
    const int rc = sqlite3_open_v2(scenery_index::utf8_of(file_).c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) fail(db_, rc);
    // Scratch, removed after: nothing to guard or sync.  The whole schema,
    // so that its taxi_path table is the export's own.
    exec(db_, "PRAGMA journal_mode = OFF");
    exec(db_, "PRAGMA synchronous = OFF");
    exec(db_, "PRAGMA page_size = 16384");
    exec(db_, kSchemaSql);
    batch_ = prepare(db_, insert_sql(kBatchRows));
    single_ = prepare(db_, insert_sql(1));
    thread_ = std::thread([this] { write_all(); });
  } catch (...) {
    close();
    std::error_code removed;
    std::filesystem::remove(file_, removed);
    throw;
  }
}

TaxiPathFile::~TaxiPathFile() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = abandoned_ = true;
    work_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  close();
  std::error_code ec;
  std::filesystem::remove(file_, ec);
}

void TaxiPathFile::close() {
  sqlite3_finalize(batch_);
  sqlite3_finalize(single_);
  batch_ = single_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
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
  close();  // so the caller's connection reads it whole
}

void TaxiPathFile::write_rows(sqlite3_stmt* s, std::size_t rows) {
  for (std::size_t r = 0; r < rows; ++r) {
    const Row& row = rows_[r];
    const TaxiPathPart& p = *row.path;
    const int i = static_cast<int>(r) * kColumns;
    bind_int(db_, s, i + 1, row.id);
    bind_int(db_, s, i + 2, row.airport_id);
    bind_code(db_, s, i + 3, listed_code(CodeTable::taxi_path_type, p.type));
    bind_code(db_, s, i + 4, listed_code(CodeTable::surface, p.surface));
    bind_real(db_, s, i + 5, static_cast<double>(feet(p.width_m)));
    bind_text(db_, s, i + 6, p.name.data(), p.name.size());
    bind_end(db_, s, i + 7, p.start);
    bind_end(db_, s, i + 11, p.end);
  }
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) fail(db_, rc);
}

void TaxiPathFile::write_all() {
  try {
    exec(db_, "BEGIN");
    rows_.reserve(kBatchRows);
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return !work_.empty() || done_; });
      if (abandoned_) return;  // closing the connection rolls back
      if (work_.empty()) break;
      held_.push_back(std::move(work_.front()));
      work_.pop_front();
      lock.unlock();
      changed_.notify_all();
      // The work's paths stay where they are while it is held: the rows
      // waiting point into the works held.
      const Work& w = held_.back();
      std::int64_t id = w.first_id;
      for (const TaxiPathPart& p : w.paths) {
        if (!kept_taxi_path(p)) continue;
        rows_.push_back({id++, w.airport_id, &p});
        if (rows_.size() < kBatchRows) continue;
        write_rows(batch_, rows_.size());
        rows_.clear();
        while (held_.size() > 1) held_.pop_front();  // w stays
      }
      if (rows_.empty()) held_.clear();
    }
    for (const Row& row : std::vector<Row>(rows_)) {
      rows_.assign(1, row);
      write_rows(single_, 1);
    }
    rows_.clear();
    held_.clear();
    exec(db_, "COMMIT");
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = std::current_exception();
    work_.clear();
  }
  changed_.notify_all();
}

}  // namespace little_navmap
