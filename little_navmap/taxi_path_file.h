// The taxi paths, most of the export's rows, written on a thread of their
// own into a side file beside the export, with a connection of its own,
// while the caller's thread writes the other tables; the caller then
// copies the side file's table into its own in one statement (SQLite
// moves such rows as they are stored, without taking them apart).  The
// side file is scratch, so its writer is SQLite's bare interface: values
// bound where they lie, 32 rows a statement.
#ifndef LITTLE_NAVMAP_TAXI_PATH_FILE_H
#define LITTLE_NAVMAP_TAXI_PATH_FILE_H

#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "little_navmap/airports.h"
#include "scenery_index/database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace little_navmap {

// A failure of the side file: SQLite's result code and its own text.
struct SideFileError : scenery_index::DatabaseError {
  using DatabaseError::DatabaseError;
};

class TaxiPathFile {
 public:
  // Makes the new file `file` with the export's schema and starts the
  // thread.  Throws SideFileError when the file cannot be made.
  explicit TaxiPathFile(const std::filesystem::path& file);
  // Stops the thread (unless finished) and removes the file.
  ~TaxiPathFile();
  TaxiPathFile(const TaxiPathFile&) = delete;
  TaxiPathFile& operator=(const TaxiPathFile&) = delete;

  const std::filesystem::path& file() const { return file_; }

  // The paths of airport `airport_id` that the planner keeps
  // (kept_taxi_path), numbered from `first_id` on, to be written.
  void add(std::int64_t airport_id, std::int64_t first_id, std::vector<TaxiPathPart> paths);
  // Waits until every path is written and the file committed and closed;
  // rethrows what the thread met (a SideFileError).
  void finish();

 private:
  struct Work {
    std::int64_t airport_id = 0, first_id = 0;
    std::vector<TaxiPathPart> paths;
  };
  // A path waiting for its batch, and its number.
  struct Row {
    std::int64_t id, airport_id;
    const TaxiPathPart* path;
  };
  void write_all();
  void write_rows(sqlite3_stmt* s, std::size_t rows);
  void close();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* batch_ = nullptr;  // kBatchRows rows
  sqlite3_stmt* single_ = nullptr;
  std::vector<Row> rows_;  // the batch being made
  std::deque<Work> held_;  // the works its rows point into
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Work> work_;
  bool done_ = false;       // no more work comes
  bool abandoned_ = false;  // the export failed: nothing more to write
  std::exception_ptr failure_;
  std::thread thread_;
};

// Whether the planner keeps a path of this type (the others lie on
// runways it draws anyway, or it has no code for them).
bool kept_taxi_path(const TaxiPathPart& p);

}  // namespace little_navmap

#endif
