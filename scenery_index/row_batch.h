// The rows of one table gathered and written many at a time, by one
// INSERT of as many rows.
//
// What a statement costs beside its rows (opening the table, finding its
// last rowid, halting, resetting, clearing its values) is then paid once a
// batch rather than once a row: most of what a scan writes are the many
// small rows of the taxiway networks.  The rows keep their order, so they
// get the rowids that writing them one by one would give.
//
// The values can also be gathered apart from the database (RowValues, on
// the thread that decodes a file) and written later, so that the thread
// that writes only binds them.
#ifndef SCENERY_INDEX_ROW_BATCH_H
#define SCENERY_INDEX_ROW_BATCH_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenery_index/database.h"

namespace scenery_index {

// The values of rows of one table, gathered row by row, with no database.
class RowValues {
 public:
  explicit RowValues(int columns);

  // The values of the row being gathered, by 1-based column as
  // Statement::bind; a column not bound is NULL.
  RowValues& bind(int column, std::int64_t v);
  RowValues& bind(int column, double v);
  RowValues& bind(int column, std::string_view v);
  RowValues& bind_null(int column);
  // Ends the row.
  void end_row();
  // The rows ended.
  std::size_t rows() const { return rows_; }
  int columns() const { return static_cast<int>(columns_); }
  // Drops every row.
  void clear();

 private:
  friend class RowBatch;
  struct Value {
    enum Kind : std::uint8_t { null, integer, real, text } kind = null;
    std::size_t size = 0;  // of a text
    union {
      std::int64_t integer_value = 0;
      double real_value;
      std::size_t offset;  // of a text in texts_
    };
  };

  Value& at(int column);

  std::size_t columns_;
  std::size_t rows_ = 0;       // rows ended
  std::vector<Value> values_;  // row by row, the row being gathered last
  std::string texts_;          // the bytes of the texts of values_
};

class RowBatch {
 public:
  // A full batch; its rows × columns stay well below the bound values
  // SQLite allows a statement (999 in older builds).
  static constexpr std::size_t kRows = 32;
  static constexpr int kMaxColumns = 24;

  // `table` names the table and its columns: "t (a, b)".
  RowBatch(Database& db, std::string_view table, int columns);

  // The values of the row being gathered, as RowValues.
  RowBatch& bind(int column, std::int64_t v) { return pending_.bind(column, v), *this; }
  RowBatch& bind(int column, double v) { return pending_.bind(column, v), *this; }
  RowBatch& bind(int column, std::string_view v) { return pending_.bind(column, v), *this; }
  RowBatch& bind_null(int column) { return pending_.bind_null(column), *this; }
  // Ends the row; a full batch is written.  Throws DatabaseError.
  void end_row();
  // Writes the rows gathered; throws DatabaseError, and the rows are then
  // dropped.
  void flush();
  // Drops the rows gathered and not written.
  void discard() { pending_.clear(); }

  // Writes the rows of `rows` (of this table's columns), in batches.  With
  // `parents`, the first column holds the index of its value in `parents`
  // (rows gathered before their parent's id was known).  Throws
  // DatabaseError.
  void write(const RowValues& rows, std::span<const std::int64_t> parents = {});
  // As write, one row at a time, appending each row's rowid to `ids`.
  void write_each(const RowValues& rows, std::span<const std::int64_t> parents, std::vector<std::int64_t>& ids);

 private:
  static constexpr std::size_t kSizes = 6;  // statements of 32, 16, 8, 4, 2 and 1 rows

  void write(const RowValues& rows, std::size_t first_row, std::size_t count, std::span<const std::int64_t> parents);

  Database& db_;
  std::string insert_;
  RowValues pending_;  // rows bound here and not written
  std::array<std::optional<Statement>, kSizes> statements_;  // prepared when first needed
};

}  // namespace scenery_index

#endif
