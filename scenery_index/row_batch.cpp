#include "scenery_index/row_batch.h"

#include <bit>
#include <cassert>
#include <utility>

namespace scenery_index {

// OR FAIL: a row that fails ends the statement and leaves the rows before
// it, so SQLite keeps no journal of each statement to undo them; what
// fails ends the caller's transaction anyway, which undoes them.
RowBatch::RowBatch(Database& db, std::string_view table, int columns)
    : db_(db), insert_("INSERT OR FAIL INTO " + std::string(table)), columns_(static_cast<std::size_t>(columns)) {
  assert(columns > 0 && columns <= kMaxColumns);
  values_.resize(columns_);
}

RowBatch::Value& RowBatch::at(int column) {
  assert(column >= 1 && static_cast<std::size_t>(column) <= columns_);
  return values_[rows_ * columns_ + static_cast<std::size_t>(column - 1)];
}

RowBatch& RowBatch::bind(int column, std::int64_t v) {
  Value& value = at(column);
  value.kind = Value::integer;
  value.integer_value = v;
  return *this;
}

RowBatch& RowBatch::bind(int column, double v) {
  Value& value = at(column);
  value.kind = Value::real;
  value.real_value = v;
  return *this;
}

RowBatch& RowBatch::bind(int column, std::string_view v) {
  Value& value = at(column);
  value.kind = Value::text;
  value.offset = texts_.size();
  value.size = v.size();
  texts_ += v;
  return *this;
}

RowBatch& RowBatch::bind_null(int column) {
  at(column).kind = Value::null;
  return *this;
}

void RowBatch::end_row() {
  ++rows_;
  values_.resize((rows_ + 1) * columns_);
  if (rows_ == kRows) flush();
}

void RowBatch::flush() {
  // A full batch, then what is left in statements of 16, 8, ... rows: in
  // the order the rows came.
  std::size_t first = 0;
  try {
    for (std::size_t rows = kRows; rows > 0; rows /= 2) {
      while (rows_ - first >= rows) {
        write(first, rows);
        first += rows;
      }
    }
  } catch (...) {
    discard();
    throw;
  }
  discard();
}

void RowBatch::discard() {
  rows_ = 0;
  values_.assign(columns_, Value{});
  texts_.clear();
}

void RowBatch::write(std::size_t first_row, std::size_t rows) {
  // Statement k writes kRows >> k rows.
  const std::size_t k = static_cast<std::size_t>(std::countr_zero(kRows) - std::countr_zero(rows));
  std::optional<Statement>& s = statements_[k];
  if (!s) {
    std::string row = "(?";
    for (std::size_t c = 1; c < columns_; ++c) row += ", ?";
    row += ')';
    std::string sql = insert_ + " VALUES " + row;
    for (std::size_t r = 1; r < rows; ++r) sql += ", " + row;
    s.emplace(db_.prepare(sql));
  }
  try {
    int parameter = 1;
    for (std::size_t i = first_row * columns_, end = (first_row + rows) * columns_; i < end; ++i, ++parameter) {
      const Value& v = values_[i];
      switch (v.kind) {
        case Value::null: break;  // a reset statement holds NULL
        case Value::integer: s->bind(parameter, v.integer_value); break;
        case Value::real: s->bind(parameter, v.real_value); break;
        case Value::text: s->bind_static(parameter, std::string_view(texts_).substr(v.offset, v.size)); break;
      }
    }
    s->step();
  } catch (...) {
    // The statement lets go of the texts, which go with the rows.
    try {
      s->reset();
    } catch (const DatabaseError&) {
    }
    throw;
  }
  s->reset();
}

}  // namespace scenery_index
