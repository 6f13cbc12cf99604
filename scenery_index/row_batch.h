// The rows of one table gathered and written many at a time, by one
// INSERT of as many rows.
//
// What a statement costs beside its rows (opening the table, finding its
// last rowid, halting, resetting, clearing its values) is then paid once a
// batch rather than once a row: most of what a scan writes are the many
// small rows of the taxiway networks.  The rows keep their order, so they
// get the rowids that writing them one by one would give.
#ifndef SCENERY_INDEX_ROW_BATCH_H
#define SCENERY_INDEX_ROW_BATCH_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenery_index/database.h"

namespace scenery_index {

class RowBatch {
 public:
  // A full batch; its rows × columns stay well below the bound values
  // SQLite allows a statement (999 in older builds).
  static constexpr std::size_t kRows = 32;
  static constexpr int kMaxColumns = 24;

  // `table` names the table and its columns: "t (a, b)".
  RowBatch(Database& db, std::string_view table, int columns);

  // The values of the row being gathered, by 1-based column as
  // Statement::bind; a column not bound is NULL.
  RowBatch& bind(int column, std::int64_t v);
  RowBatch& bind(int column, double v);
  RowBatch& bind(int column, std::string_view v);
  RowBatch& bind_null(int column);
  // Ends the row; a full batch is written.  Throws DatabaseError.
  void end_row();
  // Writes the rows gathered; throws DatabaseError, and the rows are then
  // dropped.
  void flush();
  // Drops the rows gathered and not written.
  void discard();

 private:
  struct Value {
    enum Kind : std::uint8_t { null, integer, real, text } kind = null;
    std::int64_t integer_value = 0;
    double real_value = 0;
    std::size_t offset = 0, size = 0;  // of a text in texts_
  };
  static constexpr std::size_t kSizes = 6;  // statements of 32, 16, 8, 4, 2 and 1 rows

  Value& at(int column);
  void write(std::size_t first_row, std::size_t rows);

  Database& db_;
  std::string insert_;
  std::size_t columns_;
  std::size_t rows_ = 0;      // rows ended and not written
  std::vector<Value> values_;  // row by row, the row being gathered last
  std::string texts_;          // the bytes of the texts of values_
  std::array<std::optional<Statement>, kSizes> statements_;  // prepared when first needed
};

}  // namespace scenery_index

#endif
