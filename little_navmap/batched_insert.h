// Inserts of many rows into one table, written a batch at a time: one
// statement of many rows lets SQLite append them all through one cursor,
// where a statement a row seeks the table's end anew for each.
#ifndef LITTLE_NAVMAP_BATCHED_INSERT_H
#define LITTLE_NAVMAP_BATCHED_INSERT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "scenery_index/database.h"

namespace little_navmap {

class BatchedInsert {
 public:
  // The rows of `table` with its `columns` (`n` of them, a comma-separated list).
  BatchedInsert(scenery_index::Database& db, const char* table, const char* columns, int n);

  // The values of the row being made, by column from 1, as Statement's
  // binds; a column given none is NULL.
  BatchedInsert& bind(int i, std::int64_t v);
  BatchedInsert& bind(int i, double v);
  BatchedInsert& bind(int i, std::string_view v);
  BatchedInsert& bind_blob(int i, const void* data, std::size_t size);
  BatchedInsert& bind_null(int i);
  // Ends the row; a full batch is written.  Throws DatabaseError.
  void run();
  // Writes the rows kept.  Throws DatabaseError.
  void flush();

 private:
  using Blob = std::vector<std::uint8_t>;
  using Value = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;
  Value& at(int i);
  void write(scenery_index::Statement& s, std::size_t rows);

  int columns_;
  std::size_t rows_ = 0;         // rows ended, kept in values_
  std::vector<Value> values_;    // the batch's rows, the one being made after those ended
  scenery_index::Statement batch_, single_;
};

}  // namespace little_navmap

#endif
