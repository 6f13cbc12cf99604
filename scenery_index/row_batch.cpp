#include "scenery_index/row_batch.h"

#include <bit>
#include <cassert>
#include <stdexcept>
#include <utility>

namespace scenery_index {

RowValues::RowValues(int columns) : columns_(static_cast<std::size_t>(columns)) {
  assert(columns > 0 && columns <= RowBatch::kMaxColumns);
  values_.resize(columns_);
}

RowValues::Value& RowValues::at(int column) {
  assert(column >= 1 && static_cast<std::size_t>(column) <= columns_);
  return values_[rows_ * columns_ + static_cast<std::size_t>(column - 1)];
}

RowValues& RowValues::bind(int column, std::int64_t v) {
  Value& value = at(column);
  value.kind = Value::integer;
  value.integer_value = v;
  return *this;
}

RowValues& RowValues::bind(int column, double v) {
  Value& value = at(column);
  value.kind = Value::real;
  value.real_value = v;
  return *this;
}

RowValues& RowValues::bind(int column, std::string_view v) {
  Value& value = at(column);
  value.kind = Value::text;
  value.offset = texts_.size();
  value.size = v.size();
  texts_ += v;
  return *this;
}

RowValues& RowValues::bind_null(int column) {
  at(column).kind = Value::null;
  return *this;
}

void RowValues::end_row() {
  ++rows_;
  values_.resize((rows_ + 1) * columns_);
}

void RowValues::clear() {
  rows_ = 0;
  values_.assign(columns_, Value{});
  texts_.clear();
}

// OR FAIL: a row that fails ends the statement and leaves the rows before
// it, so SQLite keeps no journal of each statement to undo them; what
// fails ends the caller's transaction anyway, which undoes them.
RowBatch::RowBatch(Database& db, std::string_view table, int columns)
    : db_(db), insert_("INSERT OR FAIL INTO " + std::string(table)), pending_(columns) {}

void RowBatch::end_row() {
  pending_.end_row();
  if (pending_.rows() == kRows) flush();
}

void RowBatch::flush() {
  try {
    write(pending_);
  } catch (...) {
    discard();
    throw;
  }
  discard();
}

void RowBatch::write(const RowValues& rows, std::span<const std::int64_t> parents) {
  // Full batches, then what is left in statements of 16, 8, ... rows: in
  // the order the rows came.
  assert(rows.columns_ == pending_.columns_);
  std::size_t first = 0;
  for (std::size_t count = kRows; count > 0; count /= 2) {
    while (rows.rows() - first >= count) {
      write(rows, first, count, parents);
      first += count;
    }
  }
}

void RowBatch::write_each(const RowValues& rows, std::span<const std::int64_t> parents,
                          std::vector<std::int64_t>& ids) {
  assert(rows.columns_ == pending_.columns_);
  for (std::size_t r = 0; r < rows.rows(); ++r) {
    write(rows, r, 1, parents);
    ids.push_back(db_.last_insert_id());
  }
}

void RowBatch::write(const RowValues& rows, std::size_t first_row, std::size_t count,
                     std::span<const std::int64_t> parents) {
  // Statement k writes kRows >> k rows.
  const std::size_t k = static_cast<std::size_t>(std::countr_zero(kRows) - std::countr_zero(count));
  const std::size_t columns = rows.columns_;
  std::optional<Statement>& s = statements_[k];
  if (!s) {
    std::string row = "(?";
    for (std::size_t c = 1; c < columns; ++c) row += ", ?";
    row += ')';
    std::string sql = insert_ + " VALUES " + row;
    for (std::size_t r = 1; r < count; ++r) sql += ", " + row;
    s.emplace(db_.prepare(sql));
  }
  try {
    int parameter = 1;
    for (std::size_t i = first_row * columns, end = (first_row + count) * columns; i < end; ++i, ++parameter) {
      const RowValues::Value& v = rows.values_[i];
      const bool parent = !parents.empty() && i % columns == 0;
      // The parent's index, from this program's own gathering.
      if (parent && (v.kind != RowValues::Value::integer || v.integer_value < 0 ||
                     static_cast<std::uint64_t>(v.integer_value) >= parents.size()))
        throw std::logic_error("a row names no parent");
      switch (v.kind) {
        // Every value is bound, NULL too: the statement is not cleared.
        case RowValues::Value::null: s->bind_null(parameter); break;
        case RowValues::Value::integer:
          s->bind(parameter, parent ? parents[static_cast<std::size_t>(v.integer_value)] : v.integer_value);
          break;
        case RowValues::Value::real: s->bind(parameter, v.real_value); break;
        case RowValues::Value::text:
          s->bind_static(parameter, std::string_view(rows.texts_).substr(v.offset, v.size));
          break;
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
  s->rewind();
}

}  // namespace scenery_index
